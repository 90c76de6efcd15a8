// Externals and external user data: items the scene only describes. Nothing is created in the
// engine for them; the caller gets them through the scene's lists and the callback.
#include "Tarn/TarnSceneImpl.h"

#include "Tarn/TarnChildElements.h"
#include "Tarn/TarnUtilitiesReaders.h"
#include "Tarn/TarnXmlSource.h"

#include <pugixml.hpp>

#include <cstring>

namespace Tarn {

// Reads each "item" child into a Types::ExternalItem through LoadExternalItem, either straight
// into externalItems or into a local that lasts for one pass of the loop. IGNORE_EXTERNALS returns
// before any item is read, so it silences the callback too, while DISCARD_EXTERNALS only leaves
// the list as it was.
void TarnScene::Impl::LoadExternals(pugi::xml_node externalsElement)
{
    ElementScope scope(externalsElement);
    if (loadOptions & IGNORE_EXTERNALS)
        return;
    const bool keep = !(loadOptions & DISCARD_EXTERNALS);
    // Items are appended after those already in the list: with 2 present and 3 "item" children the
    // list grows to 5 and indexes 2, 3 and 4 are filled. Growing once up front keeps the
    // references handed to LoadExternalItem from being moved by a later growth. The count and the
    // loop below must agree on what an item is, or next would run past the end.
    size_t next = externalItems.size();
    if (keep)
        externalItems.resize(next + TarnUtilities::CountChildElements(externalsElement, "item"));

    for (pugi::xml_node child : ChildElements(externalsElement))
    {
        if (std::strcmp(child.name(), "item") != 0)
            continue;
        if (keep)
        {
            LoadExternalItem(child, externalItems[next++]);
            continue;
        }
        // Discarded items reach the caller through the callback only.
        Types::ExternalItem item;
        LoadExternalItem(child, item);
    }
}

void TarnScene::Impl::LoadExternalItem(pugi::xml_node itemElement, Types::ExternalItem& item)
{
    ElementScope scope(itemElement);
    item.name = TarnUtilities::ReadAttribute(itemElement, "name");
    item.type = TarnUtilities::ReadAttribute(itemElement, "type");
    // Children may come in any order and unknown ones are skipped. A missing child leaves its
    // field as the item was constructed, and a repeated "position" or "scale" replaces the earlier
    // one.
    for (pugi::xml_node child : ChildElements(itemElement))
    {
        const char* name = child.name();
        if (std::strcmp(name, "file") == 0)
            item.file = TarnUtilities::ReadAttribute(child, "name");
        else if (std::strcmp(name, "position") == 0)
            item.position = TarnUtilities::LoadVector3(child);
        else if (TarnUtilities::IsRotationChild(child))
            item.rotation = TarnUtilities::LoadRotation(child);
        else if (std::strcmp(name, "scale") == 0)
            item.scale = TarnUtilities::LoadVector3(child);
        else if (std::strcmp(name, "boundingVolume") == 0)
            TarnUtilities::LoadBoundingVolume(child, item.boundingVolume);
        else if (std::strcmp(name, "userDataReference") == 0)
            TarnUtilities::ReadIdAttribute(child, item.userDataReference);
        else if (std::strcmp(name, "userData") == 0)
            item.userData = TarnUtilities::ReadUserData(child);
        else if (std::strcmp(name, "noteTracks") == 0)
            TarnUtilities::LoadNoteTracks(child, item.noteTracks);
    }
    // Called last, so the callback gets the item with all its children read. For a kept item the
    // list already has its full length by then, with later entries still unread.
    if (callback)
        callback->ExternalItemLoaded(&owner, item);
}

void TarnScene::Impl::LoadExternalUserDataList(pugi::xml_node externalUserDataElement)
{
    ElementScope scope(externalUserDataElement);
    // No load option is tested here, so these entries are always kept. They are appended and sized
    // in advance in the same way as externalItems.
    size_t next = externalUserData.size();
    externalUserData.resize(next + TarnUtilities::CountChildElements(externalUserDataElement, "userData"));
    for (pugi::xml_node child : ChildElements(externalUserDataElement))
    {
        if (std::strcmp(child.name(), "userData") == 0)
            LoadExternalUserData(child, externalUserData[next++]);
    }
}

void TarnScene::Impl::LoadExternalUserData(pugi::xml_node userDataElement, Types::ExternalUserData& userData)
{
    ElementScope scope(userDataElement);
    userData.type = TarnUtilities::ReadAttribute(userDataElement, "type");
    userData.name = TarnUtilities::ReadAttribute(userDataElement, "name");
    TarnUtilities::ReadIdAttribute(userDataElement, userData.id);
    // The reference is read as a plain attribute here, whereas an external item takes its own from
    // a child element through ReadIdAttribute.
    userData.userDataReference = TarnUtilities::ReadAttribute(userDataElement, "userDataReference");
    TarnUtilities::ReadChildText(userDataElement, userData.userData);
    if (callback)
        callback->ExternalUserDataLoaded(&owner, userData);
}

} // namespace Tarn
