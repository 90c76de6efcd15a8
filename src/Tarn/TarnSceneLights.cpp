#include "Tarn/TarnScene.h"

namespace Tarn {

void TarnScene::LoadLight(pugi::xml_node, const ObjectAttachTarget&) {}
void TarnScene::LoadLightRange(pugi::xml_node, Ogre::Light*) {}
void TarnScene::LoadLightAttenuation(pugi::xml_node, Ogre::Light*) {}

} // namespace Tarn
