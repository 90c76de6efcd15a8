// Names the scene file gives to single bits of the query and visibility flags.
#include "Tarn/TarnSceneImpl.h"

#include "Tarn/TarnChildElements.h"
#include "Tarn/TarnUtilitiesReaders.h"
#include "Tarn/TarnXmlSource.h"

#include <pugixml.hpp>

#include <cstring>

namespace Tarn {

namespace {

/// Appends one alias per direct child of that name; the two lists grow independently.
void LoadFlagAliases(pugi::xml_node element, const char* aliasElementName, std::vector<Types::FlagAlias>& aliases)
{
    for (pugi::xml_node child : ChildElements(element))
    {
        if (std::strcmp(child.name(), aliasElementName) != 0)
            continue;
        Types::FlagAlias alias;
        alias.name = TarnUtilities::ReadAttribute(child, "name");
        alias.bit = TarnUtilities::ReadIntAttribute(child, "bit", 0);
        aliases.push_back(alias);
    }
}

} // namespace

void TarnScene::Impl::LoadQueryFlagAliases(pugi::xml_node queryFlagsElement)
{
    ElementScope scope(queryFlagsElement);
    if (!(loadOptions & IGNORE_QUERY_FLAG_ALIASES))
        LoadFlagAliases(queryFlagsElement, "queryFlag", queryFlagAliases);
}

void TarnScene::Impl::LoadVisibilityFlagAliases(pugi::xml_node visibilityFlagsElement)
{
    ElementScope scope(visibilityFlagsElement);
    if (!(loadOptions & IGNORE_VISIBILITY_FLAG_ALIASES))
        LoadFlagAliases(visibilityFlagsElement, "visibilityFlag", visibilityFlagAliases);
}

} // namespace Tarn
