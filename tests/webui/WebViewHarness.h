// Shared pieces of the web view tests: a listener that records, bounded waits over update(),
// a scratch folder, a loopback socket that notices any connection, and pixel reading.
#pragma once

#include "WebUi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace WebUiTest {

struct Call {
    std::wstring object;
    std::wstring callback;
    std::vector<std::wstring> args;
};

class RecordingListener : public WebUi::WebViewListener {
public:
    void onBeginNavigation(WebUi::WebView*, const std::wstring& url, const std::wstring&) override {
        navigations.push_back(url);
    }
    void onFinishLoading(WebUi::WebView*) override { ++finishedLoads; }
    void onCallback(WebUi::WebView* caller, const std::wstring& objectName, const std::wstring& callbackName,
                    const std::vector<std::wstring>& args) override {
        lastCaller = caller;
        calls.push_back({objectName, callbackName, args});
    }
    void onChangeCursor(WebUi::WebView*, const std::wstring& cursor) override { cursors.push_back(cursor); }
    void onWebProcessTerminated(WebUi::WebView*) override { terminated = true; }

    // The arguments of every call of callback, in order.
    std::vector<std::vector<std::wstring>> argsOf(const std::wstring& callback) const;
    bool called(const std::wstring& callback, const std::wstring& firstArg) const;

    std::vector<std::wstring> navigations;
    std::vector<Call> calls;
    std::vector<std::wstring> cursors;
    WebUi::WebView* lastCaller = nullptr;
    int finishedLoads = 0;
    bool terminated = false;
};

// A core with the viewer's arguments and one view over a folder, heard by a recording listener;
// the view and the core go after each test.
class ViewTest : public ::testing::Test {
protected:
    void openView(const std::wstring& folder, int width, int height);
    void TearDown() override;

    RecordingListener listener;
    std::unique_ptr<WebUi::WebCore> core;
    WebUi::WebView* view = nullptr;
};

// Pumps core.update() until done() holds or the timeout passes; returns done().
bool waitUntil(WebUi::WebCore& core, const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));

// A core with the viewer's arguments, and optionally a log file.
std::unique_ptr<WebUi::WebCore> makeCore(const std::wstring& logPath = L"");

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::string& path() const { return folder; }
    // Writes text to path()/name (name may hold sub folders that exist).
    void write(const std::string& name, const std::string& text) const;

private:
    std::string folder;
};

std::string readFile(const std::string& path);
std::string replaceAll(std::string text, const std::string& from, const std::string& to);

// A loopback TCP socket that counts and at once closes every connection, so a load that gets
// through fails fast instead of hanging the page.
class LoopbackTrap {
public:
    LoopbackTrap();
    ~LoopbackTrap();
    int port() const { return portNumber; }
    int connections() const { return accepted.load(); }

private:
    void acceptUntilStopped();

    int socketFd = -1;
    int portNumber = 0;
    std::atomic<int> accepted{0};
    std::atomic<bool> stopping{false};
    std::thread acceptor;
};

// B, G, R, A bytes of one view pixel.
struct Pixel {
    int b, g, r, a;
};

class Frame {
public:
    Frame(int width, int height) : width(width), height(height), bytes(static_cast<size_t>(width) * height * 4, 0xAB) {}
    void renderFrom(WebUi::WebView& view) { view.render(bytes.data(), width * 4, 4); }
    Pixel at(int x, int y) const;
    // Pumps update until the view is dirty, then renders; false on timeout.
    bool renderNext(WebUi::WebCore& core, WebUi::WebView& view);
    // Renders every new frame until pixel (x, y) satisfies test; false on timeout.
    bool renderUntil(WebUi::WebCore& core, WebUi::WebView& view, int x, int y,
                     const std::function<bool(const Pixel&)>& test);
    // Asks done() now and after every new frame, rendered as the viewer renders them (so the page
    // never waits for the host), until it holds; false on timeout.
    bool renderUntil(WebUi::WebCore& core, WebUi::WebView& view, const std::function<bool()>& done);

    const int width;
    const int height;
    std::vector<unsigned char> bytes;
};

std::wstring wide(const std::string& text);

} // namespace WebUiTest
