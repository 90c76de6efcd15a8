// Where a newly created movable object hangs: a scene node, or a bone of an entity with offsets.
#pragma once

#include <OgreQuaternion.h>
#include <OgreVector.h>

namespace Tarn {

class ObjectAttachTarget
{
public:
    explicit ObjectAttachTarget(Ogre::SceneNode* node_ = nullptr) : node(node_) {}
    ObjectAttachTarget(Ogre::Entity* boneEntity_, const Ogre::String& boneName_, const Ogre::Vector3& position_,
                       const Ogre::Vector3& scale_, const Ogre::Quaternion& orientation_)
        : boneEntity(boneEntity_), boneName(boneName_), position(position_), scale(scale_), orientation(orientation_)
    {
    }

    /// Attaches the object to the node, or to the bone with the offsets; otherwise leaves it detached.
    void Attach(Ogre::MovableObject* object) const;
    /// Makes a bare tag point on the bone with the offsets; nothing without a bone.
    void AttachEmpty() const;

    Ogre::SceneNode* node = nullptr;
    Ogre::Entity* boneEntity = nullptr;
    Ogre::String boneName;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
    Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;

private:
    void PlaceTagPoint(Ogre::TagPoint* tagPoint) const;
};

} // namespace Tarn
