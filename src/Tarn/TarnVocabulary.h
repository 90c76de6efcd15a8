// The names scene and model files may use: those of the format and those of OGRE's dotScene DTD.
// A name that neither knows is most often a typing error or an exporter's own addition; it is
// reported as a warning with its place, and the load goes on.
#pragma once

#include <pugixml.hpp>

namespace Tarn {

bool IsKnownElementName(const char* name);
bool IsKnownAttributeName(const char* name);

/// Warns once for every element below the top one and every attribute of them all whose name is
/// unknown. The top element may have any name (the format reads any root as the scene); the content
/// of "userData" elements is the file's own and is not looked at.
void WarnUnknownNames(pugi::xml_node element);

} // namespace Tarn
