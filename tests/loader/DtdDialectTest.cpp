// Files written in the words of OGRE's dotScene DTD: each DTD name is read where the format's own
// name is absent, and the format's own name wins when both are given; in scene files and models.
#include "TarnTestEnvironment.h"

#include "Tarn/TarnModel.h"
#include "Tarn/TarnScene.h"

#include <OgreEntity.h>
#include <OgreParticleSystem.h>
#include <OgreSubEntity.h>

using TarnTest::LoadSceneText;
using TarnTest::SceneXml;

namespace {

// Puts the given object elements inside one node named "N", and SceneXml adds the outer scene
// text. The fixed node name matters for unnamed objects: an object without a name takes that of
// its node, which is why the attenuation test finds its light with getLight("N"). A test that puts
// two objects in the node has to name them, since two that both fell back to "N" would be refused
// as duplicates.
std::string NodeXml(const std::string& objects)
{
    return SceneXml("<nodes><node name=\"N\">" + objects + "</node></nodes>");
}

// One row of the attenuation table: attribute text for the lightAttenuation element, and the
// quadratic factor the engine light must end up with.
struct AttenuationCase
{
    // Spliced as it stands after the range attribute, so it has to be well-formed attribute text;
    // it may be empty.
    const char* attributes;
    float quadratic;
};

class LightAttenuationDtdTest : public ::testing::TestWithParam<AttenuationCase>
{
};

// The range of 50 is the same in every row and is checked too, so a row also shows that reading
// the quadratic factor leaves its neighbour alone.
TEST_P(LightAttenuationDtdTest, QuadraticIsTheDtdWordForQuadric)
{
    const TarnTest::LoadedScene loaded =
        LoadSceneText(NodeXml(std::string("<light><lightAttenuation range=\"50\" ") + GetParam().attributes +
                              " /></light>"));
    const Ogre::Light* light = loaded.sceneManager->getLight("N");
    EXPECT_FLOAT_EQ(light->getAttenuationRange(), 50);
    EXPECT_FLOAT_EQ(light->getAttenuationQuadric(), GetParam().quadratic);
}

// The rows in order: the DTD word alone gives 0.25; with both words the format's own 0.5 wins; an
// empty quadric counts as absent, so 0.25 is read; with neither word the factor is 0.
INSTANTIATE_TEST_SUITE_P(Names, LightAttenuationDtdTest,
                         ::testing::Values(AttenuationCase{"quadratic=\"0.25\"", 0.25f},
                                           AttenuationCase{"quadric=\"0.5\" quadratic=\"0.25\"", 0.5f},
                                           AttenuationCase{"quadric=\"\" quadratic=\"0.25\"", 0.25f},
                                           AttenuationCase{"", 0}));

// The values 3, 2 and 7 all differ, so a wrong choice shows in the result: "Both" has to give 2
// from power, not 7 from powerScale.
TEST(DtdDialectTest, PowerScaleIsTheDtdWordForPower)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(
        NodeXml("<light name=\"Dtd\" powerScale=\"3\" /><light name=\"Both\" power=\"2\" powerScale=\"7\" />"));
    EXPECT_FLOAT_EQ(loaded.sceneManager->getLight("Dtd")->getPowerScale(), 3);
    EXPECT_FLOAT_EQ(loaded.sceneManager->getLight("Both")->getPowerScale(), 2);
}

// The emitter count tells which template was used. "Both" names "No/Such" in the DTD word, so its
// one emitter can come only from the file attribute.
TEST(DtdDialectTest, TemplateIsTheDtdWordForTheParticleFile)
{
    const TarnTest::LoadedScene loaded =
        LoadSceneText(NodeXml("<particleSystem name=\"Dtd\" template=\"Test/Sparks\" />"
                              "<particleSystem name=\"Both\" file=\"Test/Sparks\" template=\"No/Such\" />"));
    EXPECT_EQ(loaded.sceneManager->getParticleSystem("Dtd")->getNumEmitters(), 1u);
    EXPECT_EQ(loaded.sceneManager->getParticleSystem("Both")->getNumEmitters(), 1u);
}

// An entity-wide material has to reach all subentities, hence the loop for the DTD word alone. For
// "Both" the first subentity is enough to tell Test/Red from Test/Blue.
TEST(DtdDialectTest, MaterialIsTheDtdWordForTheEntityMaterialOfEverySubentity)
{
    const TarnTest::LoadedScene loaded =
        LoadSceneText(NodeXml("<entity name=\"Dtd\" meshFile=\"TestCube.mesh\" material=\"Test/Blue\" />"
                              "<entity name=\"Both\" meshFile=\"TestCube.mesh\" materialFile=\"Test/Red\" "
                              "material=\"Test/Blue\" />"));
    const Ogre::Entity* dtd = loaded.sceneManager->getEntity("Dtd");
    for (unsigned int index = 0; index < dtd->getNumSubEntities(); ++index)
        EXPECT_EQ(dtd->getSubEntity(index)->getMaterialName(), "Test/Blue");
    EXPECT_EQ(loaded.sceneManager->getEntity("Both")->getSubEntity(0)->getMaterialName(), "Test/Red");
}

// One load covers the four known types, a property without a type and one of an unknown type, on a
// node and on a light. Having them together lets the warning count show which of them is
// complained about.
TEST(DtdDialectTest, UserDataPropertiesAreKeptAsTypedRecordsBesideTheText)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(SceneXml(
        "<nodes><node name=\"N\"><userData>text<property name=\"alive\" type=\"bool\" data=\"true\" />"
        "<property name=\"speed\" type=\"float\" data=\"2.5\" /><property name=\"count\" type=\"int\" data=\"010\" />"
        "<property name=\"label\" type=\"str\" data=\"hello\" /><property name=\"plain\" data=\"x\" />"
        "<property name=\"odd\" type=\"vector3\" data=\"1 2 3\" /></userData>"
        "<light name=\"L\"><userData><property name=\"on\" type=\"bool\" data=\"0\" /></userData></light>"
        "</node></nodes>"));
    const Tarn::Types::ObjectExtraData* node = loaded.scene->GetNodeExtraData(loaded.sceneManager->getSceneNode("N"));
    ASSERT_NE(node, nullptr);
    // The text is kept without the property elements that follow it inside userData.
    EXPECT_EQ(node->userData, "text");
    using Property = Tarn::Types::UserDataProperty;
    const Tarn::Types::UserDataProperties& properties = node->userDataProperties;
    // An assertion rather than an expectation, because the lines below index the list up to 5.
    ASSERT_EQ(properties.size(), 6u);
    EXPECT_EQ(properties[0].name, "alive");
    EXPECT_EQ(properties[0].type, Property::TYPE_BOOL);
    EXPECT_TRUE(properties[0].boolValue);
    EXPECT_EQ(properties[1].type, Property::TYPE_FLOAT);
    EXPECT_FLOAT_EQ(properties[1].floatValue, 2.5f);
    EXPECT_EQ(properties[2].type, Property::TYPE_INT);
    // "010" is read as decimal: 10, not the octal 8. The record keeps the written text beside the
    // number, so the leading zero is not lost.
    EXPECT_EQ(properties[2].intValue, 10);
    EXPECT_EQ(properties[2].data, "010");
    EXPECT_EQ(properties[3].type, Property::TYPE_STRING);
    EXPECT_EQ(properties[3].data, "hello");
    // A property without a type is a string. It raises no warning, as the count of one below
    // shows.
    EXPECT_EQ(properties[4].type, Property::TYPE_STRING);
    // A type the DTD does not know keeps the text, with a warning.
    EXPECT_EQ(properties[5].type, Property::TYPE_STRING);
    EXPECT_EQ(properties[5].data, "1 2 3");
    ASSERT_EQ(loaded.scene->GetLoadWarnings().size(), 1u);
    EXPECT_EQ(loaded.scene->GetLoadWarnings()[0].description, "unknown property type \"vector3\", kept as text");
    EXPECT_EQ(loaded.scene->GetLoadWarnings()[0].location.line, 1);

    // Nodes and objects are looked up by separate calls. The light's list holds just its own
    // property, not the six of the node around it.
    const Tarn::Types::ObjectExtraData* light = loaded.scene->GetObjectExtraData(loaded.sceneManager->getLight("L"));
    ASSERT_NE(light, nullptr);
    ASSERT_EQ(light->userDataProperties.size(), 1u);
    // Both spellings of a bool are covered: "true" on the node and "0" here.
    EXPECT_FALSE(light->userDataProperties[0].boolValue);
}

// The limit is pi, about 3.14159. 37.849289 is above it and is taken as degrees; 3.1 is just below
// and stays radians, which is about 177.6 degrees.
TEST(DtdDialectTest, FieldOfViewOfPiOrMoreIsReadAsDegreesWithAWarning)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(
        NodeXml("<camera name=\"Degrees\" fov=\"37.849289\" /><camera name=\"Radians\" fov=\"3.1\" />"));
    EXPECT_NEAR(loaded.sceneManager->getCamera("Degrees")->getFOVy().valueDegrees(), 37.849289f, 1e-4f);
    EXPECT_FLOAT_EQ(loaded.sceneManager->getCamera("Radians")->getFOVy().valueRadians(), 3.1f);
    // One warning for two cameras: the value below pi passes silently.
    ASSERT_EQ(loaded.scene->GetLoadWarnings().size(), 1u);
    // The message prints the value with six significant digits, so 37.849289 appears as 37.8493.
    EXPECT_EQ(loaded.scene->GetLoadWarnings()[0].description, "fov 37.8493 is pi or more, read as degrees");
    EXPECT_EQ(loaded.scene->GetLoadWarnings()[0].location.elementPath, "scene/nodes/node[name=N]/camera[name=Degrees]");
}

TEST(DtdDialectTest, FieldOfViewOfZeroIsRefused)
{
    try
    {
        LoadSceneText(NodeXml("<camera name=\"Blind\" fov=\"0\" />"));
        // Reached only if the load returns. An exception of another type is not caught below and
        // fails the test as well.
        FAIL() << "the load did not fail";
    }
    catch (const Ogre::InvalidParametersException& error)
    {
        EXPECT_EQ(error.getDescription(), "Invalid fov (0) of camera Blind: 0");
    }
}

// A model is checked through its parameter records, without a scene manager or engine objects. The
// casts below depend on the order of objects in dtd_dialect.model: two lights, a camera, a
// particle system, an entity. Reordering that file means changing the indices here.
TEST(DtdDialectTest, ModelFilesReadTheDtdNamesToo)
{
    Tarn::TarnModel model;
    model.Load("dtd_dialect.model", TarnTest::TEST_GROUP);
    const Tarn::Types::NodeParameters& top = model.GetRootNode();
    // The extra data is held by pointer, so it is checked before it is followed.
    ASSERT_NE(top.extraData, nullptr);
    ASSERT_EQ(top.extraData->userDataProperties.size(), 1u);
    EXPECT_FLOAT_EQ(top.extraData->userDataProperties[0].floatValue, 2.5f);
    // Guards the indices 0 to 4 below; static_cast does no check of its own that a record has the
    // type named.
    ASSERT_EQ(top.objects.size(), 5u);
    const auto& lamp = static_cast<const Tarn::Types::LightParameters&>(*top.objects[0]);
    EXPECT_FLOAT_EQ(lamp.power, 3);
    EXPECT_FLOAT_EQ(lamp.attenuationQuadric, 0.25f);
    // The second light is the one where power and the DTD word can be told apart, as in the scene
    // test above.
    EXPECT_FLOAT_EQ(static_cast<const Tarn::Types::LightParameters&>(*top.objects[1]).power, 2);
    const auto& eye = static_cast<const Tarn::Types::CameraParameters&>(*top.objects[2]);
    EXPECT_NEAR(eye.fovY.valueDegrees(), 45, 1e-4f);
    EXPECT_EQ(static_cast<const Tarn::Types::ParticleSystemParameters&>(*top.objects[3]).file, "Test/Sparks");
    EXPECT_EQ(static_cast<const Tarn::Types::EntityParameters&>(*top.objects[4]).materialFile, "Test/Blue");
}

} // namespace
