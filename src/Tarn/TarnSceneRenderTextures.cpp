#include "Tarn/TarnScene.h"

namespace Tarn {

void TarnScene::LoadRenderTextures(pugi::xml_node) {}
void TarnScene::LoadRenderTextureMaterials(pugi::xml_node, std::vector<Types::RenderTextureParameters::Material>&) {}
void TarnScene::LoadObjectNames(pugi::xml_node, const char*, std::vector<Ogre::String>&) {}
void TarnScene::FinishLoadingRenderTextures() {}
void TarnScene::ResolveRenderTextureObjects(RenderTextureInfo&) {}
void TarnScene::DestroyRenderTextures() {}
void TarnScene::preRenderTargetUpdate(const Ogre::RenderTargetEvent&) {}
void TarnScene::postRenderTargetUpdate(const Ogre::RenderTargetEvent&) {}

} // namespace Tarn
