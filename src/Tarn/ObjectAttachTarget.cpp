#include "Tarn/ObjectAttachTarget.h"

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreSceneNode.h>
#include <OgreSkeletonInstance.h>
#include <OgreTagPoint.h>

namespace Tarn {

void ObjectAttachTarget::Attach(Ogre::MovableObject* object) const
{
    if (node)
    {
        node->attachObject(object);
    }
    else if (boneEntity && !boneName.empty())
    {
        PlaceTagPoint(boneEntity->attachObjectToBone(boneName, object, Ogre::Quaternion::IDENTITY, Ogre::Vector3::ZERO));
    }
}

void ObjectAttachTarget::AttachEmpty() const
{
    if (!boneEntity || boneName.empty())
        return;
    Ogre::SkeletonInstance* skeleton = boneEntity->getSkeleton();
    // The engine refuses objects on the bones of a skeleton-less entity; a bare tag point gets
    // the same answer instead of a null skeleton.
    if (!skeleton)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "Entity '" + boneEntity->getName() + "' has no skeleton to attach bone '" + boneName + "' to",
                    "ObjectAttachTarget::AttachEmpty");
    Ogre::Bone* bone = skeleton->getBone(boneName);
    PlaceTagPoint(skeleton->createTagPointOnBone(bone, Ogre::Quaternion::IDENTITY, Ogre::Vector3::ZERO));
}

void ObjectAttachTarget::PlaceTagPoint(Ogre::TagPoint* tagPoint) const
{
    tagPoint->setPosition(position);
    tagPoint->setScale(scale);
    tagPoint->setOrientation(orientation);
}

} // namespace Tarn
