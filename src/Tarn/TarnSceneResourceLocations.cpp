// Resource locations.
#include "Tarn/TarnScene.h"

namespace Tarn {

bool TarnScene::LoadResourceLocations(pugi::xml_node) { return false; }
bool TarnScene::AddResourceLocation(const Types::ResourceLocation&) { return false; }
void TarnScene::CommitResourceLocations() {}

} // namespace Tarn
