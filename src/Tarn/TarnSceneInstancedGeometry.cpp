// Instanced geometry.
#include "Tarn/TarnScene.h"

namespace Tarn {

void TarnScene::LoadInstancedGeometry(pugi::xml_node) {}
void TarnScene::LoadInstancedGeometryObject(pugi::xml_node) {}

} // namespace Tarn
