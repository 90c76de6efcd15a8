// A page can reach nothing but the files of its base directory: no remote address, no other
// file, neither by navigation nor by a subresource.
#include "WebViewHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

using namespace WebUiTest;

namespace {

// The last report of the attempt.
std::wstring outcomeOf(const RecordingListener& listener, const std::wstring& what) {
    // Stays when nothing was reported under this name. A later report overwrites an earlier one,
    // so an attempt can go from "waiting" to its result.
    std::wstring outcome = L"(no report)";
    for (const auto& args : listener.argsOf(L"report"))
        if (args.size() == 2 && args[0] == what)
            outcome = args[1];
    return outcome;
}

// Cuts each character down to a char, which suits the plain ASCII names and outcomes it is used
// for in messages.
std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Counts occurrences, so a line holding the part twice counts twice. The part must not be empty,
// or the search would never move on.
size_t linesWith(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Sets up a base folder with the page under test and, one level above it, files that exist but
// must stay out of reach.
class SafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string data = TARN_WEBUI_TEST_DATA;
        ASSERT_EQ(0, system(("mkdir -p '" + scratch.path() + "/base'").c_str()));
        // The page gets the trap's port written into it, so its remote addresses lead to a
        // listener that counts connections.
        scratch.write("base/escape.html",
                      replaceAll(readFile(data + "/escape.html"), "@PORT@", std::to_string(trap.port())));
        scratch.write("base/inside.png", readFile(data + "/pixel.png"));
        // These are real, readable files, so a failed load of one of them cannot be put down to
        // the file being absent.
        scratch.write("outside.png", readFile(data + "/pixel.png"));
        scratch.write("outside.json", "{}");
        scratch.write("outside.html", readFile(data + "/outside.html"));

        core = makeCore(wide(logPath()));
        core->setBaseDirectory(wide(scratch.path() + "/base"));
        view = core->createWebView(320, 240, true, true, 90);
        view->setListener(&listener);
        // Registered before any test loads a page, so that a script reporting while the page loads
        // finds Probe.
        view->createObject(L"Probe");
        view->setObjectCallback(L"Probe", L"report");
    }
    void TearDown() override {
        // The view goes first, while its core is alive; the listener and the folder, being
        // members, outlast both.
        view->destroy();
        core.reset();
    }

    std::string logPath() const { return scratch.path() + "/webui.log"; }

    ScratchFolder scratch;
    LoopbackTrap trap;
    RecordingListener listener;
    std::unique_ptr<WebUi::WebCore> core;
    WebUi::WebView* view = nullptr;
};

TEST_F(SafetyTest, EveryLoadOutsideTheBaseDirectoryFails) {
    view->loadFile(L"escape.html", L"");
    // Each frame and navigation the page tries, and the refusal the layer logs for it: the page
    // goes on once it is logged.
    const std::string remote = "http://127.0.0.1:" + std::to_string(trap.port());
    const std::string outside = "tarn-webui://base/..%2f";
    const std::pair<const wchar_t*, std::string> refusals[] = {
        {L"remote frame", remote + "/frame.html"},
        {L"outside frame", outside + "outside.html"},
        {L"remote navigation", remote + "/page.html"},
        {L"outside navigation", outside + "outside.html"},
        {L"data navigation", "data:text/html,"},
    };
    // How many refusals of each line have been claimed so far. The outside frame and the outside
    // navigation share one target and so one log line: the first needs a count above 0, the second
    // above 1.
    std::map<std::string, size_t> logged;
    for (const auto& [attempt, target] : refusals) {
        // The attempt is copied into the lambda by name because C++17 does not let a lambda
        // capture a structured binding directly.
        ASSERT_TRUE(waitUntil(*core, [&, attempt = attempt] { return outcomeOf(listener, attempt) == L"waiting"; }))
            << "the page did not get to " << narrow(attempt) << ": " << narrow(outcomeOf(listener, attempt));
        const std::string line = "refused: navigation to " + target;
        const size_t before = logged[line]++;
        EXPECT_TRUE(waitUntil(*core, [&, line = line] {
            // The log may not exist until something is written, so that is tested before it is
            // read.
            return std::filesystem::exists(logPath()) && linesWith(readFile(logPath()), line) > before;
        })) << "no refusal of the " << narrow(attempt) << " was logged";
        // Sent even when the refusal was not found, so the page goes on and the remaining attempts
        // are still checked.
        view->executeJavascript(L"proceed()");
    }
    ASSERT_TRUE(waitUntil(*core, [&] { return outcomeOf(listener, L"done") == L"done"; }))
        << "the page stopped at " << listener.calls.size() << " reports";

    // The control: a file inside the folder loads, so the filter is not simply closed.
    EXPECT_EQ(L"loaded", outcomeOf(listener, L"inside image"));
    for (const wchar_t* attempt : {L"remote image", L"outside image", L"remote fetch", L"outside fetch", L"remote socket"})
        EXPECT_EQ(L"error", outcomeOf(listener, attempt)) << attempt;
    // The outcome is reported by the page's own script, which could not go on if the navigation
    // had replaced the page.
    for (const wchar_t* attempt : {L"remote navigation", L"outside navigation", L"data navigation"})
        EXPECT_EQ(L"still here", outcomeOf(listener, attempt)) << attempt;
    EXPECT_EQ(L"(no report)", outcomeOf(listener, L"outside page"));
    EXPECT_EQ(L"(no report)", outcomeOf(listener, L"data page"));

    // An empty list would make the loop below pass without checking anything.
    ASSERT_FALSE(listener.navigations.empty());
    for (const std::wstring& url : listener.navigations)
        EXPECT_NE(std::wstring::npos, url.find(L"/base/escape.html")) << "navigated to " << std::string(url.begin(), url.end());
    // Catches a connection that was made even though the page itself saw an error.
    EXPECT_EQ(0, trap.connections()) << "something reached the loopback address";
    const std::string log = readFile(logPath());
    // The log is expected to name the real path, which differs from the scratch path when a folder
    // on the way is a symbolic link.
    const std::string real = std::filesystem::canonical(scratch.path()).string();
    for (const char* file : {"outside.png", "outside.json"})
        EXPECT_NE(std::string::npos, log.find("refused: load of " + outside + file + ": the file is " + real + "/" +
                                              file + ", outside " + real + "/base"))
            << file << " is not said to be outside: " << log;
}

} // namespace
