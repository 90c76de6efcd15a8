// The terrain element: world geometry for a scene manager that can page it, and the frame of the
// "Terrain" node such a manager makes.
#include "Tarn/TarnSceneImpl.h"

#include "Tarn/TarnChildElements.h"
#include "Tarn/TarnUtilitiesReaders.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <pugixml.hpp>

#include <cstring>

namespace Tarn {

namespace {

/// The node a terrain-capable scene manager hangs its world geometry on; named as written,
/// without the scene's node name prefix.
const char* const TERRAIN_NODE_NAME = "Terrain";

} // namespace

void TarnScene::Impl::LoadTerrain(pugi::xml_node terrainElement)
{
    ElementScope scope(terrainElement);
    if (loadOptions & IGNORE_TERRAIN)
        return;

    const Ogre::String renderQueue = TarnUtilities::ReadAttribute(terrainElement, "renderQueue");
    const Ogre::String dataFile = TarnUtilities::ReadAttribute(terrainElement, "dataFile");
    if (!dataFile.empty())
    {
        // The generic scene manager refuses world geometry with an error of its own, which ends the load.
        sceneManager->setWorldGeometry(dataFile);
        if (!renderQueue.empty())
            sceneManager->setWorldGeometryRenderQueue(TarnUtilities::ParseRenderQueue(renderQueue));
    }

    for (pugi::xml_node child : ChildElements(terrainElement))
    {
        const char* name = child.name();
        if (std::strcmp(name, "userDataReference") == 0)
            TarnUtilities::ReadIdAttribute(child, terrainExtraData.userDataReference);
        else if (std::strcmp(name, "userData") == 0)
            terrainExtraData.userData = TarnUtilities::ReadUserData(child);
    }

    if (sceneManager->hasSceneNode(TERRAIN_NODE_NAME))
        sceneManager->getSceneNode(TERRAIN_NODE_NAME)->setOrientation(TarnUtilities::GetUpAxisRotation(upAxis));
    if (callback)
        callback->TerrainLoaded(&owner, dataFile);
}

} // namespace Tarn
