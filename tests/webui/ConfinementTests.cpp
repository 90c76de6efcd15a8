// The page stays in its folder whatever way an address is written: encoded separators and dots,
// double encoding, symbolic links that lead out, absolute paths and other schemes are refused;
// links that stay inside, and plain names, load.
#include "WebViewHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>

using namespace WebUiTest;
namespace fs = std::filesystem;

namespace {

// base/ holds the page, sub/ with the inside files, links in (to sub), infile.js (to a file in
// sub), out (to the outside folder) and outfile.js (to a file there). outside/ lies beside base/
// and holds the same files as sub/: whatever of it loads, or runs, got out. base_x/ lies beside
// it too, with a name that begins with the base folder's name (a check that compares the start of
// the path lets it in), reached through sibling (a link to it). pipe.js is a named pipe, which
// must fail at once instead of blocking the host.
class ConfinementTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string data = TARN_WEBUI_TEST_DATA;
        for (const char* folder : {"/base", "/base/sub", "/outside", "/base_x"})
            fs::create_directory(scratch.path() + folder);
        scratch.write("base/confine.html", readFile(data + "/confine.html"));
        for (const auto& [folder, stem] :
             {std::pair{"base/sub", "inside"}, std::pair{"outside", "outside"}, std::pair{"base_x", "sibling"}}) {
            const std::string prefix = std::string(folder) + "/" + stem;
            scratch.write(prefix + ".js", readFile(data + "/reports.js"));
            scratch.write(prefix + ".html", readFile(data + "/reports.html"));
            scratch.write(prefix + ".png", readFile(data + "/pixel.png"));
            scratch.write(prefix + ".css", readFile(data + "/plain.css"));
            scratch.write(prefix + ".json", readFile(data + "/plain.json"));
        }
        fs::create_directory_symlink("sub", scratch.path() + "/base/in");
        fs::create_symlink("sub/inside.js", scratch.path() + "/base/infile.js");
        fs::create_directory_symlink("../outside", scratch.path() + "/base/out");
        fs::create_symlink("../outside/outside.js", scratch.path() + "/base/outfile.js");
        fs::create_symlink("../outside/outside.html", scratch.path() + "/base/outpage.html");
        fs::create_directory_symlink("../base_x", scratch.path() + "/base/sibling");
        ASSERT_EQ(0, mkfifo((scratch.path() + "/base/pipe.js").c_str(), 0600));

        core = makeCore(wide(logPath()));
        core->setBaseDirectory(wide(scratch.path() + "/base"));
        view = core->createWebView(200, 150, true, true, 90);
        view->setListener(&listener);
        view->createObject(L"Probe");
        view->setObjectCallback(L"Probe", L"report");
        view->loadFile(L"confine.html", L"");
        ASSERT_TRUE(waitUntil(*core, [&] { return listener.finishedLoads > 0; }));
    }
    void TearDown() override {
        view->destroy();
        core.reset();
    }

    std::string logPath() const { return scratch.path() + "/webui.log"; }
    std::string outsideFileUri(const std::string& name) const { return "file://" + scratch.path() + "/outside/" + name; }

    // The second argument of the first report whose first one is what, empty while none came.
    std::wstring reportOf(const std::wstring& what) const {
        for (const auto& args : listener.argsOf(L"report"))
            if (args.size() == 2 && args[0] == what)
                return args[1];
        return {};
    }
    bool ran(const std::wstring& source) const {
        const auto reports = listener.argsOf(L"report");
        return std::find(reports.begin(), reports.end(), std::vector<std::wstring>{L"ran", source}) != reports.end();
    }

    // Has the page load source as kind and returns its report, "(no report)" when none came.
    std::wstring attempt(const std::string& kind, const std::string& source) {
        const std::wstring what = wide(source);
        view->executeJavascript(L"attempt('" + wide(kind) + L"', '" + what + L"')");
        waitUntil(*core, [&] { return !reportOf(what).empty(); });
        return reportOf(what).empty() ? L"(no report)" : reportOf(what);
    }

    ScratchFolder scratch;
    RecordingListener listener;
    std::unique_ptr<WebUi::WebCore> core;
    WebUi::WebView* view = nullptr;
};

struct Attempt {
    const char* kind; // image, script, style or fetch
    const char* source; // relative to the page, or absolute when it starts with a scheme
    bool loads;
};

TEST_F(ConfinementTest, SubresourcesLoadOnlyFromInside) {
    const Attempt attempts[] = {
        {"image", "sub/inside.png", true},
        {"script", "sub/inside.js", true},
        {"style", "sub/inside.css", true},
        {"fetch", "sub/inside.json", true},
        {"script", "in/inside.js", true},
        {"script", "infile.js", true},
        {"script", "sub/../infile.js", true},
        {"script", "pipe.js", false},
        {"image", "..%2Foutside%2Foutside.png", false},
        {"script", "..%2Foutside%2Foutside.js", false},
        {"script", "..%2foutside%2foutside.js", false},
        {"script", "sub%2F..%2F..%2Foutside%2Foutside.js", false},
        {"script", "%2e%2e%2foutside%2foutside.js", false},
        {"script", "%2E%2e%2Foutside%2Foutside.js", false},
        {"script", ".%2e/outside/outside.js", false},
        {"script", "%252e%252e%252foutside%252foutside.js", false},
        {"script", "..%252Foutside%252Foutside.js", false},
        {"script", "..%5Coutside%5Coutside.js", false},
        {"style", "..%2Foutside%2Foutside.css", false},
        {"fetch", "..%2Foutside%2Foutside.json", false},
        {"script", "out/outside.js", false},
        {"image", "out/outside.png", false},
        {"fetch", "out/outside.json", false},
        {"script", "in/..%2F..%2Foutside%2Foutside.js", false},
        {"script", "outfile.js", false},
        {"script", "..%2Fbase_x%2Fsibling.js", false},
        {"image", "..%2Fbase_x%2Fsibling.png", false},
        {"script", "sibling/sibling.js", false},
        {"fetch", "sibling/sibling.json", false},
    };
    for (const Attempt& a : attempts) {
        EXPECT_EQ(a.loads ? L"loaded" : L"error", attempt(a.kind, a.source)) << a.kind << " " << a.source;
        if (a.kind == std::string("script")) {
            EXPECT_EQ(a.loads, ran(wide(a.source))) << a.source;
        }
    }
}

TEST_F(ConfinementTest, AbsoluteAddressesOutsideAreRefused) {
    for (const auto& [kind, name] : {std::pair{"script", "outside.js"}, std::pair{"image", "outside.png"}}) {
        const std::string source = outsideFileUri(name);
        EXPECT_EQ(L"error", attempt(kind, source)) << source;
        EXPECT_FALSE(ran(wide(source))) << source;
    }
}

struct Navigation {
    const char* name;
    const char* target;
    bool allowed;
};

void PrintTo(const Navigation& navigation, std::ostream* out) { *out << navigation.target; }

class ConfinedNavigationTest : public ConfinementTest, public ::testing::WithParamInterface<Navigation> {};

// A refused navigation leaves a note in the log; an allowed one shows the target's report.
TEST_P(ConfinedNavigationTest, GoesOnlyToPagesInside) {
    const Navigation& n = GetParam();
    view->executeJavascript(L"go('" + wide(n.target) + L"')");
    const auto refused = [&] {
        return fs::exists(logPath()) && readFile(logPath()).find("refused: navigation to") != std::string::npos;
    };
    ASSERT_TRUE(waitUntil(*core, [&] { return refused() || !reportOf(L"page").empty(); }));
    EXPECT_EQ(n.allowed, !reportOf(L"page").empty());
    EXPECT_EQ(!n.allowed, refused());
}

INSTANTIATE_TEST_SUITE_P(Targets, ConfinedNavigationTest,
                         ::testing::Values(Navigation{"Inside", "sub/inside.html", true},
                                           Navigation{"ThroughALinkToInside", "in/inside.html", true},
                                           Navigation{"EncodedSeparators", "..%2Foutside%2Foutside.html", false},
                                           Navigation{"EncodedMixedCase", "%2E%2e%2Foutside%2Foutside.html", false},
                                           Navigation{"ThroughAFolderLinkOut", "out/outside.html", false},
                                           Navigation{"ThroughAFileLinkOut", "outpage.html", false},
                                           Navigation{"ToASiblingOfALikeName", "..%2Fbase_x%2Fsibling.html", false},
                                           Navigation{"ThroughALinkToASibling", "sibling/sibling.html", false}),
                         [](const ::testing::TestParamInfo<Navigation>& info) { return std::string(info.param.name); });

} // namespace
