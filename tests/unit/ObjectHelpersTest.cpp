/*
 * Checks the helpers that carry an object's settings from XML into records and from records onto
 * engine objects. Flags, extra data, note tracks and subentity materials are read from small
 * documents, while lights and entities are created in a scene manager and read back. The entity
 * tests add a shared plane mesh and materials to the common fixture, so that a material can be
 * traced to either the list or the mesh.
 */
#include "UnitSupport.h"

#include "Tarn/TarnDeprecatedEngineCalls.h"
#include "Tarn/TarnElementAttributes.h"
#include "Tarn/TarnUtilitiesReaders.h"

#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>

#include <vector>

namespace TarnUtilities = Tarn::TarnUtilities;
namespace Types = Tarn::Types;

namespace {

TEST(ObjectFrame, FlagsAndVisibilityAreReadIntoTheRecord)
{
    pugi::xml_document document;
    Types::ObjectParameters given;
    // 4294967295 has all 32 bits set and does not fit a signed 32-bit integer, so the flags must
    // be read as unsigned.
    TarnUtilities::ReadObjectFlags(Tarn::ElementAttributes(UnitTest::ParseElement(
                                       document, "<light queryFlags='5' visibilityFlags='4294967295' visible='false'/>")),
                                   given);
    EXPECT_EQ(given.queryFlags, 5u);
    EXPECT_EQ(given.visibilityFlags, 0xFFFFFFFFu);
    EXPECT_EQ(given.visibility, Types::OBJECT_HIDDEN);

    Types::ObjectParameters absent;
    // Given a value beforehand to show that the reader writes zero for a missing attribute instead
    // of leaving the field alone.
    absent.queryFlags = 7;
    TarnUtilities::ReadObjectFlags(Tarn::ElementAttributes(UnitTest::ParseElement(document, "<light/>")), absent);
    EXPECT_EQ(absent.queryFlags, 0u);
    EXPECT_EQ(absent.visibilityFlags, 0u);
    EXPECT_EQ(absent.visibility, Types::OBJECT_VISIBILITY_DEFAULT);
}

// Zero in the record means "not given", so the engine object keeps the flags it had; it follows
// that a record can't set flags to zero.
TEST(ObjectFrame, FlagsApplyOnlyWhenNotZeroAndVisibilityOnlyWhenGiven)
{
    struct Case
    {
        Ogre::uint32 queryFlags;
        Ogre::uint32 visibilityFlags;
        Types::ObjectVisibility visibility;
        bool visibleAfter;
    };
    // In the first row nothing is given and the light stays hidden as it was. The second shows it
    // and replaces only the query flags, the third replaces only the visibility flags.
    const std::vector<Case> cases = {
        {0, 0, Types::OBJECT_VISIBILITY_DEFAULT, false},
        {5, 0, Types::OBJECT_VISIBLE, true},
        {0, 6, Types::OBJECT_HIDDEN, false},
    };
    for (const Case& c : cases)
    {
        Ogre::SceneManager* sceneManager = UnitTest::FreshSceneManager();
        Ogre::Light* light = sceneManager->createLight("Flagged");
        light->setQueryFlags(0x10);
        light->setVisibilityFlags(0x20);
        light->setVisible(false);
        Types::ObjectParameters parameters;
        parameters.queryFlags = c.queryFlags;
        parameters.visibilityFlags = c.visibilityFlags;
        parameters.visibility = c.visibility;

        TarnUtilities::ApplyObjectFlags(light, parameters);

        // Zero expects the 0x10 set above, any other value expects itself; the next line does the
        // same with 0x20.
        EXPECT_EQ(light->getQueryFlags(), c.queryFlags ? c.queryFlags : 0x10u);
        EXPECT_EQ(light->getVisibilityFlags(), c.visibilityFlags ? c.visibilityFlags : 0x20u);
        EXPECT_EQ(light->getVisible(), c.visibleAfter);
    }
}

TEST(ObjectFrame, ExtraDataChildren)
{
    pugi::xml_document document;
    const pugi::xml_node entity = UnitTest::ParseElement(
        document, "<entity><userDataReference id='ref1'/><userData>first</userData><userData/>"
                  "<noteTracks><noteTrack name='a'/></noteTracks><position x='1'/></entity>");
    Types::ObjectExtraData extraData;
    std::vector<bool> handled;
    for (pugi::xml_node child = entity.first_child(); child; child = child.next_sibling())
        handled.push_back(TarnUtilities::LoadObjectExtraDataChild(child, extraData));

    // The return value tells whether the child was one of the extra data elements. "position" is
    // not, so a caller can go on to handle it elsewhere.
    EXPECT_EQ(handled, (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(extraData.userDataReference, "ref1");
    // The later, empty "userData" wins.
    EXPECT_EQ(extraData.userData, "");
    ASSERT_TRUE(extraData.noteTracks);
    ASSERT_EQ(extraData.noteTracks->size(), 1u);
    EXPECT_EQ((*extraData.noteTracks)[0].name, "a");

    // A repeated "noteTracks" replaces the list instead of filling the old one.
    const std::shared_ptr<Types::NoteTracks> earlier = extraData.noteTracks;
    TarnUtilities::LoadObjectExtraDataChild(entity.child("noteTracks"), extraData);
    EXPECT_NE(extraData.noteTracks, earlier);
    // The earlier list still has its one track, so anyone who shares the old pointer does not see
    // it change.
    EXPECT_EQ(earlier->size(), 1u);
}

TEST(NoteTracks, OnlyNoteTrackAndNoteChildrenCount)
{
    pugi::xml_document document;
    // parse_comments keeps the comment as a node, which by default would be dropped. It then
    // stands before "right", so the reader has to look past the first child to find the text.
    const pugi::xml_node element = UnitTest::ParseElement(
        document,
        "<noteTracks><noteTrack name='Steps'><note time='0.5'>left</note><other/>"
        "<note><!-- comment -->right</note><note time='2'/></noteTrack><foo/><noteTrack/></noteTracks>",
        pugi::parse_default | pugi::parse_comments);
    // Starts with five entries, so the two tracks expected below show that the loader discards
    // what was in the list.
    Types::NoteTracks noteTracks(5);
    TarnUtilities::LoadNoteTracks(element, noteTracks);

    ASSERT_EQ(noteTracks.size(), 2u);
    EXPECT_EQ(noteTracks[0].name, "Steps");
    // Three notes, as "other" is skipped. A note without a time is at 0, and one without text has
    // an empty text, but both still count.
    ASSERT_EQ(noteTracks[0].notes.size(), 3u);
    EXPECT_EQ(noteTracks[0].notes[0].time, 0.5f);
    EXPECT_EQ(noteTracks[0].notes[0].text, "left");
    EXPECT_EQ(noteTracks[0].notes[1].time, 0.0f);
    EXPECT_EQ(noteTracks[0].notes[1].text, "right");
    EXPECT_EQ(noteTracks[0].notes[2].time, 2.0f);
    EXPECT_EQ(noteTracks[0].notes[2].text, "");
    EXPECT_EQ(noteTracks[1].name, "");
    EXPECT_TRUE(noteTracks[1].notes.empty());
}

TEST(Subentities, MaterialsGoToTheirIndexWithinTheCountedList)
{
    pugi::xml_document document;
    Types::SubentityMaterials subentities;
    TarnUtilities::LoadSubentities(
        UnitTest::ParseElement(document,
                               "<subentities><subentity index='1' materialName='B'/><subentity materialName='A'/>"
                               "<subentity index='4' materialName='Past'/><subentity index='-1' materialName='Neg'/>"
                               "</subentities>"),
        subentities);
    // Four elements give four slots, numbered 0 to 3. "B" goes to 1 and "A", having no index, to
    // 0. The indices 4 and -1 lie outside and are dropped, though their elements counted towards
    // the length, so slots 2 and 3 stay empty.
    EXPECT_EQ(subentities, (Types::SubentityMaterials{"A", "B", "", ""}));
}

// Gives each test its own fresh scene manager; the fixture keeps only a plain pointer and does not
// delete it.
class EngineObjects : public ::testing::Test
{
protected:
    void SetUp() override { sceneManager = UnitTest::FreshSceneManager(); }

    Ogre::SceneManager* sceneManager = nullptr;
};

TEST_F(EngineObjects, DefaultLighting)
{
    struct Case
    {
        Types::UpAxis upAxis;
        Ogre::ColourValue ambientBefore;
        Ogre::ColourValue ambientAfter;
        Ogre::Vector3 position;
    };
    const Ogre::ColourValue fromFile(0.3f, 0.3f, 0.3f, 1);
    // Black ambient light is replaced by 0.2 and white by 0.7, while the grey from the file is
    // neither and must be kept. The light's position follows the up axis: its 1 is in y for Y up
    // and in z for Z up.
    const std::vector<Case> cases = {
        {Types::UP_AXIS_Y, Ogre::ColourValue::Black, Ogre::ColourValue(0.2f, 0.2f, 0.2f, 1), Ogre::Vector3(-1, 1, 0)},
        {Types::UP_AXIS_Z, fromFile, fromFile, Ogre::Vector3(-1, 0, 1)},
        {Types::UP_AXIS_Y, Ogre::ColourValue::White, Ogre::ColourValue(0.7f, 0.7f, 0.7f, 1), Ogre::Vector3(-1, 1, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.position);
        // The default light has a fixed name, so it would still be there from the case before.
        sceneManager = UnitTest::FreshSceneManager();
        sceneManager->setAmbientLight(c.ambientBefore);

        EXPECT_TRUE(TarnUtilities::CreateDefaultLighting(sceneManager, c.upAxis));

        ASSERT_TRUE(sceneManager->hasLight("__defaultDirectionalLight"));
        const Ogre::Light* light = sceneManager->getLight("__defaultDirectionalLight");
        EXPECT_FALSE(light->isAttached());
        EXPECT_EQ(light->getType(), Ogre::Light::LT_DIRECTIONAL);
        EXPECT_EQ(light->getDiffuseColour(), Ogre::ColourValue(0.9f, 0.9f, 0.9f, 1));
        EXPECT_EQ(light->getSpecularColour(), Ogre::ColourValue(0.2f, 0.2f, 0.2f, 1));
        EXPECT_EQ(Tarn::DeprecatedEngineCalls::GetLightPosition(light), c.position);
        // Passed on as it is, not normalised.
        EXPECT_EQ(Tarn::DeprecatedEngineCalls::GetLightDirection(light), -c.position);
        EXPECT_EQ(sceneManager->getAmbientLight(), c.ambientAfter);
    }
    // The scene manager of the last case already has its light, so the second call must report
    // that it created nothing.
    EXPECT_FALSE(TarnUtilities::CreateDefaultLighting(sceneManager, Types::UP_AXIS_Y));
}

class Entities : public EngineObjects
{
protected:
    // The mesh and material managers are singletons whose resources outlast a single test, so each
    // resource is created only if it is not there yet; creating it twice would throw. The material
    // is set on the submesh, from which new entities take their default.
    void SetUp() override
    {
        EngineObjects::SetUp();
        Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
        for (const char* material : {MESH_MATERIAL, "UnitRed"})
            if (!materials.resourceExists(material, Ogre::RGN_DEFAULT))
                materials.create(material, Ogre::RGN_DEFAULT);
        Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
        if (!meshes.resourceExists(PLANE_MESH, Ogre::RGN_DEFAULT))
            meshes.createPlane(PLANE_MESH, Ogre::RGN_DEFAULT, Ogre::Plane(Ogre::Vector3::UNIT_Z, 0), 1, 1)
                ->getSubMesh(0)
                ->setMaterialName(MESH_MATERIAL);
    }

    static constexpr const char* PLANE_MESH = "UnitPlane.mesh";
    static constexpr const char* MESH_MATERIAL = "UnitMeshMaterial";
};

// A listed name replaces the mesh's material at the same index, and an empty name or a shorter
// list leaves it as it is.
TEST_F(Entities, CreateEntityAppliesListedMaterialsAndKeepsTheMeshsForEmptyOnes)
{
    // The plane has a single submesh, so "Beyond" has no subentity to go to. It must be ignored
    // without an error.
    Ogre::Entity* listed = TarnUtilities::CreateEntity(sceneManager, "Listed", PLANE_MESH, {"UnitRed", "Beyond"});
    EXPECT_EQ(listed->getName(), "Listed");
    EXPECT_EQ(listed->getSubEntity(0)->getMaterialName(), "UnitRed");

    Ogre::Entity* kept = TarnUtilities::CreateEntity(sceneManager, "Kept", PLANE_MESH, {""});
    EXPECT_EQ(kept->getSubEntity(0)->getMaterialName(), MESH_MATERIAL);

    EXPECT_EQ(TarnUtilities::CreateEntity(sceneManager, "Plain", PLANE_MESH, {})->getSubEntity(0)->getMaterialName(),
              MESH_MATERIAL);
}

TEST_F(Entities, CustomParametersReachEverySubentity)
{
    Ogre::Entity* entity = sceneManager->createEntity("Custom", PLANE_MESH);
    // Each key is the parameter index and each value its vector. getCustomParameter throws for an
    // index that was never set, so a subentity left out would fail the test.
    const Types::CustomParameters parameters = {{2, Ogre::Vector4(1, 2, 3, 4)}, {7, Ogre::Vector4(5, 6, 7, 8)}};
    TarnUtilities::SetCustomParameters(entity, parameters);
    for (size_t index = 0; index < entity->getNumSubEntities(); ++index)
    {
        EXPECT_EQ(entity->getSubEntity(index)->getCustomParameter(2), Ogre::Vector4(1, 2, 3, 4));
        EXPECT_EQ(entity->getSubEntity(index)->getCustomParameter(7), Ogre::Vector4(5, 6, 7, 8));
    }
}

} // namespace
