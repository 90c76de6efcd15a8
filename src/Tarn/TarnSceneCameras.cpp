#include "Tarn/TarnScene.h"

namespace Tarn {

void TarnScene::LoadCamera(pugi::xml_node, const ObjectAttachTarget&) {}

} // namespace Tarn
