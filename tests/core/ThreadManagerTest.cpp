/*
 * Tests PAL::ThreadManager: priority levels, the two routines a thread runs, a sleep that a stop
 * request cuts short, stopping and teardown, and the mutex, read-write lock and condition calls.
 * Each thread routine gets its Thread and reads a probe struct through GetUserData, so the test
 * and the thread share state only through atomics or a manager-made mutex. There is no join here,
 * so tests poll with WaitUntil until GetThreadCount drops to zero or a probe flag is set. The two
 * teardown tests need the process-wide fallback manager to start empty.
 */
#include "core/Stopwatch.h"
#include "core/ThreadManager.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using PAL::Thread;
using PAL::ThreadManager;

using KelTest::WaitUntil;

// Longest any test thread keeps running on its own.
constexpr double kThreadLimit = 10000.0;

// The expected low and high sit at the truncated midpoints either side of normal: for 1..31,
// normal is (1+31)/2 = 16, low (1+16)/2 = 8 and high (16+31)/2 = 23. An empty range of 0..0 gives
// 0 at every level.
TEST(ThreadManagerTest, PriorityLevelsSpreadOverThePolicyRange)
{
    struct Case
    {
        int minimum;
        int maximum;
        PAL::PriorityLevels expected;
    };
    const std::vector<Case> cases = {
        {1, 31, {1, 8, 16, 23, 31}},
        {0, 0, {0, 0, 0, 0, 0}},
        {1, 99, {1, 25, 50, 74, 99}},
    };
    for (const Case& c : cases) {
        const PAL::PriorityLevels levels = PAL::ComputePriorityLevels(c.minimum, c.maximum);
        EXPECT_EQ(levels.minimum, c.expected.minimum);
        EXPECT_EQ(levels.low, c.expected.low);
        EXPECT_EQ(levels.normal, c.expected.normal);
        EXPECT_EQ(levels.high, c.expected.high);
        EXPECT_EQ(levels.maximum, c.expected.maximum) << c.minimum << ".." << c.maximum;
    }
    // The default policy on Linux has one level.
    const PAL::PriorityLevels& levels = ThreadManager::GetPriorityLevels();
    EXPECT_EQ(levels.minimum, 0);
    EXPECT_EQ(levels.maximum, 0);
}

// The user data must be a std::atomic<int>. Each run adds one, so the count equals the number of
// threads whose routine ran.
void CountRun(Thread* thread)
{
    ++*static_cast<std::atomic<int>*>(thread->GetUserData());
}

// Priorities below and above the ranges tried above (-5, 99) must still give a thread. Twelve
// creations (six priorities, each with and without inheritance) must each run once before the
// count falls to zero.
TEST(ThreadManagerTest, AnyPriorityGivesARunningThread)
{
    std::atomic<int> runs{0};
    ThreadManager manager;
    int created = 0;
    for (int priority : {-5, 0, 1, 16, 31, 99}) {
        for (bool inherit : {false, true}) {
            EXPECT_NE(manager.CreateThread(CountRun, nullptr, &runs, priority, inherit), nullptr)
                << "priority " << priority << (inherit ? " inherited" : " explicit");
            ++created;
        }
    }
    EXPECT_TRUE(WaitUntil([&] { return manager.GetThreadCount() == 0; }));
    EXPECT_EQ(runs.load(), created);
}

// Each routine stores the value step reaches when it runs, so 1 and 2 show the order and 0 shows a
// routine that never ran.
struct OrderProbe

{
    std::atomic<int> step{0};
    std::atomic<int> firstAt{0};
    std::atomic<int> secondAt{0};
};

void FirstRoutine(Thread* thread)
{
    auto* probe = static_cast<OrderProbe*>(thread->GetUserData());
    probe->firstAt = ++probe->step;
}

void SecondRoutine(Thread* thread)
{
    auto* probe = static_cast<OrderProbe*>(thread->GetUserData());
    probe->secondAt = ++probe->step;
}

// The thread runs the first routine, then the second, and leaves the manager's count when both are
// done. With a null first routine only the second runs, so it sees step 1.
TEST(ThreadManagerTest, ThreadRunsBothRoutinesThenFreesItsRecord)
{
    OrderProbe probe;
    ThreadManager manager;
    Thread* thread = manager.CreateThread(FirstRoutine, SecondRoutine, &probe, 0, false);
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return manager.GetThreadCount() == 0; }));
    EXPECT_EQ(probe.firstAt.load(), 1);
    EXPECT_EQ(probe.secondAt.load(), 2);

    // The record is gone: stopping it must not write into freed memory.
    manager.StopThread(thread, true);
    manager.StopThread(nullptr, false);

    OrderProbe secondOnly;
    ASSERT_NE(manager.CreateThread(nullptr, SecondRoutine, &secondOnly, 0, true), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return manager.GetThreadCount() == 0; }));
    EXPECT_EQ(secondOnly.firstAt.load(), 0);
    EXPECT_EQ(secondOnly.secondAt.load(), 1);
}

// Sleep with no thread is a plain wait returning true. The elapsed time is compared in the same
// unit Sleep takes.
TEST(ThreadManagerTest, SleepWithoutThreadIsAPlainSleep)
{
    EXPECT_TRUE(ThreadManager::Sleep(0));
    EXPECT_TRUE(ThreadManager::Sleep(0, nullptr));
    Core::Stopwatch stopwatch;
    stopwatch.Start();
    EXPECT_TRUE(ThreadManager::Sleep(5));
    EXPECT_GE(stopwatch.GetElapsedTime(), 5.0);
}

// The thread writes returned, elapsed and result before setting the atomic done. A test that sees
// done as true therefore sees those plain writes too. returned starts true so that a false can
// only come from Sleep.
struct SleepProbe

{
    std::atomic<bool> sleeping{false};
    std::atomic<bool> done{false};
    bool returned = true;
    double elapsed = 0.0;
    int result = 0;
};

// sleeping is set just before the sleep, so the test can time its stop from inside the nap.
void SleepRoutine(Thread* thread)
{
    auto* probe = static_cast<SleepProbe*>(thread->GetUserData());
    Core::Stopwatch stopwatch;
    stopwatch.Start();
    probe->sleeping = true;
    probe->returned = ThreadManager::Sleep(100, thread);
    probe->elapsed = stopwatch.GetElapsedTime();
    probe->result = thread->GetResult();
    probe->done = true;
}

// The stop comes at least 30 units into a 100-unit sleep. Sleep must return false well before its
// full length, and the thread's result reads -1.
TEST(ThreadManagerTest, SleepOfAStoppedThreadEndsEarlyWithResultMinusOne)
{
    SleepProbe probe;
    ThreadManager manager;
    Thread* thread = manager.CreateThread(SleepRoutine, nullptr, &probe, 0, true);
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return probe.sleeping.load(); }));
    ThreadManager::Sleep(30);
    manager.StopThread(thread, false);
    ASSERT_TRUE(WaitUntil([&] { return probe.done.load(); }));
    EXPECT_FALSE(probe.returned);
    EXPECT_GE(probe.elapsed, 30.0);
    EXPECT_LT(probe.elapsed, 90.0);
    EXPECT_EQ(probe.result, -1);
}

// Three threads share one probe, so both counters reach 3 only if every thread started and every
// thread saw a stop.
struct LoopProbe

{
    std::atomic<int> started{0};
    std::atomic<int> stopped{0};
};

// A well-behaved body: loops until asked to stop.
void LoopRoutine(Thread* thread)
{
    auto* probe = static_cast<LoopProbe*>(thread->GetUserData());
    ++probe->started;
    Core::Stopwatch stopwatch;
    stopwatch.Start();
    // Polling IsRunning is what ends the loop. kThreadLimit only bounds a thread whose stop never
    // arrives, and passing the thread to Sleep lets a stop end each nap early.
    while (thread->IsRunning() && stopwatch.GetElapsedTime() < kThreadLimit)
        ThreadManager::Sleep(1, thread);
    // A result of -1 marks a stop request, as the sleep test shows.
    if (thread->GetResult() == -1)
        ++probe->stopped;
}

// StopAllThreads only requests a stop here. The threads leave by themselves, each seeing result
// -1.
TEST(ThreadManagerTest, StopAllThreadsOutsideTeardownOnlyAsks)
{
    LoopProbe probe;
    ThreadManager manager;
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(manager.CreateThread(LoopRoutine, nullptr, &probe, 0, false), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return probe.started.load() == 3; }));
    manager.StopAllThreads(true);
    ASSERT_TRUE(WaitUntil([&] { return manager.GetThreadCount() == 0; }));
    EXPECT_EQ(probe.stopped.load(), 3);
}

struct StubbornProbe

{
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
};

// Ignores its stop flag until the test releases it.
void StubbornRoutine(Thread* thread)
{
    auto* probe = static_cast<StubbornProbe*>(thread->GetUserData());
    probe->started = true;
    Core::Stopwatch stopwatch;
    stopwatch.Start();
    // This Sleep gets no thread, so a stop cannot shorten it; only release or kThreadLimit ends
    // the loop.
    while (!probe->release && stopwatch.GetElapsedTime() < kThreadLimit)
        ThreadManager::Sleep(1);
}

// The mutex, lock and condition are left undestroyed so that the destructor faces them too. The
// polite thread must see the stop. The stubborn one must outlive the bounded wait and move to the
// fallback manager, which is why its count goes from 0 to 1.
TEST(ThreadManagerTest, DestructorWaitsBoundedAndHandsStragglersToTheFallback)
{
    ThreadManager& fallback = ThreadManager::GetFallbackManager();
    ASSERT_EQ(fallback.GetThreadCount(), 0u);
    StubbornProbe probe;
    LoopProbe polite;
    auto manager = std::make_unique<ThreadManager>();
    ASSERT_NE(manager->CreateThread(StubbornRoutine, nullptr, &probe, 0, true), nullptr);
    ASSERT_NE(manager->CreateThread(LoopRoutine, nullptr, &polite, 0, true), nullptr);
    manager->CreateMutex(0);
    manager->CreateReadWriteLock();
    manager->CreateCondition();
    EXPECT_TRUE(WaitUntil([&] { return probe.started.load() && polite.started.load() == 1; }));

    Core::Stopwatch stopwatch;
    stopwatch.Start();
    // The destructor must wait long enough (at least 400) for polite threads, yet return within
    // 1500 while the stubborn thread still runs.
    manager.reset();
    const double teardown = stopwatch.GetElapsedTime();
    EXPECT_GE(teardown, 400.0);
    EXPECT_LE(teardown, 1500.0);
    EXPECT_EQ(polite.stopped.load(), 1);
    EXPECT_EQ(fallback.GetThreadCount(), 1u);

    // Once released, the stubborn thread ends under the fallback manager and its count returns to
    // zero.
    probe.release = true;
    EXPECT_TRUE(WaitUntil([&] { return fallback.GetThreadCount() == 0; }));
}

TEST(ThreadManagerTest, NullHandlesAnswerFalseAndDestroysIgnoreThem)
{
    ThreadManager manager;
    PAL::Mutex* mutex = manager.CreateMutex(0);
    PAL::Condition* condition = manager.CreateCondition();
    ASSERT_NE(mutex, nullptr);
    ASSERT_NE(condition, nullptr);
    // If WaitCondition did not reject a null handle before waiting, this predicate would block
    // forever.
    const auto never = [] { return false; };
    const std::vector<std::pair<std::string, std::function<bool()>>> operations = {
        {"LockMutex", [] { return ThreadManager::LockMutex(nullptr); }},
        {"UnlockMutex", [] { return ThreadManager::UnlockMutex(nullptr); }},
        {"ReadLock", [] { return ThreadManager::ReadLock(nullptr); }},
        {"WriteLock", [] { return ThreadManager::WriteLock(nullptr); }},
        {"TryWriteLock", [] { return ThreadManager::TryWriteLock(nullptr); }},
        {"UnlockReadWriteLock", [] { return ThreadManager::UnlockReadWriteLock(nullptr); }},
        {"SignalCondition one", [] { return ThreadManager::SignalCondition(nullptr, false); }},
        {"SignalCondition all", [] { return ThreadManager::SignalCondition(nullptr, true); }},
        {"WaitCondition both null", [&] { return ThreadManager::WaitCondition(nullptr, nullptr, never); }},
        {"WaitCondition null condition", [&] { return ThreadManager::WaitCondition(nullptr, mutex, never); }},
        {"WaitCondition null mutex", [&] { return ThreadManager::WaitCondition(condition, nullptr, never); }},
    };
    for (const auto& [name, operation] : operations)
        EXPECT_FALSE(operation()) << name;

    // Destroy and stop calls with null must simply return.
    manager.DestroyMutex(nullptr);
    manager.DestroyReadWriteLock(nullptr);
    manager.DestroyCondition(nullptr);
    manager.StopThread(nullptr, true);

    // A handle of another manager is not this manager's to destroy.
    ThreadManager other;
    // After a foreign manager's destroy, the mutex must still lock and unlock. Its owner then
    // destroys it.
    other.DestroyMutex(mutex);
    EXPECT_TRUE(ThreadManager::LockMutex(mutex));
    EXPECT_TRUE(ThreadManager::UnlockMutex(mutex));
    manager.DestroyMutex(mutex);
    manager.DestroyCondition(condition);
}

// The type is a pthread mutex type; a value that is no type gives null. A recursive mutex lets one
// thread lock twice and needs two unlocks.
TEST(ThreadManagerTest, MutexCreationRejectsAnUnknownType)
{
    ThreadManager manager;
    EXPECT_EQ(manager.CreateMutex(12345), nullptr);
    PAL::Mutex* recursive = manager.CreateMutex(PTHREAD_MUTEX_RECURSIVE);
    ASSERT_NE(recursive, nullptr);
    EXPECT_TRUE(ThreadManager::LockMutex(recursive));
    EXPECT_TRUE(ThreadManager::LockMutex(recursive));
    EXPECT_TRUE(ThreadManager::UnlockMutex(recursive));
    EXPECT_TRUE(ThreadManager::UnlockMutex(recursive));
}

struct CounterProbe

{
    PAL::Mutex* mutex = nullptr;
    int value = 0; // guarded by mutex
};

constexpr int kIncrementsPerThread = 20000;

// Without the mutex, concurrent ++ on a plain int would lose updates and the total would fall
// short.
void IncrementRoutine(Thread* thread)
{
    auto* probe = static_cast<CounterProbe*>(thread->GetUserData());
    for (int i = 0; i < kIncrementsPerThread; ++i) {
        ThreadManager::LockMutex(probe->mutex);
        ++probe->value;
        ThreadManager::UnlockMutex(probe->mutex);
    }
}

TEST(ThreadManagerTest, MutexExcludesConcurrentWriters)
{
    CounterProbe probe;
    ThreadManager manager;
    probe.mutex = manager.CreateMutex(0);
    ASSERT_NE(probe.mutex, nullptr);
    constexpr int kThreads = 4;
    for (int i = 0; i < kThreads; ++i)
        ASSERT_NE(manager.CreateThread(IncrementRoutine, nullptr, &probe, 0, true), nullptr);
    // Four threads make 80000 lock round-trips, so the wait is longer than WaitUntil's default.
    ASSERT_TRUE(WaitUntil([&] { return manager.GetThreadCount() == 0; }, std::chrono::milliseconds(30000)));
    // The count is read under the mutex so that it is ordered after every thread's last increment.
    ASSERT_TRUE(ThreadManager::LockMutex(probe.mutex));
    EXPECT_EQ(probe.value, kThreads * kIncrementsPerThread);
    ASSERT_TRUE(ThreadManager::UnlockMutex(probe.mutex));
}

// Two read locks may be held at once while a write lock is refused. Each lock needs its own
// unlock. A held write lock refuses a second try even from the same thread.
TEST(ThreadManagerTest, ReaderBlocksWriterButNotOtherReaders)
{
    ThreadManager manager;
    PAL::ReadWriteLock* lock = manager.CreateReadWriteLock();
    ASSERT_NE(lock, nullptr);
    ASSERT_TRUE(ThreadManager::ReadLock(lock));
    EXPECT_FALSE(ThreadManager::TryWriteLock(lock));
    EXPECT_TRUE(ThreadManager::ReadLock(lock));
    EXPECT_TRUE(ThreadManager::UnlockReadWriteLock(lock));
    EXPECT_TRUE(ThreadManager::UnlockReadWriteLock(lock));

    EXPECT_TRUE(ThreadManager::TryWriteLock(lock));
    EXPECT_FALSE(ThreadManager::TryWriteLock(lock));
    EXPECT_TRUE(ThreadManager::UnlockReadWriteLock(lock));
    EXPECT_TRUE(ThreadManager::WriteLock(lock));
    EXPECT_TRUE(ThreadManager::UnlockReadWriteLock(lock));
    manager.DestroyReadWriteLock(lock);
}

struct WaitProbe

{
    PAL::Mutex* mutex = nullptr;
    PAL::Condition* condition = nullptr;
    bool ready = false; // guarded by mutex
    int checks = 0;     // guarded by mutex
    bool withThread = false; // the wait also ends on the thread's stop flag
    std::atomic<bool> returned{false};
    std::atomic<bool> result{false};
};

// The mutex must be held before WaitCondition. The predicate runs with it held, which is what
// makes checks and ready safe to touch there.
void WaitRoutine(Thread* thread)
{
    auto* probe = static_cast<WaitProbe*>(thread->GetUserData());
    ThreadManager::LockMutex(probe->mutex);
    const bool result = ThreadManager::WaitCondition(
        probe->condition, probe->mutex,
        [probe] {
            ++probe->checks;
            return probe->ready;
        },
        probe->withThread ? thread : nullptr);
    ThreadManager::UnlockMutex(probe->mutex);
    // result is stored before returned, so a reader that sees returned also sees the result.
    probe->result = result;
    probe->returned = true;
}

// checks is guarded by the mutex, so it is read under it.
int ReadChecks(WaitProbe& probe)
{
    ThreadManager::LockMutex(probe.mutex);
    const int checks = probe.checks;
    ThreadManager::UnlockMutex(probe.mutex);
    return checks;
}

// Makes the waiter's predicate hold and wakes it; it returns true.
void ReleaseWaiter(WaitProbe& probe, bool broadcast)
{
    ASSERT_TRUE(ThreadManager::LockMutex(probe.mutex));
    // ready is set and the signal sent under the mutex, so the waiter's next check, made under the
    // same mutex, sees true.
    probe.ready = true;
    EXPECT_TRUE(ThreadManager::SignalCondition(probe.condition, broadcast));
    ASSERT_TRUE(ThreadManager::UnlockMutex(probe.mutex));
    EXPECT_TRUE(WaitUntil([&] { return probe.returned.load(); }));
    EXPECT_TRUE(probe.result.load());
}

// The broadcast with ready still false wakes the waiter. It checks again (checks reaches 2) and
// goes back to waiting instead of returning.
TEST(ThreadManagerTest, WaitConditionReturnsOnlyOnceItsPredicateHolds)
{
    WaitProbe probe;
    ThreadManager manager;
    probe.mutex = manager.CreateMutex(0);
    probe.condition = manager.CreateCondition();
    ASSERT_NE(probe.mutex, nullptr);
    ASSERT_NE(probe.condition, nullptr);
    ASSERT_NE(manager.CreateThread(WaitRoutine, nullptr, &probe, 0, true), nullptr);

    // The waiter holds the mutex from each check until it waits again, so a
    // check seen here means it is back in the wait.
    EXPECT_TRUE(WaitUntil([&] { return ReadChecks(probe) >= 1; }));
    EXPECT_TRUE(ThreadManager::SignalCondition(probe.condition, true));
    EXPECT_TRUE(WaitUntil([&] { return ReadChecks(probe) >= 2; }));
    EXPECT_FALSE(probe.returned.load());

    ReleaseWaiter(probe, false);
    EXPECT_TRUE(WaitUntil([&] { return manager.GetThreadCount() == 0; }));
}

// A thread waiting on its manager's condition when the manager goes: the
// teardown stays bounded, and the handed-over condition and mutex still work
// afterwards, so the waiter can finish. A waiter that passes its thread
// leaves on the stop request instead of being handed over.
TEST(ThreadManagerTest, TeardownIsBoundedWithAThreadWaitingOnItsCondition)
{
    // In both rounds teardown must end within 3000. Without the thread, the waiter stays blocked
    // and is handed to the fallback manager. A broadcast through the handed-over condition and
    // mutex must then still free it. With the thread, the stop request ends the wait and
    // WaitCondition returns false.
    ThreadManager& fallback = ThreadManager::GetFallbackManager();
    ASSERT_EQ(fallback.GetThreadCount(), 0u);
    for (bool withThread : {false, true}) {
        WaitProbe probe;
        probe.withThread = withThread;
        auto manager = std::make_unique<ThreadManager>();
        probe.mutex = manager->CreateMutex(0);
        probe.condition = manager->CreateCondition();
        ASSERT_NE(probe.mutex, nullptr);
        ASSERT_NE(probe.condition, nullptr);
        ASSERT_NE(manager->CreateThread(WaitRoutine, nullptr, &probe, 0, true), nullptr);
        ASSERT_TRUE(WaitUntil([&] { return ReadChecks(probe) >= 1; }));

        Core::Stopwatch stopwatch;
        stopwatch.Start();
        manager.reset();
        EXPECT_LE(stopwatch.GetElapsedTime(), 3000.0) << withThread;
        if (withThread) {
            EXPECT_TRUE(WaitUntil([&] { return probe.returned.load(); }));
            EXPECT_FALSE(probe.result.load());
        } else {
            EXPECT_EQ(fallback.GetThreadCount(), 1u);
            EXPECT_FALSE(probe.returned.load());
            ReleaseWaiter(probe, true);
        }
        EXPECT_TRUE(WaitUntil([&] { return fallback.GetThreadCount() == 0; })) << withThread;
    }
}

} // namespace
