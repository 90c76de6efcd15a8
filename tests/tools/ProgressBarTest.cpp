// The progress bar: its drawing, and that quick loads draw nothing.
#include "ProgressBar.h"

#include <gtest/gtest.h>

#include <sstream>

using TarnTools::ProgressBar;

namespace {

// Checks the drawing and its timing apart. Render turns a fraction and a width into text without
// any state, while a ProgressBar object gets its calls in the order started, progressed, finished.
// The object writes to a string stream and reads its time from a ManualClock, so no test has to
// wait.
TEST(ProgressBar, RendersMarksAndPercentage)
{
    EXPECT_EQ(ProgressBar::Render(0, 10), "[----------]   0%");
    EXPECT_EQ(ProgressBar::Render(0.5f, 10), "[#####-----]  50%");
    EXPECT_EQ(ProgressBar::Render(1, 10), "[##########] 100%");
    // Fractions outside 0 to 1 are clamped, in the marks as well as in the number.
    EXPECT_EQ(ProgressBar::Render(1.5f, 4), "[####] 100%");
    EXPECT_EQ(ProgressBar::Render(-1, 4), "[----]   0%");
}

/// A clock the test moves by hand.
struct ManualClock
{
    std::chrono::steady_clock::time_point now{};
    ProgressBar::Clock Function()
    {
        // The function refers to this object, so later changes of now reach the bar, and the clock
        // has to outlive it.
        return [this] { return now; };
    }
};

TEST(ProgressBar, QuickLoadDrawsNothing)
{
    std::ostringstream out;
    ManualClock clock;
    ProgressBar bar(out, clock.Function());
    bar.LoadStarted(nullptr);
    // 900 milliseconds stay below the one-second delay, so even the full bar is not drawn and
    // there is nothing to wipe.
    clock.now += std::chrono::milliseconds(900);
    bar.LoadProgressed(nullptr, 0.5f);
    bar.LoadProgressed(nullptr, 1);
    bar.LoadFinished(nullptr, true);
    EXPECT_EQ(out.str(), "");
}

TEST(ProgressBar, LongLoadDrawsAfterASecondAndWipesTheLineAtTheEnd)
{
    std::ostringstream out;
    ManualClock clock;
    ProgressBar bar(out, clock.Function());
    bar.LoadStarted(nullptr);
    bar.LoadProgressed(nullptr, 0.1f);
    clock.now += std::chrono::seconds(2);
    bar.LoadProgressed(nullptr, 0.5f);
    bar.LoadProgressed(nullptr, 0.501f); // same percentage: no redraw
    bar.LoadFinished(nullptr, true);
    const std::string drawn = "\r" + ProgressBar::Render(0.5f, 40);
    // The bar is covered by as many spaces as it has characters, 40 marks and 7 others, and the
    // last \r puts the cursor back at the start.
    const std::string wiped = "\r" + std::string(ProgressBar::Render(1, 40).size(), ' ') + "\r";
    EXPECT_EQ(out.str(), drawn + wiped);
}

} // namespace
