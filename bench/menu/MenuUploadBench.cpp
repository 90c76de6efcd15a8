// Prints what one menu update costs when the page changed (the web view's frame into the
// menu texture), next to the floor for the same bytes (lock with discard, one memcpy from a
// prepared buffer, unlock) and a plain memcpy, and checks that an unchanged frame copies nothing.
#include "MenuTexture.h"

#include <WebUi.h>

#include <Ogre.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <vector>

namespace {

constexpr int width = 1024;
constexpr int height = 768;
constexpr int rounds = 200;

using Clock = std::chrono::steady_clock;

struct Figures
{
    double median = 0;
    double mean = 0;
};

Figures summarise(std::vector<double> microseconds)
{
    std::sort(microseconds.begin(), microseconds.end());
    Figures figures;
    figures.median = microseconds[microseconds.size() / 2];
    for (double value : microseconds)
        figures.mean += value;
    figures.mean /= static_cast<double>(microseconds.size());
    return figures;
}

double timeOnce(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

void print(const char* what, const Figures& figures)
{
    std::cout << std::left << std::setw(46) << what << std::right << std::fixed
              << std::setprecision(1) << std::setw(9) << figures.median << " us median"
              << std::setw(9) << figures.mean << " us mean\n";
}

// A page whose whole area changes on every animation frame, so that each frame is a full copy.
std::filesystem::path writeChangingPage()
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tarn-menu-bench";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "changing.html")
        << "<!DOCTYPE html><html><body style='margin:0;background:transparent'>"
           "<div id='d' style='width:1024px;height:768px'></div><script>"
           "let i = 0; function step() { i = (i + 1) % 200;"
           " document.getElementById('d').style.background = 'rgba(' + i + ',90,160,0.7)';"
           " requestAnimationFrame(step); } step();"
           "</script></body></html>";
    return folder;
}

// Runs the core until the view holds a new frame; false when none comes within a few seconds.
bool waitForFrame(WebUi::WebCore& core, WebUi::WebView& view)
{
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (!view.isDirty())
    {
        if (Clock::now() > end)
            return false;
        core.update();
    }
    return true;
}

struct Engine
{
    Engine()
    {
        root.loadPlugin(std::string(TARN_PLUGIN_DIR) + "/RenderSystem_GL");
        Ogre::RenderSystem* renderSystem = root.getAvailableRenderers().front();
        renderSystem->setConfigOption("Full Screen", "No");
        renderSystem->setConfigOption("Video Mode", "1024 x 768");
        root.setRenderSystem(renderSystem);
        window = root.initialise(true, "menu bench");
    }

    Ogre::LogManager logs;
    // Before the root, so that the engine's log stays off the console.
    Ogre::Log* log = logs.createLog("menu_bench.log", true, false);
    Ogre::Root root{"", "", ""};
    Ogre::RenderWindow* window = nullptr;
};

} // namespace

int main()
{
    if (std::getenv("DISPLAY") == nullptr)
    {
        std::cerr << "tarn_menu_bench needs a display (for example under Xvfb)\n";
        return 2;
    }
    Engine engine;
    Ogre::TexturePtr texture = MenuTexture::create("menuTexture", width, height);

    WebUi::WebCore core(L"", L"", L"", L"", 2, true, 0, "");
    const std::filesystem::path folder = writeChangingPage();
    core.setBaseDirectory(folder.wstring() + L"/");
    WebUi::WebView* view = core.createWebView(width, height, true, true, 90);
    view->loadFile(L"changing.html", L"");

    const size_t frameBytes = static_cast<size_t>(width) * height * 4;
    const std::vector<unsigned char> prepared(frameBytes, 0x80);
    std::vector<unsigned char> memoryFrame(frameBytes);
    const Ogre::HardwarePixelBufferSharedPtr buffer = texture->getBuffer(0, 0);
    auto bareUpload = [&] {
        buffer->lock(Ogre::HardwareBuffer::HBL_DISCARD);
        std::memcpy(buffer->getCurrentLock().data, prepared.data(), prepared.size());
        buffer->unlock();
    };
    auto plainCopy = [&] { std::memcpy(memoryFrame.data(), prepared.data(), prepared.size()); };

    // Every kind of measurement once per round, so that a change in the machine's load hits
    // them all alike.
    std::vector<double> changed, unchanged, renderOnly, bare, plain;
    bool unchangedCopiedNothing = true;
    for (int i = 0; i < rounds; ++i)
    {
        if (!waitForFrame(core, *view))
        {
            std::cerr << "the page stopped delivering frames\n";
            return 1;
        }
        bool copied = false;
        changed.push_back(timeOnce([&] { copied = MenuTexture::upload(*view, *texture); }));
        // No update in between: nothing new can have arrived, so nothing may be copied.
        bool copiedAgain = false;
        unchanged.push_back(timeOnce([&] { copiedAgain = MenuTexture::upload(*view, *texture); }));
        unchangedCopiedNothing = unchangedCopiedNothing && copied && !copiedAgain;

        bare.push_back(timeOnce(bareUpload));
        plain.push_back(timeOnce(plainCopy));

        // The web view's share alone: the next frame copied into plain memory.
        if (!waitForFrame(core, *view))
        {
            std::cerr << "the page stopped delivering frames\n";
            return 1;
        }
        renderOnly.push_back(timeOnce([&] { view->render(memoryFrame.data(), width * 4, 4); }));
    }

    const Figures update = summarise(changed);
    const Figures bareFigures = summarise(bare);
    std::cout << "Menu texture update, " << width << "x" << height << " B,G,R,A (" << prepared.size()
              << " bytes), " << rounds << " rounds, render system "
              << engine.root.getRenderSystem()->getName() << "\n";
    print("updateMenuTexture, changed frame", update);
    print("bare upload (lock discard + memcpy + unlock)", bareFigures);
    print("WebView::render alone, into plain memory", summarise(renderOnly));
    print("plain memcpy", summarise(plain));
    print("updateMenuTexture, unchanged frame", summarise(unchanged));
    std::cout << "changed / bare upload (median): " << std::setprecision(2)
              << update.median / bareFigures.median << " (goal: at most 1.2)\n";
    std::cout << "unchanged frame copied nothing: " << (unchangedCopiedNothing ? "yes" : "NO") << "\n";

    view->destroy();
    texture.reset();
    return unchangedCopiedNothing ? 0 : 1;
}
