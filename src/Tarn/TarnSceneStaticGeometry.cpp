// Static geometry: meshes batched into regions by the engine.
#include "Tarn/TarnScene.h"

namespace Tarn {

void TarnScene::LoadStaticGeometry(pugi::xml_node) {}
void TarnScene::LoadStaticGeometryObject(pugi::xml_node) {}

} // namespace Tarn
