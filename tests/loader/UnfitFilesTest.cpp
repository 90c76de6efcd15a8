// What is not a document file is refused on every path a file is read by: a scene named
// directly, a scene read through a resource group, and a model file, when it is a link to an
// endless device, a pipe that nothing writes, or a file larger than the size limit.
#include "TarnTestEnvironment.h"

#include "Tarn/TarnScene.h"

#include <OgreResourceGroupManager.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

const char* const UNFIT_GROUP = "UnfitFiles";

enum class ReadBy
{
    NAMED_SCENE,
    GROUP_SCENE,
    MODEL
};

struct UnfitCase
{
    const char* name;
    ReadBy readBy;
    const char* file;
    /// Zero keeps the default limit.
    size_t limit;
    /// "{dir}" stands for the folder of the files.
    std::string description;
};

/// A folder, in a resource group of its own, with a link to /dev/zero, a pipe and a small
/// scene and model under each kind of name.
class UnfitFiles : public ::testing::TestWithParam<UnfitCase>
{
protected:
    void SetUp() override
    {
        TarnTest::EngineEnvironment::Root();
        char pattern[] = "/tmp/tarn-unfit-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        for (const char* extension : {".scene", ".model"})
        {
            ASSERT_EQ(symlink("/dev/zero", (folder + "/zero" + extension).c_str()), 0);
            ASSERT_EQ(mkfifo((folder + "/pipe" + extension).c_str(), 0600), 0);
            std::ofstream(folder + "/small" + extension)
                << "<scene formatVersion=\"1.0\"><nodes><node name=\"Small\"/></nodes></scene>\n";
        }
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.createResourceGroup(UNFIT_GROUP);
        groups.addResourceLocation(folder, "FileSystem", UNFIT_GROUP);
        keptLimit = Tarn::TarnScene::FileSizeLimit();
        if (GetParam().limit)
            Tarn::TarnScene::SetFileSizeLimit(GetParam().limit);
    }

    void TearDown() override
    {
        Tarn::TarnScene::SetFileSizeLimit(keptLimit);
        Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(UNFIT_GROUP);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    /// The load's error, or "loaded".
    std::string LoadError() const
    {
        const UnfitCase& unfit = GetParam();
        try
        {
            if (unfit.readBy == ReadBy::MODEL)
            {
                TarnTest::LoadSceneText(
                    TarnTest::SceneXml("<nodes><node name=\"M\" modelFile=\"" + std::string(unfit.file) + "\"/></nodes>"));
            }
            else
            {
                Tarn::TarnScene scene;
                const bool named = unfit.readBy == ReadBy::NAMED_SCENE;
                scene.Load(named ? folder + "/" + unfit.file : std::string(unfit.file),
                           TarnTest::EngineEnvironment::Window(), named ? 0 : Tarn::TarnScene::RESOURCE_GROUP_ONLY,
                           TarnTest::FreshSceneManager(), nullptr, nullptr, UNFIT_GROUP);
            }
        }
        catch (const Ogre::Exception& error)
        {
            return error.getDescription();
        }
        return "loaded";
    }

    std::string Expected() const
    {
        std::string text = GetParam().description;
        const size_t at = text.find("{dir}");
        if (at != std::string::npos)
            text.replace(at, 5, folder);
        return text;
    }

    std::string folder;
    size_t keptLimit = 0;
};

TEST_P(UnfitFiles, AreRefusedWithAClearError)
{
    EXPECT_EQ(LoadError(), Expected());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, UnfitFiles,
    ::testing::Values(
        UnfitCase{"NamedSceneLinkedToADevice", ReadBy::NAMED_SCENE, "zero.scene", 0,
                  "Unable to load scene file: {dir}/zero.scene: not a regular file"},
        UnfitCase{"NamedScenePipe", ReadBy::NAMED_SCENE, "pipe.scene", 0,
                  "Unable to load scene file: {dir}/pipe.scene: not a regular file"},
        UnfitCase{"NamedSceneOverTheLimit", ReadBy::NAMED_SCENE, "small.scene", 64,
                  "Unable to load scene file: {dir}/small.scene: larger than the limit of 64 bytes"},
        UnfitCase{"GroupSceneLinkedToADevice", ReadBy::GROUP_SCENE, "zero.scene", 0,
                  "Could not open XML file: zero.scene: not a regular file"},
        UnfitCase{"GroupScenePipe", ReadBy::GROUP_SCENE, "pipe.scene", 0,
                  "Could not open XML file: pipe.scene: not a regular file"},
        UnfitCase{"GroupSceneOverTheLimit", ReadBy::GROUP_SCENE, "small.scene", 64,
                  "Could not open XML file: small.scene: larger than the limit of 64 bytes"},
        UnfitCase{"GroupSceneWithinTheLimit", ReadBy::GROUP_SCENE, "small.scene", 0, "loaded"},
        UnfitCase{"ModelLinkedToADevice", ReadBy::MODEL, "zero.model", 0,
                  "Could not open XML file: zero.model: not a regular file"},
        UnfitCase{"ModelPipe", ReadBy::MODEL, "pipe.model", 0, "Could not open XML file: pipe.model: not a regular file"},
        UnfitCase{"ModelOverTheLimit", ReadBy::MODEL, "small.model", 64,
                  "Could not open XML file: small.model: larger than the limit of 64 bytes"}),
    [](const ::testing::TestParamInfo<UnfitCase>& info) { return std::string(info.param.name); });

TEST(FileSizeLimit, IsWellAboveTheLargestRealSceneByDefault)
{
    EXPECT_EQ(Tarn::TarnScene::FileSizeLimit(), size_t(1) << 30);
}

} // namespace
