// Terrain.
#include "Tarn/TarnScene.h"

namespace Tarn {

void TarnScene::LoadTerrain(pugi::xml_node) {}

} // namespace Tarn
