#include "Tarn/TarnScene.h"

namespace Tarn {

void TarnScene::LoadEnvironment(pugi::xml_node) {}
void TarnScene::LoadFog(pugi::xml_node) {}
void TarnScene::LoadBackgroundColour(pugi::xml_node) {}
void TarnScene::LoadSkyBox(pugi::xml_node) {}
void TarnScene::LoadSkyDome(pugi::xml_node) {}
void TarnScene::LoadSkyPlane(pugi::xml_node) {}
void TarnScene::LoadShadows(pugi::xml_node) {}
Ogre::ShadowCameraSetup* TarnScene::LoadShadowCameraSetup(pugi::xml_node, const Ogre::String&) { return nullptr; }

} // namespace Tarn
