// Replays every minimised input the fuzzer found a fault with: each must load or be refused
// with an engine exception, and leave the engine able to load a good scene.
#include "BadInputSupport.h"

#include <algorithm>
#include <dirent.h>
#include <vector>

namespace {

std::vector<std::string> RegressionFiles()
{
    std::vector<std::string> files;
    if (DIR* directory = opendir(TARN_FUZZ_REGRESSION_DIR))
    {
        while (const dirent* entry = readdir(directory))
            if (entry->d_name[0] != '.')
                files.push_back(std::string(TARN_FUZZ_REGRESSION_DIR) + "/" + entry->d_name);
        closedir(directory);
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FuzzRegression, EveryFindingLoadsOrIsRefusedCleanly)
{
    for (const std::string& path : RegressionFiles())
    {
        SCOPED_TRACE(path);
        // As the viewer loads, and as the fuzz target loaded when it found the input.
        const std::string text = TarnBadInput::ReadWholeFile(path);
        for (const TarnFuzz::LoadOutcome& outcome : {TarnFuzz::SceneInputRunner::Instance().LoadText(text),
                                                     TarnFuzz::SceneInputRunner::Instance().LoadFuzzInput(text)})
        {
            if (!outcome.loaded)
            {
                EXPECT_FALSE(outcome.description.empty());
            }
        }
        TarnBadInput::ExpectGoodSceneStillLoads();
    }
}

} // namespace
