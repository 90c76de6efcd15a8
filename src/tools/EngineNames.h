// Stable words for engine enumerations, for text that people and tests read (trace lines, the
// dump). They follow the engine's own constant names in lower case without the prefix, so a
// new engine value shows up as "unknown" rather than as a misleading word.
#pragma once

#include <OgreAnimation.h>
#include <OgreBillboardSet.h>
#include <OgreCommon.h>
#include <OgreFrustum.h>
#include <OgreLight.h>

#include <string>

namespace TarnTools {

std::string ShadowTechniqueName(Ogre::ShadowTechnique technique);
std::string LightTypeName(Ogre::Light::LightTypes type);
std::string ProjectionTypeName(Ogre::ProjectionType type);
std::string FogModeName(Ogre::FogMode mode);
std::string InterpolationModeName(Ogre::Animation::InterpolationMode mode);
std::string RotationInterpolationModeName(Ogre::Animation::RotationInterpolationMode mode);
std::string BillboardTypeName(Ogre::BillboardType type);
std::string BillboardOriginName(Ogre::BillboardOrigin origin);
std::string BillboardRotationTypeName(Ogre::BillboardRotationType type);

} // namespace TarnTools
