// Resource locations a scene file read from disk asks for: added to the engine once per scene
// object, in ascending order of their full paths, and only where the group does not hold them
// yet; what a scene object added stays parked in its group when it goes, for the next load that
// wants it, and leaves the group at the next load that does not.
#include "Tarn/TarnSceneImpl.h"

#include "Tarn/TarnChildElements.h"
#include "Tarn/TarnParkedLocations.h"
#include "Tarn/TarnWarningCollector.h"
#include "Tarn/TarnUtilitiesReaders.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreArchive.h>
#include <OgreResourceGroupManager.h>
#include <OgreScriptLoader.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

namespace Tarn {

namespace {

/// "V:\textures", "V:/textures" or "\\server\share": a place only Windows has.
bool IsWindowsOnlyPath(const Ogre::String& path)
{
    const bool driveLetter = path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
    return driveLetter || path.compare(0, 2, "\\\\") == 0;
}

/// A folder for the file system's archives, a file (an archive such as a zip) for the others.
bool LocationExists(const Types::ResourceLocation& location)
{
    std::error_code error;
    if (location.type == "FileSystem")
        return std::filesystem::is_directory(location.name, error);
    return std::filesystem::exists(location.name, error);
}

/// Whether the group holds the location already, by its full path, however it was written there.
bool GroupHoldsLocation(const Ogre::String& group, const Ogre::String& fullName)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    if (!groups.resourceGroupExists(group))
        return false;
    for (const Ogre::ResourceGroupManager::ResourceLocation& held : groups.getResourceLocationList(group))
    {
        Ogre::String heldName = held.archive->getName();
        TarnUtilities::GetFullPath(heldName);
        if (heldName == fullName)
            return true;
    }
    return false;
}

bool GroupIsInitialised(const Ogre::String& group)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    return groups.resourceGroupExists(group) && groups.isResourceGroupInitialised(group);
}

/// The engine's locations of the group that carry these names.
std::vector<Ogre::ResourceGroupManager::ResourceLocation> LocationsNamed(const Ogre::String& group,
                                                                         const std::vector<Ogre::String>& names)
{
    std::vector<Ogre::ResourceGroupManager::ResourceLocation> found;
    for (const Ogre::ResourceGroupManager::ResourceLocation& held :
         Ogre::ResourceGroupManager::getSingleton().getResourceLocationList(group))
        if (std::find(names.begin(), names.end(), held.archive->getName()) != names.end())
            found.push_back(held);
    return found;
}

/// The script loaders that take some file of the locations, in the engine's loading order.
std::vector<Ogre::ScriptLoader*> LoadersOf(const std::vector<Ogre::ResourceGroupManager::ResourceLocation>& locations)
{
    const Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    std::vector<Ogre::ScriptLoader*> loaders;
    for (const Ogre::ResourceGroupManager::ResourceLocation& location : locations)
    {
        const Ogre::StringVectorPtr files = location.archive->find("*", location.recursive);
        for (const Ogre::String& file : *files)
        {
            const size_t dot = file.rfind('.');
            if (dot == Ogre::String::npos)
                continue;
            Ogre::ScriptLoader* loader = groups._findScriptLoader("*" + file.substr(dot));
            if (loader && std::find(loaders.begin(), loaders.end(), loader) == loaders.end())
                loaders.push_back(loader);
        }
    }
    std::stable_sort(loaders.begin(), loaders.end(), [](const Ogre::ScriptLoader* a, const Ogre::ScriptLoader* b) {
        return a->getLoadingOrder() < b->getLoadingOrder();
    });
    return loaders;
}

/// The engine parses a group's scripts (materials, programs, particle templates ...) only when
/// it initialises the group; the scripts of locations added to a group that is initialised
/// already are parsed here the way it would: loader by loader, pattern by pattern.
void ParseScriptsOf(const std::vector<Ogre::ResourceGroupManager::ResourceLocation>& locations,
                    const Ogre::String& group)
{
    Ogre::ResourceLoadingListener* listener = Ogre::ResourceGroupManager::getSingleton().getLoadingListener();
    for (Ogre::ScriptLoader* loader : LoadersOf(locations))
        for (const Ogre::String& pattern : loader->getScriptPatterns())
            for (const Ogre::ResourceGroupManager::ResourceLocation& location : locations)
            {
                const Ogre::FileInfoListPtr files = location.archive->findFileInfo(pattern, location.recursive);
                for (const Ogre::FileInfo& file : *files)
                {
                    Ogre::DataStreamPtr stream = location.archive->open(file.filename);
                    if (!stream)
                        continue;
                    if (listener)
                        listener->resourceStreamOpened(file.filename, group, nullptr, stream);
                    loader->parseScript(stream, group);
                }
            }
}

} // namespace

void TarnScene::Impl::LoadResourceLocations(pugi::xml_node resourceLocationsElement)
{
    // Only a file on disk has a directory its locations can be relative to.
    if (!loadedFromFileSystem || !resourceLocationsElement)
        return;
    ElementScope scope(resourceLocationsElement);
    for (pugi::xml_node child : ChildElements(resourceLocationsElement))
    {
        if (std::strcmp(child.name(), "resourceLocation") != 0)
            continue;
        Types::ResourceLocation location;
        location.name = TarnUtilities::ReadAttribute(child, "name");
        if (IsWindowsOnlyPath(location.name))
        {
            WarningCollector::Warn(child, "resource location \"" + MessageValue(location.name) + "\" is a Windows path; not added");
            continue;
        }
        if (!baseResourceLocation.empty())
            location.name = TarnUtilities::MakeFullPath(baseResourceLocation, location.name);
        location.type = TarnUtilities::ReadAttribute(child, "type");
        location.recursive = TarnUtilities::ReadBoolAttribute(child, "recursive", false);
        TarnUtilities::GetFullPath(location.name);
        if (!LocationExists(location))
        {
            WarningCollector::Warn(child, "resource location \"" + MessageValue(location.name) + "\" does not exist; not added");
            continue;
        }
        AddResourceLocation(location);
    }
}

bool TarnScene::Impl::AddResourceLocation(const Types::ResourceLocation& location)
{
    Types::ResourceLocation fullLocation = location;
    TarnUtilities::GetFullPath(fullLocation.name);
    // The first location of a name keeps its type and recursion.
    return resourceLocations.insert(fullLocation).second;
}

void TarnScene::Impl::CommitResourceLocations()
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    const bool groupInitialised = GroupIsInitialised(defaultResourceGroupName);
    // What an earlier scene object left in the group: what this load wants it takes over, as
    // it is, indexed already; the rest goes before anything is added.
    for (const Types::ResourceLocation& location : resourceLocations)
    {
        if (location.initialised)
            continue;
        if (std::optional<Ogre::String> parked = ParkedLocations::TakeOver(defaultResourceGroupName, location.name))
        {
            location.initialised = true;
            addedEngineLocations.emplace_back(std::move(*parked), defaultResourceGroupName);
        }
    }
    ParkedLocations::Release(defaultResourceGroupName);

    std::vector<Ogre::String> committed;
    for (const Types::ResourceLocation& location : resourceLocations)
    {
        if (location.initialised)
            continue;
        location.initialised = true;
        // A location the group holds already (the caller's own folder, say) is not added again:
        // its scripts would be parsed twice.
        if (GroupHoldsLocation(defaultResourceGroupName, location.name))
            continue;
        groups.addResourceLocation(location.name, location.type, defaultResourceGroupName, location.recursive);
        addedEngineLocations.emplace_back(location.name, defaultResourceGroupName);
        committed.push_back(location.name);
    }
    if (committed.empty())
        return;
    if (groupInitialised)
        ParseScriptsOf(LocationsNamed(defaultResourceGroupName, committed), defaultResourceGroupName);
    groups.initialiseAllResourceGroups();
}

void TarnScene::Impl::RemoveAddedResourceLocations()
{
    // Taking a folder away and giving it again to the next scene object's group costs a listing
    // and an index of all its files; it waits in its group instead.
    ParkedLocations::Park(addedEngineLocations);
    addedEngineLocations.clear();
}

} // namespace Tarn
