// Small node, plane and numeric helpers, and the up-axis frame of Z-up scenes.
#include "Tarn/TarnUtilitiesReaders.h"

#include <OgreNameGenerator.h>
#include <OgreSceneNode.h>

namespace Tarn {

bool TarnUtilities::IsAllDigits(const Ogre::String& text)
{
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool TarnUtilities::IsPowerOfTwo(unsigned int n)
{
    return (n & (n - 1)) == 0;
}

unsigned int TarnUtilities::PreviousPowerOfTwo(unsigned int n)
{
    if (n <= 1)
        return 0;
    unsigned int highestBit = 1;
    while (highestBit <= n / 2)
        highestBit <<= 1;
    return highestBit == n ? n / 2 : highestBit;
}

Ogre::String TarnUtilities::GenerateUnnamedName()
{
    // One generator for the process: scenes loaded into one scene manager never meet each
    // other's names.
    static Ogre::NameGenerator generator("Unnamed_");
    return generator.generate();
}

Ogre::String TarnUtilities::NewUnnamedNodeName(const Ogre::SceneManager* sceneManager)
{
    Ogre::String name;
    do
        name = GenerateUnnamedName();
    while (sceneManager->hasSceneNode(name));
    return name;
}

Ogre::String TarnUtilities::GetMovablePlaneName(const Ogre::String& objectName)
{
    return objectName + "_movable";
}

void TarnUtilities::SetIdentityInitialState(Ogre::SceneNode* node)
{
    const Ogre::Vector3 position = node->getPosition();
    const Ogre::Quaternion orientation = node->getOrientation();
    const Ogre::Vector3 scale = node->getScale();

    node->setPosition(Ogre::Vector3::ZERO);
    node->setOrientation(Ogre::Quaternion::IDENTITY);
    node->setScale(Ogre::Vector3::UNIT_SCALE);
    node->setInitialState();

    node->setPosition(position);
    node->setOrientation(orientation);
    node->setScale(scale);
}

const Ogre::Quaternion& TarnUtilities::GetUpAxisRotation(Types::UpAxis upAxis)
{
    // A quarter turn about X, written with the rounded constant the format has always used.
    static const Ogre::Quaternion zUp(0.707107f, 0.707107f, 0, 0);
    return upAxis == Types::UP_AXIS_Z ? zUp : Ogre::Quaternion::IDENTITY;
}

const Ogre::Vector3& TarnUtilities::GetUpVector(Types::UpAxis upAxis)
{
    return upAxis == Types::UP_AXIS_Z ? Ogre::Vector3::UNIT_Z : Ogre::Vector3::UNIT_Y;
}

} // namespace Tarn
