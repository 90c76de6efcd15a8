/*
 * Checks how parseCommandLine turns a list of arguments into an outcome, options and an error
 * text, and whether the help text keeps up with the tables of keys and buttons. The parser is
 * called directly, with the program's name left out of the list, so no window or engine is
 * involved. The later tests read the same tables as the viewer's lookups, so a new row is covered
 * by the loops without a change here.
 */
#include "CommandLine.h"
#include "ViewAids.h"
#include "ViewerKeys.h"

#include <gtest/gtest.h>

namespace {

using OgreBites::CommandLine;
using OgreBites::parseCommandLine;

TEST(CommandLine, NoFlagsChangeNothing)
{
    const CommandLine result = parseCommandLine({});
    EXPECT_EQ(result.outcome, CommandLine::Outcome::Run);
    EXPECT_FALSE(result.options.restoreConfig);
    EXPECT_FALSE(result.options.frameLimit);
    EXPECT_TRUE(result.options.screenshotFile.empty());
    EXPECT_TRUE(result.options.sceneFile.empty()) << "no scene means the bundled assembly";
    EXPECT_TRUE(result.options.groupDirectories.empty());
    EXPECT_TRUE(result.options.watchFiles) << "a changed file is read again unless asked not to";
}

TEST(CommandLine, NoWatchLeavesChangedFilesUnread)
{
    // The scene after the flag shows that --no-watch takes no value: it must not swallow
    // "a.scene".
    EXPECT_FALSE(parseCommandLine({"--no-watch", "a.scene"}).options.watchFiles);
}

TEST(CommandLine, ReadsEveryFlag)
{
    const CommandLine result =
        parseCommandLine({"--restore-config", "--frames", "30", "--screenshot", "shot.png",
                          "--screenshot-with-menu", "menu.png"});
    // An outcome other than Run ends the test here, before options that would mean nothing are
    // compared.
    ASSERT_EQ(result.outcome, CommandLine::Outcome::Run);
    EXPECT_TRUE(result.options.restoreConfig);
    EXPECT_EQ(result.options.frameLimit, 30ul);
    EXPECT_EQ(result.options.screenshotFile, "shot.png");
    EXPECT_EQ(result.options.screenshotWithMenuFile, "menu.png");
}

// The scene is the one argument without a flag and may stand between flags. Folders add up instead
// of replacing each other and keep the order in which they were given.
TEST(CommandLine, ReadsTheSceneAndItsFoldersInAnyOrder)
{
    const CommandLine result =
        parseCommandLine({"--group-dir", "textures", "scenes/chess.scene", "--group-dir", "../shared"});
    ASSERT_EQ(result.outcome, CommandLine::Outcome::Run);
    EXPECT_EQ(result.options.sceneFile, "scenes/chess.scene");
    EXPECT_EQ(result.options.groupDirectories, (std::vector<std::string>{"textures", "../shared"}));
}

// The flag before --help is valid and complete, so the outcome shows that help takes precedence
// over running and not that parsing failed.
TEST(CommandLine, HelpWins)
{
    EXPECT_EQ(parseCommandLine({"--frames", "3", "--help"}).outcome, CommandLine::Outcome::ShowHelp);
}

TEST(CommandLine, VersionAnswersInsteadOfRunning)
{
    EXPECT_EQ(parseCommandLine({"--version"}).outcome, CommandLine::Outcome::ShowVersion);
    EXPECT_EQ(parseCommandLine({"--restore-config", "--version"}).outcome, CommandLine::Outcome::ShowVersion);
}

// Each parameter is one whole argument list that has to be refused, with a text that tells the
// user why.
class RefusedArguments : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(RefusedArguments, AreAUsageError)
{
    const CommandLine result = parseCommandLine(GetParam());
    EXPECT_EQ(result.outcome, CommandLine::Outcome::UsageError);
    EXPECT_FALSE(result.error.empty());
}

// Covers an unknown flag, flags whose value is absent or empty, a second scene and an empty scene
// name. The frame counts fail in different ways: 0 and -3 are not positive, "10x" starts as a
// number but does not end as one, and the long row of nines is more than 64 bits hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedArguments,
    testing::Values(std::vector<std::string>{"--bogus"}, std::vector<std::string>{"--frames"},
                    std::vector<std::string>{"--frames", "0"},
                    std::vector<std::string>{"--frames", "-3"},
                    std::vector<std::string>{"--frames", "10x"},
                    std::vector<std::string>{"--frames", "99999999999999999999999"},
                    std::vector<std::string>{"--screenshot"},
                    std::vector<std::string>{"--screenshot", ""},
                    std::vector<std::string>{"--screenshot-with-menu"},
                    std::vector<std::string>{"--screenshot-with-menu", ""},
                    std::vector<std::string>{"--group-dir"},
                    std::vector<std::string>{"--group-dir", ""},
                    std::vector<std::string>{"a.scene", "b.scene"},
                    std::vector<std::string>{""}));

TEST(CommandLine, UsageNamesEveryFlag)
{
    const std::string usage = OgreBites::usageText("tarnvale");
    // The placeholder is part of the text searched for, so renaming N or FILE in the help fails
    // here as well.
    for (const char* flag : {"--restore-config", "--frames N", "--screenshot FILE", "--screenshot-with-menu FILE", "--group-dir DIR", "--no-watch", "SCENE.scene", "--help", "--version"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

// Each key the viewer takes and each pan button is an entry of the help: the name at the start of
// a line, two spaces at least before what it does.
TEST(CommandLine, UsageListsEveryKeyAndPanButtonTheViewerTakes)
{
    const std::string usage = OgreBites::usageText("tarnvale");
    // The line break in front and the two spaces on both sides keep a name from matching inside
    // another entry: "P" is not found in a line that starts with "Shift+P", nor in running text.
    auto listed = [&](const std::string& name) { return usage.find("\n  " + name + "  ") != std::string::npos; };
    for (const OgreBites::KeyRow& row : OgreBites::keyTable)
        EXPECT_TRUE(listed(row.keyName)) << row.keyName;
    for (const OgreBites::ViewAidRow& row : OgreBites::viewAidTable)
        EXPECT_TRUE(listed(row.keyName)) << row.keyName;
    for (const OgreBites::PanButtonRow& row : OgreBites::panButtonTable)
        EXPECT_TRUE(listed(row.buttonName)) << row.buttonName;
}

// A key of the viewer's own that a view aid also had would never reach the aid.
TEST(CommandLine, NoViewAidSharesAKeyWithACommand)
{
    // Only the key is compared, not shift, so an aid also clashes with a command that needs shift.
    for (const OgreBites::ViewAidRow& aid : OgreBites::viewAidTable)
        for (const OgreBites::KeyRow& row : OgreBites::keyTable)
            EXPECT_NE(aid.key, row.key) << aid.keyName << " and " << row.keyName;
}

// One lookup: the key and shift state go in, and `command` is what must come out, with nullopt for
// a key that has no command.
struct KeyCase
{
    // Becomes the end of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    OIS::KeyCode key;
    bool shift;
    std::optional<OgreBites::KeyCommand> command;
};

class KeyCommands : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyCommands, AreLookedUpWithShiftFirst)
{
    EXPECT_EQ(OgreBites::keyCommandFor(GetParam().key, GetParam().shift), GetParam().command);
}

// P has a command of its own with shift, so the two P cases differ. C has none with shift, so
// Shift+C falls back to the plain C command. Q gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyCommands,
    testing::Values(KeyCase{"P", OIS::KC_P, false, OgreBites::KeyCommand::SaveScene},
                    KeyCase{"ShiftP", OIS::KC_P, true, OgreBites::KeyCommand::SaveWindow},
                    KeyCase{"ShiftCIsC", OIS::KC_C, true, OgreBites::KeyCommand::NextCamera},
                    KeyCase{"NoCommand", OIS::KC_Q, false, std::nullopt}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Shift makes no difference to the middle button but decides for the right one; the left button
// does not pan even with shift.
TEST(PanButtons, AreTheMiddleOneAndTheRightOneWithShift)
{
    EXPECT_TRUE(OgreBites::isPanButton(OIS::MB_Middle, false));
    EXPECT_TRUE(OgreBites::isPanButton(OIS::MB_Middle, true));
    EXPECT_TRUE(OgreBites::isPanButton(OIS::MB_Right, true));
    EXPECT_FALSE(OgreBites::isPanButton(OIS::MB_Right, false)) << "the right button alone turns the view";
    EXPECT_FALSE(OgreBites::isPanButton(OIS::MB_Left, true));
}

} // namespace
