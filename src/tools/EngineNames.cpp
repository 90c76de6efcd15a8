/*
 * Turns engine enumeration values into fixed lower-case words, with one switch for each
 * enumeration. The functions share no state and do not call each other. A value without a case
 * gives "unknown" instead of an error, so a caller that must tell such values apart needs a case
 * added here.
 */
#include "EngineNames.h"

namespace TarnTools {

// The switch compares whole values, though the engine builds them from flags: a lone detail flag
// such as SHADOWDETAILTYPE_ADDITIVE gives "unknown".
std::string ShadowTechniqueName(Ogre::ShadowTechnique technique)
{
    switch (technique)
    {
    case Ogre::SHADOWTYPE_NONE: return "none";
    case Ogre::SHADOWTYPE_STENCIL_MODULATIVE: return "stencil_modulative";
    case Ogre::SHADOWTYPE_STENCIL_ADDITIVE: return "stencil_additive";
    case Ogre::SHADOWTYPE_TEXTURE_MODULATIVE: return "texture_modulative";
    case Ogre::SHADOWTYPE_TEXTURE_ADDITIVE: return "texture_additive";
    case Ogre::SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED: return "texture_additive_integrated";
    case Ogre::SHADOWTYPE_TEXTURE_MODULATIVE_INTEGRATED: return "texture_modulative_integrated";
    default: return "unknown";
    }
}

std::string LightTypeName(Ogre::Light::LightTypes type)
{
    switch (type)
    {
    case Ogre::Light::LT_POINT: return "point";
    case Ogre::Light::LT_DIRECTIONAL: return "directional";
    case Ogre::Light::LT_SPOTLIGHT: return "spotlight";
    default: return "unknown";
    }
}

std::string ProjectionTypeName(Ogre::ProjectionType type)
{
    switch (type)
    {
    case Ogre::PT_ORTHOGRAPHIC: return "orthographic";
    case Ogre::PT_PERSPECTIVE: return "perspective";
    // Needed even with both projections listed: an enum can hold a value outside its enumerators,
    // and leaving the function without a return is undefined.
    default: return "unknown";
    }
}

std::string FogModeName(Ogre::FogMode mode)
{
    switch (mode)
    {
    // "none" means fog is switched off, unlike "unknown", which means the mode was not recognised.
    case Ogre::FOG_NONE: return "none";
    case Ogre::FOG_EXP: return "exp";
    case Ogre::FOG_EXP2: return "exp2";
    case Ogre::FOG_LINEAR: return "linear";
    default: return "unknown";
    }
}

std::string InterpolationModeName(Ogre::Animation::InterpolationMode mode)
{
    switch (mode)
    {
    case Ogre::Animation::IM_LINEAR: return "linear";
    case Ogre::Animation::IM_SPLINE: return "spline";
    default: return "unknown";
    }
}

// Shares the word "linear" with InterpolationModeName, so the word alone does not tell which of
// the two modes it describes.
std::string RotationInterpolationModeName(Ogre::Animation::RotationInterpolationMode mode)
{
    switch (mode)
    {
    case Ogre::Animation::RIM_LINEAR: return "linear";
    case Ogre::Animation::RIM_SPHERICAL: return "spherical";
    default: return "unknown";
    }
}

// The suffix carries meaning: common types take one direction for the whole set, self types each
// billboard's own.
std::string BillboardTypeName(Ogre::BillboardType type)
{
    switch (type)
    {
    case Ogre::BBT_POINT: return "point";
    case Ogre::BBT_ORIENTED_COMMON: return "oriented_common";
    case Ogre::BBT_ORIENTED_SELF: return "oriented_self";
    case Ogre::BBT_PERPENDICULAR_COMMON: return "perpendicular_common";
    case Ogre::BBT_PERPENDICULAR_SELF: return "perpendicular_self";
    default: return "unknown";
    }
}

std::string BillboardOriginName(Ogre::BillboardOrigin origin)
{
    switch (origin)
    {
    case Ogre::BBO_TOP_LEFT: return "top_left";
    case Ogre::BBO_TOP_CENTER: return "top_center";
    case Ogre::BBO_TOP_RIGHT: return "top_right";
    case Ogre::BBO_CENTER_LEFT: return "center_left";
    // The middle is a single word, not "center_center", so splitting a name at the underscore does
    // not always give two parts.
    case Ogre::BBO_CENTER: return "center";
    case Ogre::BBO_CENTER_RIGHT: return "center_right";
    case Ogre::BBO_BOTTOM_LEFT: return "bottom_left";
    case Ogre::BBO_BOTTOM_CENTER: return "bottom_center";
    case Ogre::BBO_BOTTOM_RIGHT: return "bottom_right";
    default: return "unknown";
    }
}

// "vertex" turns the billboard's corners, "texcoord" the picture within them.
std::string BillboardRotationTypeName(Ogre::BillboardRotationType type)
{
    switch (type)
    {
    case Ogre::BBR_VERTEX: return "vertex";
    case Ogre::BBR_TEXCOORD: return "texcoord";
    default: return "unknown";
    }
}

} // namespace TarnTools
