// The engine's work queue stops however late its workers begin to wait: OGRE's own lost the
// wake-up of a worker that looked for a request just before the stop, and the root's destructor
// waited for that worker forever. Its workers write nothing to the engine's log, which has no
// lock in this build of the engine.
#include "view/EngineWorkQueue.h"

#include "EngineLog.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

/// Its workers begin to wait only once the stop is announced: the worst moment, made certain.
class LateWaitingQueue : public TarnView::EngineWorkQueue
{
public:
    /// Stopped while still whole: its workers call its own override until they end.
    ~LateWaitingQueue() override { shutdown(); }

protected:
    void waitForNextRequest() override
    {
        while (!isShuttingDown())
            std::this_thread::yield();
        TarnView::EngineWorkQueue::waitForNextRequest();
    }
};

TEST(EngineWorkQueue, WorkersThatBeginToWaitAfterTheStopEndWithIt)
{
    for (int round = 0; round < 20; ++round)
    {
        LateWaitingQueue queue;
        queue.setWorkerThreadCount(2);
        queue.startup();
    }
}

TEST(EngineWorkQueue, WorkersWriteNothingToTheEnginesLog)
{
    const TarnTest::LogLines log;
    {
        TarnView::EngineWorkQueue queue("Logging");
        queue.setWorkerThreadCount(2);
        queue.startup();
    }
    for (const TarnTest::LogLines::Line& line : log.Lines())
        EXPECT_EQ(line.thread, std::this_thread::get_id()) << "a worker wrote to the log that has no lock: " << line.message;
}

} // namespace
