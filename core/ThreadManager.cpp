#include "core/ThreadManager.h"

#include "core/Stopwatch.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace PAL {

namespace {

// Guards every manager's thread list and every record's manager pointer.
// Constant-initialised and trivially destructible, so it outlives every
// manager, static destructor and detached thread: an ending thread never
// locks a mutex that a manager's destructor is tearing down.
constinit std::mutex threadLock;

} // namespace

// Only a lock the try took is released: unlocking one held elsewhere is
// undefined.
void ThreadManager::Dispose(Mutex& mutex)
{
    if (pthread_mutex_trylock(&mutex.mutex_) == 0)
        pthread_mutex_unlock(&mutex.mutex_);
    pthread_mutex_destroy(&mutex.mutex_);
}

void ThreadManager::Dispose(ReadWriteLock& lock)
{
    if (pthread_rwlock_trywrlock(&lock.lock_) == 0)
        pthread_rwlock_unlock(&lock.lock_);
    pthread_rwlock_destroy(&lock.lock_);
}

void ThreadManager::Dispose(Condition& condition)
{
    pthread_cond_broadcast(&condition.condition_);
    pthread_cond_destroy(&condition.condition_);
}

bool Thread::IsRunning()
{
    if (!stopRequested_.load())
        return true;
    result_ = -1;
    return false;
}

void* Thread::Body(void* record)
{
    auto* thread = static_cast<Thread*>(record);
    if (thread->first_ != nullptr)
        thread->first_(thread);
    if (thread->second_ != nullptr)
        thread->second_(thread);
    {
        // The manager may have changed to the fallback while the routines ran.
        std::lock_guard guard(threadLock);
        auto& list = thread->manager_->threads_;
        list.erase(std::find(list.begin(), list.end(), thread));
    }
    delete thread;
    return nullptr;
}

ThreadManager::~ThreadManager()
{
    shuttingDown_ = true;
    StopAllThreads(false);
    if (handedOver_) {
        HandOverObjects();
        return;
    }
    std::lock_guard guard(objectLock_);
    for (Mutex& mutex : mutexes_)
        Dispose(mutex);
    for (ReadWriteLock& lock : readWriteLocks_)
        Dispose(lock);
    for (Condition& condition : conditions_)
        Dispose(condition);
}

ThreadManager& ThreadManager::GetFallbackManager()
{
    // Never destroyed: adopted threads may still be running when the
    // process's static destructors run.
    static ThreadManager* const fallback = new ThreadManager();
    return *fallback;
}

const PriorityLevels& ThreadManager::GetPriorityLevels()
{
    static const PriorityLevels levels =
        ComputePriorityLevels(sched_get_priority_min(SCHED_OTHER), sched_get_priority_max(SCHED_OTHER));
    return levels;
}

Thread* ThreadManager::CreateThread(ThreadRoutine first, ThreadRoutine second, void* userData, int priority,
                                    bool inheritPriority)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return nullptr;
    // A level outside the default policy's range would make the creation
    // fail, and on Linux that range is a single value.
    const PriorityLevels& levels = GetPriorityLevels();
    sched_param parameter{};
    parameter.sched_priority = std::clamp(priority, levels.minimum, levels.maximum);
    const int inherit = inheritPriority ? PTHREAD_INHERIT_SCHED : PTHREAD_EXPLICIT_SCHED;
    Thread* started = nullptr;
    if (pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) == 0
        && pthread_attr_setschedparam(&attributes, &parameter) == 0
        && pthread_attr_setinheritsched(&attributes, inherit) == 0) {
        std::unique_ptr<Thread> record(new Thread());
        record->first_ = first;
        record->second_ = second;
        record->userData_ = userData;
        record->manager_ = this;
        // Listed before it starts: the thread cannot unregister (and free
        // its record) until the lock is released.
        std::lock_guard guard(threadLock);
        threads_.push_back(record.get());
        if (pthread_create(&record->handle_, &attributes, &Thread::Body, record.get()) == 0)
            started = record.release();
        else
            threads_.pop_back();
    }
    pthread_attr_destroy(&attributes);
    return started;
}

void ThreadManager::RequestStop(Thread& thread, bool lowerPriority)
{
    thread.stopRequested_ = true;
    if (lowerPriority)
        pthread_setschedprio(thread.handle_, GetPriorityLevels().minimum);
}

void ThreadManager::StopThread(Thread* thread, bool lowerPriority)
{
    // Only a listed record is alive: an ended thread has freed its own.
    std::lock_guard guard(threadLock);
    if (std::find(threads_.begin(), threads_.end(), thread) != threads_.end())
        RequestStop(*thread, lowerPriority);
}

void ThreadManager::StopAllThreads(bool lowerPriority)
{
    {
        std::lock_guard guard(threadLock);
        for (Thread* thread : threads_)
            RequestStop(*thread, lowerPriority);
    }
    if (!shuttingDown_)
        return;
    // Each 1 ms step wakes the waiters again: one that checked its stop flag
    // just before the request was set is back in its wait by the next step.
    // The limit is measured, not counted, as steps last longer on a loaded
    // machine.
    Core::Stopwatch waited;
    waited.Start();
    while (GetThreadCount() > 0 && waited.GetElapsedTime() < kWaitLimit) {
        WakeWaiters();
        Sleep(1);
    }
    // Threads that ignore the request unregister from the fallback manager
    // when they finally end.
    std::lock_guard guard(threadLock);
    ThreadManager& fallback = GetFallbackManager();
    handedOver_ = !threads_.empty();
    for (Thread* thread : threads_) {
        thread->manager_ = &fallback;
        fallback.threads_.push_back(thread);
    }
    threads_.clear();
}

void ThreadManager::WakeWaiters()
{
    std::lock_guard guard(objectLock_);
    for (Condition& condition : conditions_)
        pthread_cond_broadcast(&condition.condition_);
}

void ThreadManager::HandOverObjects()
{
    // Destroying a mutex or condition that a running thread holds or waits on
    // is undefined (a condition's destruction then blocks for ever). The
    // nodes move without moving the objects, so every handle stays valid
    // until the process ends, as the fallback manager does.
    ThreadManager& fallback = GetFallbackManager();
    std::scoped_lock guard(objectLock_, fallback.objectLock_);
    fallback.mutexes_.splice(fallback.mutexes_.end(), mutexes_);
    fallback.readWriteLocks_.splice(fallback.readWriteLocks_.end(), readWriteLocks_);
    fallback.conditions_.splice(fallback.conditions_.end(), conditions_);
}

std::size_t ThreadManager::GetThreadCount() const
{
    std::lock_guard guard(threadLock);
    return threads_.size();
}

bool ThreadManager::Sleep(unsigned milliseconds, Thread* thread)
{
    if (milliseconds == 0) {
        std::this_thread::yield();
        return true;
    }
    if (thread == nullptr) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return true;
    }
    Core::Stopwatch stopwatch;
    stopwatch.Start();
    while (stopwatch.GetElapsedTime() < milliseconds) {
        if (!thread->IsRunning())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

template <class Object, class Initialize>
Object* ThreadManager::CreateListed(std::list<Object>& list, Initialize initialize)
{
    std::lock_guard guard(objectLock_);
    Object& object = list.emplace_back();
    if (!initialize(object)) {
        list.pop_back();
        return nullptr;
    }
    return &object;
}

template <class Object>
void ThreadManager::DestroyListed(std::list<Object>& list, Object* object)
{
    // A handle this manager does not list (null, foreign or already
    // destroyed) is left alone.
    std::lock_guard guard(objectLock_);
    auto node = std::find_if(list.begin(), list.end(), [object](const Object& listed) { return &listed == object; });
    if (node == list.end())
        return;
    Dispose(*node);
    list.erase(node);
}

Mutex* ThreadManager::CreateMutex(int type)
{
    return CreateListed(mutexes_, [type](Mutex& object) {
        pthread_mutexattr_t attributes;
        if (pthread_mutexattr_init(&attributes) != 0)
            return false;
        const bool created = pthread_mutexattr_settype(&attributes, type) == 0
                             && pthread_mutex_init(&object.mutex_, &attributes) == 0;
        pthread_mutexattr_destroy(&attributes);
        return created;
    });
}

bool ThreadManager::LockMutex(Mutex* mutex)
{
    return mutex != nullptr && pthread_mutex_lock(&mutex->mutex_) == 0;
}

bool ThreadManager::UnlockMutex(Mutex* mutex)
{
    return mutex != nullptr && pthread_mutex_unlock(&mutex->mutex_) == 0;
}

void ThreadManager::DestroyMutex(Mutex* mutex)
{
    DestroyListed(mutexes_, mutex);
}

ReadWriteLock* ThreadManager::CreateReadWriteLock()
{
    return CreateListed(readWriteLocks_,
                        [](ReadWriteLock& object) { return pthread_rwlock_init(&object.lock_, nullptr) == 0; });
}

bool ThreadManager::ReadLock(ReadWriteLock* lock)
{
    return lock != nullptr && pthread_rwlock_rdlock(&lock->lock_) == 0;
}

bool ThreadManager::WriteLock(ReadWriteLock* lock)
{
    return lock != nullptr && pthread_rwlock_wrlock(&lock->lock_) == 0;
}

bool ThreadManager::TryWriteLock(ReadWriteLock* lock)
{
    return lock != nullptr && pthread_rwlock_trywrlock(&lock->lock_) == 0;
}

bool ThreadManager::UnlockReadWriteLock(ReadWriteLock* lock)
{
    return lock != nullptr && pthread_rwlock_unlock(&lock->lock_) == 0;
}

void ThreadManager::DestroyReadWriteLock(ReadWriteLock* lock)
{
    DestroyListed(readWriteLocks_, lock);
}

Condition* ThreadManager::CreateCondition()
{
    return CreateListed(conditions_,
                        [](Condition& object) { return pthread_cond_init(&object.condition_, nullptr) == 0; });
}

bool ThreadManager::SignalCondition(Condition* condition, bool broadcast)
{
    if (condition == nullptr)
        return false;
    const int status = broadcast ? pthread_cond_broadcast(&condition->condition_)
                                 : pthread_cond_signal(&condition->condition_);
    return status == 0;
}

void ThreadManager::DestroyCondition(Condition* condition)
{
    DestroyListed(conditions_, condition);
}

} // namespace PAL
