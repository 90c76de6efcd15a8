// The engine's work queue stops however late its workers begin to wait: OGRE's own lost the
// wake-up of a worker that looked for a request just before the stop, and the root's destructor
// waited for that worker forever.
#include "view/EngineWorkQueue.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

/// Its workers begin to wait only once the stop is announced: the worst moment, made certain.
class LateWaitingQueue : public TarnView::EngineWorkQueue
{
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

} // namespace
