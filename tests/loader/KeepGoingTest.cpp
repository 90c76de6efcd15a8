// KEEP_GOING: a node or object that fails is left out with its error and place kept, the rest of
// the file loads, and without the option the first error still ends the load.
#include "TarnTestEnvironment.h"

#include "Tarn/TarnScene.h"

using TarnTest::LoadSceneText;
using TarnTest::SceneXml;

namespace {

// One element that must fail under KEEP_GOING, with the error expected for it. The same values
// feed both tests of the fixture below, so each case must also throw when the option is off.
struct SkippedCase
{
    // Becomes the last part of the generated test name, so it may hold only letters, digits and
    // underscores and must differ from the other names of the suite.
    const char* name;
    /// Goes inside node "Bad", followed by a sibling node "Good" with a light.
    const char* badNodeContent;
    // Compared as a prefix of the reported description, so the expected text can stop before any
    // further detail in the message.
    const char* description;
    // Compared in full. A step shows "[name=...]" when the element has a name, and the bare tag,
    // such as "position", when it has none.
    const char* elementPath;
};

class KeepGoingTest : public ::testing::TestWithParam<SkippedCase>
{
};

// Puts a light behind the failing content in the same node and another in the next node.
// "AfterTheBadOne" shows that reading goes on among the siblings of the failed object, "Fine" that
// it goes on with the following node. These strings contain no line break, which fits the expected
// error line of 1.
std::string CaseXml(const SkippedCase& skipped)
{
    return SceneXml(std::string("<nodes><node name=\"Bad\">") + skipped.badNodeContent +
                    "<light name=\"AfterTheBadOne\" /></node>"
                    "<node name=\"Good\"><light name=\"Fine\" /></node></nodes>");
}

TEST_P(KeepGoingTest, FailingObjectIsLeftOutWithItsErrorAndPlace)
{
    const SkippedCase& skipped = GetParam();
    const TarnTest::LoadedScene loaded = LoadSceneText(CaseXml(skipped), Tarn::TarnScene::KEEP_GOING);
    // In the DuplicateName case the light "Fine" is already made inside "Bad", so the one in
    // "Good" is the duplicate that gets left out. The light exists either way, and the expected
    // path tells which of the two was dropped.
    EXPECT_TRUE(loaded.sceneManager->hasLight("Fine"));
    EXPECT_TRUE(loaded.sceneManager->hasLight("AfterTheBadOne"));
    // This has to stop the test when it fails, because the next statement takes element 0. Exactly
    // one error also means that the failure is not reported a second time by the enclosing node.
    ASSERT_EQ(loaded.scene->GetLoadErrors().size(), 1u);
    const Tarn::TarnSceneProblem& error = loaded.scene->GetLoadErrors()[0];
    // The description is cut to the length of the expected text before comparing. If it is shorter
    // than that, substr returns it whole and the comparison fails, as it should.
    EXPECT_EQ(error.description.substr(0, std::string(skipped.description).size()), skipped.description);
    EXPECT_EQ(error.location.elementPath, skipped.elementPath);
    EXPECT_EQ(error.location.line, 1);
}

TEST_P(KeepGoingTest, WithoutTheOptionTheFirstErrorEndsTheLoad)
{
    // The document is the same as in the test above and only the option is missing, so the throw
    // shows that it is KEEP_GOING that turns the exception into a list entry.
    EXPECT_THROW(LoadSceneText(CaseXml(GetParam())), Ogre::Exception);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, KeepGoingTest,
    ::testing::Values(
        SkippedCase{"MissingMesh", "<entity name=\"Ghost\" meshFile=\"no_such.mesh\" />", "Cannot locate resource no_such.mesh",
                    "scene/nodes/node[name=Bad]/entity[name=Ghost]"},
        SkippedCase{"BadWord", "<light name=\"Odd\" type=\"lamp\" />", "Invalid light type specified: lamp",
                    "scene/nodes/node[name=Bad]/light[name=Odd]"},
        SkippedCase{"DuplicateName", "<light name=\"Fine\" />", "Duplicate object name: Fine",
                    "scene/nodes/node[name=Good]/light[name=Fine]"},
        // The name is checked before the attributes are read: the name is the fault reported.
        SkippedCase{"DuplicateNameAndBadWord", "<light name=\"Twice\" /><light name=\"Twice\" type=\"lamp\" />",
                    "Duplicate object name: Twice", "scene/nodes/node[name=Bad]/light[name=Twice]"},
        SkippedCase{"BadValueInside", "<camera name=\"Eye\"><position x=\"nan\" /></camera>",
                    "Invalid number in attribute \"x\"", "scene/nodes/node[name=Bad]/camera[name=Eye]/position"},
        SkippedCase{"MissingModel", "<node name=\"Inner\" modelFile=\"no_such.model\" />",
                    "Could not open XML file: no_such.model", "scene/nodes/node[name=Bad]/node[name=Inner]"}),
    [](const ::testing::TestParamInfo<SkippedCase>& info) { return std::string(info.param.name); });

// Uses one scene object for two loads, since the second half of the test is about what the first
// load leaves behind in it.
TEST(KeepGoingListTest, EveryErrorIsKeptInFileOrderAndANewLoadStartsAfresh)
{
    Tarn::TarnScene scene;
    TarnTest::LoadSceneTextInto(scene, TarnTest::FreshSceneManager(),
                                SceneXml("<nodes><node name=\"A\"><entity meshFile=\"one.mesh\" /></node>"
                                         "<node name=\"B\"><entity meshFile=\"two.mesh\" /></node></nodes>"
                                         "<light name=\"Top\" type=\"lamp\" />"),
                                Tarn::TarnScene::KEEP_GOING);
    // Three failures at two depths: an entity in each of two nodes, then a light directly under
    // the scene. The indexes below rely on this count.
    ASSERT_EQ(scene.GetLoadErrors().size(), 3u);
    // The entity has no name, so its own step in the path is the bare tag and only the node's name
    // tells the first error from the second.
    EXPECT_EQ(scene.GetLoadErrors()[0].location.elementPath, "scene/nodes/node[name=A]/entity");
    EXPECT_EQ(scene.GetLoadErrors()[1].location.elementPath, "scene/nodes/node[name=B]/entity");
    EXPECT_EQ(scene.GetLoadErrors()[2].location.elementPath, "scene/light[name=Top]");
    // The second document has nothing in it that can fail, so any entry found afterwards would be
    // left over from the first load.
    TarnTest::LoadSceneTextInto(scene, TarnTest::FreshSceneManager(), SceneXml("<nodes />"),
                                Tarn::TarnScene::KEEP_GOING);
    EXPECT_TRUE(scene.GetLoadErrors().empty());
}


// --- Elements outside the nodes ------------------------------------------------------------------

struct SkippedSectionCase
{
    // Used as the test name suffix, with the same limits on characters and uniqueness as in
    // SkippedCase.
    const char* name;
    /// Goes into the scene before a node "Good" with a light.
    const char* section;
    const char* description;
    const char* elementPath;
};

// A fixture of its own is needed because googletest ties a parameterized fixture to one parameter
// type, and here that type is SkippedSectionCase.
class KeepGoingSectionTest : public ::testing::TestWithParam<SkippedSectionCase>
{
};

// The failing section stands before the nodes, so finding the light "Fine" proves that the load
// went past the failure and did not merely finish earlier work.
std::string SectionXml(const SkippedSectionCase& skipped)
{
    return SceneXml(std::string(skipped.section) + "<nodes><node name=\"Good\"><light name=\"Fine\" /></node></nodes>");
}

TEST_P(KeepGoingSectionTest, FailingSectionIsLeftOutWithItsErrorAndPlace)
{
    const SkippedSectionCase& skipped = GetParam();
    const TarnTest::LoadedScene loaded = LoadSceneText(SectionXml(skipped), Tarn::TarnScene::KEEP_GOING);
    EXPECT_TRUE(loaded.sceneManager->hasLight("Fine"));
    ASSERT_EQ(loaded.scene->GetLoadErrors().size(), 1u);
    const Tarn::TarnSceneProblem& error = loaded.scene->GetLoadErrors()[0];
    // Same prefix comparison as for the objects, but the full description is printed on failure,
    // since the cut text alone may hide what differs.
    EXPECT_EQ(error.description.substr(0, std::string(skipped.description).size()), skipped.description)
        << error.description;
    EXPECT_EQ(error.location.elementPath, skipped.elementPath);
    EXPECT_EQ(error.location.line, 1);
}

TEST_P(KeepGoingSectionTest, WithoutTheOptionTheFirstErrorEndsTheLoad)
{
    // Without the option a failing section outside the nodes must throw just as a failing object
    // does.
    EXPECT_THROW(LoadSceneText(SectionXml(GetParam())), Ogre::Exception);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, KeepGoingSectionTest,
    ::testing::Values(
        SkippedSectionCase{"SkyBox", "<environment><skyBox material=\"No/Such/Sky\" /></environment>",
                           "Sky box material 'No/Such/Sky' not found", "scene/environment/skyBox"},
        SkippedSectionCase{"SkyDome", "<environment><skyDome material=\"No/Such/Dome\" /></environment>",
                           "Sky dome material 'No/Such/Dome' not found", "scene/environment/skyDome"},
        SkippedSectionCase{"SkyPlane",
                           "<environment><skyPlane material=\"No/Such/Plane\"><plane x=\"0\" y=\"-1\" z=\"0\" d=\"5\" />"
                           "</skyPlane></environment>",
                           "Sky plane material 'No/Such/Plane' not found", "scene/environment/skyPlane"},
        SkippedSectionCase{"Shadows",
                           "<environment><shadows technique=\"textureModulative\"><shadowCameraSetup type=\"foo\" />"
                           "</shadows></environment>",
                           "Invalid shadow camera setup specified: foo", "scene/environment/shadows/shadowCameraSetup"},
        SkippedSectionCase{"RenderTexture", "<renderTextures><renderTexture name=\"Negative\" width=\"-4\" /></renderTextures>",
                           "Invalid render texture width", "scene/renderTextures/renderTexture[name=Negative]"},
        SkippedSectionCase{"StaticGeometry",
                           "<staticGeometries><staticGeometry name=\"Rocks\"><entities>"
                           "<entity meshFile=\"no_such_rock.mesh\" /></entities></staticGeometry></staticGeometries>",
                           "Cannot locate resource no_such_rock.mesh",
                           "scene/staticGeometries/staticGeometry[name=Rocks]/entities/entity"},
        SkippedSectionCase{"InstancedGeometry",
                           "<instancedGeometries><instancedGeometry name=\"Trees\"><entities>"
                           "<entity meshFile=\"no_such_tree.mesh\" /></entities></instancedGeometry></instancedGeometries>",
                           "Cannot locate resource no_such_tree.mesh",
                           "scene/instancedGeometries/instancedGeometry[name=Trees]/entities/entity"}),
    [](const ::testing::TestParamInfo<SkippedSectionCase>& info) { return std::string(info.param.name); });

// The technique is a valid word and the fault lies in a child element, so a loader that applied
// settings as it read them would leave the stencil technique switched on.
TEST(KeepGoingSectionListTest, ShadowsThatFailHalfWayAreLeftOutWhole)
{
    const TarnTest::LoadedScene loaded = LoadSceneText(
        SceneXml("<environment><shadows technique=\"stencilAdditive\"><shadowCameraSetup type=\"foo\" />"
                 "</shadows></environment>"),
        Tarn::TarnScene::KEEP_GOING);
    ASSERT_EQ(loaded.scene->GetLoadErrors().size(), 1u);
    // SHADOWTYPE_NONE is the engine's state before any shadow setting, so this checks that nothing
    // of the failed element was kept.
    EXPECT_EQ(loaded.sceneManager->getShadowTechnique(), Ogre::SHADOWTYPE_NONE);
}

} // namespace
