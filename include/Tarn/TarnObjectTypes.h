// The records of nodes and of the movable objects on them, as read from scene and model files.
// They hold values only; the readers fill them and the scene object or a model instance turns
// them into engine objects.
#pragma once

#include <OgreAnimation.h>
#include <OgreBillboardSet.h>
#include <OgreColourValue.h>
#include <OgreCommon.h>
#include <OgreFrustum.h>
#include <OgreHardwareBuffer.h>
#include <OgreLight.h>
#include <OgreQuaternion.h>
#include <OgreRenderQueue.h>
#include <OgreSkeleton.h>
#include <OgreVector.h>

#include <memory>
#include <vector>

namespace Tarn {
namespace Types {

    enum NodeVisibility
    {
        NODE_VISIBILITY_DEFAULT = 0,
        NODE_VISIBLE = 1,
        NODE_HIDDEN = 2,
        NODE_TREE_VISIBLE = 3,
        NODE_TREE_HIDDEN = 4
    };

    enum ObjectVisibility
    {
        OBJECT_VISIBILITY_DEFAULT = 0,
        OBJECT_VISIBLE = 1,
        OBJECT_HIDDEN = 2
    };

    /// One per-renderable shader parameter.
    struct CustomParameter
    {
        int id = 0;
        Ogre::Vector4 value = Ogre::Vector4::ZERO;
    };
    typedef std::vector<CustomParameter> CustomParameters;

    struct Note
    {
        Ogre::Real time = 0;
        Ogre::String text;
    };

    struct NoteTrack
    {
        Ogre::String name;
        std::vector<Note> notes;
    };
    typedef std::vector<NoteTrack> NoteTracks;

    /// One "property" child of a "userData" element, as OGRE's dotScene DTD writes them: a name,
    /// a type word and the "data" text, with the value read as the type says.
    struct UserDataProperty
    {
        enum Type
        {
            TYPE_STRING,
            TYPE_BOOL,
            TYPE_FLOAT,
            TYPE_INT
        };
        Ogre::String name;
        Type type = TYPE_STRING;
        /// The "data" attribute as written; the whole value for a string.
        Ogre::String data;
        bool boolValue = false;
        Ogre::Real floatValue = 0;
        int intValue = 0;
    };
    typedef std::vector<UserDataProperty> UserDataProperties;

    /// Identifier, user data and note tracks of one object, node or scene part.
    struct ObjectExtraData
    {
        Ogre::Node* node = nullptr;
        Ogre::MovableObject* object = nullptr;
        Ogre::String id;
        Ogre::String userDataReference;
        Ogre::String userData;
        UserDataProperties userDataProperties;
        bool receiveShadows = false;
        std::shared_ptr<NoteTracks> noteTracks;

        /// True when the record carries something worth registering for a node.
        bool HasIdOrUserData() const
        {
            return !id.empty() || !userDataReference.empty() || !userData.empty() || !userDataProperties.empty();
        }
    };
    typedef std::shared_ptr<ObjectExtraData> ObjectExtraDataPtr;

    /// The kind of an object record, one per object element; the numbers are the format's own.
    enum class ObjectType : int
    {
        NONE = 0,
        ENTITY = 1,
        LIGHT = 2,
        CAMERA = 3,
        PARTICLE_SYSTEM = 4,
        BILLBOARD_SET = 5,
        PLANE = 6
    };

    /// What every movable object record shares.
    struct ObjectParameters
    {
        explicit ObjectParameters(ObjectType type = ObjectType::NONE) : objectType(type) {}
        virtual ~ObjectParameters() = default;

        Ogre::String name;
        ObjectType objectType;
        ObjectExtraDataPtr extraData;
        Ogre::uint32 queryFlags = 0;
        Ogre::uint32 visibilityFlags = 0;
        ObjectVisibility visibility = OBJECT_VISIBILITY_DEFAULT;
        Ogre::uint8 renderQueue = Ogre::RENDER_QUEUE_MAIN;
        Ogre::Real renderingDistance = 0;
        CustomParameters customParameters;
    };
    typedef std::unique_ptr<ObjectParameters> ObjectParametersPtr;

    /// Material name per subentity index; an empty entry keeps the mesh's material.
    typedef std::vector<Ogre::String> SubentityMaterials;

    /// One bone attachment of a model-file entity.
    struct BoneAttachmentParameters
    {
        Ogre::String name;
        Ogre::String boneName;
        ObjectParametersPtr object;
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
        Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
        Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
    };

    struct EntityParameters : ObjectParameters
    {
        EntityParameters() : ObjectParameters(ObjectType::ENTITY) {}

        Ogre::String meshFile;
        Ogre::String materialFile;
        Ogre::SkeletonAnimationBlendMode skeletonAnimationBlendMode = Ogre::ANIMBLEND_AVERAGE;
        bool castShadows = true;
        Ogre::HardwareBuffer::Usage vertexBufferUsage = Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY;
        Ogre::HardwareBuffer::Usage indexBufferUsage = Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY;
        bool vertexBufferShadowed = true;
        bool indexBufferShadowed = true;
        Ogre::String resourceGroupName;
        SubentityMaterials subentities;
        /// Filled only when reading model files.
        std::vector<BoneAttachmentParameters> boneAttachments;
    };

    struct LightParameters : ObjectParameters
    {
        LightParameters() : ObjectParameters(ObjectType::LIGHT) {}

        Ogre::Light::LightTypes lightType = Ogre::Light::LT_POINT;
        bool castShadows = false;
        Ogre::Real power = 1;
        Ogre::ColourValue diffuseColour = Ogre::ColourValue::White;
        Ogre::ColourValue specularColour = Ogre::ColourValue::Black;
        Ogre::Radian spotlightInnerAngle = Ogre::Degree(40);
        Ogre::Radian spotlightOuterAngle = Ogre::Degree(30);
        Ogre::Real spotlightFalloff = 1;
        Ogre::Real attenuationRange = 100000;
        Ogre::Real attenuationConstant = 1;
        Ogre::Real attenuationLinear = 0;
        Ogre::Real attenuationQuadric = 0;
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
        Ogre::Vector3 direction = Ogre::Vector3::UNIT_Z;
    };

    /// A queued request that a node or camera look at a node or point once the file is read.
    struct LookTarget
    {
        LookTarget(Ogre::SceneNode* node_, Ogre::Camera* camera_) : node(node_), camera(camera_) {}

        Ogre::SceneNode* node;
        Ogre::Camera* camera;
        Ogre::String nodeName;
        Ogre::Node::TransformSpace relativeTo = Ogre::Node::TS_LOCAL;
        bool isPositionSet = false;
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
        Ogre::Vector3 localDirection = Ogre::Vector3::NEGATIVE_UNIT_Z;
    };

    /// A queued request that a node or camera track a node once the file is read.
    struct TrackTarget
    {
        TrackTarget(Ogre::SceneNode* node_, Ogre::Camera* camera_) : node(node_), camera(camera_) {}

        Ogre::SceneNode* node;
        Ogre::Camera* camera;
        Ogre::String nodeName;
        Ogre::Vector3 offset = Ogre::Vector3::ZERO;
        Ogre::Vector3 localDirection = Ogre::Vector3::NEGATIVE_UNIT_Z;
    };

    struct CameraParameters : ObjectParameters
    {
        CameraParameters() : ObjectParameters(ObjectType::CAMERA) {}

        Ogre::Radian fovY = Ogre::Radian(Ogre::Math::HALF_PI);
        Ogre::Real aspectRatio = 1.33f;
        Ogre::ProjectionType projectionType = Ogre::PT_PERSPECTIVE;
        Ogre::Real orthoWidth = 50;
        Ogre::Real orthoHeight = 50;
        Ogre::Real nearClipDistance = 100;
        Ogre::Real farClipDistance = 100000;
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
        Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
        Ogre::Vector3 direction = Ogre::Vector3::NEGATIVE_UNIT_Z;
        /// Whether the file gave "rotation" and "normal", and whether the direction came last.
        bool orientationGiven = false;
        bool directionGiven = false;
        bool directionLast = false;
        /// Targets of a scene camera, waiting for the whole file.
        std::vector<LookTarget> lookTargets;
        std::vector<TrackTarget> trackTargets;
    };

    struct ParticleSystemParameters : ObjectParameters
    {
        ParticleSystemParameters() : ObjectParameters(ObjectType::PARTICLE_SYSTEM) {}

        /// Name of the particle system template.
        Ogre::String file;
    };

    struct BillboardParameters
    {
        Ogre::Real width = 0;
        Ogre::Real height = 0;
        Ogre::FloatRect texCoordRectangle{0, 0, 0, 0};
        Ogre::Radian rotation = Ogre::Radian(0);
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
        Ogre::ColourValue colour = Ogre::ColourValue::White;
    };

    struct BillboardSetParameters : ObjectParameters
    {
        BillboardSetParameters() : ObjectParameters(ObjectType::BILLBOARD_SET) {}

        Ogre::String material;
        Ogre::Real width = 10;
        Ogre::Real height = 10;
        Ogre::BillboardType billboardType = Ogre::BBT_POINT;
        Ogre::BillboardOrigin billboardOrigin = Ogre::BBO_CENTER;
        Ogre::BillboardRotationType billboardRotationType = Ogre::BBR_TEXCOORD;
        Ogre::Vector3 commonDirection = Ogre::Vector3::UNIT_Z;
        Ogre::Vector3 commonUpVector = Ogre::Vector3::UNIT_Y;
        Ogre::uint32 poolSize = 0;
        bool autoExtendPool = true;
        bool cullIndividual = false;
        bool sort = false;
        bool accurateFacing = false;
        std::vector<BillboardParameters> billboards;
    };

    struct PlaneParameters : ObjectParameters
    {
        PlaneParameters() : ObjectParameters(ObjectType::PLANE) {}

        Ogre::String planeName;
        Ogre::Real distance = 0;
        Ogre::Real width = 0;
        Ogre::Real height = 0;
        int xSegments = 0;
        int ySegments = 0;
        int numTexCoordSets = 0;
        Ogre::Real uTile = 0;
        Ogre::Real vTile = 0;
        Ogre::String material;
        bool normals = true;
        bool movablePlane = true;
        bool castShadows = true;
        Ogre::Vector3 normal = Ogre::Vector3::ZERO;
        Ogre::Vector3 upVector = Ogre::Vector3::UNIT_Z;
        Ogre::HardwareBuffer::Usage vertexBufferUsage = Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY;
        Ogre::HardwareBuffer::Usage indexBufferUsage = Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY;
        bool vertexBufferShadowed = true;
        bool indexBufferShadowed = true;
        Ogre::String resourceGroupName;
    };

    struct NodeAnimationKeyFrame
    {
        Ogre::Real time = 0;
        Ogre::Vector3 translation = Ogre::Vector3::ZERO;
        Ogre::Quaternion rotation = Ogre::Quaternion::IDENTITY;
        Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
    };

    struct NodeAnimationParameters
    {
        Ogre::String name;
        Ogre::Real length = 0;
        Ogre::Animation::InterpolationMode interpolationMode = Ogre::Animation::IM_SPLINE;
        Ogre::Animation::RotationInterpolationMode rotationInterpolationMode = Ogre::Animation::RIM_LINEAR;
        bool enable = true;
        bool loop = true;
        std::vector<NodeAnimationKeyFrame> keyframes;
    };

    /// One node element of a model file, with everything below it.
    struct NodeParameters
    {
        ObjectExtraDataPtr extraData;
        Ogre::String name;
        Ogre::String modelFile;
        NodeVisibility visibility = NODE_VISIBILITY_DEFAULT;
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
        Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
        Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
        std::vector<NodeParameters> childNodes;
        std::vector<NodeAnimationParameters> animations;
        std::vector<ObjectParametersPtr> objects;
    };

} // namespace Types
} // namespace Tarn
