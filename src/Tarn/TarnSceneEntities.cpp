#include "Tarn/TarnScene.h"

namespace Tarn {

void TarnScene::LoadEntity(pugi::xml_node, const ObjectAttachTarget&) {}
void TarnScene::LoadBoneAttachments(pugi::xml_node, Ogre::Entity*) {}
void TarnScene::LoadBoneAttachment(pugi::xml_node, Ogre::Entity*) {}

} // namespace Tarn
