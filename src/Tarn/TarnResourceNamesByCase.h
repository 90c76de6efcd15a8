// Files exported on Windows name their resources in any letter case ("SAA_Road.mesh" for the
// file SAA_road.mesh), which a case-sensitive file system does not find. The file names of a
// resource group, by their lower-case spelling, are listed once per load and only when a name
// is not found as written.
#pragma once

#include <OgrePrerequisites.h>

#include <map>
#include <set>
#include <unordered_map>

namespace Tarn {

class ResourceNamesByCase
{
public:
    /// The group's file name that equals name but for letter case, or an empty text when the
    /// group has none or the group does not exist.
    Ogre::String Find(const Ogre::String& groupName, const Ogre::String& name);
    /// Whether name was not asked about before in this group (so that each spelling is warned
    /// about once).
    bool FirstAsked(const Ogre::String& groupName, const Ogre::String& name);
    /// Forgets the lists, which a new load makes again.
    void Forget();

private:
    typedef std::unordered_map<Ogre::String, Ogre::String> NamesByLowerCase;
    const NamesByLowerCase& ListGroup(const Ogre::String& groupName);

    std::map<Ogre::String, NamesByLowerCase> groups;
    std::set<std::pair<Ogre::String, Ogre::String>> asked;
};

} // namespace Tarn
