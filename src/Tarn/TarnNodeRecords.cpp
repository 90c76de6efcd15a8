// Reading node elements into records. Nothing here touches the engine or the scene, so any
// thread can read; what the scene does with the records is in TarnSceneNodes.cpp.
#include "Tarn/TarnNodeRecords.h"

#include "Tarn/TarnChildElements.h"
#include "Tarn/TarnEngineLimits.h"
#include "Tarn/TarnObjectRecords.h"
#include "Tarn/TarnXmlSource.h"
#include "Tarn/TarnUtilitiesReaders.h"

#include <cstring>
#include <iterator>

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

void ReadNodeAttributes(pugi::xml_node element, int depth, NodeRecord& node)
{
    // Only near the limit is the path worth walking, which for every node of a deep file would
    // cost the depth again.
    if (depth > MAX_NODE_DEPTH)
        CheckNodeDepth(element, "TarnScene::LoadNode");
    const ElementAttributes attributes(element);
    node.name = TarnUtilities::ReadAttribute(attributes, "name");
    node.modelFile = TarnUtilities::ReadAttribute(attributes, "modelFile");
    if (node.modelFile.empty())
        node.modelFile = TarnUtilities::ReadAttribute(attributes, "modelName");
    TarnUtilities::ReadIdAttribute(attributes, node.id);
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
    const char* name = child.name();
    if (std::strcmp(name, "position") == 0)
        return NodeItem{NodeItem::POSITION, child, TarnUtilities::LoadVector3(child)};
    if (TarnUtilities::IsRotationChild(child))
        return NodeItem{NodeItem::ROTATION, child, TarnUtilities::LoadRotation(child)};
    if (std::strcmp(name, "scale") == 0)
        return NodeItem{NodeItem::SCALE, child, TarnUtilities::LoadVector3(child)};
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

/// Reads one child into the record; false when reading the node must stop there.
bool ReadNodeChild(pugi::xml_node child, int depth, bool keepGoing, NodeRecord& node)
{
    const char* name = child.name();
    if (IsNodeElement(name))
    {
        std::unique_ptr<NodeRecord> childNode = ReadNodeRecord(child, depth + 1, keepGoing);
        const bool failed = childNode->failed;
        node.items.push_back(NodeItem{NodeItem::CHILD_NODE, child, std::move(childNode)});
        node.failed |= failed;
        return keepGoing || !failed;
    }
    if (ObjectRecords::IsObjectElement(name))
    {
        auto object = std::make_unique<SceneObjectRecord>(ReadSceneObject(child));
        const bool failed = object->failure != nullptr;
        node.items.push_back(NodeItem{NodeItem::OBJECT, child, std::move(object)});
        node.failed |= failed;
        return keepGoing || !failed;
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
    object.element = element;
    object.writtenName = TarnUtilities::ReadAttribute(element, "name");
    object.failure = Capture(element, [&] {
        object.record = ObjectRecords::ReadObject(element, ObjectReadingRules::Scene(), object.boneAttachments);
    });
    return object;
}

std::unique_ptr<NodeRecord> ReadNodeRecord(pugi::xml_node element, int depth, bool keepGoing)
{
    auto record = std::make_unique<NodeRecord>();
    NodeRecord& node = *record;
    node.element = element;
    const WarningCollector warnings(
        [&node](const TarnSceneProblem& warning) { node.warnings.emplace_back(node.items.size(), warning); },
        WarningCollector::KEEPS_ALL);

    node.attributesFailure = Capture(element, [&] { ReadNodeAttributes(element, depth, node); });
    if (node.attributesFailure)
    {
        node.failed = true;
        return record;
    }
    // About one item a child: the list is made at its size instead of growing three times.
    const ChildElements children(element);
    node.items.reserve(static_cast<size_t>(std::distance(children.begin(), children.end())));
    for (pugi::xml_node child : children)
    {
        if (!ReadNodeChild(child, depth, keepGoing, node))
            return record;
    }
    // Read last, as it applies last.
    node.visibilityFailure = Capture(element, [&] {
        node.visibility = TarnUtilities::ReadNodeVisibilityAttribute(element, "visibility");
    });
    node.failed |= node.visibilityFailure != nullptr;
    return record;
}

} // namespace Tarn
