// A progress bar on a terminal for long loads, driven by the loader's LoadProgressed. Quick
// loads show nothing: the bar appears only once a load has run for a second. The caller
// decides whether the stream is a terminal.
#pragma once

#include "Tarn/TarnSceneLoadCallback.h"

#include <chrono>
#include <functional>
#include <iosfwd>
#include <string>

namespace TarnTools {

class ProgressBar : public Tarn::TarnSceneLoadCallback
{
public:
    typedef std::function<std::chrono::steady_clock::time_point()> Clock;

    explicit ProgressBar(std::ostream& out, Clock clock = std::chrono::steady_clock::now);

    /// "[##########----------]  50%": width marks between the brackets, then the percentage.
    static std::string Render(Ogre::Real progress, int width);

    void LoadStarted(Tarn::TarnScene* scene) override;
    void LoadProgressed(Tarn::TarnScene* scene, Ogre::Real progress) override;
    void LoadFinished(Tarn::TarnScene* scene, bool success) override;

private:
    std::ostream& out;
    Clock clock;
    std::chrono::steady_clock::time_point start;
    /// The percentage on screen, -1 while nothing is shown.
    int shownPercent = -1;
};

} // namespace TarnTools
