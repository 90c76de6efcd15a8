#include "Tarn/TarnScene.h"

namespace Tarn {

void TarnScene::LoadPlane(pugi::xml_node, const ObjectAttachTarget&) {}

} // namespace Tarn
