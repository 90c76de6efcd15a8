#include "Tarn/TarnScene.h"
#include "Tarn/TarnModel.h"

namespace Tarn {

void TarnScene::LoadNodes(pugi::xml_node) {}
void TarnScene::LoadNode(pugi::xml_node, Ogre::SceneNode*) {}
void TarnScene::InstantiateModel(TarnModel*, const Ogre::String&, Ogre::SceneNode*) {}
void TarnScene::LoadNodeChild(pugi::xml_node, Ogre::SceneNode*, Types::ObjectExtraData&, bool&) {}
bool TarnScene::LoadObject(pugi::xml_node, const ObjectAttachTarget&) { return false; }
void TarnScene::LoadLookTarget(pugi::xml_node, Ogre::SceneNode*, Ogre::Camera*) {}
void TarnScene::LoadTrackTarget(pugi::xml_node, Ogre::SceneNode*, Ogre::Camera*) {}
void TarnScene::ApplyLookAndTrackTargets() {}
TarnModel* TarnScene::GetModel(const Ogre::String&) { return nullptr; }

} // namespace Tarn
