// Entry point: reads the flags, runs the viewer, and turns an error that ends it into a message
// and a non-zero exit status.
#include "CommandLine.h"
#include "FatalError.h"
#include "Tarnvale.h"

#include <OgreException.h>
#include <Tarn/TarnSourceLocation.h>
#include <view/ErrorText.h>
#include <view/VersionText.h>

#include <algorithm>
#include <iostream>
#include <optional>

namespace {

std::string describeEngineFailure(const Ogre::Exception& error, const Tarn::TarnSceneLocation& location)
{
    // Where in the engine it was thrown is for whoever reads the log.
    TarnView::logError(error, location);
    return TarnView::errorText(error, location);
}

std::string describeInputFailure(const OIS::Exception& error)
{
    TarnView::logError(std::string("Input error: ") + error.eText + " (" + error.eFile + ":" +
                       std::to_string(error.eLine) + ")");
    return std::string("Input error: ") + error.eText;
}

std::string describeOtherFailure(const std::exception& error)
{
    TarnView::logError(error.what());
    return error.what();
}

// The text of the error that ended the run, or nothing when it ended normally. The description
// is taken while the engine still runs: an exception thrown by a render system plug-in points
// into the plug-in's code, which deleting the root unloads.
std::optional<std::string> runAndDescribeFailure(const OgreBites::ViewerOptions& options)
{
    Tarn::TarnSceneLocation sceneFailure;
    OgreBites::Tarnvale application(options, sceneFailure);
    try
    {
        application.run();
        return std::nullopt;
    }
    catch (const Ogre::Exception& error)
    {
        return describeEngineFailure(error, sceneFailure);
    }
    catch (const OIS::Exception& error)
    {
        return describeInputFailure(error);
    }
    catch (const std::exception& error)
    {
        return describeOtherFailure(error);
    }
}

int runViewer(const OgreBites::ViewerOptions& options)
{
    // The application is gone when this returns, so no window or pointer grab stands in the way
    // of the message.
    const std::optional<std::string> failure = runAndDescribeFailure(options);
    if (!failure)
        return 0;
    OgreBites::reportFatalError(*failure);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string programName = argc > 0 ? argv[0] : "tarnvale";
    const OgreBites::CommandLine commandLine =
        OgreBites::parseCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
    switch (commandLine.outcome)
    {
    case OgreBites::CommandLine::Outcome::ShowHelp:
        std::cout << OgreBites::usageText(programName);
        return 0;
    case OgreBites::CommandLine::Outcome::ShowVersion:
        std::cout << TarnView::versionText("tarnvale");
        return 0;
    case OgreBites::CommandLine::Outcome::UsageError:
        std::cerr << programName << ": " << commandLine.error << "\n\n"
                  << OgreBites::usageText(programName);
        return 2;
    case OgreBites::CommandLine::Outcome::Run:
        break;
    }
    return runViewer(commandLine.options);
}
