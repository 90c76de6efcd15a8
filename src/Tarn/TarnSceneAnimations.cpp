#include "Tarn/TarnScene.h"

namespace Tarn {

void TarnScene::LoadNodeAnimations(pugi::xml_node, Ogre::SceneNode*) {}
void TarnScene::LoadNodeAnimation(pugi::xml_node, Ogre::SceneNode*) {}
void TarnScene::LoadKeyFrame(pugi::xml_node, Ogre::NodeAnimationTrack*) {}

} // namespace Tarn
