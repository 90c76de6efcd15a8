// The engine's work queue without the lost wake-up of OGRE's own at shutdown: there a worker
// that found no request just before the stop was announced waits for one forever, and the
// root's destructor waits for that worker. A process that starts and ends its engine quickly,
// on a busy machine, hung at exit. Nor do its workers write to the engine's log: this build of
// the engine has no lock around its log (OGRE_THREAD_SUPPORT 3), and OGRE's workers announced
// their start and stop there while the loading thread wrote too, which corrupted the heap.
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
    /// A worker's loop as OGRE's, without its lines in the engine's log.
    void _threadMain() override;

protected:
    /// Waits only while the stop is not announced, looked at under the queue's lock.
    void waitForNextRequest() override;
};

/// Puts an EngineWorkQueue with the same settings in the place of the root's own default queue.
/// Called before the first window is made: that starts the queue's workers.
void replaceWorkQueue(Ogre::Root& root);

} // namespace TarnView
