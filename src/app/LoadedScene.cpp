#include "LoadedScene.h"

#include <Tarn/TarnLoadProblems.h>
#include <Tarn/TarnScene.h>
#include <view/EngineWarnings.h>
#include <view/ShaderSystem.h>

#include <Ogre.h>
#include <OgreParticleSystemManager.h>

namespace OgreBites {

LoadedScene::LoadedScene(Ogre::Root& root_, Ogre::RenderQueueListener& overlays_, TarnView::ShaderSystem& shaders_,
                         std::string group, std::string shownGroup)
    : root(root_), overlays(overlays_), shaders(shaders_), groupName(std::move(group)),
      shownGroupName(std::move(shownGroup)), loader(std::make_unique<Tarn::TarnScene>())
{
    // The generic scene manager; selecting it by the old type mask is deprecated.
    manager = root.createSceneManager();
    manager->addRenderQueueListener(&overlays);
    mainCamera = manager->createCamera("MainCam");
    // The viewport gives it the window's shape whenever it shows it, a reload's copy included.
    mainCamera->setAutoAspectRatio(true);
}

LoadedScene::~LoadedScene()
{
    // The loader object takes its listeners off render targets of the scene manager's textures.
    loader.reset();
    shaders.detach(manager);
    root.destroySceneManager(manager);
    if (!groupCreated)
        return;
    releaseParticleTemplates();
    Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(groupName);
}

void LoadedScene::load(const Request& request, Ogre::RenderWindow* window, Tarn::TarnSceneLoadCallback* callback)
{
    // What the engine only logs (a material that does not exist, a script that does not parse)
    // is shown with the loader's warnings.
    const TarnView::EngineWarnings engineWarnings(Ogre::LogManager::getSingleton().getDefaultLog());
    createGroup(request.folders);
    if (request.upAxisUnlessTheFileSays)
        loader->SetUpAxis(*request.upAxisUnlessTheFileSays);
    loader->Load(request.file, window, request.options, manager, manager->getRootSceneNode(), callback, groupName);
    keepWhatTheLoadSaid(engineWarnings.Messages());
}

void LoadedScene::createGroup(const std::vector<std::string>& folders)
{
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.createResourceGroup(groupName, false);
    groupCreated = true;
    for (const std::string& folder : folders)
        groups.addResourceLocation(folder, "FileSystem", groupName, false);
    groups.initialiseResourceGroup(groupName);
}

void LoadedScene::releaseParticleTemplates()
{
    if (groupCreated)
        Ogre::ParticleSystemManager::getSingleton().removeTemplatesByResourceGroup(groupName);
}

std::string LoadedScene::inUsersWords(std::string text) const
{
    if (groupName == shownGroupName)
        return text;
    for (size_t at = text.find(groupName); at != std::string::npos; at = text.find(groupName, at + shownGroupName.size()))
        text.replace(at, groupName.size(), shownGroupName);
    return text;
}

Tarn::TarnSceneLocation LoadedScene::failure() const
{
    return loader->GetFailureLocation();
}

void LoadedScene::keepWhatTheLoadSaid(const std::vector<std::string>& engineWarnings)
{
    const auto placed = [this](const Tarn::TarnSceneProblem& problem) {
        return PageWarning{inUsersWords(problem.description),
                           problem.location.IsKnown() ? Tarn::FormatLocation(problem.location) : std::string()};
    };
    for (const Tarn::TarnSceneProblem& problem : loader->GetLoadWarnings())
        loadWarnings.push_back(placed(problem));
    for (const std::string& text : engineWarnings)
        loadWarnings.push_back({inUsersWords(text), ""});
    for (const Tarn::TarnSceneProblem& problem : loader->GetLoadErrors())
    {
        loadProblems.push_back(placed(problem));
        // The innermost node on the problem's path that is in the scene lost what failed.
        for (const std::string& name : nodeNamesOnPath(problem.location.elementPath))
            if (!name.empty() && manager->hasSceneNode(name))
            {
                damagedNodes.push_back(name);
                break;
            }
    }
}

} // namespace OgreBites
