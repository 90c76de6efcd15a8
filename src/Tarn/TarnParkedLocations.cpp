#include "Tarn/TarnParkedLocations.h"

#include <OgrePlugin.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <system_error>

namespace Tarn {
namespace ParkedLocations {

namespace {

struct Parked
{
    Ogre::String name;
    /// The same place however written (links, "..", a trailing slash).
    Ogre::String realPath;
};

/// Forgets everything when the engine root that holds the groups goes: a later root's group of
/// the same name holds other locations, perhaps the same folders added by someone else.
class RootWatch : public Ogre::Plugin
{
public:
    explicit RootWatch(std::function<void()> forget_) : forget(std::move(forget_)) {}
    const Ogre::String& getName() const override { return name; }
    void install() override {}
    void initialise() override {}
    void shutdown() override {}
    void uninstall() override { forget(); }

private:
    const Ogre::String name = "Tarn parked resource locations";
    std::function<void()> forget;
};

/// A group that is initialised again was cleared or destroyed and made anew since: what was
/// parked in it is not there any more, whatever folders it holds now.
class GroupWatch : public Ogre::ResourceGroupListener
{
public:
    explicit GroupWatch(std::function<void(const Ogre::String&)> forget_) : forget(std::move(forget_)) {}
    void resourceGroupScriptingStarted(const Ogre::String& groupName, size_t) override { forget(groupName); }

private:
    std::function<void(const Ogre::String&)> forget;
};

struct Registry
{
    std::recursive_mutex guard;
    std::map<Ogre::String, std::vector<Parked>> byGroup;
    Ogre::Root* watchedRoot = nullptr;
    RootWatch rootWatch{[this] {
        // The root calls this while it is destroyed, from the thread that destroys it; its
        // resource group manager and the group watch in it go with it.
        const std::lock_guard<std::recursive_mutex> lock(guard);
        byGroup.clear();
        watchedRoot = nullptr;
    }};
    GroupWatch groupWatch{[this](const Ogre::String& group) {
        const std::lock_guard<std::recursive_mutex> lock(guard);
        byGroup.erase(group);
    }};
};

/// Never destroyed: a root deleted during the program's exit may still call the watch.
Registry& TheRegistry()
{
    static Registry* registry = new Registry;
    return *registry;
}

/// Whether the group holds the location still. A parked location was added to a group that
/// was then initialised; one that is not initialised now was cleared or made anew.
bool GroupHolds(Ogre::ResourceGroupManager& groups, const Ogre::String& group, const Ogre::String& name)
{
    if (!groups.resourceGroupExists(group) || !groups.isResourceGroupInitialised(group))
        return false;
    for (const Ogre::ResourceGroupManager::ResourceLocation& held : groups.getResourceLocationList(group))
        if (held.archive->getName() == name)
            return true;
    return false;
}

/// Drops what a destroyed group, or someone else's removal, took away already. Called locked.
void Prune(Registry& registry, Ogre::ResourceGroupManager& groups)
{
    for (auto group = registry.byGroup.begin(); group != registry.byGroup.end();)
    {
        std::vector<Parked>& parked = group->second;
        for (auto location = parked.begin(); location != parked.end();)
            location = GroupHolds(groups, group->first, location->name) ? location + 1 : parked.erase(location);
        group = parked.empty() ? registry.byGroup.erase(group) : std::next(group);
    }
}

} // namespace

Ogre::String RealPath(const Ogre::String& path)
{
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(path, error);
    return error ? path : real.string();
}

void Park(const std::vector<std::pair<Ogre::String, Ogre::String>>& locations)
{
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr();
    if (!root || !groups || locations.empty())
        return;
    Registry& registry = TheRegistry();
    const std::lock_guard<std::recursive_mutex> lock(registry.guard);
    if (registry.watchedRoot != root)
    {
        registry.byGroup.clear();
        root->installPlugin(&registry.rootWatch);
        groups->addResourceGroupListener(&registry.groupWatch);
        registry.watchedRoot = root;
    }
    Prune(registry, *groups);
    for (const std::pair<Ogre::String, Ogre::String>& location : locations)
        if (GroupHolds(*groups, location.second, location.first))
            registry.byGroup[location.second].push_back(Parked{location.first, RealPath(location.first)});
}

std::optional<Ogre::String> TakeOver(const Ogre::String& group, const Ogre::String& fullName)
{
    Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr();
    Registry& registry = TheRegistry();
    const std::lock_guard<std::recursive_mutex> lock(registry.guard);
    const auto found = registry.byGroup.find(group);
    if (!groups || found == registry.byGroup.end())
        return std::nullopt;
    std::vector<Parked>& parked = found->second;
    std::optional<Ogre::String> realPath;
    for (auto location = parked.begin(); location != parked.end(); ++location)
    {
        if (location->name != fullName)
        {
            if (!realPath)
                realPath = RealPath(fullName);
            if (location->realPath != *realPath)
                continue;
        }
        const bool held = GroupHolds(*groups, group, location->name);
        Ogre::String name = std::move(location->name);
        parked.erase(location);
        if (parked.empty())
            registry.byGroup.erase(found);
        if (!held)
            return std::nullopt;
        return name;
    }
    return std::nullopt;
}

void Release(const Ogre::String& group)
{
    Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr();
    Registry& registry = TheRegistry();
    const std::lock_guard<std::recursive_mutex> lock(registry.guard);
    const auto found = registry.byGroup.find(group);
    if (!groups || found == registry.byGroup.end())
        return;
    const std::vector<Parked> parked = std::move(found->second);
    registry.byGroup.erase(found);
    for (const Parked& location : parked)
        if (GroupHolds(*groups, group, location.name))
            groups->removeResourceLocation(location.name, group);
}

size_t CountIn(const Ogre::String& group)
{
    Registry& registry = TheRegistry();
    const std::lock_guard<std::recursive_mutex> lock(registry.guard);
    const auto found = registry.byGroup.find(group);
    return found == registry.byGroup.end() ? 0 : found->second.size();
}

} // namespace ParkedLocations
} // namespace Tarn
