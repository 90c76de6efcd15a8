// Model files.
#include "Tarn/TarnModel.h"

namespace Tarn {

void TarnModel::Load(const Ogre::String& fileName_, const Ogre::String&) { fileName = fileName_; }
void TarnModel::LoadNode(pugi::xml_node, Types::NodeParameters&) {}
Types::ObjectParametersPtr TarnModel::LoadObject(pugi::xml_node) { return nullptr; }
Types::ObjectParametersPtr TarnModel::LoadEntity(pugi::xml_node) { return nullptr; }
Types::ObjectParametersPtr TarnModel::LoadLight(pugi::xml_node) { return nullptr; }
Types::ObjectParametersPtr TarnModel::LoadCamera(pugi::xml_node) { return nullptr; }
Types::ObjectParametersPtr TarnModel::LoadParticleSystem(pugi::xml_node) { return nullptr; }
Types::ObjectParametersPtr TarnModel::LoadBillboardSet(pugi::xml_node) { return nullptr; }
Types::ObjectParametersPtr TarnModel::LoadPlane(pugi::xml_node) { return nullptr; }
void TarnModel::LoadBoneAttachments(pugi::xml_node, Types::EntityParameters&) {}
void TarnModel::LoadNodeAnimations(pugi::xml_node, std::vector<Types::NodeAnimationParameters>&) {}

} // namespace Tarn
