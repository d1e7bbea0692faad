#pragma once

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <list>
#include <mutex>
#include <vector>

namespace PAL {

class Thread;
class ThreadManager;

// The routines a thread runs, each given the thread's record.
using ThreadRoutine = void (*)(Thread*);

// The five scheduling levels of the default policy.
struct PriorityLevels
{
    int minimum = 0;
    int low = 0;
    int normal = 0;
    int high = 0;
    int maximum = 0;
};

// Levels spread over a policy's range; divisions round toward zero.
constexpr PriorityLevels ComputePriorityLevels(int minimum, int maximum)
{
    const int normal = (minimum + maximum) / 2;
    return {minimum, minimum + (normal - minimum) / 2, normal, normal + (maximum - normal) / 2, maximum};
}

// Synchronisation objects handed out by a manager. Callers hold pointers to
// them; a null pointer is accepted everywhere.
class Mutex
{
    friend class ThreadManager;
    pthread_mutex_t mutex_;
};

class ReadWriteLock
{
    friend class ThreadManager;
    pthread_rwlock_t lock_;
};

class Condition
{
    friend class ThreadManager;
    pthread_cond_t condition_;
};

// One record per running thread. The thread frees it when it ends, so its
// creator may use it only while the thread cannot have finished.
class Thread
{
public:
    // The loop test of every thread body: false once the thread was asked
    // to stop, which also sets the result to -1.
    bool IsRunning();
    void* GetUserData() const { return userData_; }
    // 0, or -1 once the thread noticed a stop request.
    int GetResult() const { return result_.load(); }

private:
    friend class ThreadManager;
    Thread() = default;
    static void* Body(void* record);

    pthread_t handle_{};
    ThreadRoutine first_ = nullptr;
    ThreadRoutine second_ = nullptr;
    void* userData_ = nullptr;
    ThreadManager* manager_ = nullptr; // guarded by the process-wide thread lock
    std::atomic<bool> stopRequested_{false};
    std::atomic<int> result_{0};
};

// Owner of detached threads and of the synchronisation objects it hands out.
// Its destructor asks its threads to stop, waits a bounded time for them and
// hands those still running to the immortal fallback manager, together with
// every synchronisation object it lists: a handed-over thread may still hold
// or wait on any of them.
class ThreadManager
{
public:
    ThreadManager() = default;
    ~ThreadManager();
    ThreadManager(const ThreadManager&) = delete;
    ThreadManager& operator=(const ThreadManager&) = delete;

    // Adopts threads that outlive their own manager; never destroyed, so
    // adopted threads can always unregister.
    static ThreadManager& GetFallbackManager();
    // The levels of the default scheduling policy, computed once.
    static const PriorityLevels& GetPriorityLevels();

    // Starts a detached thread that runs first, then second (either may be
    // null). The priority is clamped to the default policy's range. Null on
    // failure.
    Thread* CreateThread(ThreadRoutine first, ThreadRoutine second, void* userData, int priority,
                         bool inheritPriority);
    // Asks a thread of this manager to stop without waiting. A thread that
    // has already ended is not touched.
    void StopThread(Thread* thread, bool lowerPriority);
    // Asks every thread to stop; returns at once unless the manager is
    // being destroyed.
    void StopAllThreads(bool lowerPriority);
    std::size_t GetThreadCount() const;

    // Without a thread or for 0 ms a plain sleep (0 yields) and true.
    // Otherwise 1 ms steps until the time has passed (true) or the thread
    // is asked to stop (false, its result becomes -1).
    static bool Sleep(unsigned milliseconds, Thread* thread = nullptr);

    // type is a POSIX mutex type; 0 is a plain mutex.
    Mutex* CreateMutex(int type);
    static bool LockMutex(Mutex* mutex);
    static bool UnlockMutex(Mutex* mutex);
    void DestroyMutex(Mutex* mutex);

    ReadWriteLock* CreateReadWriteLock();
    static bool ReadLock(ReadWriteLock* lock);
    static bool WriteLock(ReadWriteLock* lock);
    // False at once when the lock is held.
    static bool TryWriteLock(ReadWriteLock* lock);
    static bool UnlockReadWriteLock(ReadWriteLock* lock);
    void DestroyReadWriteLock(ReadWriteLock* lock);

    Condition* CreateCondition();
    static bool SignalCondition(Condition* condition, bool broadcast);
    // With the mutex held: waits until ready() holds, so a spurious or
    // early wake-up never passes for the awaited event. False for a null
    // handle or a failed wait. Given the waiting thread's record, also false
    // once that thread is asked to stop: its manager's teardown wakes the
    // conditions it lists, so such a waiter cannot outlast it.
    template <class Predicate>
    static bool WaitCondition(Condition* condition, Mutex* mutex, Predicate ready, Thread* thread = nullptr)
    {
        if (condition == nullptr || mutex == nullptr)
            return false;
        while (!ready()) {
            if (thread != nullptr && !thread->IsRunning())
                return false;
            if (pthread_cond_wait(&condition->condition_, &mutex->mutex_) != 0)
                return false;
        }
        return true;
    }
    void DestroyCondition(Condition* condition);

private:
    friend class Thread;

    // How long, in milliseconds, the destructor waits for its threads.
    static constexpr int kWaitLimit = 500;

    static void RequestStop(Thread& thread, bool lowerPriority);
    void WakeWaiters();
    void HandOverObjects();
    static void Dispose(Mutex& mutex);
    static void Dispose(ReadWriteLock& lock);
    static void Dispose(Condition& condition);
    template <class Object, class Initialize>
    Object* CreateListed(std::list<Object>& list, Initialize initialize);
    template <class Object>
    void DestroyListed(std::list<Object>& list, Object* object);

    bool shuttingDown_ = false;
    // Set when the destructor handed threads to the fallback manager.
    bool handedOver_ = false;
    std::vector<Thread*> threads_; // guarded by the process-wide thread lock
    // The handles are the addresses of the list nodes, which never move.
    std::mutex objectLock_; // guards the three lists below
    std::list<Mutex> mutexes_;
    std::list<ReadWriteLock> readWriteLocks_;
    std::list<Condition> conditions_;
};

} // namespace PAL
