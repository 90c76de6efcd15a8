// Loads a scene text through the installed library into a root without a render system,
// which is enough for plain nodes, and says what it found and what the load warned about.
#include <Tarn/TarnScene.h>

#include "PugixmlNotIncluded.h"

#include <OgreRoot.h>
#include <OgreSceneManager.h>

#include <iostream>

int main()
{
    Ogre::Root root("", "", "");
    Ogre::SceneManager* sceneManager = root.createSceneManager();
    Tarn::TarnScene scene;
    scene.LoadText("<scene formatVersion=\"1.0\"><nodes><node name=\"Installed\"/></nodes></scene>",
                   static_cast<Ogre::RenderWindow*>(nullptr), Tarn::TarnScene::KEEP_GOING, sceneManager, nullptr,
                   nullptr, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    const bool found = scene.GetSceneNode("Installed") != nullptr;
    const size_t warnings = scene.GetLoadWarnings().size() + scene.GetLoadErrors().size();
    std::cout << (found ? "node Installed loaded" : "node Installed missing") << ", " << warnings << " warnings or errors"
              << std::endl;
    return found && warnings == 0 ? 0 : 1;
}
