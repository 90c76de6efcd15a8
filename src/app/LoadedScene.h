// One scene as the viewer shows it: a scene manager of its own with the camera "MainCam", a
// resource group of its own and the loader object that read the file into them, with what the
// load warned about and, under KEEP_GOING, what it left out.
//
// The group is kept out of the engine's global pool, so that a second copy of the same folder can
// be read beside it: a reload loads into a new LoadedScene and lets the one shown go only when the
// new one loaded, and a file caught half-way through an export leaves the picture as it was.
#pragma once

#include "ScenePageData.h"

#include <Tarn/TarnSourceLocation.h>
#include <Tarn/TarnTypes.h>

#include <OgrePrerequisites.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tarn {
class TarnScene;
class TarnSceneLoadCallback;
}

namespace TarnView {
class ShaderSystem;
}

namespace OgreBites {

class LoadedScene
{
public:
    /// What a load reads: the file, the folders of its group and the loader's options.
    struct Request
    {
        std::string file;
        std::vector<std::string> folders;
        Ogre::uint32 options = 0;
        /// The up axis of a file that does not say which it has.
        std::optional<Tarn::Types::UpAxis> upAxisUnlessTheFileSays;
    };

    /// A scene manager with its camera, listened to by the overlays so that the menu draws over
    /// it; the group does not exist until load(). The viewer attaches the shader generator when it
    /// shows the scene. A reload's copy needs a group name of its own; the user is told of the
    /// group by the name it shows.
    LoadedScene(Ogre::Root& root, Ogre::RenderQueueListener& overlays, TarnView::ShaderSystem& shaders,
                std::string group, std::string shownGroup);
    /// The loader object, then the scene manager with everything in it (the shader generator
    /// let go of it first), then the group with its resources.
    ~LoadedScene();
    LoadedScene(const LoadedScene&) = delete;
    LoadedScene& operator=(const LoadedScene&) = delete;

    /// Makes the group from the folders (reading their scripts) and the scene from the file. The
    /// engine's or the loader's error leaves it; failure() then says where in the file.
    void load(const Request& request, Ogre::RenderWindow* window, Tarn::TarnSceneLoadCallback* callback);

    /// The particle templates of this scene's scripts are global in the engine: a new copy of the
    /// scripts can declare them only once these are gone. Systems made from them keep their own
    /// copies.
    void releaseParticleTemplates();

    Ogre::SceneManager* sceneManager() const { return manager; }
    Ogre::Camera* camera() const { return mainCamera; }
    Tarn::TarnScene& scene() const { return *loader; }
    const std::string& group() const { return groupName; }
    /// An engine text with this scene's group called by the name the user knows.
    std::string inUsersWords(std::string text) const;

    /// The place in the file where the load failed, when it did and the loader knows it.
    Tarn::TarnSceneLocation failure() const;
    /// The loader's warnings with their places, then what the engine logged while the group and
    /// the scene were read (those have none).
    const std::vector<PageWarning>& warnings() const { return loadWarnings; }
    /// The nodes and objects a KEEP_GOING load left out, with their places.
    const std::vector<PageWarning>& problems() const { return loadProblems; }
    /// Nodes of the scene that lost a node or object to a problem.
    const std::vector<std::string>& nodesWithProblems() const { return damagedNodes; }

private:
    void createGroup(const std::vector<std::string>& folders);
    void keepWhatTheLoadSaid(const std::vector<std::string>& engineWarnings);

    Ogre::Root& root;
    Ogre::RenderQueueListener& overlays;
    TarnView::ShaderSystem& shaders;
    std::string groupName;
    std::string shownGroupName;
    bool groupCreated = false;
    Ogre::SceneManager* manager = nullptr;
    Ogre::Camera* mainCamera = nullptr;
    std::unique_ptr<Tarn::TarnScene> loader;
    std::vector<PageWarning> loadWarnings;
    std::vector<PageWarning> loadProblems;
    std::vector<std::string> damagedNodes;
};

} // namespace OgreBites
