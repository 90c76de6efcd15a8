// Externals and external user data.
#include "Tarn/TarnScene.h"

namespace Tarn {

void TarnScene::LoadExternals(pugi::xml_node) {}
void TarnScene::LoadExternalItem(pugi::xml_node, Types::ExternalItem&) {}
void TarnScene::LoadExternalUserDataList(pugi::xml_node) {}
void TarnScene::LoadExternalUserData(pugi::xml_node, Types::ExternalUserData&) {}

} // namespace Tarn
