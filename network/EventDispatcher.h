#pragma once

#include "core/ThreadManager.h"
#include "network/NetworkEvent.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace Network {

// Hands a session's events to its handler in one of three modes: 0 queued
// until the caller runs them (ProcessEvents), 1 on one worker thread, 2 on a
// thread per event with a limit on how many run at once. Its thread manager
// provides every thread of the session.
class EventDispatcher
{
public:
    using Handler = std::function<bool(NetworkEvent&)>;

    EventDispatcher() = default;
    // Stops, then frees the messages of events never delivered.
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Mode 0 unless threaded; 1 when threaded without a limit, else 2. The
    // idle sleep is ProcessEvents' pause while the queue is empty. False
    // without a handler or when the thread cannot start.
    bool Start(Handler handler, bool threaded, unsigned perEventThreadLimit, int priority, unsigned idleSleepMs);
    // Queues a copy of the event. Refused once stopping or once the poster
    // (null: the calling thread) has been asked to stop; with dropWhenFull
    // also while the queue has no room for it. The poster frees the message
    // of a refused event.
    bool Post(const NetworkEvent& event, PAL::Thread* poster, bool dropWhenFull);
    // Refuses further events; in modes 1 and 2 waits until the worker or
    // dispatcher thread and every running handler have ended.
    void Stop();
    // Takes the oldest event; false when none is queued.
    bool Take(NetworkEvent& event);

    // Runs queued events on the calling thread for at most budgetMs, and
    // returns early once the queue has stayed empty until idleLimitMs.
    void ProcessEvents(unsigned budgetMs, unsigned idleLimitMs, int* processed, int* remaining);

    void SetQueueLimits(std::int32_t maxEvents, std::int64_t maxBytes);
    // Events the queue keeps room for beyond what it holds: those that will
    // surely come and must not be refused (one close per socket held).
    void SetReserved(std::int32_t events);
    // Called, outside every lock, when taking an event brings a full queue
    // back under its limits.
    void SetDrainedHandler(std::function<void()> drained);
    // Room for that many more events within the limits, after the reserve;
    // bytes may go beyond their limit by the last event let in.
    bool HasRoom(std::int32_t events = 1) const;
    int GetQueuedCount() const;
    // Events ever queued, and those whose handler has returned: an event
    // numbered by the posted count when it was queued has been handled once
    // the handled count reaches that number (with handlers on threads of
    // their own, once as many have been).
    std::uint64_t GetPostedCount() const;
    std::uint64_t GetHandledCount() const { return handled_.load(); }
    // The most events the queue has held at once.
    int GetHighWater() const;
    int GetMode() const { return mode_; }
    // True inside a handler run by one of this dispatcher's own threads.
    bool IsOwnThread() const;
    PAL::ThreadManager& GetThreadManager() { return threads_; }
    const PAL::ThreadManager& GetThreadManager() const { return threads_; }

private:
    struct PerEventRecord;

    static void WorkerRoutine(PAL::Thread* thread);
    static void DispatcherRoutine(PAL::Thread* thread);
    static void PerEventRoutine(PAL::Thread* thread);
    bool HasRoomLocked(std::int32_t events) const;
    bool TakeLocked(NetworkEvent& event);
    void AfterTake(bool wasFull);
    void RunHandler(NetworkEvent& event);
    void SignalThreadEnd();

    PAL::ThreadManager threads_;
    mutable std::mutex queueLock_;
    std::condition_variable queueChanged_; // with queueLock_
    std::deque<NetworkEvent> queue_;
    std::int64_t queuedBytes_ = 0;
    std::int32_t maxEvents_ = 0; // 0: no limit
    std::int64_t maxBytes_ = 0;
    std::int32_t reserved_ = 0;
    int highWater_ = 0;
    std::uint64_t posted_ = 0;
    std::atomic<std::uint64_t> handled_{0};
    bool stopping_ = false;
    bool threadRunning_ = false;
    unsigned runningHandlers_ = 0;
    unsigned perEventLimit_ = 0;
    int mode_ = 0;
    int priority_ = 0;
    unsigned idleSleepMs_ = 0;
    Handler handler_;
    std::function<void()> drained_;
};

} // namespace Network
