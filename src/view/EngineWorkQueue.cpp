/*
 * Runs the engine's background requests on worker threads in such a way that a stop and a worker
 * about to wait cannot miss each other: the stop is set and looked at under mRequestMutex alone.
 * replaceWorkQueue() puts such a queue into the root.
 */
#include "view/EngineWorkQueue.h"

#include <OgreRenderSystem.h>
#include <OgreRoot.h>

#include <memory>

namespace TarnView {

EngineWorkQueue::~EngineWorkQueue()
{
    shutdown();
}

void EngineWorkQueue::shutdown()
{
    {
        OGRE_WQ_LOCK_MUTEX(mRequestMutex);
        mShuttingDown = true;
    }
    // Wakes every worker that is waiting now; none starts to wait after the stop was announced.
    Ogre::DefaultWorkQueue::shutdown();
}

bool EngineWorkQueue::isShuttingDown() const
{
    OGRE_WQ_LOCK_MUTEX(mRequestMutex);
    return mShuttingDown;
}

void EngineWorkQueue::_threadMain()
{
    if (mWorkerRenderSystemAccess)
    {
        Ogre::Root::getSingleton().getRenderSystem()->registerThread();
        notifyThreadRegistered();
    }
    while (!isShuttingDown())
    {
        waitForNextRequest();
        _processNextRequest();
    }
}

void EngineWorkQueue::waitForNextRequest()
{
    OGRE_WQ_LOCK_MUTEX_NAMED(mRequestMutex, queueLock);
    // A stop announced before the lock was taken is seen here and skips the wait; the wait itself
    // gives up the mutex, so a later stop finds this worker already waiting.
    if (mRequestQueue.empty() && !mShuttingDown)
        OGRE_THREAD_WAIT(mRequestCondition, mRequestMutex, queueLock);
}

void replaceWorkQueue(Ogre::Root& root)
{
    // A queue of another kind, or none, stays as it is.
    const auto* old = dynamic_cast<const Ogre::DefaultWorkQueueBase*>(root.getWorkQueue());
    if (old == nullptr)
        return;
    auto queue = std::make_unique<EngineWorkQueue>(old->getName());
    queue->setResponseProcessingTimeLimit(old->getResponseProcessingTimeLimit());
    queue->setWorkerThreadCount(old->getWorkerThreadCount());
    queue->setWorkersCanAccessRenderSystem(old->getWorkersCanAccessRenderSystem());
    // The root owns the queue from here on.
    root.setWorkQueue(queue.release());
}

} // namespace TarnView
