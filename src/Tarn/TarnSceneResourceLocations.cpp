// Resource locations a scene file read from disk asks for: added to the engine once per scene
// object, in ascending order of their full paths.
#include "Tarn/TarnScene.h"

#include "Tarn/TarnChildElements.h"
#include "Tarn/TarnUtilities.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreResourceGroupManager.h>

#include <pugixml.hpp>

#include <cstring>

namespace Tarn {

bool TarnScene::LoadResourceLocations(pugi::xml_node resourceLocationsElement)
{
    // Only a file on disk has a directory its locations can be relative to.
    if (!loadedFromFileSystem || !resourceLocationsElement)
        return false;
    ElementScope scope(resourceLocationsElement);
    bool added = false;
    for (pugi::xml_node child : ChildElements(resourceLocationsElement))
    {
        if (std::strcmp(child.name(), "resourceLocation") != 0)
            continue;
        Types::ResourceLocation location;
        location.name = TarnUtilities::ReadAttribute(child, "name");
        if (!baseResourceLocation.empty())
            location.name = TarnUtilities::MakeFullPath(baseResourceLocation, location.name);
        location.type = TarnUtilities::ReadAttribute(child, "type");
        location.recursive = TarnUtilities::ReadBoolAttribute(child, "recursive", false);
        if (AddResourceLocation(location))
            added = true;
    }
    return added;
}

bool TarnScene::AddResourceLocation(const Types::ResourceLocation& location)
{
    Types::ResourceLocation fullLocation = location;
    TarnUtilities::GetFullPath(fullLocation.name);
    // The first location of a name keeps its type and recursion.
    return resourceLocations.insert(fullLocation).second;
}

void TarnScene::CommitResourceLocations()
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    bool committed = false;
    for (const Types::ResourceLocation& location : resourceLocations)
    {
        if (location.initialised)
            continue;
        groups.addResourceLocation(location.name, location.type, defaultResourceGroupName, location.recursive);
        location.initialised = true;
        committed = true;
    }
    if (committed)
        groups.initialiseAllResourceGroups();
}

} // namespace Tarn
