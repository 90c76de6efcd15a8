// Files of older exporters and of a scene editor: their words are read where the format's own
// name is absent, the format's own name wins when both are given, and a reading that is a guess
// comes with a warning that says which reading was used.
#include "TarnTestEnvironment.h"

#include "Tarn/TarnDeprecatedEngineCalls.h"
#include "Tarn/TarnModel.h"
#include "Tarn/TarnScene.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

using TarnTest::LoadSceneText;
using TarnTest::SceneXml;

namespace {

// The engine's constructor takes w first and then x, y, z, while the element below names its
// attributes, so both lines give the same turn: w = cos 45° and z = sin 45°, a turn of 90 degrees
// about Z.
const Ogre::Quaternion QUARTER_TURN_ABOUT_Z(0.707107f, 0, 0, 0.707107f);
const char* const QUATERNION = "<quaternion x=\"0\" y=\"0\" z=\"0.707107\" w=\"0.707107\" />";

// Compares by the angle between the two orientations, not by components. The six-digit constants
// are rounded, so an exact comparison could fail on the last float bits; 0.01 degrees is far below
// the 90 that separate the orientations told apart here.
void ExpectOrientation(const Ogre::Quaternion& actual, const Ogre::Quaternion& expected)
{
    EXPECT_TRUE(actual.equals(expected, Ogre::Degree(0.01f))) << actual << " against " << expected;
}

// Turns the warnings of a load into "description (element path)" lines, in the order the scene
// holds them. Tests compare the whole vector, so an extra, missing or reordered warning fails them
// as much as a wrong word does.
std::vector<std::string> WarningTexts(const TarnTest::LoadedScene& loaded)
{
    std::vector<std::string> texts;
    for (const Tarn::TarnSceneProblem& warning : loaded.scene->GetLoadWarnings())
        texts.push_back(warning.description + " (" + warning.location.elementPath + ")");
    return texts;
}

// One place in a scene where rotation elements may stand, with the means to read the result back
// from the engine. The two tests of QuaternionTest run once for each place.
struct RotationPlace
{
    // Becomes the suffix of the test's name through the generator passed to
    // INSTANTIATE_TEST_SUITE_P, so it must be unique among the places and hold only letters,
    // digits or underscores.
    const char* name;
    /// The scene with the rotation elements put in at "@".
    std::string scene;
    // Takes the whole loaded scene because the orientation sits on a different object for each
    // place: a named node, the root scene node or a camera.
    std::function<Ogre::Quaternion(const TarnTest::LoadedScene&)> orientation;
    /// The element path of the rotation elements.
    const char* path;
};

// Works on a copy, as the parameter is shared by the tests. Only the first "@" is replaced, and a
// scene without one makes replace throw std::out_of_range, so each place's scene needs exactly
// one.
std::string WithRotation(const RotationPlace& place, const std::string& rotation)
{
    std::string scene = place.scene;
    return scene.replace(scene.find('@'), 1, rotation);
}

// GoogleTest finds this overload by the argument's namespace and prints the name in failure
// messages in place of the object's raw bytes. The PrintTo overloads further down do the same for
// their cases.
void PrintTo(const RotationPlace& place, std::ostream* out)
{
    *out << place.name;
}

class QuaternionTest : public ::testing::TestWithParam<RotationPlace>
{
};

TEST_P(QuaternionTest, QuaternionIsTheOrientationWhereNoRotationIsGiven)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(WithRotation(GetParam(), QUATERNION));
    ExpectOrientation(GetParam().orientation(loaded), QUARTER_TURN_ABOUT_Z);
    // A quaternion on its own is an exact reading and not a guess, so it must bring no warning.
    EXPECT_TRUE(loaded.scene->GetLoadWarnings().empty());
}

TEST_P(QuaternionTest, RotationWinsOverAQuaternionWrittenBeforeOrAfterIt)
{
    // Both orders are tried, so that neither "first wins" nor "last wins" could pass. The rotation
    // is the identity and the quaternion a quarter turn, so the orientation tells which of them
    // was used.
    for (const std::string& rotations :
         {std::string(QUATERNION) + "<rotation qw=\"1\" qx=\"0\" qy=\"0\" qz=\"0\" />",
          std::string("<rotation qw=\"1\" qx=\"0\" qy=\"0\" qz=\"0\" />") + QUATERNION})
    {
        const TarnTest::LoadedScene loaded = LoadSceneText(WithRotation(GetParam(), rotations));
        ExpectOrientation(GetParam().orientation(loaded), Ogre::Quaternion::IDENTITY);
        // The warning is placed at the element left out, not at the one used. For the camera its
        // path is "scene/nodes/node[name=N]/camera[name=C]/quaternion".
        EXPECT_EQ(WarningTexts(loaded), std::vector<std::string>{std::string("\"quaternion\" left out: \"rotation\" is "
                                                                             "given too (") +
                                                                 GetParam().path + "/quaternion)"});
    }
}

// A named element shows its name in brackets in a path, while "nodes" stands bare. A rotation
// directly under "nodes" turns the root scene node, so that case reads its result there.
INSTANTIATE_TEST_SUITE_P(
    Places, QuaternionTest,
    ::testing::Values(
        RotationPlace{"Node", SceneXml("<nodes><node name=\"N\">@</node></nodes>"),
                      [](const TarnTest::LoadedScene& loaded) {
                          return loaded.sceneManager->getSceneNode("N")->getOrientation();
                      },
                      "scene/nodes/node[name=N]"},
        RotationPlace{"Nodes", SceneXml("<nodes>@</nodes>"),
                      [](const TarnTest::LoadedScene& loaded) {
                          return loaded.sceneManager->getRootSceneNode()->getOrientation();
                      },
                      "scene/nodes"},
        RotationPlace{"Camera", SceneXml("<nodes><node name=\"N\"><camera name=\"C\">@</camera></node></nodes>"),
                      [](const TarnTest::LoadedScene& loaded) {
                          return Tarn::DeprecatedEngineCalls::GetCameraOrientation(loaded.sceneManager->getCamera("C"));
                      },
                      "scene/nodes/node[name=N]/camera[name=C]"}),
    [](const ::testing::TestParamInfo<RotationPlace>& info) { return std::string(info.param.name); });

// The child elements of one light, with the direction and the warnings they must lead to.
struct DirectionCase
{
    const char* children;
    Ogre::Vector3 direction;
    // In the form WarningTexts gives; empty where a single name is used, since nothing is left out
    // then.
    std::vector<std::string> warnings;
};

void PrintTo(const DirectionCase& directionCase, std::ostream* out)
{
    *out << directionCase.children;
}

class LightDirectionTest : public ::testing::TestWithParam<DirectionCase>
{
};

TEST_P(LightDirectionTest, DirectionAndDirectionVectorAreTheDirectionWhereNoNormalIsGiven)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(SceneXml(
        std::string("<nodes><node name=\"N\"><light name=\"L\" type=\"directional\">") + GetParam().children +
        "</light></node></nodes>"));
    const Ogre::Vector3 direction =
        Tarn::DeprecatedEngineCalls::GetLightDirection(loaded.sceneManager->getLight("L"));
    // Compared with a small tolerance per component. The first case writes (0, -2, 0) and expects
    // (0, -1, 0), so the length of the written vector must not survive into the light's direction.
    EXPECT_TRUE(direction.positionEquals(GetParam().direction, 1e-5f)) << direction;
    EXPECT_EQ(WarningTexts(loaded), GetParam().warnings);
}

// The last two cases put the other name once before and once after "normal", so "normal" must win
// whatever the order. Each uses a vector different from the normal's, so the result shows which
// was read.
INSTANTIATE_TEST_SUITE_P(
    Names, LightDirectionTest,
    ::testing::Values(DirectionCase{"<direction x=\"0\" y=\"-2\" z=\"0\" />", Ogre::Vector3::NEGATIVE_UNIT_Y, {}},
                      DirectionCase{"<directionVector x=\"1\" y=\"0\" z=\"0\" />", Ogre::Vector3::UNIT_X, {}},
                      DirectionCase{"<direction x=\"1\" y=\"0\" z=\"0\" /><normal x=\"0\" y=\"0\" z=\"1\" />",
                                    Ogre::Vector3::UNIT_Z,
                                    {"\"direction\" left out: \"normal\" is given too "
                                     "(scene/nodes/node[name=N]/light[name=L]/direction)"}},
                      DirectionCase{"<normal x=\"0\" y=\"0\" z=\"1\" /><directionVector x=\"1\" y=\"0\" z=\"0\" />",
                                    Ogre::Vector3::UNIT_Z,
                                    {"\"directionVector\" left out: \"normal\" is given too "
                                     "(scene/nodes/node[name=N]/light[name=L]/directionVector)"}}));

// A foreign word for a light type, the engine type it must give, and the format's own word that
// the warning must name.
struct LightTypeCase
{
    const char* word;
    Ogre::Light::LightTypes type;
    const char* typeWord;
};

void PrintTo(const LightTypeCase& typeCase, std::ostream* out)
{
    *out << typeCase.word;
}

class OtherLightTypeTest : public ::testing::TestWithParam<LightTypeCase>
{
};

TEST_P(OtherLightTypeTest, IsReadAsTheNearestTypeWithAWarningNamingBoth)
{
    // The lightRange is written for the directional words too; the comparison of warnings below
    // therefore also requires that it adds no warning there.
    const TarnTest::LoadedScene loaded = LoadSceneText(SceneXml(
        std::string("<nodes><node name=\"N\"><light name=\"L\" type=\"") + GetParam().word +
        "\"><lightRange inner=\"0.25\" outer=\"0.5\" /></light></node></nodes>"));
    const Ogre::Light* light = loaded.sceneManager->getLight("L");
    EXPECT_EQ(light->getType(), GetParam().type);
    EXPECT_EQ(WarningTexts(loaded), std::vector<std::string>{std::string("light type \"") + GetParam().word +
                                                             "\" read as \"" + GetParam().typeWord +
                                                             "\" (scene/nodes/node[name=N]/light[name=L])"});
    // The cone of a spot light written in another word is read as the format's spot's is.
    if (GetParam().type == Ogre::Light::LT_SPOTLIGHT)
    {
        // 0.5 is less than pi, so it stays in radians and brings no second warning about the
        // angle's unit.
        EXPECT_FLOAT_EQ(light->getSpotlightOuterAngle().valueRadians(), 0.5f);
    }
}

// "SPOTLIGHT" and "Hemi" show that capitals do not keep a word from being known. The warning still
// quotes the word as the scene writes it.
INSTANTIATE_TEST_SUITE_P(Words, OtherLightTypeTest,
                         ::testing::Values(LightTypeCase{"spotLight", Ogre::Light::LT_SPOTLIGHT, "spot"},
                                           LightTypeCase{"SPOTLIGHT", Ogre::Light::LT_SPOTLIGHT, "spot"},
                                           LightTypeCase{"sun", Ogre::Light::LT_DIRECTIONAL, "directional"},
                                           LightTypeCase{"Hemi", Ogre::Light::LT_DIRECTIONAL, "directional"}));

// "spotlights" only begins with a known word, so a match on the start of a word would wrongly
// accept it. The parameterized tests are registered as "Words/OtherLightTypeTest", so this plain
// TEST can share the name without mixing fixture classes in one suite.
TEST(OtherLightTypeTest, AWordOfNoExporterStillEndsTheLoad)
{
    EXPECT_THROW(LoadSceneText(SceneXml("<nodes><node name=\"N\"><light type=\"spotlights\" /></node></nodes>")),
                 Ogre::InvalidParametersException);
}

TEST(SpotlightAngleTest, AnAngleAbovePiIsReadAsDegreesWithAWarning)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(SceneXml(
        "<nodes><node name=\"N\"><light name=\"Degrees\" type=\"spot\"><lightRange inner=\"100\" outer=\"100\" />"
        "</light><light name=\"Radians\" type=\"spot\"><lightRange inner=\"0.5\" outer=\"3.14159\" /></light>"
        "</node></nodes>"));
    const Ogre::Light* degrees = loaded.sceneManager->getLight("Degrees");
    // The angle passes through radians in single precision and back, so it is compared with a
    // tolerance.
    EXPECT_NEAR(degrees->getSpotlightInnerAngle().valueDegrees(), 100, 1e-3f);
    EXPECT_NEAR(degrees->getSpotlightOuterAngle().valueDegrees(), 100, 1e-3f);
    const Ogre::Light* radians = loaded.sceneManager->getLight("Radians");
    EXPECT_FLOAT_EQ(radians->getSpotlightInnerAngle().valueRadians(), 0.5f);
    EXPECT_FLOAT_EQ(radians->getSpotlightOuterAngle().valueRadians(), 3.14159f);
    // Inner and outer are judged and reported separately, in that order. They share the path of
    // their lightRange, so only the description tells them apart, and the light in radians must
    // add nothing.
    EXPECT_EQ(WarningTexts(loaded),
              (std::vector<std::string>{
                  "inner 100 is more than pi, read as degrees (scene/nodes/node[name=N]/light[name=Degrees]/lightRange)",
                  "outer 100 is more than pi, read as degrees (scene/nodes/node[name=N]/light[name=Degrees]/lightRange)"}));
}

// The attributes of a clipping element and the two distances they must give.
struct ClippingCase
{
    const char* attributes;
    float nearClip;
    float farClip;
};

void PrintTo(const ClippingCase& clippingCase, std::ostream* out)
{
    *out << clippingCase.attributes;
}

class PlaneDistClippingTest : public ::testing::TestWithParam<ClippingCase>
{
};

TEST_P(PlaneDistClippingTest, NearAndFarPlaneDistAreTheClipDistancesWhereNearAndFarAreAbsent)
{
    // The same element goes into the environment and into a camera, so one case checks that both
    // places follow the same rules for names.
    const std::string clipping = std::string("<clipping ") + GetParam().attributes + " />";
    const TarnTest::LoadedScene loaded = LoadSceneText(
        SceneXml("<environment>" + clipping + "</environment><nodes><node name=\"N\"><camera name=\"C\">" + clipping +
                 "</camera></node></nodes>"));
    const Ogre::Camera* camera = loaded.sceneManager->getCamera("C");
    EXPECT_FLOAT_EQ(camera->getNearClipDistance(), GetParam().nearClip);
    EXPECT_FLOAT_EQ(camera->getFarClipDistance(), GetParam().farClip);
    EXPECT_FLOAT_EQ(loaded.scene->GetEnvironmentNear(), GetParam().nearClip);
    EXPECT_FLOAT_EQ(loaded.scene->GetEnvironmentFar(), GetParam().farClip);
    // Unlike a doubled rotation or direction element, a second name for a distance is passed over
    // silently, as the cases that give both names show.
    EXPECT_TRUE(loaded.scene->GetLoadWarnings().empty());
}

// Near and far are decided independently. In the second case near="2" beats 0.5, but the empty far
// counts as absent, so farPlaneDist gives 250. In the third, near is missing and gives 0.5, while
// far="900" beats 250.
INSTANTIATE_TEST_SUITE_P(Names, PlaneDistClippingTest,
                         ::testing::Values(ClippingCase{"nearPlaneDist=\"0.5\" farPlaneDist=\"250\"", 0.5f, 250},
                                           ClippingCase{"near=\"2\" nearPlaneDist=\"0.5\" far=\"\" farPlaneDist=\"250\"",
                                                        2, 250},
                                           ClippingCase{"nearPlaneDist=\"0.5\" far=\"900\" farPlaneDist=\"250\"",
                                                        0.5f, 900}));

// The fog elements of one environment and the fog the scene manager must hold after the load.
struct FogCase
{
    const char* fogElements;
    float start;
    float end;
    float density;
    Ogre::ColourValue colour;
};

void PrintTo(const FogCase& fogCase, std::ostream* out)
{
    *out << fogCase.fogElements;
}

class EditorFogTest : public ::testing::TestWithParam<FogCase>
{
};

TEST_P(EditorFogTest, StartAndEndAreDistancesAndDensityAndColourAreTheFogs)
{
    // The clipping element supplies the far distance of 2000 that linearStart and linearEnd are
    // fractions of; start and end are distances already and do not depend on it.
    const TarnTest::LoadedScene loaded = LoadSceneText(SceneXml(
        std::string("<environment><clipping near=\"1\" far=\"2000\" />") + GetParam().fogElements + "</environment>"));
    EXPECT_EQ(loaded.sceneManager->getFogMode(), Ogre::FOG_LINEAR);
    EXPECT_FLOAT_EQ(loaded.sceneManager->getFogStart(), GetParam().start);
    EXPECT_FLOAT_EQ(loaded.sceneManager->getFogEnd(), GetParam().end);
    EXPECT_FLOAT_EQ(loaded.sceneManager->getFogDensity(), GetParam().density);
    EXPECT_EQ(loaded.sceneManager->getFogColour(), GetParam().colour);
    EXPECT_TRUE(loaded.scene->GetLoadWarnings().empty());
}

const Ogre::ColourValue GREY(0.5f, 0.5f, 0.5f);
// Differs from GREY so that a case giving both colour elements shows which one was used.
const Ogre::ColourValue RED(1, 0, 0);

// In the second case 0.5 and 1 of 2000 give 1000 and 2000. In the third, the first fog element
// gives start 50 and end 0.5 * 2000 = 1000; the second then replaces them with 0.25 * 2000 = 500
// and a plain 300. No element there names a density or colour, so 0.001 and white are what such a
// load leaves.
INSTANTIATE_TEST_SUITE_P(
    Names, EditorFogTest,
    ::testing::Values(
        FogCase{"<fog mode=\"linear\" start=\"50\" end=\"300\" density=\"0.02\"><colour r=\"0.5\" g=\"0.5\" "
                "b=\"0.5\" /></fog>",
                50, 300, 0.02f, GREY},
        // The format's own names win; a fraction of the far distance 2000.
        FogCase{"<fog mode=\"linear\" linearStart=\"0.5\" start=\"50\" linearEnd=\"1\" end=\"300\" "
                "expDensity=\"0.25\" density=\"0.02\"><colour r=\"0.5\" g=\"0.5\" b=\"0.5\" />"
                "<colourDiffuse r=\"1\" g=\"0\" b=\"0\" /></fog>",
                1000, 2000, 0.25f, RED},
        // Ends given in either way, each by the fog element that gives it last.
        FogCase{"<fog mode=\"linear\" start=\"50\" linearEnd=\"0.5\" /><fog linearStart=\"0.25\" end=\"300\" />",
                500, 300, 0.001f, Ogre::ColourValue::White}));

TEST(OtherRootTest, ARootOfAnotherNameIsReadAsTheSceneWithAWarningNamingIt)
{
    const TarnTest::LoadedScene loaded =
        LoadSceneText("<RootSceneNode formatVersion=\"1.0\"><nodes><node name=\"N\" /></nodes></RootSceneNode>");
    EXPECT_TRUE(loaded.sceneManager->hasSceneNode("N"));
    // The version is read from the foreign root as well, and "1.0" is written back without its
    // zero minor part.
    EXPECT_EQ(loaded.scene->GetFormatVersion().ToString(), "1");
    // The path starts with the root's real name and not with "scene".
    EXPECT_EQ(WarningTexts(loaded),
              std::vector<std::string>{"root element \"RootSceneNode\" is not \"scene\", read as the scene (RootSceneNode)"});
}

TEST(NumericPropertyTypeTest, IsKeptAsTextWithOneWarningPerLoadNamingTheFirstAndTheCount)
{
    std::string nodes;
    // Three nodes with two numeric properties each make six: the warning names the first, speedA,
    // and counts the other 5.
    for (const char* name : {"A", "B", "C"})
        nodes += std::string("<node name=\"") + name + "\"><userData><property name=\"speed" + name +
                 "\" type=\"6\" data=\"2.5\" /><property name=\"count\" type=\"2\" data=\"7\" /></userData></node>";
    const TarnTest::LoadedScene loaded =
        LoadSceneText(SceneXml("<nodes>" + nodes + "<node name=\"D\"><light type=\"sun\" /></node></nodes>"));
    // Looks at the second node, whose properties have no warning of their own, to show that they
    // are kept all the same.
    const Tarn::Types::ObjectExtraData* node = loaded.scene->GetNodeExtraData(loaded.sceneManager->getSceneNode("B"));
    // These two checks must end the test on failure, because the lines after them dereference the
    // pointer and index the list.
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->userDataProperties.size(), 2u);
    EXPECT_EQ(node->userDataProperties[0].type, Tarn::Types::UserDataProperty::TYPE_STRING);
    EXPECT_EQ(node->userDataProperties[0].data, "2.5");
    // The count comes when the load ends, after the warnings of what follows the first.
    EXPECT_EQ(WarningTexts(loaded),
              (std::vector<std::string>{
                  "light type \"sun\" read as \"directional\" (scene/nodes/node[name=D]/light)",
                  "property \"speedA\" has the numeric type \"6\", kept as text (and 5 more properties of numeric "
                  "types) (scene/nodes/node[name=A]/userData/property[name=speedA])"}));
    // Each load counts afresh.
    const TarnTest::LoadedScene again = LoadSceneText(
        SceneXml("<nodes><node name=\"E\"><userData><property name=\"on\" type=\"12\" data=\"1\" />"
                 "</userData></node></nodes>"));
    // With a single numeric property the "and ... more" part is absent. A count or first name
    // carried over from the load above would show up in this text.
    EXPECT_EQ(WarningTexts(again), std::vector<std::string>{"property \"on\" has the numeric type \"12\", kept as "
                                                            "text (scene/nodes/node[name=E]/userData/property[name=on])"});
}

/// A group of its own over a folder with one mesh file, "Road_lane.mesh", written for the test
/// from the test cube.
class MeshNameCaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time from writing to, or
        // removing, each other's folder.
        folder = std::filesystem::temp_directory_path() / ("tarn_mesh_case_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        // getByName only looks the cube up and does not load it, so the cube must already exist in
        // the test group.
        Ogre::MeshSerializer().exportMesh(
            Ogre::MeshManager::getSingleton().getByName(TarnTest::CUBE_MESH, TarnTest::TEST_GROUP).get(),
            (folder / "Road_lane.mesh").string());
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.createResourceGroup(GROUP);
        // Comes after the export because the engine indexes a folder's files when the location is
        // added; a mesh written later would not be found by its name.
        groups.addResourceLocation(folder.string(), "FileSystem", GROUP);
    }

    // Both tests create a group of the same name, and creating one that exists throws, so it has
    // to go after each test. The group is destroyed before the folder its location points to.
    void TearDown() override
    {
        Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(GROUP);
        std::filesystem::remove_all(folder);
    }

    // Reads into this fixture's own group, so that mesh names are looked up in the folder made by
    // SetUp. The scene belongs to the caller, who can still read its warnings after the load.
    void Load(Tarn::TarnScene& scene, Ogre::SceneManager* sceneManager, const std::string& entities)
    {
        scene.Load(SceneXml("<nodes><node name=\"N\">" + entities + "</node></nodes>"),
                   TarnTest::EngineEnvironment::Window(), Tarn::TarnScene::XML_TEXT_INPUT, sceneManager, nullptr,
                   nullptr, GROUP);
    }

    static constexpr const char* GROUP = "MeshNameCase";
    std::filesystem::path folder;
};

TEST_F(MeshNameCaseTest, AMeshNameOfAnotherCaseLoadsTheGroupsFileWithOneWarningNamingBoth)
{
    Tarn::TarnScene scene;
    Ogre::SceneManager* sceneManager = TarnTest::FreshSceneManager();
    // Three entities with two wrong spellings: A and B share one and C has another. The warnings
    // expected below are therefore two, one per spelling, placed at the first entity that uses it.
    Load(scene, sceneManager,
         "<entity name=\"A\" meshFile=\"Road_Lane.mesh\" /><entity name=\"B\" meshFile=\"Road_Lane.mesh\" />"
         "<entity name=\"C\" meshFile=\"ROAD_LANE.MESH\" />");
    // The mesh carries the file's spelling, not the one the entity asked for.
    for (const char* name : {"A", "B", "C"})
        EXPECT_EQ(sceneManager->getEntity(name)->getMesh()->getName(), "Road_lane.mesh") << name;
    std::vector<std::string> warnings;
    // Builds the same text as WarningTexts, which takes a LoadedScene and so cannot be given this
    // bare scene.
    for (const Tarn::TarnSceneProblem& warning : scene.GetLoadWarnings())
        warnings.push_back(warning.description + " (" + warning.location.elementPath + ")");
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "mesh file \"Road_Lane.mesh\" not found, loaded \"Road_lane.mesh\", which differs only "
                            "in letter case (scene/nodes/node[name=N]/entity[name=A])",
                            "mesh file \"ROAD_LANE.MESH\" not found, loaded \"Road_lane.mesh\", which differs only "
                            "in letter case (scene/nodes/node[name=N]/entity[name=C])"}));
}

// "Road_lanes.mesh" has a letter more than the file, so it differs in more than case and nothing
// may be loaded in its place.
TEST_F(MeshNameCaseTest, AMeshOfNoSpellingStillFailsAsTheEngineSays)
{
    Tarn::TarnScene scene;
    try
    {
        Load(scene, TarnTest::FreshSceneManager(), "<entity name=\"A\" meshFile=\"Road_lanes.mesh\" />");
        FAIL() << "the load did not fail";
    }
    catch (const Ogre::FileNotFoundException& error)
    {
        // The message must name the file as the scene asked for it. An exception of another type
        // is not caught here and fails the test.
        EXPECT_NE(error.getDescription().find("Road_lanes.mesh"), std::string::npos) << error.getDescription();
    }
}

TEST(OlderExportersModelTest, ModelFilesReadTheOlderExportersWordsToo)
{
    Tarn::TarnModel model;
    model.Load("older_exporters.model", TarnTest::TEST_GROUP);
    const Tarn::Types::NodeParameters& top = model.GetRootNode();
    ExpectOrientation(top.orientation, QUARTER_TURN_ABOUT_Z);
    ASSERT_EQ(top.objects.size(), 2u);
    // The casts are not checked at run time; they rely on the model file listing the light first
    // and the camera second.
    const auto& lamp = static_cast<const Tarn::Types::LightParameters&>(*top.objects[0]);
    EXPECT_EQ(lamp.lightType, Ogre::Light::LT_SPOTLIGHT);
    EXPECT_EQ(lamp.direction, Ogre::Vector3::NEGATIVE_UNIT_Y);
    // The angles come back from radians in single precision, hence the tolerance.
    EXPECT_NEAR(lamp.spotlightInnerAngle.valueDegrees(), 20, 1e-4f);
    EXPECT_NEAR(lamp.spotlightOuterAngle.valueDegrees(), 40, 1e-4f);
    const auto& eye = static_cast<const Tarn::Types::CameraParameters&>(*top.objects[1]);
    EXPECT_FLOAT_EQ(eye.nearClipDistance, 0.5f);
    EXPECT_FLOAT_EQ(eye.farClipDistance, 250);
}

} // namespace
