// The pieces every object reader of scenes and models shares: flags and visibility, the extra
// data children, subentity materials, entity creation, note tracks and the default light.
#include "Tarn/TarnUtilitiesReaders.h"

#include "Tarn/TarnChildElements.h"
#include "Tarn/TarnDeprecatedEngineCalls.h"

#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSubEntity.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

namespace Tarn {

namespace {

// CreateDefaultLighting both looks for and creates the light under this name; it is the one mark
// that tells a later call the light is there.
const char* const DEFAULT_LIGHT_NAME = "__defaultDirectionalLight";

/// The first (previous null) or next child element of that name.
pugi::xml_node NextNamedChild(pugi::xml_node parent, pugi::xml_node previous, const char* name)
{
    // A null previous starts at the first match, so feeding back the null that ends a walk would
    // begin it again; the note loaders stop by count instead.
    return previous ? previous.next_sibling(name) : parent.child(name);
}

void BrightenBlackOrWhiteAmbient(Ogre::SceneManager* sceneManager)
{
    const Ogre::ColourValue ambient = sceneManager->getAmbientLight();
    if (ambient == Ogre::ColourValue::Black)
        sceneManager->setAmbientLight(Ogre::ColourValue(0.2f, 0.2f, 0.2f, 1));
    else if (ambient == Ogre::ColourValue::White)
        sceneManager->setAmbientLight(Ogre::ColourValue(0.7f, 0.7f, 0.7f, 1));
}

// The mesh's own group is preferred, so of two materials with the same name the one in that group
// is taken.
Ogre::String MaterialGroupFor(const Ogre::Entity* entity, const Ogre::String& material)
{
    return TarnUtilities::GroupToFindIn(Ogre::MaterialManager::getSingleton(), material, entity->getMesh()->getGroup());
}

} // namespace

// A missing flag is stored as 0, which ApplyObjectFlags takes as not given, so a written "0" has
// the same effect as no attribute.
void TarnUtilities::ReadObjectFlags(const ElementAttributes& attributes, Types::ObjectParameters& parameters)
{
    parameters.queryFlags = ReadUIntAttribute(attributes, "queryFlags", 0);
    parameters.visibilityFlags = ReadUIntAttribute(attributes, "visibilityFlags", 0);
    parameters.visibility = ReadObjectVisibilityAttribute(attributes, "visible");
}

void TarnUtilities::ApplyObjectFlags(Ogre::MovableObject* object, const Types::ObjectParameters& parameters)
{
    // 0 means "not given": the engine's own defaults stay.
    if (parameters.queryFlags != 0)
        object->setQueryFlags(parameters.queryFlags);
    if (parameters.visibilityFlags != 0)
        object->setVisibilityFlags(parameters.visibilityFlags);
    // Any value other than these two leaves the object's visibility as it was.
    if (parameters.visibility == Types::OBJECT_VISIBLE)
        object->setVisible(true);
    else if (parameters.visibility == Types::OBJECT_HIDDEN)
        object->setVisible(false);
}

bool TarnUtilities::LoadObjectExtraDataChild(pugi::xml_node child, Types::ObjectExtraData& extraData)
{
    const char* name = child.name();
    if (std::strcmp(name, "userDataReference") == 0)
    {
        ReadIdAttribute(child, extraData.userDataReference);
    }
    else if (std::strcmp(name, "userData") == 0)
    {
        ReadUserData(child, extraData);
    }
    else if (std::strcmp(name, "noteTracks") == 0)
    {
        // The list is filled before it goes into the record, so an exception while reading leaves
        // the earlier list in place; a second "noteTracks" replaces the first instead of adding to
        // it.
        auto noteTracks = std::make_shared<Types::NoteTracks>();
        LoadNoteTracks(child, *noteTracks);
        extraData.noteTracks = std::move(noteTracks);
    }
    else
    {
        return false;
    }
    return true;
}

void TarnUtilities::LoadSubentities(pugi::xml_node element, Types::SubentityMaterials& subentities)
{
    // The count limits the usable indices: with two "subentity" elements, index 1 is kept and
    // index 5 is dropped. A repeated index keeps the last name.
    subentities.resize(CountElements(element, "subentity"));
    for (pugi::xml_node child : ChildElements(element))
    {
        const int index = ReadIntAttribute(child, "index", 0);
        // An index outside the list names no subentity this list can hold.
        if (index >= 0 && static_cast<size_t>(index) < subentities.size())
            subentities[index] = ReadAttribute(child, "materialName");
    }
}

Ogre::Entity* TarnUtilities::CreateEntity(Ogre::SceneManager* sceneManager, const Ogre::String& entityName,
                                          const Ogre::String& meshFile, const Types::SubentityMaterials& subentities,
                                          const Ogre::String& resourceGroupName)
{
    Ogre::Entity* entity = sceneManager->createEntity(
        entityName, meshFile, GroupToFindIn(Ogre::MeshManager::getSingleton(), meshFile, resourceGroupName));
    // This has to follow creation: the names are set on the entity's subentities and looked up
    // through its mesh's group.
    SetSubentityMaterials(entity, subentities);
    return entity;
}

Ogre::String TarnUtilities::GroupToFindIn(Ogre::ResourceManager& manager, const Ogre::String& name,
                                          const Ogre::String& resourceGroupName)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // The group must exist before either lookup is given its name. A resource counts as found when
    // the manager already holds it, even without a file, or when the group has a file of that
    // name.
    if (!resourceGroupName.empty() && groups.resourceGroupExists(resourceGroupName) &&
        (manager.resourceExists(name, resourceGroupName) || groups.resourceExists(resourceGroupName, name)))
        return resourceGroupName;
    return Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME;
}

// The engine applies this to every subentity, so a call after SetSubentityMaterials overwrites its
// choices.
void TarnUtilities::SetEntityMaterial(Ogre::Entity* entity, const Ogre::String& material)
{
    entity->setMaterialName(material, MaterialGroupFor(entity, material));
}

void TarnUtilities::SetSubentityMaterials(Ogre::Entity* entity, const Types::SubentityMaterials& subentities)
{
    // The shorter length bounds the loop: three names on two subentities use the first two, and
    // one name leaves the second subentity alone.
    const size_t count = std::min(static_cast<size_t>(entity->getNumSubEntities()), subentities.size());
    for (size_t index = 0; index < count; ++index)
    {
        // An empty entry keeps the mesh's material; naming "" would put the engine's default on it.
        if (!subentities[index].empty())
            entity->getSubEntity(index)->setMaterialName(subentities[index],
                                                         MaterialGroupFor(entity, subentities[index]));
    }
}

bool TarnUtilities::CreateDefaultLighting(Ogre::SceneManager* sceneManager, Types::UpAxis upAxis)
{
    // When the light exists nothing is touched, not even the ambient; creating a second light of
    // the same name would make the engine throw.
    if (sceneManager->hasLight(DEFAULT_LIGHT_NAME))
        return false;

    Ogre::Light* light = sceneManager->createLight(DEFAULT_LIGHT_NAME);
    light->setType(Ogre::Light::LT_DIRECTIONAL);
    light->setDiffuseColour(Ogre::ColourValue(0.9f, 0.9f, 0.9f, 1));
    light->setSpecularColour(Ogre::ColourValue(0.2f, 0.2f, 0.2f, 1));

    // With an up vector of (0, 1, 0) the position is (-1, 1, 0) and the direction (1, -1, 0), so
    // the light falls at a slant.
    const Ogre::Vector3 position = GetUpVector(upAxis) + Ogre::Vector3(-1, 0, 0);
    DeprecatedEngineCalls::SetLightPosition(light, position);
    DeprecatedEngineCalls::SetLightDirection(light, -position);

    BrightenBlackOrWhiteAmbient(sceneManager);
    return true;
}

void TarnUtilities::LoadNoteTracks(pugi::xml_node element, Types::NoteTracks& noteTracks)
{
    // Clearing first makes resize build new records, so nothing from an earlier read survives.
    noteTracks.clear();
    noteTracks.resize(CountChildElements(element, "noteTrack"));
    pugi::xml_node child;
    for (Types::NoteTrack& noteTrack : noteTracks)
    {
        // The count above and this walk use the same name, so the third record takes the third
        // "noteTrack".
        child = NextNamedChild(element, child, "noteTrack");
        LoadNoteTrack(child, noteTrack);
    }
}

void TarnUtilities::LoadNoteTrack(pugi::xml_node element, Types::NoteTrack& noteTrack)
{
    noteTrack.name = ReadAttribute(element, "name");
    noteTrack.notes.clear();
    noteTrack.notes.resize(CountChildElements(element, "note"));
    pugi::xml_node child;
    for (Types::Note& note : noteTrack.notes)
    {
        child = NextNamedChild(element, child, "note");
        // A note without a time lands at 0; notes stay in document order and are not sorted by
        // time.
        note.time = ReadRealAttribute(child, "time", 0);
        ReadChildText(child, note.text);
    }
}

} // namespace Tarn
