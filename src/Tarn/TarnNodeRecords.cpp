// Reading node elements into records. Nothing here touches the engine or the scene, so any
// thread can read; what the scene does with the records is in TarnSceneNodes.cpp.
#include "Tarn/TarnNodeRecords.h"

#include "Tarn/TarnChildElements.h"
#include "Tarn/TarnEngineLimits.h"
#include "Tarn/TarnObjectRecords.h"
#include "Tarn/TarnXmlSource.h"
#include "Tarn/TarnUtilitiesReaders.h"

#include <cstring>
#include <vector>

namespace Tarn {

namespace {

/// Runs read and hands back the error it raised, placed at the innermost element it left, or at
/// the element when none inside was marked; null when it raised none.
template <typename Read>
ReadFailurePtr Capture(pugi::xml_node element, Read&& read)
{
    ElementScope::Reset();
    try
    {
        read();
        return nullptr;
    }
    catch (...)
    {
        auto failure = std::make_unique<ReadFailure>();
        failure->exception = std::current_exception();
        ElementScope::KeepFailure(element);
        failure->location = ElementScope::KeptFailure();
        ElementScope::Reset();
        return failure;
    }
}

/// Reads the attributes but "visibility", whose text is handed back to be read last.
void ReadNodeAttributes(pugi::xml_node element, int depth, NodeRecord& node, const char*& visibility)
{
    // Only near the limit is the path worth walking, which for every node of a deep file would
    // cost the depth again.
    if (depth > MAX_NODE_DEPTH)
        CheckNodeDepth(element, "TarnScene::LoadNode");
    const ElementAttributes attributes(element);
    node.name.assign(attributes.Text("name"));
    node.modelFile.assign(attributes.Text("modelFile"));
    if (node.modelFile.empty())
        node.modelFile.assign(attributes.Text("modelName"));
    TarnUtilities::ReadIdAttribute(attributes, node.id);
    visibility = attributes.Text("visibility");
}

} // namespace

std::unique_ptr<NodeAnimationRecords> ReadNodeAnimations(pugi::xml_node element)
{
    auto animations = std::make_unique<NodeAnimationRecords>();
    for (pugi::xml_node child : ChildElements(element))
    {
        if (std::strcmp(child.name(), "animation") != 0)
            continue;
        NodeAnimationRecords::Animation animation{child, {}};
        animations->failure =
            Capture(element, [&] { ObjectRecords::ReadNodeAnimationTrack(child, animation.parameters); });
        if (animations->failure)
            break;
        animations->list.push_back(std::move(animation));
    }
    return animations;
}

namespace {

/// The item of a child that is a value, a target or extra data; a child the scene ignores gives
/// an item of no value.
NodeItem ReadValueItem(pugi::xml_node child)
{
    // "position", "rotation" and "scale" are told apart before; a "quaternion" may stand for a
    // rotation.
    const char* name = child.name();
    if (TarnUtilities::IsRotationChild(child))
        return NodeItem{NodeItem::ROTATION, child, TarnUtilities::LoadRotation(child)};
    if (std::strcmp(name, "userDataReference") == 0)
    {
        auto extraData = std::make_unique<Types::ObjectExtraData>();
        TarnUtilities::ReadIdAttribute(child, extraData->userDataReference);
        return NodeItem{NodeItem::USER_DATA_REFERENCE, child, std::move(extraData)};
    }
    if (std::strcmp(name, "userData") == 0)
    {
        auto extraData = std::make_unique<Types::ObjectExtraData>();
        TarnUtilities::ReadUserData(child, *extraData);
        return NodeItem{NodeItem::USER_DATA, child, std::move(extraData)};
    }
    if (std::strcmp(name, "lookTarget") == 0)
        return NodeItem{NodeItem::LOOK_TARGET, child,
                        std::make_unique<Types::LookTarget>(ObjectRecords::ReadLookTarget(child))};
    if (std::strcmp(name, "trackTarget") == 0)
        return NodeItem{NodeItem::TRACK_TARGET, child,
                        std::make_unique<Types::TrackTarget>(ObjectRecords::ReadTrackTarget(child))};
    if (std::strcmp(name, "animations") == 0)
        return NodeItem{NodeItem::ANIMATIONS, child, ReadNodeAnimations(child)};
    return NodeItem{NodeItem::IGNORED, child, std::monostate()};
}

/// What a child of a node element is, by its name alone. The names nearly every node carries are
/// told apart by one comparison; the rest go through the general checks.
enum class NodeChild
{
    NODE,
    OBJECT,
    POSITION,
    ROTATION,
    SCALE,
    /// Any other name: a value, a target, extra data or a child the scene ignores.
    OTHER
};

NodeChild ClassifyNodeChild(const char* name)
{
    switch (name[0])
    {
    case 'p':
        if (std::strcmp(name, "position") == 0)
            return NodeChild::POSITION;
        break;
    case 'r':
        if (std::strcmp(name, "rotation") == 0)
            return NodeChild::ROTATION;
        break;
    case 's':
        if (std::strcmp(name, "scale") == 0)
            return NodeChild::SCALE;
        break;
    case 'n':
        if (std::strcmp(name, "node") == 0)
            return NodeChild::NODE;
        break;
    case 'e':
        if (std::strcmp(name, "entity") == 0)
            return NodeChild::OBJECT;
        break;
    }
    if (IsNodeElement(name))
        return NodeChild::NODE;
    if (ObjectRecords::IsObjectElement(name))
        return NodeChild::OBJECT;
    return NodeChild::OTHER;
}

/// Adds the item of a value read by read, or, when it fails, the failed item; false then, as
/// reading the node stops at a value it cannot read.
template <typename Value, typename Read>
bool AddValueItem(NodeRecord& node, NodeItem::Kind kind, pugi::xml_node child, Read&& read)
{
    Value value;
    ReadFailurePtr failure = Capture(node.element, [&] { value = read(child); });
    NodeItem& item = node.items.emplace_back();
    item.element = child;
    if (failure)
    {
        item.kind = NodeItem::FAILED;
        item.value.emplace<ReadFailurePtr>(std::move(failure));
        node.failed = true;
        return false;
    }
    item.kind = kind;
    item.value.emplace<Value>(value);
    return true;
}

/// The element children of a node pushed on a stack of children, taken off again at the end of
/// the node's reading; nodes read below it push theirs after them.
struct GatheredChildren
{
    GatheredChildren(std::vector<pugi::xml_node>& stack_, pugi::xml_node element) : stack(stack_), first(stack_.size())
    {
        for (pugi::xml_node child : ChildElements(element))
            stack.push_back(child);
        end = stack.size();
    }
    ~GatheredChildren() { stack.resize(first); }
    GatheredChildren(const GatheredChildren&) = delete;
    GatheredChildren& operator=(const GatheredChildren&) = delete;

    std::vector<pugi::xml_node>& stack;
    const size_t first;
    size_t end;
};

/// Reads one child into the record; false when reading the node must stop there.
bool ReadNodeChild(pugi::xml_node child, int depth, bool keepGoing, NodeRecord& node)
{
    switch (ClassifyNodeChild(child.name()))
    {
    case NodeChild::POSITION:
        return AddValueItem<Ogre::Vector3>(node, NodeItem::POSITION, child, TarnUtilities::LoadVector3);
    case NodeChild::ROTATION:
        return AddValueItem<Ogre::Quaternion>(node, NodeItem::ROTATION, child, TarnUtilities::LoadRotation);
    case NodeChild::SCALE:
        return AddValueItem<Ogre::Vector3>(node, NodeItem::SCALE, child, TarnUtilities::LoadVector3);
    case NodeChild::NODE:
    {
        std::unique_ptr<NodeRecord> childNode = ReadNodeRecord(child, depth + 1, keepGoing);
        const bool failed = childNode->failed;
        NodeItem& item = node.items.emplace_back();
        item.kind = NodeItem::CHILD_NODE;
        item.element = child;
        item.value.emplace<std::unique_ptr<NodeRecord>>(std::move(childNode));
        node.failed |= failed;
        return keepGoing || !failed;
    }
    case NodeChild::OBJECT:
    {
        auto object = std::make_unique<SceneObjectRecord>();
        ReadSceneObject(child, *object);
        const bool failed = object->failure != nullptr;
        NodeItem& item = node.items.emplace_back();
        item.kind = NodeItem::OBJECT;
        item.element = child;
        item.value.emplace<std::unique_ptr<SceneObjectRecord>>(std::move(object));
        node.failed |= failed;
        return keepGoing || !failed;
    }
    case NodeChild::OTHER:
        break;
    }

    NodeItem item{NodeItem::IGNORED, child, std::monostate()};
    ReadFailurePtr failure = Capture(node.element, [&] { item = ReadValueItem(child); });
    if (failure)
    {
        node.items.push_back(NodeItem{NodeItem::FAILED, child, std::move(failure)});
        node.failed = true;
        return false;
    }
    if (item.kind == NodeItem::ANIMATIONS && std::get<std::unique_ptr<NodeAnimationRecords>>(item.value)->failure)
        node.failed = true;
    if (item.kind != NodeItem::IGNORED)
        node.items.push_back(std::move(item));
    return !node.failed || keepGoing;
}

} // namespace

bool IsNodeElement(const char* name)
{
    return std::strcmp(name, "node") == 0 || std::strcmp(name, "modelInstance") == 0;
}

void ReadFailure::Raise() const
{
    ElementScope::Reset();
    ElementScope::KeepFailure(location);
    std::rethrow_exception(exception);
}

SceneObjectRecord ReadSceneObject(pugi::xml_node element)
{
    SceneObjectRecord object;
    ReadSceneObject(element, object);
    return object;
}

void ReadSceneObject(pugi::xml_node element, SceneObjectRecord& object)
{
    object.element = element;
    object.failure = Capture(element, [&] {
        object.record = ObjectRecords::ReadObject(element, ObjectReadingRules::Scene(), object.boneAttachments);
    });
    // Only a failed object is made from its name as written; the record of one that read keeps
    // the name itself.
    if (object.failure)
        object.writtenName = TarnUtilities::ReadAttribute(element, "name");
}

std::unique_ptr<NodeRecord> ReadNodeRecord(pugi::xml_node element, int depth, bool keepGoing)
{
    auto record = std::make_unique<NodeRecord>();
    NodeRecord& node = *record;
    node.element = element;
    const WarningCollector warnings(
        [&node](const TarnSceneProblem& warning) { node.warnings.emplace_back(node.items.size(), warning); },
        WarningCollector::KEEPS_ALL);

    const char* visibility = "";
    node.attributesFailure = Capture(element, [&] { ReadNodeAttributes(element, depth, node, visibility); });
    if (node.attributesFailure)
    {
        node.failed = true;
        return record;
    }
    // About one item a child: the list is made at its size instead of growing three times. The
    // children are gathered in one walk on a stack the nodes below this one use after it.
    thread_local std::vector<pugi::xml_node> gathered;
    const GatheredChildren children(gathered, element);
    node.items.reserve(children.end - children.first);
    for (size_t next = children.first; next < children.end; ++next)
    {
        if (!ReadNodeChild(gathered[next], depth, keepGoing, node))
            return record;
    }
    // Read last, as it applies last.
    node.visibilityFailure = Capture(element, [&] {
        node.visibility = TarnUtilities::ReadNodeVisibilityText(visibility);
    });
    node.failed |= node.visibilityFailure != nullptr;
    return record;
}

} // namespace Tarn
