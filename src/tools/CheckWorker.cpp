/*
 * Checks scene files named on standard input, one after another, with a single engine, and answers
 * in records on standard output. For each file come its diagnostics and then an end record, which
 * tells the reading process that the worker is free again. An engine that does not start gives one
 * fatal record instead, and no file is read.
 */
#include "CheckWorker.h"

#include "SceneLoad.h"
#include "ToolEngine.h"
#include "WorkerRecord.h"

#include <iostream>
#include <memory>

namespace TarnTools {

namespace {

void WriteDiagnostic(Diagnostic diagnostic, const std::string& sceneFile)
{
    if (diagnostic.place.fileName.empty())
        diagnostic.place.fileName = sceneFile;
    std::cout << DiagnosticRecord(diagnostic) << '\n';
}

/// The warnings, the error that ended the load or else what --keep-going left out; true when
/// the file has any error.
bool WriteOutcome(const LoadOutcome& outcome, const std::string& sceneFile)
{
    for (const Diagnostic& warning : outcome.warnings)
        WriteDiagnostic(warning, sceneFile);
    if (!outcome.succeeded)
    {
        WriteDiagnostic(outcome.error, sceneFile);
        return true;
    }
    // The scene is looked at only after a load that succeeded; a failed one has returned above.
    const Tarn::TarnSceneProblems& errors = outcome.scene->GetLoadErrors();
    for (const Tarn::TarnSceneProblem& error : errors)
        WriteDiagnostic(Diagnostic{Severity::Error, error.description, error.location}, sceneFile);
    return !errors.empty();
}

void CheckOneFile(ToolEngine& engine, ToolArguments arguments, const std::string& sceneFile)
{
    arguments.sceneFile = sceneFile;
    bool failed = false;
    {
        // The scene goes before the scene manager it refers to.
        const LoadOutcome outcome = LoadSceneFile(engine, arguments, nullptr);
        failed = WriteOutcome(outcome, sceneFile);
    }
    engine.StartFreshScene();
    // Sent after the fresh scene is made, so a crash while clearing up still falls to this file.
    // std::endl matters: output to a pipe is buffered, and without the flush the reader would wait
    // until its deadline.
    std::cout << EndRecord(failed) << std::endl;
}

} // namespace

int RunCheckWorker(const ToolArguments& arguments)
{
    std::unique_ptr<ToolEngine> engine;
    try
    {
        engine = std::make_unique<ToolEngine>(arguments.render.renderSystem);
    }
    catch (const EngineStartError& error)
    {
        std::cout << FatalRecord(std::string("cannot start the engine: ") + error.what()) << std::endl;
        return 1;
    }
    for (std::string sceneFile; std::getline(std::cin, sceneFile);)
        CheckOneFile(*engine, arguments, sceneFile);
    return 0;
}

} // namespace TarnTools
