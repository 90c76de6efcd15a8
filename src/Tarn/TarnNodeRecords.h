// A scene's node elements read into records before anything of them reaches the engine, so that
// reading can run ahead of the thread that builds the scene. A record keeps what its element says
// in document order, the warnings its reading issued, and a failure where reading stopped: built
// from the record, the scene sees the same calls, warnings and failure at the same point as if it
// had read the element while building.
#pragma once

#include "Tarn/TarnRecordBlocks.h"
#include "Tarn/TarnWarningCollector.h"
#include "Tarn/TarnTypes.h"

#include <pugixml.hpp>

#include <exception>
#include <memory>
#include <variant>
#include <vector>

namespace Tarn {

/// An error raised while reading, with the place of the innermost element it left.
struct ReadFailure
{
    std::exception_ptr exception;
    TarnSceneLocation location;

    /// Raises the error again, placed where it was raised first.
    [[noreturn]] void Raise() const;
};
typedef std::unique_ptr<ReadFailure> ReadFailurePtr;

/// An object element read for a scene: its record, or the failure that stopped its reading.
struct SceneObjectRecord
{
    static void* operator new(std::size_t) { return RecordBlocks<sizeof(SceneObjectRecord)>::Take(); }
    static void operator delete(void* block) noexcept { RecordBlocks<sizeof(SceneObjectRecord)>::Give(block); }

    /// The object's element, where warnings of making the object are placed.
    pugi::xml_node element;
    /// The "name" attribute as written, kept for an object whose reading failed: a name that is
    /// taken is the fault of an element that has others too.
    Ogre::String writtenName;
    Types::ObjectParametersPtr record;
    /// The "name" attribute as written, of a record or of a failed object.
    const Ogre::String& WrittenName() const { return record ? record->name : writtenName; }
    /// The entity's "boneAttachments" element, attached once the entity exists.
    pugi::xml_node boneAttachments;
    ReadFailurePtr failure;
};

/// The record of an object element of a scene, or none when the element is not an object's; a
/// reading error is kept as its failure.
SceneObjectRecord ReadSceneObject(pugi::xml_node element);
/// The same into a record made already.
void ReadSceneObject(pugi::xml_node element, SceneObjectRecord& object);

struct NodeRecord;

/// The "animation" children of a node's "animations" element, read up to the first that failed.
struct NodeAnimationRecords
{
    struct Animation
    {
        /// Holds "length" and the interpolation modes as written, read only when the element
        /// makes its animation (the parameters leave them at their defaults).
        pugi::xml_node element;
        Types::NodeAnimationParameters parameters;
    };
    std::vector<Animation> list;
    ReadFailurePtr failure;
};

/// One child of a node element that the scene acts on, in document order.
struct NodeItem
{
    enum Kind : unsigned char
    {
        POSITION,
        ROTATION,
        SCALE,
        CHILD_NODE,
        OBJECT,
        USER_DATA_REFERENCE,
        USER_DATA,
        LOOK_TARGET,
        TRACK_TARGET,
        ANIMATIONS,
        /// Reading stopped at this child; the record holds nothing after it.
        FAILED,
        /// A child the scene does not act on; never kept in a record.
        IGNORED
    };

    typedef std::variant<std::monostate, Ogre::Vector3, Ogre::Quaternion, std::unique_ptr<NodeRecord>,
                         std::unique_ptr<SceneObjectRecord>, std::unique_ptr<Types::ObjectExtraData>,
                         std::unique_ptr<Types::LookTarget>, std::unique_ptr<Types::TrackTarget>,
                         std::unique_ptr<NodeAnimationRecords>, ReadFailurePtr>
        Value;

    Kind kind;
    pugi::xml_node element;
    Value value;
};

struct NodeRecord
{
    // A file reads one a node, freed in bursts once the scene is made from them.
    static void* operator new(std::size_t) { return RecordBlocks<sizeof(NodeRecord)>::Take(); }
    static void operator delete(void* block) noexcept { RecordBlocks<sizeof(NodeRecord)>::Give(block); }

    pugi::xml_node element;
    Ogre::String name;
    Ogre::String modelFile;
    Ogre::String id;
    Types::NodeVisibility visibility = Types::NODE_VISIBILITY_DEFAULT;
    /// Reading the attributes failed: the node is not made.
    ReadFailurePtr attributesFailure;
    /// The "visibility" attribute, which applies last, could not be read.
    ReadFailurePtr visibilityFailure;
    std::vector<NodeItem, RecordBlockAllocator<NodeItem>> items;
    /// Warnings issued while reading, each to be issued again just before the item of that
    /// index applies (the node's own attributes before item 0).
    std::vector<std::pair<size_t, TarnSceneProblem>> warnings;

    /// Whether a failure was read anywhere in the record, this node's children included.
    bool failed = false;
};

/// "node" and "modelInstance" elements are both node elements.
bool IsNodeElement(const char* name);

/// The "animation" children of an "animations" element, up to the first that fails.
std::unique_ptr<NodeAnimationRecords> ReadNodeAnimations(pugi::xml_node element);

/// Reads a "node" or "modelInstance" element and everything below it. depth counts the node
/// elements on its path, this one included. With keepGoing a failing child node or object is
/// kept as a failed part and reading goes on, as the load will go on past it; otherwise reading
/// stops at the first failure.
std::unique_ptr<NodeRecord> ReadNodeRecord(pugi::xml_node element, int depth, bool keepGoing);

} // namespace Tarn
