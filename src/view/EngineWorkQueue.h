// The engine's work queue without the lost wake-up of OGRE's own at shutdown: there a worker
// that found no request just before the stop was announced waits for one forever, and the
// root's destructor waits for that worker. A process that starts and ends its engine quickly,
// on a busy machine, hung at exit. Its workers also keep out of the engine's log, which takes no
// lock in this build of the engine: OGRE's own log a line as they start, while the thread that
// started them goes on logging.
#pragma once

#include <OgrePrerequisites.h>
#include <Threading/OgreDefaultWorkQueue.h>

namespace TarnView {

class EngineWorkQueue : public Ogre::DefaultWorkQueue
{
public:
    using Ogre::DefaultWorkQueue::DefaultWorkQueue;
    /// Stops as shutdown() does: the base destructor would stop the workers its own way.
    ~EngineWorkQueue() override;

    /// Announces the stop under the lock the waiting workers hold while they look at it.
    void shutdown() override;
    /// Looks at the stop under the same lock.
    bool isShuttingDown() const override;
    /// OGRE's worker loop without its lines in the log.
    void _threadMain() override;

protected:
    /// Waits only while the stop is not announced, looked at under the queue's lock.
    void waitForNextRequest() override;
};

/// Puts an EngineWorkQueue with the same settings in the place of the root's own default queue.
/// Called before the first window is made: that starts the queue's workers.
void replaceWorkQueue(Ogre::Root& root);

} // namespace TarnView
