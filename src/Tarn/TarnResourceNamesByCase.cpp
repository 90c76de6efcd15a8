/*
 * Answers look-ups that ignore letter case from a table of lower-case spellings, built for a
 * resource group when it is first looked up; the tables and the record of names already asked
 * about stay until Forget drops both.
 */
#include "Tarn/TarnResourceNamesByCase.h"

#include <OgreResourceGroupManager.h>
#include <OgreString.h>

namespace Tarn {

namespace {

Ogre::String LowerCase(Ogre::String text)
{
    Ogre::StringUtil::toLowerCase(text);
    return text;
}

} // namespace

Ogre::String ResourceNamesByCase::Find(const Ogre::String& groupName, const Ogre::String& name)
{
    const NamesByLowerCase& names = ListGroup(groupName);
    const auto found = names.find(LowerCase(name));
    return found == names.end() ? Ogre::String() : found->second;
}

bool ResourceNamesByCase::FirstAsked(const Ogre::String& groupName, const Ogre::String& name)
{
    return asked.emplace(groupName, name).second;
}

void ResourceNamesByCase::Forget()
{
    groups.clear();
    asked.clear();
}

const ResourceNamesByCase::NamesByLowerCase& ResourceNamesByCase::ListGroup(const Ogre::String& groupName)
{
    const auto listed = groups.find(groupName);
    if (listed != groups.end())
        return listed->second;
    // The entry is made before the group is checked, so a group the engine does not know is
    // remembered as an empty table. It stays empty until Forget, even if the group is created in
    // the meantime.
    NamesByLowerCase& names = groups[groupName];
    Ogre::ResourceGroupManager& resourceGroups = Ogre::ResourceGroupManager::getSingleton();
    if (!resourceGroups.resourceGroupExists(groupName))
        return names;
    // Where two files differ only in case, the first listed is taken.
    const Ogre::StringVectorPtr fileNames = resourceGroups.listResourceNames(groupName);
    for (const Ogre::String& fileName : *fileNames)
        names.emplace(LowerCase(fileName), fileName);
    return names;
}

} // namespace Tarn
