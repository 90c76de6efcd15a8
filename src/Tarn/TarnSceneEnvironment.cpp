// The "environment" element: fog (kept for the end of the load), clip distances, ambient and
// background colours, the three skies (TarnSceneSkies.cpp) and the shadow set-up of the scene
// manager.
#include "Tarn/TarnSceneImpl.h"

#include "Tarn/TarnCallableView.h"
#include "Tarn/TarnChildElements.h"
#include "Tarn/TarnElementAttributes.h"
#include "Tarn/TarnEngineLimits.h"
#include "Tarn/TarnRenderWindowVisit.h"
#include "Tarn/TarnUtilitiesReaders.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreMaterialManager.h>
#include <OgreMovablePlane.h>
#include <OgreRenderSystem.h>
#include <OgreRenderSystemCapabilities.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreShadowCameraSetup.h>
#include <OgreShadowCameraSetupFocused.h>
#include <OgreShadowCameraSetupLiSPSM.h>
#include <OgreShadowCameraSetupPSSM.h>
#include <OgreShadowCameraSetupPlaneOptimal.h>
#include <OgreStringConverter.h>
#include <OgreViewport.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <memory>

namespace Tarn {

namespace {

/// Without render-to-texture, shadow textures are drawn in a window and cannot be larger than
/// its smaller side; this is the side assumed when the scene serves no window.
const int SIDE_WITHOUT_WINDOW = 4096;

// Null while no render system is chosen or it has no capabilities yet, so callers must test the
// result before use.
const Ogre::RenderSystemCapabilities* ActiveCapabilities()
{
    const Ogre::RenderSystem* renderSystem = Ogre::Root::getSingleton().getRenderSystem();
    return renderSystem ? renderSystem->getCapabilities() : nullptr;
}

/// The shadow texture size the render system can make of the requested one.
int FitShadowTextureSize(int size, const Ogre::RenderSystemCapabilities& capabilities, int windowSide)
{
    // The window limit comes first because it can itself produce a size that is not a power of
    // two. A request for 2048 with a window of 1280 by 720 drops to 720 and then, without support
    // for such sizes, to 512; in the opposite order it would end at 720.
    if (!capabilities.hasCapability(Ogre::RSC_HWRENDER_TO_TEXTURE))
        size = std::min(size, windowSide);
    if (!TarnUtilities::IsPowerOfTwo(static_cast<unsigned int>(size)) &&
        !capabilities.hasCapability(Ogre::RSC_NON_POWER_OF_2_TEXTURES))
        size = static_cast<int>(TarnUtilities::PreviousPowerOfTwo(static_cast<unsigned int>(size)));
    return size;
}

/// The smaller side of the window visited last, or SIDE_WITHOUT_WINDOW when there is none.
int LastWindowSide(TarnRenderWindowIterator* renderWindows)
{
    int side = SIDE_WITHOUT_WINDOW;
    VisitRenderWindows(renderWindows, [&side](Ogre::RenderWindow* window) {
        side = static_cast<int>(std::min(window->getWidth(), window->getHeight()));
    });
    return side;
}

/// Render systems without fixed function sample a one-channel float texture as (r, 0, 0): every
/// shadow receiver turns red. Luminance formats they sample as grey, so depth shadows take the
/// 16-bit luminance format there (as precise as a half float between 0 and 1).
bool SamplesFloatChannelAsRed(const Ogre::RenderSystem& renderSystem)
{
    const Ogre::RenderSystemCapabilities* capabilities = renderSystem.getCapabilities();
    return capabilities && !capabilities->hasCapability(Ogre::RSC_FIXED_FUNCTION);
}

// The cases go from most to least specific. A format given in the settings wins, colour shadows
// take 8-bit luminance, and depth shadows take a format the render system can sample as depth.
Ogre::PixelFormat ChooseShadowPixelFormat(const Types::ShadowParameters& shadows)
{
    if (shadows.pixelFormat != Ogre::PF_UNKNOWN)
        return shadows.pixelFormat;
    if (!shadows.useDepthTexture)
        return Ogre::PF_L8;
    const Ogre::RenderSystem* renderSystem = Ogre::Root::getSingleton().getRenderSystem();
    if (renderSystem && SamplesFloatChannelAsRed(*renderSystem))
        return Ogre::PF_L16;
    // Reached when the render system has fixed function, or when it or its capabilities are
    // missing. "OpenGL Rendering Subsystem" contains "GL" and gets the half float; a Direct3D
    // name, or no render system at all, gets the full float.
    const bool isGL = renderSystem && renderSystem->getName().find("GL") != Ogre::String::npos;
    return isGL ? Ogre::PF_FLOAT16_R : Ogre::PF_FLOAT32_R;
}

/// The engine takes these materials as objects; an empty name keeps the engine's own one.
Ogre::MaterialPtr ShadowTextureMaterial(const Ogre::String& name)
{
    if (name.empty())
        return Ogre::MaterialPtr();
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(name);
    if (!material)
        OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "Cannot locate material called '" + name + "'",
                    "TarnScene::LoadShadows");
    return material;
}

/// The "shadowTextures" child; the depth texture flag is an attribute of "shadows" itself.
void ReadShadowTextures(pugi::xml_node shadowsElement, pugi::xml_node texturesElement,
                        Types::ShadowParameters& shadows)
{
    // The fallback is selfShadow, so LoadShadows must have read that attribute before it walks the
    // children. With selfShadow on and no useDepthTexture, depth textures are used. Without a
    // "shadowTextures" child this line never runs and the flag keeps its default.
    shadows.useDepthTexture = TarnUtilities::ReadBoolAttribute(shadowsElement, "useDepthTexture", shadows.selfShadow);
    shadows.textureSize = TarnUtilities::ReadIntAttribute(texturesElement, "size", shadows.textureSize);
    shadows.textureCount = TarnUtilities::ReadIntAttribute(texturesElement, "count", shadows.textureCount);
    shadows.textureOffset = TarnUtilities::ReadRealAttribute(texturesElement, "offset", shadows.textureOffset);
    shadows.textureFadeStart = TarnUtilities::ReadRealAttribute(texturesElement, "fadeStart", shadows.textureFadeStart);
    shadows.textureFadeEnd = TarnUtilities::ReadRealAttribute(texturesElement, "fadeEnd", shadows.textureFadeEnd);
    shadows.textureShadowCasterMaterial =
        TarnUtilities::ReadStringAttribute(texturesElement, "shadowCasterMaterial", Ogre::BLANKSTRING);
    shadows.textureShadowReceiverMaterial =
        TarnUtilities::ReadStringAttribute(texturesElement, "shadowReceiverMaterial", Ogre::BLANKSTRING);
}

/// The engine keeps sizes and counts in 16 bits; anything outside would wrap to another value.
Ogre::uint16 ShadowTextureFigure(int value, int largest, const char* what)
{
    // Without this test a count of 70000 would silently become 4464, which is 70000 - 65536.
    if (value < 0 || value > largest)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    Ogre::String("Invalid shadow texture ") + what + ": " + Ogre::StringConverter::toString(value),
                    "TarnScene::LoadShadows");
    return static_cast<Ogre::uint16>(value);
}

// The pixel format must be chosen before this call, since it is passed on unchanged. Size and
// count are both checked before the engine receives either, but a material name that is not found
// throws after the settings above it have taken effect.
void ApplyShadowTextureSettings(Ogre::SceneManager* sceneManager, const Types::ShadowParameters& shadows)
{
    sceneManager->setShadowTextureSettings(ShadowTextureFigure(shadows.textureSize, MAX_TEXTURE_SIDE, "size"),
                                           ShadowTextureFigure(shadows.textureCount, 0xFFFF, "count"),
                                           shadows.pixelFormat);
    sceneManager->setShadowDirLightTextureOffset(shadows.textureOffset);
    sceneManager->setShadowTextureFadeStart(shadows.textureFadeStart);
    sceneManager->setShadowTextureFadeEnd(shadows.textureFadeEnd);
    sceneManager->setShadowTextureCasterMaterial(ShadowTextureMaterial(shadows.textureShadowCasterMaterial));
    sceneManager->setShadowTextureReceiverMaterial(ShadowTextureMaterial(shadows.textureShadowReceiverMaterial));
}

// The unique_ptr frees the setup if reading an attribute throws; release then hands ownership to
// the caller. The two functions below follow the same pattern.
Ogre::ShadowCameraSetup* LoadFocusedSetup(pugi::xml_node setupElement)
{
    auto setup = std::make_unique<Ogre::FocusedShadowCameraSetup>();
    setup->setUseAggressiveFocusRegion(
        TarnUtilities::ReadBoolAttribute(setupElement, "useAggressiveFocusRegion", true));
    return setup.release();
}

Ogre::ShadowCameraSetup* LoadLiSPSMSetup(pugi::xml_node setupElement)
{
    auto setup = std::make_unique<Ogre::LiSPSMShadowCameraSetup>();
    setup->setUseAggressiveFocusRegion(
        TarnUtilities::ReadBoolAttribute(setupElement, "useAggressiveFocusRegion", true));
    setup->setUseSimpleOptimalAdjust(TarnUtilities::ReadBoolAttribute(setupElement, "useSimpleOptimalAdjust", true));
    // The simple adjustment and an explicit factor exclude each other. With the simple one on,
    // which is the default, the factor is 0 and optimalAdjustFactor is not read; otherwise it
    // falls back to 0.1. The flag must be set first because it is read back from the setup.
    const Ogre::Real factor = setup->getUseSimpleOptimalAdjust()
                                  ? 0
                                  : TarnUtilities::ReadRealAttribute(setupElement, "optimalAdjustFactor", 0.1f);
    setup->setOptimalAdjustFactor(factor);
    const Ogre::Real threshold = TarnUtilities::ReadRealAttribute(setupElement, "lightDirectionThreshold", 0.45102623f);
    // The file gives this angle in radians and the setter is handed degrees: the default
    // 0.45102623 becomes about 25.84.
    setup->setCameraLightDirectionThreshold(Ogre::Degree(threshold * Ogre::Math::fRad2Deg));
    return setup.release();
}

Ogre::ShadowCameraSetup* LoadPSSMSetup(pugi::xml_node setupElement)
{
    auto setup = std::make_unique<Ogre::PSSMShadowCameraSetup>();
    setup->setUseAggressiveFocusRegion(
        TarnUtilities::ReadBoolAttribute(setupElement, "useAggressiveFocusRegion", true));
    const Ogre::Real reduction = TarnUtilities::ReadRealAttribute(setupElement, "splitReduction", 0.95f);
    const Ogre::Real farDistance = TarnUtilities::ReadRealAttribute(setupElement, "splitFarDistance", 100000);
    const Ogre::Real nearDistance = TarnUtilities::ReadRealAttribute(setupElement, "splitNearDistance", 100);
    const int splitCount = TarnUtilities::ReadIntAttribute(setupElement, "splitCount", 3);
    // A negative count would wrap to billions of splits, and every split is a shadow texture (of
    // which there are at most 0xFFFF); the engine itself refuses 0 and 1.
    if (splitCount < 0 || splitCount > 0xFFFF)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "Invalid shadow camera splitCount: " + Ogre::StringConverter::toString(splitCount),
                    "TarnScene::LoadShadowCameraSetup");
    // The engine places splitCount + 1 points from near to far, mixing logarithmic and even
    // spacing by the reduction. With the defaults (3 splits, 100 to 100000, 0.95) they lie at 100,
    // about 2620, about 12835 and 100000. A higher reduction moves the inner points closer to the
    // camera.
    setup->calculateSplitPoints(static_cast<Ogre::uint>(splitCount), nearDistance, farDistance, reduction);
    setup->setSplitPadding(TarnUtilities::ReadRealAttribute(setupElement, "splitPadding", 1));
    return setup.release();
}

/// One end of a linear fog: the format's fraction of the far clip distance, or, where that is
/// not given, the absolute distance other exporters write; a later fog element replaces either.
void ReadFogLimit(const ElementAttributes& attributes, const char* fractionName, const char* distanceName,
                  Ogre::Real& fraction, std::optional<Ogre::Real>& distance)
{
    // An empty attribute counts as not given. If both names are present the fraction wins and the
    // stored distance is dropped; with the distance alone, the fraction stays untouched beside it.
    // With neither, the values of an earlier fog element remain.
    if (*attributes.Text(fractionName) != '\0')
    {
        fraction = TarnUtilities::ReadRealAttribute(attributes, fractionName, fraction);
        distance.reset();
    }
    else if (*attributes.Text(distanceName) != '\0')
        distance = TarnUtilities::ReadRealAttribute(attributes, distanceName, 0);
}

} // namespace

// Children take effect in file order, so a repeated colour or clip distance replaces the earlier
// one. Skies and shadows run through ReadOrKeepError, while an exception from fog, clipping or a
// colour goes straight to the caller. Fog and clip distances are stored in members here, whereas
// ambient light is set on the scene manager at once.
void TarnScene::Impl::LoadEnvironment(pugi::xml_node environmentElement)
{
    ElementScope scope(environmentElement);
    if (loadOptions & IGNORE_ENVIRONMENT)
        return;
    for (pugi::xml_node child : ChildElements(environmentElement))
    {
        const char* name = child.name();
        if (std::strcmp(name, "fog") == 0)
            LoadFog(child);
        else if (std::strcmp(name, "skyBox") == 0)
            ReadOrKeepError(child, [this, child] { LoadSkyBox(child); });
        else if (std::strcmp(name, "skyDome") == 0)
            ReadOrKeepError(child, [this, child] { LoadSkyDome(child); });
        else if (std::strcmp(name, "skyPlane") == 0)
            ReadOrKeepError(child, [this, child] { LoadSkyPlane(child); });
        else if (std::strcmp(name, "clipping") == 0)
            TarnUtilities::LoadClipping(child, environmentNear, environmentFar);
        else if (std::strcmp(name, "colourAmbient") == 0)
            sceneManager->setAmbientLight(TarnUtilities::LoadColour(child));
        else if (std::strcmp(name, "colourBackground") == 0)
            LoadBackgroundColour(child);
        else if (std::strcmp(name, "shadows") == 0)
            ReadOrKeepError(child, [this, child] { LoadShadowsOrNone(child); });
    }
}

// LoadShadows switches the technique on before it resolves materials and the camera setup, so a
// missing material, for example, can throw with shadows already active. The wrapper deals with
// that state.
void TarnScene::Impl::LoadShadowsOrNone(pugi::xml_node shadowsElement)
{
    try
    {
        LoadShadows(shadowsElement);
    }
    catch (...)
    {
        // A load that goes on past them leaves shadows that failed half-way set up out whole,
        // rather than drawn half set up.
        if (loadOptions & KEEP_GOING)
            sceneManager->setShadowTechnique(Ogre::SHADOWTYPE_NONE);
        // The exception goes on in either case, so that ReadOrKeepError still learns of it.
        throw;
    }
}

// Works on the fog member rather than a fresh record: what an element leaves out keeps the value
// set before, so several fog elements add up, with the later one winning where both speak.
void TarnScene::Impl::LoadFog(pugi::xml_node fogElement)
{
    ElementScope scope(fogElement);
    const ElementAttributes attributes(fogElement);
    fog.expDensity = TarnUtilities::ReadRealAttribute(
        attributes, TarnUtilities::ChooseAttributeName(attributes, "expDensity", "density"), fog.expDensity);
    ReadFogLimit(attributes, "linearStart", "start", fog.linearStart, fog.startDistance);
    ReadFogLimit(attributes, "linearEnd", "end", fog.linearEnd, fog.endDistance);
    // An empty mode keeps the mode an earlier fog element set.
    const Ogre::String mode = TarnUtilities::ReadAttribute(attributes, "mode");
    if (!mode.empty())
        fog.mode = TarnUtilities::ParseFogMode(mode);
    // "colourDiffuse" is preferred and "colour" is looked for when it is absent. With neither, the
    // fog keeps its colour.
    pugi::xml_node colour = fogElement.child("colourDiffuse");
    if (!colour)
        colour = fogElement.child("colour");
    if (colour)
        fog.colour = TarnUtilities::LoadColour(colour);
}

// The colour is both kept in a member and given to the viewports that exist now. A viewport added
// to a window later does not receive it from this loop.
void TarnScene::Impl::LoadBackgroundColour(pugi::xml_node colourElement)
{
    ElementScope scope(colourElement);
    backgroundColour = TarnUtilities::LoadColour(colourElement);
    VisitRenderWindows(renderWindows, [this](Ogre::RenderWindow* window) {
        for (unsigned short index = 0; index < window->getNumViewports(); ++index)
            window->getViewport(index)->setBackgroundColour(backgroundColour);
    });
}

// Gathers the whole element into one record before the engine is touched, so the order of the
// children does not matter. Then it applies technique, general settings, textures and camera setup
// in that order, as later steps depend on earlier ones.
void TarnScene::Impl::LoadShadows(pugi::xml_node shadowsElement)
{
    ElementScope scope(shadowsElement);
    if (loadOptions & IGNORE_SHADOWS)
        return;
    Types::ShadowParameters shadows;
    const Ogre::String technique = TarnUtilities::ReadAttribute(shadowsElement, "technique");
    if (!technique.empty())
        shadows.technique = TarnUtilities::ParseShadowTechnique(technique);
    shadows.selfShadow = TarnUtilities::ReadBoolAttribute(shadowsElement, "selfShadow", shadows.selfShadow);
    shadows.farDistance = TarnUtilities::ReadRealAttribute(shadowsElement, "farDistance", shadows.farDistance);

    // The setup element is remembered instead of being loaded in the loop, because the setup is
    // made last, once technique and textures are in place. If there are several, the last one is
    // used.
    pugi::xml_node cameraSetupElement;
    for (pugi::xml_node child : ChildElements(shadowsElement))
    {
        const char* name = child.name();
        if (std::strcmp(name, "shadowTextures") == 0)
            ReadShadowTextures(shadowsElement, child, shadows);
        else if (std::strcmp(name, "colourShadow") == 0)
            shadows.shadowColour = TarnUtilities::LoadColour(child);
        else if (std::strcmp(name, "shadowCameraSetup") == 0)
        {
            cameraSetupElement = child;
            // An element without a type means "lispsm", whereas no "shadowCameraSetup" element at
            // all leads to the engine's default setup further down.
            shadows.cameraSetup = TarnUtilities::ReadStringAttribute(child, "type", "lispsm");
        }
    }

    // With no technique, the colour, distance, textures and camera setup of the scene manager are
    // left as they are.
    if (shadows.technique == Ogre::SHADOWTYPE_NONE)
    {
        sceneManager->setShadowTechnique(Ogre::SHADOWTYPE_NONE);
        return;
    }
    // This must come before the test for texture shadows below, which asks the scene manager about
    // its current technique and not the record.
    sceneManager->setShadowTechnique(shadows.technique);
    sceneManager->setShadowTextureSelfShadow(shadows.selfShadow);
    sceneManager->setShadowColour(shadows.shadowColour);
    // A distance of 0 or less leaves the engine's own far distance in force.
    if (shadows.farDistance > 0)
        sceneManager->setShadowFarDistance(shadows.farDistance);

    if (sceneManager->isShadowTechniqueTextureBased())
    {
        // When the capabilities are unknown, the requested size goes on unchanged to the range
        // check in ApplyShadowTextureSettings.
        if (const Ogre::RenderSystemCapabilities* capabilities = ActiveCapabilities())
            shadows.textureSize =
                FitShadowTextureSize(shadows.textureSize, *capabilities, LastWindowSide(renderWindows));
        if (callback)
            callback->ShadowsLoading(&owner, shadows);
        // Chosen after the callback has been handed the settings, so the callback sees the format
        // the record started with. The choice depends on useDepthTexture, and the result is stored
        // back because ApplyShadowTextureSettings reads it from the record.
        shadows.pixelFormat = ChooseShadowPixelFormat(shadows);
        ApplyShadowTextureSettings(sceneManager, shadows);
    }

    // The shared pointer takes ownership of the raw setup from either branch. Stencil techniques
    // pass through here too, as this step lies outside the test for texture shadows.
    Ogre::ShadowCameraSetupPtr cameraSetup(cameraSetupElement
                                               ? LoadShadowCameraSetup(cameraSetupElement, shadows.cameraSetup)
                                               : new Ogre::DefaultShadowCameraSetup());
    sceneManager->setShadowCameraSetup(cameraSetup);
}

// Returns a new setup that the caller must own. The type is compared in lower case, so "PSSM" and
// "pssm" are the same, while the error message quotes the spelling from the file. An empty type
// gives the uniform default; an unknown one throws.
Ogre::ShadowCameraSetup* TarnScene::Impl::LoadShadowCameraSetup(pugi::xml_node setupElement, const Ogre::String& type)
{
    ElementScope scope(setupElement);
    Ogre::String lowerType = type;
    Ogre::StringUtil::toLowerCase(lowerType);
    if (lowerType.empty() || lowerType == "uniform")
        return new Ogre::DefaultShadowCameraSetup();
    if (lowerType == "uniformfocused")
        return LoadFocusedSetup(setupElement);
    if (lowerType == "lispsm")
        return LoadLiSPSMSetup(setupElement);
    if (lowerType == "pssm")
        return LoadPSSMSetup(setupElement);
    if (lowerType == "planeoptimal")
    {
        // The engine's setup keeps a plain pointer to the plane, so the plane lives in a member
        // and must outlast the setup. It is made once and reused: loading another such setup also
        // changes the plane an earlier one points to.
        if (!shadowOptimalPlane)
            shadowOptimalPlane = std::make_unique<Ogre::MovablePlane>("_shadowOptimalPlane");
        const Ogre::Vector3& up = GetUpVector();
        // Assigning through the Plane base replaces just the normal and distance and leaves the
        // movable object's name and attachment alone. Attributes left out fall back to the up
        // vector and 0: with up (0, 1, 0) that is the horizontal plane through the origin.
        static_cast<Ogre::Plane&>(*shadowOptimalPlane) =
            TarnUtilities::ReadPlaneAttributes(setupElement, up.x, up.y, up.z, 0);
        return new Ogre::PlaneOptimalShadowCameraSetup(shadowOptimalPlane.get());
    }
    OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Invalid shadow camera setup specified: " + MessageValue(type),
                "TarnScene::LoadShadowCameraSetup");
}

} // namespace Tarn
