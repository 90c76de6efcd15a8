// The three sky elements: box, dome and plane. Each reads its record, lets the callback change
// it and hands it to the engine; the sky node then takes the record's rotation and animations.
#include "Tarn/TarnSceneImpl.h"

#include "Tarn/TarnChildElements.h"
#include "Tarn/TarnEngineLimits.h"
#include "Tarn/TarnUtilitiesReaders.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <pugixml.hpp>

#include <cstring>

namespace Tarn {

namespace {

/// The children the three sky elements share; returns the "animations" element to load onto
/// the sky node, the last one written.
template <typename SkyParameters>
pugi::xml_node ReadSkyChildren(pugi::xml_node skyElement, SkyParameters& sky)
{
    // Stays an empty handle when the element has no "animations" child; an empty handle tests
    // false, which sends PlaceSkyNode down its branch without animations.
    pugi::xml_node animations;
    for (pugi::xml_node child : ChildElements(skyElement))
    {
        const char* name = child.name();
        if (TarnUtilities::IsRotationChild(child))
            sky.rotation = TarnUtilities::LoadRotation(child);
        else if (std::strcmp(name, "userDataReference") == 0)
            TarnUtilities::ReadIdAttribute(child, sky.extraData.userDataReference);
        else if (std::strcmp(name, "userData") == 0)
            sky.extraData.userData = TarnUtilities::ReadUserData(child);
        else if (std::strcmp(name, "animations") == 0)
            animations = child;
    }
    // Handed back and not loaded here, because the sky node the animations belong to is fetched
    // only later, by Make.
    return animations;
}

/// Turns the engine's sky node to the record's rotation and fixes its initial state; with
/// animations, those are loaded first and the identity becomes the initial state.
template <typename LoadAnimations>
void PlaceSkyNode(Ogre::SceneNode* node, const Ogre::Quaternion& rotation, pugi::xml_node animations,
                  LoadAnimations loadAnimations)
{
    // The engine can have no node for a sky that was never enabled; there is nothing to turn or
    // animate then.
    if (!node)
        return;
    // Must come before setInitialState below, which records the orientation the node has at that
    // moment.
    node->setOrientation(rotation);
    if (animations)
    {
        loadAnimations(animations, node);
        // Ogre applies node keyframes on top of the initial state, so with the identity there the
        // record's rotation is not added to the animated one.
        TarnUtilities::SetIdentityInitialState(node);
    }
    else
        node->setInitialState();
}

// For the records that have segment counts, the dome's and the plane's. The value already in the
// record is passed as the fallback, so the record's own defaults are kept in one place.
template <typename SkyParameters>
void ReadSkySegments(pugi::xml_node skyElement, SkyParameters& sky)
{
    sky.xSegments = TarnUtilities::ReadIntAttribute(skyElement, "xSegments", sky.xSegments);
    sky.ySegments = TarnUtilities::ReadIntAttribute(skyElement, "ySegments", sky.ySegments);
}

// Called through Check once the callback has run, so it sees the counts the engine will get and
// not just those read from the element.
template <typename SkyParameters>
void CheckSkySegments(const SkyParameters& sky, const char* skyName, const char* source)
{
    CheckSegmentCount(sky.xSegments, "xSegments", skyName, source);
    CheckSegmentCount(sky.ySegments, "ySegments", skyName, source);
}

// What each sky has of its own for TarnScene::Impl::LoadSky: its record, the attributes after "enable"
// and "material", the callback that may change the record, the checks and the engine call.

struct SkyBox
{
    typedef Types::SkyBoxParameters Parameters;
    // A pointer to a member function: LoadSky calls it on the scene's callback object, which lets
    // one template serve three different callback methods.
    static constexpr auto LOADING = &TarnSceneLoadCallback::SkyBoxLoading;

    static void ReadAttributes(pugi::xml_node skyElement, Parameters& sky)
    {
        sky.distance = TarnUtilities::ReadRealAttribute(skyElement, "distance", sky.distance);
        sky.drawFirst = TarnUtilities::ReadBoolAttribute(skyElement, "drawFirst", sky.drawFirst);
    }

    // The box has no segment counts to check, but LoadSky calls Check for every kind of sky, so
    // the function has to exist.
    static void Check(const Parameters&) {}

    static Ogre::SceneNode* Make(Ogre::SceneManager& sceneManager, const Parameters& sky,
                                 const Ogre::Quaternion& upRotation)
    {
        // The up axis rotation goes into this call, while the record's own rotation is set on the
        // node by PlaceSkyNode. Setting both on the node would let the second replace the first.
        sceneManager.setSkyBox(sky.enabled, sky.material, sky.distance, sky.drawFirst, upRotation,
                               sky.resourceGroupName);
        // Asked for after the call above, since enabling the sky is what makes the engine create
        // the node.
        return sceneManager.getSkyBoxNode();
    }
};

struct SkyDome
{
    typedef Types::SkyDomeParameters Parameters;
    static constexpr auto LOADING = &TarnSceneLoadCallback::SkyDomeLoading;

    static void ReadAttributes(pugi::xml_node skyElement, Parameters& sky)
    {
        sky.curvature = TarnUtilities::ReadRealAttribute(skyElement, "curvature", sky.curvature);
        sky.tiling = TarnUtilities::ReadRealAttribute(skyElement, "tiling", sky.tiling);
        sky.distance = TarnUtilities::ReadRealAttribute(skyElement, "distance", sky.distance);
        sky.drawFirst = TarnUtilities::ReadBoolAttribute(skyElement, "drawFirst", sky.drawFirst);
        ReadSkySegments(skyElement, sky);
    }

    static void Check(const Parameters& sky) { CheckSkySegments(sky, "the sky dome", "TarnScene::LoadSkyDome"); }

    static Ogre::SceneNode* Make(Ogre::SceneManager& sceneManager, const Parameters& sky,
                                 const Ogre::Quaternion& upRotation)
    {
        // -1: keep every y segment.
        sceneManager.setSkyDome(sky.enabled, sky.material, sky.curvature, sky.tiling, sky.distance, sky.drawFirst,
                                upRotation, sky.xSegments, sky.ySegments, -1, sky.resourceGroupName);
        return sceneManager.getSkyDomeNode();
    }
};

struct SkyPlane
{
    typedef Types::SkyPlaneParameters Parameters;
    static constexpr auto LOADING = &TarnSceneLoadCallback::SkyPlaneLoading;

    static void ReadAttributes(pugi::xml_node skyElement, Parameters& sky)
    {
        // The fallback plane is written out here, unlike the other attributes, which fall back to
        // what the record holds.
        sky.plane = TarnUtilities::ReadPlaneAttributes(skyElement, 0, -1, 0, 5000);
        sky.scale = TarnUtilities::ReadRealAttribute(skyElement, "scale", sky.scale);
        sky.bow = TarnUtilities::ReadRealAttribute(skyElement, "bow", sky.bow);
        sky.tiling = TarnUtilities::ReadRealAttribute(skyElement, "tiling", sky.tiling);
        sky.drawFirst = TarnUtilities::ReadBoolAttribute(skyElement, "drawFirst", sky.drawFirst);
        ReadSkySegments(skyElement, sky);
    }

    static void Check(const Parameters& sky)
    {
        CheckSkySegments(sky, "the sky plane", "TarnScene::LoadSkyPlane");
        CheckSkyPlaneSize(sky.scale, sky.bow, "TarnScene::LoadSkyPlane");
    }

    /// The engine takes no orientation for a sky plane: its plane says where it is.
    static Ogre::SceneNode* Make(Ogre::SceneManager& sceneManager, const Parameters& sky, const Ogre::Quaternion&)
    {
        // The engine's order differs from the one in ReadAttributes: tiling follows scale, and bow
        // comes after drawFirst. Numbers and bools convert silently, so a swapped argument would
        // still compile.
        sceneManager.setSkyPlane(sky.enabled, sky.plane, sky.material, sky.scale, sky.tiling, sky.drawFirst, sky.bow,
                                 sky.xSegments, sky.ySegments, sky.resourceGroupName);
        // The record's rotation still reaches the plane, through this node.
        return sceneManager.getSkyPlaneNode();
    }
};

} // namespace

// Sky is one of the three structs above and supplies what differs; the order of the steps is fixed
// here. With IGNORE_SKY set, the callback is not called, and extraData and skyNode keep their
// values.
template <typename Sky>
void TarnScene::Impl::LoadSky(pugi::xml_node skyElement, Types::ObjectExtraData& extraData)
{
    ElementScope scope(skyElement);
    if (loadOptions & IGNORE_SKY)
        return;
    typename Sky::Parameters sky;
    sky.enabled = TarnUtilities::ReadBoolAttribute(skyElement, "enable", sky.enabled);
    sky.material = TarnUtilities::ReadStringAttribute(skyElement, "material", sky.material);
    Sky::ReadAttributes(skyElement, sky);
    // Set before the callback runs, so the callback can choose another group for the material.
    sky.resourceGroupName = defaultResourceGroupName;
    const pugi::xml_node animations = ReadSkyChildren(skyElement, sky);

    if (callback)
        (callback->*Sky::LOADING)(&owner, sky);
    Sky::Check(sky);
    // Copied after the callback, so that user data it changed is what the scene keeps.
    extraData = sky.extraData;
    // All three kinds store their node in this one member, so a later sky element replaces the
    // node of an earlier one; the extra data has a member for each kind.
    skyNode = Sky::Make(*sceneManager, sky, TarnUtilities::GetUpAxisRotation(upAxis));
    PlaceSkyNode(skyNode, sky.rotation, animations,
                 [this](pugi::xml_node element, Ogre::SceneNode* node) { LoadNodeAnimations(element, node); });
}

void TarnScene::Impl::LoadSkyBox(pugi::xml_node skyBoxElement)
{
    LoadSky<SkyBox>(skyBoxElement, skyBoxExtraData);
}

void TarnScene::Impl::LoadSkyDome(pugi::xml_node skyDomeElement)
{
    LoadSky<SkyDome>(skyDomeElement, skyDomeExtraData);
}

void TarnScene::Impl::LoadSkyPlane(pugi::xml_node skyPlaneElement)
{
    LoadSky<SkyPlane>(skyPlaneElement, skyPlaneExtraData);
}

} // namespace Tarn
