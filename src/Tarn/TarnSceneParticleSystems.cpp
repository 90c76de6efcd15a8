#include "Tarn/TarnScene.h"

namespace Tarn {

void TarnScene::LoadParticleSystem(pugi::xml_node, const ObjectAttachTarget&) {}

} // namespace Tarn
