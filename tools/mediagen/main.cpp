// tarn_mediagen: builds the lift's meshes and the cursor picture for the run directory, or
// checks the lift's scene file against the lift's measurements.
//
//   tarn_mediagen --plugin-dir DIR --models-dir DIR --overlays-dir DIR
//   tarn_mediagen --check-scene FILE --models-dir DIR

#include "CursorImage.h"
#include "EngineSession.h"
#include "LiftMeshes.h"
#include "MeshExport.h"
#include "SceneCheck.h"

#include <OgreException.h>

#include <filesystem>
#include <iostream>
#include <map>

namespace
{
    const char* const usage =
        "usage: tarn_mediagen --plugin-dir DIR --models-dir DIR --overlays-dir DIR\n"
        "       tarn_mediagen --check-scene FILE --models-dir DIR\n";

    /// Options as "--name value" pairs; false when the command line has another shape.
    bool ParseOptions(int argc, char** argv, std::map<std::string, std::string>& options)
    {
        // The program's own name counts in argc, so whole pairs make it odd: three options give 7.
        // This also keeps argv[i + 1] in range below. A bare command passes here and is turned
        // down in main.
        if (argc % 2 == 0)
            return false;
        for (int i = 1; i < argc; i += 2)
        {
            std::string name = argv[i];
            if (name.rfind("--", 0) != 0)
                return false;
            // A repeated option overwrites the earlier value and adds no entry, so main's size
            // tests count distinct names.
            options[name.substr(2)] = argv[i + 1];
        }
        return true;
    }

    void GenerateMedia(const std::string& pluginDir, const std::string& modelsDir, const std::string& overlaysDir)
    {
        // Declared first, so it is destroyed last, after the list of built meshes is gone.
        MediaGen::EngineSession engine(pluginDir);
        std::filesystem::create_directories(modelsDir);
        std::filesystem::create_directories(overlaysDir);
        for (const MediaGen::GeneratedMesh& part : MediaGen::BuildLiftMeshes())
            MediaGen::WriteAndVerifyMesh(part.mesh, modelsDir + "/" + part.fileName);
        MediaGen::WriteCursorImage(overlaysDir + "/tarn_cursor.png");
    }
}

int main(int argc, char** argv)
{
    std::map<std::string, std::string> options;
    bool parsed = ParseOptions(argc, argv, options);
    // The exact size together with the three names rules out unknown or surplus options.
    bool generate = parsed && options.size() == 3 && options.count("plugin-dir") && options.count("models-dir") &&
                    options.count("overlays-dir");
    bool check = parsed && options.size() == 2 && options.count("check-scene") && options.count("models-dir");
    if (!generate && !check)
    {
        std::cerr << usage;
        // Exit code 2 means a wrong command line, 1 a failure while working and 0 success.
        return 2;
    }
    try
    {
        if (generate)
            GenerateMedia(options["plugin-dir"], options["models-dir"], options["overlays-dir"]);
        else
        {
            MediaGen::EngineSession engine("");
            MediaGen::CheckLiftScene(options["check-scene"], options["models-dir"]);
        }
        return 0;
    }
    catch (const Ogre::Exception& e)
    {
        // Ogre's exception derives from std::exception, so it must be caught first for its fuller
        // description to be printed.
        std::cerr << "tarn_mediagen: " << e.getFullDescription() << "\n";
    }
    catch (const std::exception& e)
    {
        std::cerr << "tarn_mediagen: " << e.what() << "\n";
    }
    return 1;
}
