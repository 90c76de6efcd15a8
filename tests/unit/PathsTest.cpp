/*
 * Checks how the TarnUtilities path helpers classify and complete paths, then loads XML documents
 * through OGRE resource groups. Expected paths are built from the working directory at run time,
 * while the file and XML tests write real files into temporary folders that vanish with their
 * owner. The XML tests share a fixture that registers two folders as separate groups and clears
 * the failure record in Tarn::ElementScope, which a failed load fills and the assertions then
 * read.
 */
#include "UnitSupport.h"

#include "Tarn/TarnUtilitiesReaders.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreResourceGroupManager.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace TarnUtilities = Tarn::TarnUtilities;

namespace {

// Callers append "/..." directly, so the cases rely on a result without a trailing slash.
Ogre::String WorkingDirectory()
{
    return std::filesystem::current_path().string();
}

TEST(Paths, SeparatorsAndAbsolutePaths)
{
    EXPECT_TRUE(TarnUtilities::IsPathSeparator('/'));
    EXPECT_TRUE(TarnUtilities::IsPathSeparator('\\'));
    EXPECT_FALSE(TarnUtilities::IsPathSeparator(':'));

    // One leading forward slash makes a path absolute. Backslashes count as separators, yet a
    // leading one, a drive letter or a double backslash still leaves the path relative.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"/", true},          {"/media/a.scene", true}, {"", false},         {"a", false},
        {"media/a", false},   {"\\media\\a", false},    {"C:\\media", false}, {"\\\\host\\share", false},
    };
    for (const auto& [path, absolute] : cases)
        EXPECT_EQ(TarnUtilities::IsAbsolutePath(path), absolute) << path;
}

TEST(Paths, GetFullPathResolvesDotsAgainstTheWorkingDirectory)
{
    const Ogre::String cwd = WorkingDirectory();
    // In the first case "." is dropped and ".." cancels "b", leaving "a/c" under the working
    // directory. A trailing slash goes too, and ".." at the root stays at the root.
    const std::vector<std::pair<Ogre::String, Ogre::String>> cases = {
        {"a/./b/../c", cwd + "/a/c"},
        {"a\\b\\file.scene", cwd + "/a/b/file.scene"},
        {"/x/../y/./z/", "/y/z"},
        {"/x//y", "/x/y"},
        {"/..", "/"},
        {"/", "/"},
    };
    for (const auto& [input, expected] : cases)
    {
        // GetFullPath rewrites its argument in place, so it gets a copy and the input stays intact
        // for the failure message.
        Ogre::String path = input;
        TarnUtilities::GetFullPath(path);
        EXPECT_EQ(path, expected) << input;
    }
}

TEST(Paths, MakeFullPath)
{
    const Ogre::String cwd = WorkingDirectory();
    struct Case
    {
        const char* base;
        const char* path;
        Ogre::String expected;
    };
    // Leading backslashes on the path are stripped, however many, so exactly one slash joins it to
    // the base. A leading forward slash instead makes the base irrelevant, and an empty base means
    // the working directory.
    const std::vector<Case> cases = {
        {"media", "\\scenes\\file.scene", cwd + "/media/scenes/file.scene"},
        {"media/", "file.scene", cwd + "/media/file.scene"},
        {"media\\", "\\\\file.scene", cwd + "/media/file.scene"},
        {"", "file.scene", cwd + "/file.scene"},
        {"/base/dir", "../file.scene", "/base/file.scene"},
        // An absolute path is returned as it is, without normalising.
        {"media", "/abs/./x/../file.scene", "/abs/./x/../file.scene"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TarnUtilities::MakeFullPath(c.base, c.path), c.expected) << c.base << " + " << c.path;
}

/// A scratch folder with files for one test, removed afterwards.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        // mkdtemp overwrites the six X characters in place, so this must be a writable array, not
        // a pointer to a literal.
        char pattern[] = "/tmp/tarn-unit-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }

    Ogre::String Write(const Ogre::String& name, const Ogre::String& content) const
    {
        const Ogre::String file = path + "/" + name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before anyone reads it.
        std::ofstream(file) << content;
        return file;
    }

    Ogre::String path;
};

TEST(Paths, FileExists)
{
    const ScratchFolder folder;
    EXPECT_TRUE(TarnUtilities::FileExists(folder.Write("present.scene", "<scene/>")));
    // A directory counts as existing, not just a regular file.
    EXPECT_TRUE(TarnUtilities::FileExists(folder.path));
    EXPECT_FALSE(TarnUtilities::FileExists(folder.path + "/missing.scene"));
    EXPECT_FALSE(TarnUtilities::FileExists(""));
}

class XmlDocuments : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UnitTest::FreshSceneManager();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        first.Write("good.scene", "<scene formatVersion='1.0'><nodes/></scene>");
        // The line breaks matter: the mismatched closing tag stands on the third line, which
        // ParseErrorLineIsKept expects.
        first.Write("broken.scene", "<scene>\n  <nodes>\n</scene>");
        first.Write("empty.scene", "");
        second.Write("elsewhere.scene", "<elsewhere/>");
        // OGRE indexes a location's files when it is added, so the files are written first.
        groups.addResourceLocation(first.path, "FileSystem", "UnitFirst");
        groups.addResourceLocation(second.path, "FileSystem", "UnitSecond");
        Tarn::ElementScope::Reset();
    }

    void TearDown() override
    {
        // The engine root outlives each test, so the groups are removed here, before the folders
        // behind them are deleted and before the next SetUp reuses the names.
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.destroyResourceGroup("UnitFirst");
        groups.destroyResourceGroup("UnitSecond");
    }

    ScratchFolder first;
    ScratchFolder second;
};

TEST_F(XmlDocuments, LoadsFromTheNamedGroupOrAnyOther)
{
    Tarn::XmlSource source;
    TarnUtilities::LoadXmlDocument("good.scene", source, "UnitFirst");
    EXPECT_STREQ(source.FirstElement().name(), "scene");
    EXPECT_EQ(source.FileName(), "good.scene");

    Tarn::XmlSource other;
    // The file lies in the second folder, so naming the first group must not confine the search to
    // it.
    TarnUtilities::LoadXmlDocument("elsewhere.scene", other, "UnitFirst");
    EXPECT_STREQ(other.FirstElement().name(), "elsewhere");
}

TEST_F(XmlDocuments, AMissingFileIsNotFound)
{
    for (const char* name : {"missing.scene", ""})
    {
        Tarn::XmlSource source;
        UnitTest::ExpectOgreException<Ogre::FileNotFoundException>(
            [&] { TarnUtilities::LoadXmlDocument(name, source, "UnitFirst"); },
            Ogre::String("Could not open XML file: ") + name, "TarnUtilities::LoadXmlDocument");
    }
}

TEST_F(XmlDocuments, AParseErrorIsPlacedInTheFileAndSaysWhatIsWrong)
{
    const std::pair<const char*, const char*> cases[] = {{"broken.scene", "Start-end tags mismatch"},
                                                          {"empty.scene", "No document element found"}};
    for (const auto& [fileName, reason] : cases)
    {
        // A lambda cannot take a structured binding in C++17 (clang refuses it).
        const char* const name = fileName;
        SCOPED_TRACE(name);
        // Clears the previous case's failure, so the file name checked below comes from this load.
        Tarn::ElementScope::Reset();
        Tarn::XmlSource source;
        UnitTest::ExpectOgreException<Ogre::InvalidStateException>(
            [&] { TarnUtilities::LoadXmlDocument(name, source, "UnitFirst"); },
            Ogre::String("There was an error with the XML file: ") + name + ": " + reason,
            "TarnUtilities::LoadXmlDocument");
        EXPECT_EQ(Tarn::ElementScope::KeptFailure().fileName, name);
    }
}

TEST_F(XmlDocuments, ParseErrorLineIsKept)
{
    Tarn::XmlSource source;
    EXPECT_THROW(TarnUtilities::LoadXmlDocument("broken.scene", source, "UnitFirst"), Ogre::InvalidStateException);
    EXPECT_EQ(Tarn::ElementScope::KeptFailure().line, 3);
}

} // namespace
