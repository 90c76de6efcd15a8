// The names scene and model files may use, each in its place: those of the format, those of OGRE's
// dotScene DTD and those of other exporters that the loader reads (TarnVocabularyTable.cpp lists
// them per element). A name that no element knows is most often a typing error or an exporter's
// own addition, a known name where its parent does not read it an element or attribute that is
// dropped; either is reported as a warning with its place, and the load goes on.
#pragma once

#include "Tarn/TarnXmlForward.h"

#include <pugixml.hpp>

#include <functional>

namespace Tarn {

/// Warns once for every element below the top one that its parent does not read, and for every
/// attribute that its element does not read; what is inside an element that is not read is not
/// looked at, nor is the content of "userData". The top element of a model file may have any name
/// and is read as a node.
void WarnUnknownNames(pugi::xml_node element);
/// The same for a scene file, whose top element may have any name and is read as the scene; when
/// parsed in pieces, the split element's content is warned about by warnPieces, called where the
/// walk reaches that content (and not counted here). The nodes it counted.
NodeCounts WarnUnknownNames(pugi::xml_node element, pugi::xml_node splitElement,
                            const std::function<void()>& warnPieces);
/// The same for a piece's document, whose children are children of the scene's "nodes" (the only
/// element a text is split at); names stop being looked at once othersFilledTheCap says the
/// warnings before it leave no room for its. The "node" elements read in the piece.
size_t WarnUnknownNamesBelow(pugi::xml_node parent, const std::function<bool()>& othersFilledTheCap = {});

} // namespace Tarn
