// The engine's work queue stops however late its workers begin to wait: OGRE's own lost the
// wake-up of a worker that looked for a request just before the stop, and the root's destructor
// waited for that worker forever. Its workers write nothing to the engine's log, which has no
// lock in this build of the engine.
#include "view/EngineWorkQueue.h"

#include <OgreLog.h>
#include <OgreLogManager.h>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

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

/// The threads that wrote to the default log while it listened.
class LogWriters : public Ogre::LogListener
{
public:
    LogWriters() { Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this); }
    ~LogWriters() override { Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(this); }
    LogWriters(const LogWriters&) = delete;
    LogWriters& operator=(const LogWriters&) = delete;

    void messageLogged(const Ogre::String&, Ogre::LogMessageLevel, bool, const Ogre::String&, bool&) override
    {
        const std::lock_guard<std::mutex> lock(guard);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::thread::id> Threads()
    {
        const std::lock_guard<std::mutex> lock(guard);
        return threads;
    }

private:
    std::mutex guard;
    std::vector<std::thread::id> threads;
};

TEST(EngineWorkQueue, WorkersWriteNothingToTheEnginesLog)
{
    LogWriters writers;
    {
        TarnView::EngineWorkQueue queue("Logging");
        queue.setWorkerThreadCount(2);
        queue.startup();
    }
    for (const std::thread::id writer : writers.Threads())
        EXPECT_EQ(writer, std::this_thread::get_id()) << "a worker wrote to the log that has no lock";
}

} // namespace
