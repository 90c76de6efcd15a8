// The engine's work queue stops however late its workers begin to wait: OGRE's own lost the
// wake-up of a worker that looked for a request just before the stop, and the root's destructor
// waited for that worker forever.
#include "view/EngineWorkQueue.h"

#include <OgreLog.h>
#include <OgreLogManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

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

/// Every line the engine's log is given, from whichever thread.
class LogLines : public Ogre::LogListener
{
public:
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&, bool&) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(message);
    }
    std::vector<std::string> Lines()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return lines;
    }

private:
    std::mutex mutex;
    std::vector<std::string> lines;
};

// The engine's log takes no lock (this build of OGRE locks only its work queue), so a worker
// that logs races with the thread that started it, which goes on logging.
TEST(EngineWorkQueue, WorkersWriteNothingToTheLog)
{
    LogLines log;
    Ogre::LogManager::getSingleton().getDefaultLog()->addListener(&log);
    {
        TarnView::EngineWorkQueue queue("Quiet");
        queue.setWorkerThreadCount(3);
        queue.startup();
    }
    Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(&log);
    const std::vector<std::string> lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("WorkerFunc") != std::string::npos; }),
              0)
        << ::testing::PrintToString(lines);
}

} // namespace
