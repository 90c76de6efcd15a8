#include "SceneLoad.h"

#include "view/EngineWarnings.h"
#include "view/SceneFolders.h"
#include "ToolEngine.h"

#include <OgreException.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace TarnTools {

namespace {

// Relies on the scene's own folder being the first entry, the only one that may be dropped.
std::vector<std::string> ResourceFolders(const ToolArguments& arguments)
{
    std::vector<std::string> folders = TarnView::sceneResourceFolders(arguments.sceneFile, arguments.groupDirectories);
    // A missing scene folder is left to the loader, which names the file it cannot read; the
    // other folders exist (the command line checks them).
    if (!std::filesystem::is_directory(folders.front()))
        folders.erase(folders.begin());
    return folders;
}

/// With XML_TEXT_INPUT the loader takes the text itself, so the tool reads the file for it.
std::string ReadWholeFile(const std::string& fileName)
{
    // Binary mode hands the loader the file's bytes without line-end conversion.
    std::ifstream file(fileName, std::ios::binary);
    if (!file)
        OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "Cannot open the scene file " + fileName, "tarnscene");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void RunLoad(ToolEngine& engine, const ToolArguments& arguments, Tarn::TarnSceneLoadCallback* callback,
             Tarn::TarnScene& scene)
{
    // The folders must be in the group before Load looks for resources there.
    engine.AddResourceFolders(ResourceFolders(arguments));
    const bool textInput = (arguments.loadOptions & Tarn::TarnScene::XML_TEXT_INPUT) != 0;
    const std::string input = textInput ? ReadWholeFile(arguments.sceneFile) : arguments.sceneFile;
    scene.Load(input, engine.GetWindow(), arguments.loadOptions, engine.GetSceneManager(), nullptr, callback,
               ToolEngine::RESOURCE_GROUP);
}

/// The error, in the words of the exception, where the load stopped.
void KeepFailure(LoadOutcome& outcome, const std::string& description)
{
    outcome.succeeded = false;
    outcome.error = Diagnostic{Severity::Error, description, outcome.scene->GetFailureLocation()};
}

/// The loader's warnings with their places, then the engine's, which it logged without one.
void KeepWarnings(LoadOutcome& outcome, const std::vector<std::string>& engineWarnings)
{
    for (const Tarn::TarnSceneProblem& warning : outcome.scene->GetLoadWarnings())
        outcome.warnings.push_back(Diagnostic{Severity::Warning, warning.description, warning.location});
    for (const std::string& warning : engineWarnings)
        outcome.warnings.push_back(Diagnostic{Severity::Warning, warning, Tarn::TarnSceneLocation()});
}

} // namespace

LoadOutcome LoadSceneFile(ToolEngine& engine, const ToolArguments& arguments, Tarn::TarnSceneLoadCallback* callback)
{
    LoadOutcome outcome;
    outcome.scene = std::make_unique<Tarn::TarnScene>();
    TarnView::EngineWarnings warnings(engine.GetLog());
    try
    {
        RunLoad(engine, arguments, callback, *outcome.scene);
        outcome.succeeded = true;
    }
    catch (const Ogre::Exception& exception)
    {
        KeepFailure(outcome, exception.getDescription());
    }
    catch (const std::exception& exception)
    {
        KeepFailure(outcome, exception.what());
    }
    KeepWarnings(outcome, warnings.Messages());
    return outcome;
}

} // namespace TarnTools
