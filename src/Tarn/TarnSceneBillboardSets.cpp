#include "Tarn/TarnScene.h"

namespace Tarn {

void TarnScene::LoadBillboardSet(pugi::xml_node, const ObjectAttachTarget&) {}
void TarnScene::LoadBillboard(pugi::xml_node, Ogre::BillboardSet*) {}

} // namespace Tarn
