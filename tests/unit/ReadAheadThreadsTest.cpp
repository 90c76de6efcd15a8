// How many workers read ahead by default: as many as the cores this process may use allow, none
// when it may use only one (there a worker only takes turns with the loading thread).
#include "Tarn/TarnScene.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <vector>

namespace {

/// Narrows the calling thread to the first cores it may use, and widens it again afterwards.
class PinnedToCores
{
public:
    explicit PinnedToCores(int count)
    {
        CPU_ZERO(&original);
        sched_getaffinity(0, sizeof original, &original);
        cpu_set_t narrowed;
        CPU_ZERO(&narrowed);
        int taken = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
            if (CPU_ISSET(cpu, &original))
            {
                CPU_SET(cpu, &narrowed);
                ++taken;
            }
        pinned = taken == count && sched_setaffinity(0, sizeof narrowed, &narrowed) == 0;
    }
    ~PinnedToCores() { sched_setaffinity(0, sizeof original, &original); }
    PinnedToCores(const PinnedToCores&) = delete;
    PinnedToCores& operator=(const PinnedToCores&) = delete;

    bool pinned = false;

private:
    cpu_set_t original;
};

struct CoresCase
{
    int cores;
    unsigned workers;
};

class ReadAheadThreadsTest : public ::testing::TestWithParam<CoresCase>
{
};

TEST_P(ReadAheadThreadsTest, FollowTheCoresTheProcessMayUse)
{
    const PinnedToCores cores(GetParam().cores);
    if (!cores.pinned)
        GTEST_SKIP() << "this machine lets the process use fewer than " << GetParam().cores << " cores";
    EXPECT_EQ(Tarn::TarnScene::DefaultReadAheadThreads(), GetParam().workers);
}

INSTANTIATE_TEST_SUITE_P(Cores, ReadAheadThreadsTest,
                         ::testing::Values(CoresCase{1, 0}, CoresCase{2, 1}, CoresCase{3, 2}, CoresCase{4, 3},
                                           CoresCase{12, 8}));

} // namespace
