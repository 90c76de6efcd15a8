// The names scene and model files may use: those of the format and those of OGRE's dotScene DTD.
// A name that neither knows is most often a typing error or an exporter's own addition; it is
// reported as a warning with its place, and the load goes on.
#pragma once

#include <pugixml.hpp>

#include <functional>

namespace Tarn {

bool IsKnownElementName(const char* name);
bool IsKnownAttributeName(const char* name);

/// Warns once for every element below the top one and every attribute of them all whose name is
/// unknown. The top element may have any name (the format reads any root as the scene); the content
/// of "userData" elements is the file's own and is not looked at; a bounding volume's faces and
/// their vertices are read whatever their names.
void WarnUnknownNames(pugi::xml_node element);
/// The same for a scene file, whose render textures (the children of its "renderTextures") may have
/// any name; when parsed in pieces, the split element's content is warned about by warnPieces,
/// called where the walk reaches that content.
void WarnUnknownNames(pugi::xml_node element, pugi::xml_node splitElement, const std::function<void()>& warnPieces);
/// The same for every element below the parent (a piece's document), the parent itself left out;
/// the walk ends early once othersFilledTheCap says the warnings before it leave no room for its.
void WarnUnknownNamesBelow(pugi::xml_node parent, const std::function<bool()>& othersFilledTheCap = {});

} // namespace Tarn
