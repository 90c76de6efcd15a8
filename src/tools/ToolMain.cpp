#include "ToolMain.h"

#include "BatchCheck.h"
#include "CheckWorker.h"
#include "Diagnostic.h"
#include "PictureCamera.h"
#include "ProgressBar.h"
#include "SceneDump.h"
#include "SceneLoad.h"
#include "ScenePicture.h"
#include "SceneSummary.h"
#include "ToolCommandLine.h"
#include "ToolEngine.h"
#include "TraceCallback.h"

#include "view/ScenePose.h"
#include "view/VersionText.h"

#include <OgreException.h>
#include <OgreSceneManager.h>

#include <filesystem>
#include <iostream>
#include <memory>

#include <unistd.h>

namespace TarnTools {

namespace {

const int EXIT_OK = 0;
const int EXIT_LOAD_FAILED = 1;
const int EXIT_USAGE = 2;

void RequireFolders(const ToolArguments& arguments)
{
    for (const std::string& folder : arguments.groupDirectories)
        if (!std::filesystem::is_directory(folder))
            throw UsageError("--group-dir " + folder + ": no such folder");
}

/// check and render report on standard output; dump keeps standard output for the JSON alone.
std::ostream& ReportStream(const ToolArguments& arguments)
{
    return arguments.command == ToolCommand::Dump ? std::cerr : std::cout;
}

/// The trace when asked for, else a progress bar when standard error is a terminal (a bar
/// between trace lines would only garble them), else nothing.
std::unique_ptr<Tarn::TarnSceneLoadCallback> MakeCallback(const ToolArguments& arguments)
{
    if (arguments.trace)
        return std::make_unique<TraceCallback>(ReportStream(arguments));
    if (isatty(STDERR_FILENO))
        return std::make_unique<ProgressBar>(std::cerr);
    return nullptr;
}

/// Every warning and error goes to standard error, one line each in the compilers' form, so that
/// editors and CI systems place it; standard output keeps the command's result.
void ReportDiagnostic(const Diagnostic& diagnostic, const std::string& sceneFile)
{
    std::cerr << FormatDiagnostic(diagnostic, sceneFile) << '\n';
}

/// An error that is about no place in the scene file: the tool's own name stands for the file.
void ReportToolError(const std::string& description)
{
    ReportDiagnostic(Diagnostic{Severity::Error, description, Tarn::TarnSceneLocation()}, std::string());
}

/// The warnings, and the error and where when the load failed; true when it succeeded.
bool ReportLoad(const ToolArguments& arguments, const LoadOutcome& outcome)
{
    for (const Diagnostic& warning : outcome.warnings)
        ReportDiagnostic(warning, arguments.sceneFile);
    if (!outcome.succeeded)
        ReportDiagnostic(outcome.error, arguments.sceneFile);
    return outcome.succeeded;
}

/// With --keep-going, every element the load left out, after what the command made of the rest;
/// true when there was none.
bool ReportSkipped(const ToolArguments& arguments, const LoadOutcome& outcome)
{
    const Tarn::TarnSceneProblems& errors = outcome.scene->GetLoadErrors();
    for (const Tarn::TarnSceneProblem& error : errors)
        ReportDiagnostic(Diagnostic{Severity::Error, error.description, error.location}, arguments.sceneFile);
    return errors.empty();
}

int Report(const ToolArguments& arguments, const LoadOutcome& outcome)
{
    if (!ReportLoad(arguments, outcome))
        return EXIT_LOAD_FAILED;
    if (arguments.command == ToolCommand::Check)
        std::cout << FormatSummary(CountScene(outcome.scene->GetSceneManager(), ToolEngine::VIEW_CAMERA)) << '\n';
    else
        std::cout << DumpScene(*outcome.scene, ToolEngine::VIEW_CAMERA).Write();
    return ReportSkipped(arguments, outcome) ? EXIT_OK : EXIT_LOAD_FAILED;
}

/// Poses the loaded scene when asked, draws it through the chosen camera and says where the
/// picture went.
void WritePicture(ToolEngine& engine, const Tarn::TarnScene& scene, const RenderRequest& request)
{
    if (request.posed)
        TarnView::posedAt(scene.GetSceneManager(), request.seconds);
    const Ogre::Real aspect = Ogre::Real(request.width) / Ogre::Real(request.height);
    Ogre::Camera* ownCamera = engine.GetSceneManager()->getCamera(ToolEngine::VIEW_CAMERA);
    const PictureCamera chosen = ChoosePictureCamera(scene, request.cameraName, ownCamera, aspect);
    WriteScenePicture(engine, chosen.camera, scene.GetBackgroundColour(), request);
    std::cout << "ok: wrote " << request.outputFile << " (" << request.width << "x" << request.height
              << ", camera " << chosen.description << ")\n";
}

int ReportPicture(ToolEngine& engine, const ToolArguments& arguments, const LoadOutcome& outcome)
{
    if (!ReportLoad(arguments, outcome))
        return EXIT_LOAD_FAILED;
    try
    {
        WritePicture(engine, *outcome.scene, arguments.render);
    }
    catch (const Ogre::Exception& exception)
    {
        ReportDiagnostic(Diagnostic{Severity::Error, exception.getDescription(), Tarn::TarnSceneLocation()},
                         arguments.sceneFile);
        return EXIT_LOAD_FAILED;
    }
    return ReportSkipped(arguments, outcome) ? EXIT_OK : EXIT_LOAD_FAILED;
}

/// render checks where the picture goes before it spends time on the load.
bool OutputFolderExists(const ToolArguments& arguments)
{
    if (arguments.command != ToolCommand::Render)
        return true;
    try
    {
        RequireOutputFolder(arguments.render.outputFile);
    }
    catch (const Ogre::Exception& exception)
    {
        ReportToolError(exception.getDescription());
        return false;
    }
    return true;
}

/// Several files, or a folder of them, or a check with a report, are checked by worker
/// processes; one file otherwise in this one.
bool ChecksManyFiles(const ToolArguments& arguments)
{
    const std::vector<std::string>& inputs = arguments.batch.inputs;
    return arguments.command == ToolCommand::Check &&
           (inputs.size() > 1 || (inputs.size() == 1 && std::filesystem::is_directory(inputs.front())) ||
            !arguments.batch.reportFile.empty());
}

int RunCommand(const ToolArguments& arguments)
{
    if (arguments.batch.worker)
        return RunCheckWorker(arguments);
    if (ChecksManyFiles(arguments))
        return RunBatchCheck(arguments);
    if (!OutputFolderExists(arguments))
        return EXIT_LOAD_FAILED;
    std::unique_ptr<ToolEngine> engine;
    try
    {
        engine = std::make_unique<ToolEngine>(arguments.render.renderSystem);
    }
    catch (const EngineStartError& error)
    {
        ReportToolError(std::string("cannot start the engine: ") + error.what());
        return EXIT_LOAD_FAILED;
    }
    const std::unique_ptr<Tarn::TarnSceneLoadCallback> callback = MakeCallback(arguments);
    // The scene object goes before the engine whose objects it refers to.
    const LoadOutcome outcome = LoadSceneFile(*engine, arguments, callback.get());
    if (arguments.command == ToolCommand::Render)
        return ReportPicture(*engine, arguments, outcome);
    return Report(arguments, outcome);
}

} // namespace

int RunTarnScene(const std::vector<std::string>& arguments)
{
    ToolArguments parsed;
    try
    {
        parsed = ParseToolArguments(arguments);
        RequireFolders(parsed);
    }
    catch (const UsageError& error)
    {
        std::cerr << "tarnscene: " << error.what() << "\n" << ToolUsage();
        return EXIT_USAGE;
    }
    if (parsed.command == ToolCommand::Help)
    {
        std::cout << ToolUsage();
        return EXIT_OK;
    }
    if (parsed.command == ToolCommand::Version)
    {
        std::cout << TarnView::versionText("tarnscene");
        return EXIT_OK;
    }
    try
    {
        return RunCommand(parsed);
    }
    // An engine exception's what() names the engine's source file and line.
    catch (const Ogre::Exception& error)
    {
        ReportDiagnostic(Diagnostic{Severity::Error, error.getDescription(), Tarn::TarnSceneLocation()},
                         parsed.sceneFile);
        return EXIT_LOAD_FAILED;
    }
    catch (const std::exception& error)
    {
        ReportDiagnostic(Diagnostic{Severity::Error, error.what(), Tarn::TarnSceneLocation()}, parsed.sceneFile);
        return EXIT_LOAD_FAILED;
    }
}

} // namespace TarnTools
