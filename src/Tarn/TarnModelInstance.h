// What the building of one model instance shares, for the builders of the object kinds.
#pragma once

#include "Tarn/ObjectAttachTarget.h"
#include "Tarn/TarnModel.h"

namespace Tarn {

struct TarnModel::InstanceContext
{
    Ogre::SceneManager* sceneManager;
    const Ogre::String& instanceName;
    TarnModelInstanceCallback* callback;
    const Ogre::String& resourceGroupName;
    TarnScene* scene;
    /// The model being instanced, which the callback is told about.
    TarnModel* model;

    /// The record's resource group, or the instance's when the record names none.
    const Ogre::String& ResourceGroupFor(const Ogre::String& recordGroup) const
    {
        return recordGroup.empty() ? resourceGroupName : recordGroup;
    }
    /// Makes the record's object under the instance's name, attaches it, reports its extra data
    /// and tells the callback; a record of no kind makes nothing.
    void CreateObject(const Types::ObjectParameters& object, const ObjectAttachTarget& target) const;
};

} // namespace Tarn
