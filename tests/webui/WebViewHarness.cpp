/*
 * Runs web views inside tests and supplies their surroundings: recorded callbacks, temporary files
 * and a local TCP listener. Waiting means pumping core.update() on the calling thread while
 * polling a condition, and the frame helpers build on that same loop, rendering whenever the view
 * turns dirty. The TCP listener instead works on its own thread and shares only atomics and a
 * descriptor with the test.
 */
#include "WebViewHarness.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace WebUiTest {

void ViewTest::openView(const std::wstring& folder, int width, int height) {
    core = makeCore();
    core->setBaseDirectory(folder);
    view = core->createWebView(width, height, true, true, 90);
    view->setListener(&listener);
}

// The view goes before the core that created it. The null check covers a test that ended before
// openView made a view.
void ViewTest::TearDown() {
    if (view != nullptr)
        view->destroy();
    view = nullptr;
    core.reset();
}


std::vector<std::vector<std::wstring>> RecordingListener::argsOf(const std::wstring& callback) const {
    std::vector<std::vector<std::wstring>> found;
    for (const Call& call : calls)
        if (call.callback == callback)
            found.push_back(call.args);
    return found;
}

// A call recorded without arguments never matches, even when firstArg is empty.
bool RecordingListener::called(const std::wstring& callback, const std::wstring& firstArg) const {
    for (const auto& args : argsOf(callback))
        if (!args.empty() && args.front() == firstArg)
            return true;
    return false;
}

// Asks done() before looking at the clock, so a condition met by the last update still counts, and
// one that already holds returns without pumping.
bool waitUntil(WebUi::WebCore& core, const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        core.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::unique_ptr<WebUi::WebCore> makeCore(const std::wstring& logPath) {
    return std::make_unique<WebUi::WebCore>(L"", L"", L"", logPath, 2, true, 0, "");
}

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarn-webui-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a scratch folder");
    folder = pattern;
}

ScratchFolder::~ScratchFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void ScratchFolder::write(const std::string& name, const std::string& text) const {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + name);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so replacing "a" with "aa" ends; from must not
    // be empty.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

LoopbackTrap::LoopbackTrap() {
    socketFd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname reads back below.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (socketFd < 0 || bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(socketFd, 16) != 0 || getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on the loopback address");
    portNumber = ntohs(address.sin_port);
    // Started last, once nothing else here can throw, because destroying a joinable std::thread
    // ends the process.
    acceptor = std::thread([this] { acceptUntilStopped(); });
}

LoopbackTrap::~LoopbackTrap() {
    stopping = true;
    // Joined before the close, so the loop never polls a closed descriptor.
    acceptor.join();
    close(socketFd);
}

void LoopbackTrap::acceptUntilStopped() {
    while (!stopping) {
        pollfd waiting = {socketFd, POLLIN, 0};
        // The 50 ms limit lets the loop notice stopping even when nobody connects.
        if (poll(&waiting, 1, 50) <= 0)
            continue;
        const int connection = accept(socketFd, nullptr, nullptr);
        if (connection >= 0) {
            ++accepted;
            close(connection);
        }
    }
}

Pixel Frame::at(int x, int y) const {
    // Rows follow each other without padding: at width 200, pixel (5, 2) starts at byte (2 * 200 +
    // 5) * 4 = 1620. Coordinates are not checked.
    const unsigned char* p = bytes.data() + (static_cast<size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool Frame::renderNext(WebUi::WebCore& core, WebUi::WebView& view) {
    if (!waitUntil(core, [&] { return view.isDirty(); }))
        return false;
    renderFrom(view);
    return true;
}

bool Frame::renderUntil(WebUi::WebCore& core, WebUi::WebView& view, int x, int y,
                        const std::function<bool(const Pixel&)>& test) {
    return renderUntil(core, view, [&] { return test(at(x, y)); });
}

bool Frame::renderUntil(WebUi::WebCore& core, WebUi::WebView& view, const std::function<bool()>& done) {
    // May judge bytes from before any render; a new Frame holds 0xAB (171) everywhere, so a test
    // for 255 fails until something is drawn.
    if (done())
        return true;
    return waitUntil(core, [&] {
        if (!view.isDirty())
            return false;
        renderFrom(view);
        return done();
    });
}

// Widens byte by byte, which suits ASCII; a multibyte UTF-8 character would become several wide
// ones.
std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

} // namespace WebUiTest
