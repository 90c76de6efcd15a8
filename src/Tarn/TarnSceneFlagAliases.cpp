// Flag aliases.
#include "Tarn/TarnScene.h"

namespace Tarn {

void TarnScene::LoadQueryFlagAliases(pugi::xml_node) {}
void TarnScene::LoadVisibilityFlagAliases(pugi::xml_node) {}

} // namespace Tarn
