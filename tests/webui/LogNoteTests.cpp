// The layer's notes reach the host: one for each page that does not load, refused load or
// failed script, with its level, also when no log file is written.
#include "WebViewHarness.h"

#include <gtest/gtest.h>

using namespace WebUiTest;

namespace {

struct Note {
    int level;
    std::wstring message;
};

struct NoteCase {
    const char* name;
    const char* page;
    const char* script; // run once the page loaded; nullptr for none
    int level;
    const char* text; // part of the one note expected
};

void PrintTo(const NoteCase& c, std::ostream* out) { *out << c.name; }

class LogNoteTest : public ::testing::TestWithParam<NoteCase>, public WebUi::WebCoreListener {
protected:
    void SetUp() override {
        core = makeCore();
        core->setLogListener(this);
        core->setBaseDirectory(wide(TARN_WEBUI_TEST_DATA));
        view = core->createWebView(200, 150, true, true, 90);
        view->setListener(&listener);
        view->createObject(L"Probe");
        view->setObjectCallback(L"Probe", L"report");
    }
    void TearDown() override {
        view->destroy();
        core.reset();
    }
    void onLogMessage(int level, const std::wstring& message) override { notes.push_back({level, message}); }

    std::vector<Note> notes;
    RecordingListener listener;
    std::unique_ptr<WebUi::WebCore> core;
    WebUi::WebView* view = nullptr;
};

TEST_P(LogNoteTest, OneNotePerEvent) {
    const NoteCase& c = GetParam();
    view->loadFile(wide(c.page), L"");
    ASSERT_TRUE(waitUntil(*core, [&] { return listener.finishedLoads > 0; }));
    if (c.script) {
        view->executeJavascript(wide(c.script));
        ASSERT_TRUE(waitUntil(*core, [&] { return !notes.empty(); }));
        // A round trip through the page: whatever the script caused has arrived by its answer.
        view->executeJavascript(L"Probe.report('end', '')");
        ASSERT_TRUE(waitUntil(*core, [&] { return listener.called(L"report", L"end"); }));
    }
    ASSERT_EQ(1u, notes.size());
    EXPECT_EQ(c.level, notes[0].level);
    EXPECT_NE(std::wstring::npos, notes[0].message.find(wide(c.text))) << std::string(notes[0].message.begin(), notes[0].message.end());
}

INSTANTIATE_TEST_SUITE_P(
    Events, LogNoteTest,
    ::testing::Values(
        NoteCase{"MissingPage", "missing.html", nullptr, 1, "error: page did not load: tarn-webui://base/missing.html"},
        NoteCase{"RefusedNavigation", "confine.html", "go('http://example.invalid/page.html')", 2,
                 "refused: navigation to http://example.invalid/page.html"},
        NoteCase{"RefusedFileOutside", "confine.html", "attempt('fetch', '..%2FCMakeLists.txt')", 2,
                 "refused: load of tarn-webui://base/..%2FCMakeLists.txt"},
        NoteCase{"FailedScript", "confine.html", "throw new Error('from the host')", 1, "error: script failed"}),
    [](const ::testing::TestParamInfo<NoteCase>& info) { return std::string(info.param.name); });

} // namespace
