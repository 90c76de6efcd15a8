/*
 * Draws a load's progress as one text line that is rewritten in place. LoadStarted takes the start
 * time, LoadProgressed redraws once the delay has passed and the whole percentage has changed, and
 * LoadFinished blanks the line if something was drawn.
 */
#include "ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace TarnTools {

namespace {

const std::chrono::seconds DELAY(1);
const int BAR_WIDTH = 40;

int Percent(Ogre::Real progress)
{
    // Rounding down holds 100 back until progress reaches 1: 0.999 gives 99.
    return static_cast<int>(std::floor(std::clamp(progress, Ogre::Real(0), Ogre::Real(1)) * 100));
}

} // namespace

ProgressBar::ProgressBar(std::ostream& out_, Clock clock_) : out(out_), clock(std::move(clock_)) {}

std::string ProgressBar::Render(Ogre::Real progress, int width)
{
    const int percent = Percent(progress);
    // Integer division rounds down: with a width of 40, 50 percent fills 20 marks and 99 percent
    // fills 39.
    const int filled = percent * width / 100;
    char number[8];
    std::snprintf(number, sizeof number, "%3d%%", percent);
    return "[" + std::string(filled, '#') + std::string(width - filled, '-') + "] " + number;
}

void ProgressBar::LoadStarted(Tarn::TarnScene*)
{
    start = clock();
    shownPercent = -1;
}

void ProgressBar::LoadProgressed(Tarn::TarnScene*, Ogre::Real progress)
{
    if (clock() - start < DELAY || Percent(progress) == shownPercent)
        return;
    shownPercent = Percent(progress);
    out << '\r' << Render(progress, BAR_WIDTH) << std::flush;
}

void ProgressBar::LoadFinished(Tarn::TarnScene*, bool)
{
    if (shownPercent < 0)
        return;
    // Wipe the bar so the result line starts on a clean line.
    out << '\r' << std::string(Render(1, BAR_WIDTH).size(), ' ') << '\r' << std::flush;
    shownPercent = -1;
}

} // namespace TarnTools
