// Values the engine's mesh generators cannot take: it asserts (aborting the process) or runs
// out of memory on them, so the readers refuse them first with a clear error.
#pragma once

#include <OgreCamera.h>
#include <OgrePixelFormat.h>
#include <OgreTexture.h>
#include <OgreException.h>
#include <OgreStringConverter.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tarn {

/// The generators count a mesh's vertices, (xSegments + 1) * (ySegments + 1), in an int and refuse
/// more than 65536; a count above this one lets that product wrap past their check and the mesh
/// overrun its buffers.
const int MAX_SEGMENT_COUNT = 32767;

/// Refuses a segment count outside 1 to MAX_SEGMENT_COUNT for the named attribute of the named object.
inline void CheckSegmentCount(int segments, const char* attribute, const Ogre::String& objectName,
                              const char* source)
{
    if (segments < 1 || segments > MAX_SEGMENT_COUNT)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    Ogre::String("Invalid ") + attribute + " of " + objectName + " (1 to " +
                        Ogre::StringConverter::toString(MAX_SEGMENT_COUNT) + "): " +
                        Ogre::StringConverter::toString(segments),
                    source);
}

/// The engine builds a sky plane of 100 times its scale a side, bowed by that times the bow, and
/// asserts on the bounds of a mesh whose size has overflowed; far below that, nothing of it shows.
const Ogre::Real MAX_SKY_PLANE_EXTENT = 1e37f;

/// Refuses a sky plane scale whose side or bow would pass MAX_SKY_PLANE_EXTENT.
inline void CheckSkyPlaneSize(Ogre::Real scale, Ogre::Real bow, const char* source)
{
    const double side = 100.0 * std::abs(static_cast<double>(scale));
    const double rise = bow > 0 ? side * bow : 0;
    if (side > MAX_SKY_PLANE_EXTENT || rise > MAX_SKY_PLANE_EXTENT)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "Invalid scale of the sky plane (100 times it, and times the bow, at most " +
                        Ogre::StringConverter::toString(MAX_SKY_PLANE_EXTENT) +
                        "): " + Ogre::StringConverter::toString(scale),
                    source);
}

/// The largest texture side the GL drivers take (also the usual limit of graphics hardware);
/// GL refuses a larger render target, and sizes far larger crash the software driver.
const int MAX_TEXTURE_SIDE = 16384;

/// What the render textures of one scene may take together: each is a full-size target of its own
/// (six for a cube map), and a list of large ones would exhaust memory before any is drawn.
const unsigned long long MAX_RENDER_TEXTURE_BYTES = 1ull << 30;

/// Adds the render texture's size to the total of those before it; refuses it, naming it, when the
/// sum would pass MAX_RENDER_TEXTURE_BYTES.
inline void AddRenderTextureBytes(unsigned long long& total, const Ogre::String& name, Ogre::uint width,
                                  Ogre::uint height, Ogre::TextureType type, Ogre::PixelFormat format,
                                  const char* source)
{
    const unsigned long long faces = type == Ogre::TEX_TYPE_CUBE_MAP ? 6 : 1;
    const unsigned long long bytes = static_cast<unsigned long long>(width) * height * faces *
                                     std::max<size_t>(Ogre::PixelUtil::getNumElemBytes(format), 1);
    if (total + bytes > MAX_RENDER_TEXTURE_BYTES)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "Render textures would take more than " +
                        Ogre::StringConverter::toString(static_cast<size_t>(MAX_RENDER_TEXTURE_BYTES >> 20)) +
                        " MB together: " + name,
                    source);
    total += bytes;
}

/// A billboard set draws its billboards through 16-bit indices, four vertices each, so no more
/// than this many can ever be drawn; a larger pool only allocates memory.
const unsigned int MAX_BILLBOARD_POOL_SIZE = 16384;

/// The engine updates, draws and destroys a node tree by recursion, one stack frame per level, and
/// so do the node readers; a far deeper tree overflows the stack.
const int MAX_NODE_DEPTH = 1000;

/// The engine updates and draws an entity's bone attachments by recursion, several stack frames for
/// each entity hung on a bone; real files hang a few levels.
const int MAX_BONE_ATTACHMENT_DEPTH = 100;

/// The copies of an instanced geometry set ("batchCount" of them) are made from one number in the
/// file; each instance costs an engine entity and node, so what copies may add is bounded.
const unsigned long long MAX_INSTANCED_COPIES = 65536;

/// Refuses a "batchCount" whose copies of the set's entities (at least one copy node each) would
/// hold more than MAX_INSTANCED_COPIES instances.
inline void CheckInstancedCopies(unsigned int batchCount, size_t entityCount, const Ogre::String& objectName,
                                 const char* source)
{
    const unsigned long long perCopy = entityCount > 0 ? entityCount : 1;
    if (batchCount * perCopy > MAX_INSTANCED_COPIES)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "Invalid batchCount of instanced geometry " + objectName + " (its copies may hold at most " +
                        Ogre::StringConverter::toString(static_cast<size_t>(MAX_INSTANCED_COPIES)) +
                        " instances): " + Ogre::StringConverter::toString(batchCount),
                    source);
}

/// Every "animation" element of one name adds a track to one engine animation, and the engine
/// numbers the tracks of an animation with 16 bits.
const size_t MAX_ANIMATION_TRACKS = 65535;

/// Refuses one more track for an animation that holds MAX_ANIMATION_TRACKS already.
inline void CheckAnimationTrackCount(size_t tracks, const Ogre::String& animationName, const char* source)
{
    if (tracks >= MAX_ANIMATION_TRACKS)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "Too many animation elements named " + animationName + " (at most " +
                        Ogre::StringConverter::toString(MAX_ANIMATION_TRACKS) + ")",
                    source);
}

/// Each model nested in another adds a node tree of up to MAX_NODE_DEPTH levels below the node
/// that holds it, and the engine walks the whole tree by recursion; real files nest a few.
const int MAX_MODEL_NESTING_DEPTH = 32;

/// One level of node nesting, counted for as long as a node reader runs.
class NodeLevel
{
public:
    explicit NodeLevel(int& depth_) : depth(depth_) { ++depth; }
    ~NodeLevel() { --depth; }
    NodeLevel(const NodeLevel&) = delete;
    NodeLevel& operator=(const NodeLevel&) = delete;

private:
    int& depth;
};

/// Refuses a "boneAttachment" element that lies more than MAX_BONE_ATTACHMENT_DEPTH attachments
/// deep, naming the entity it belongs to. Only the chain of entities and attachments above it is
/// walked, which the check bounds itself.
inline void CheckBoneAttachmentDepth(pugi::xml_node boneAttachmentElement, const char* source)
{
    int depth = 0;
    for (pugi::xml_node above = boneAttachmentElement; above; above = above.parent())
    {
        const char* name = above.name();
        if (std::strcmp(name, "boneAttachment") == 0)
            ++depth;
        else if (std::strcmp(name, "boneAttachments") != 0 && std::strcmp(name, "entity") != 0)
            break;
    }
    if (depth > MAX_BONE_ATTACHMENT_DEPTH)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "Bone attachments nested deeper than " + Ogre::StringConverter::toString(MAX_BONE_ATTACHMENT_DEPTH) +
                        " levels: " + boneAttachmentElement.parent().parent().attribute("name").value(),
                    source);
}

/// Refuses a "node" (or "modelInstance") element that lies more than MAX_NODE_DEPTH levels deep.
inline void CheckNodeDepth(pugi::xml_node nodeElement, const char* source)
{
    int depth = 1;
    for (pugi::xml_node above = nodeElement.parent(); above; above = above.parent())
    {
        const char* name = above.name();
        if (std::strcmp(name, "node") == 0 || std::strcmp(name, "modelInstance") == 0)
            ++depth;
    }
    if (depth > MAX_NODE_DEPTH)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "Nodes nested deeper than " + Ogre::StringConverter::toString(MAX_NODE_DEPTH) + " levels: " +
                        nodeElement.attribute("name").value(),
                    source);
}

/// The engine asserts, when it draws a camera, on a frustum whose box turns inside out: half the
/// field of view with a negative tangent (exporters that write degrees mostly get away with it),
/// a negative aspect ratio, an ortho window of negative size or no height, a negative far
/// distance. Refuses such a configured camera, naming the attribute.
inline void CheckCameraFrustum(const Ogre::Camera* camera, const char* source)
{
    const auto refuse = [camera, source](const char* what, Ogre::Real value) {
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    Ogre::String("Invalid ") + what + " of camera " + camera->getName() + ": " +
                        Ogre::StringConverter::toString(value),
                    source);
    };
    if (camera->getProjectionType() == Ogre::PT_PERSPECTIVE)
    {
        const Ogre::Radian fov = camera->getFOVy();
        if (fov == Ogre::Radian(0))
            refuse("fov (0)", 0);
        if (Ogre::Math::Tan(fov * 0.5f) < 0)
            refuse("fov (the tangent of its half is negative)", fov.valueRadians());
        if (camera->getAspectRatio() < 0)
            refuse("aspectRatio (below 0)", camera->getAspectRatio());
    }
    else
    {
        if (!(camera->getOrthoWindowHeight() > 0))
            refuse("orthoHeight (0 or below)", camera->getOrthoWindowHeight());
        if (camera->getOrthoWindowWidth() < 0)
            refuse("orthoWidth (below 0)", camera->getOrthoWindowWidth());
    }
    if (camera->getFarClipDistance() < 0)
        refuse("far clipping distance (below 0)", camera->getFarClipDistance());
}

} // namespace Tarn
