// The shape static and instanced geometry share, up to what each kind builds.
#include "Tarn/TarnSceneGeometry.h"

#include "Tarn/TarnChildElements.h"
#include "Tarn/TarnXmlSource.h"
#include "Tarn/TarnUtilitiesReaders.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreSceneManager.h>

#include <cstring>
#include <memory>

namespace Tarn {
namespace Geometry {

namespace {

// Builds a plain value and touches no engine object. Children that are absent leave the defaults
// of Entity: zero position, identity rotation and unit scale.
Entity ReadEntity(pugi::xml_node entityElement)
{
    ElementScope scope(entityElement);
    Entity entity;
    entity.meshFile = TarnUtilities::ReadAttribute(entityElement, "meshFile");
    for (pugi::xml_node child : ChildElements(entityElement))
    {
        const char* name = child.name();
        if (std::strcmp(name, "position") == 0)
            entity.position = TarnUtilities::LoadVector3(child);
        else if (TarnUtilities::IsRotationChild(child))
            entity.rotation = TarnUtilities::LoadRotation(child);
        else if (std::strcmp(name, "scale") == 0)
            entity.scale = TarnUtilities::LoadVector3(child);
        else if (std::strcmp(name, "subentities") == 0)
            TarnUtilities::LoadSubentities(child, entity.subentities);
    }
    return entity;
}

/// Refuses dimensions that are not all positive; the source names the reader in the error.
ObjectSettings ReadObjectSettings(pugi::xml_node element, const char* source)
{
    ObjectSettings settings;
    settings.name = TarnUtilities::ReadAttribute(element, "name");
    settings.castShadows = TarnUtilities::ReadBoolAttribute(element, "castShadows", true);
    settings.visibility = TarnUtilities::ReadObjectVisibilityAttribute(element, "visible");
    settings.renderQueue = TarnUtilities::ReadAttribute(element, "renderQueue");
    settings.renderingDistance = TarnUtilities::ReadRealAttribute(element, "renderingDistance", 0);
    // Only the handle of "entities" is kept here; its children are read later by AddEntities, once
    // the dimensions have passed the check below.
    for (pugi::xml_node child : ChildElements(element))
    {
        const char* name = child.name();
        if (std::strcmp(name, "origin") == 0)
            settings.origin = TarnUtilities::LoadVector3(child);
        else if (std::strcmp(name, "dimensions") == 0)
            settings.dimensions = TarnUtilities::LoadVector3(child);
        else if (std::strcmp(name, "entities") == 0)
            settings.entities = child;
    }
    // Dimensions of 100, 0, 100 are refused because y > 0 fails, while an element without
    // "dimensions" passes with the default of 1000000 on each axis. Negating the whole test also
    // refuses a NaN component, which a test for <= 0 would let through.
    if (!(settings.dimensions.x > 0 && settings.dimensions.y > 0 && settings.dimensions.z > 0))
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "Geometry dimensions must all be greater than 0: " + settings.name, source);
    return settings;
}

/// Every entity goes through a temporary engine entity of the fixed name, destroyed right after
/// the builder took it so that the name is free for the next one.
void AddEntities(pugi::xml_node entitiesElement, Ogre::SceneManager* sceneManager,
                 const Ogre::String& resourceGroupName, const Ogre::String& temporaryName, Builder& builder)
{
    // The scene manager owns its entities, so the smart pointer must give them back through
    // destroyEntity; a plain delete would leave the manager holding a dead pointer.
    const auto destroy = [sceneManager](Ogre::Entity* entity) { sceneManager->destroyEntity(entity); };
    for (pugi::xml_node child : ChildElements(entitiesElement))
    {
        if (std::strcmp(child.name(), "entity") != 0)
            continue;
        const Entity entity = ReadEntity(child);
        // An entity without a mesh file is skipped before anything is created, so the builder
        // never hears of it.
        if (entity.meshFile.empty())
            continue;
        // The scope inside ReadEntity has ended by now, so the element's scope is opened again to
        // cover creating the entity and adding it.
        ElementScope scope(child);
        const std::unique_ptr<Ogre::Entity, decltype(destroy)> temporary(
            TarnUtilities::CreateEntity(sceneManager, temporaryName, entity.meshFile, entity.subentities,
                                        resourceGroupName), destroy);
        // The placement is not applied to the temporary entity but passed beside it. Both
        // arguments die at the end of this pass, even when Add throws, so a builder must copy what
        // it needs from them.
        builder.Add(temporary.get(), entity);
    }
}

} // namespace

// Children of other names are skipped. An exception from loadObject ends the loop, so a caller
// that wants the remaining objects read must catch it inside loadObject.
void LoadObjects(pugi::xml_node listElement, const char* objectElementName,
                 const std::function<void(pugi::xml_node)>& loadObject)
{
    for (pugi::xml_node child : ChildElements(listElement))
    {
        if (std::strcmp(child.name(), objectElementName) == 0)
            loadObject(child);
    }
}

void LoadObject(pugi::xml_node element, const char* source, Ogre::SceneManager* sceneManager,
                const Ogre::String& resourceGroupName, const Ogre::String& temporaryEntityName,
                const MakeBuilder& makeBuilder)
{
    ElementScope scope(element);
    // Settings come first, so refused dimensions throw before makeBuilder is called. Being
    // declared before the builder they also outlive it.
    const ObjectSettings settings = ReadObjectSettings(element, source);
    const std::unique_ptr<Builder> builder = makeBuilder(settings);
    // Without an "entities" child this is a null node, which has no children in pugixml, so
    // nothing is added and Build still runs. makeBuilder must not return null, since its result is
    // dereferenced here.
    AddEntities(settings.entities, sceneManager, resourceGroupName, temporaryEntityName, *builder);
    // Reached only when every entity was added; an exception before it destroys the builder
    // unbuilt. The builder also goes away on return, so what it builds must not depend on it
    // afterwards.
    builder->Build();
}

bool SupportsInstancing(const Ogre::RenderSystemCapabilities* capabilities)
{
    // The null test has to stay first, as the two capability queries go through the pointer.
    return capabilities && capabilities->hasCapability(Ogre::RSC_VERTEX_PROGRAM) &&
           capabilities->hasCapability(Ogre::RSC_VERTEX_BUFFER_INSTANCE_DATA);
}

} // namespace Geometry
} // namespace Tarn
