/*
 * Queues network events under one lock and hands them to a handler: on the caller's thread through
 * ProcessEvents, on one worker thread, or on a thread per event started by a dispatcher thread.
 * queueLock_ guards the queue, limits, counters other than handled_, and the stopping and running
 * flags. queueChanged_ wakes waiters when events arrive, when stopping begins, and when a thread
 * or handler ends. Each take records whether the queue was full beforehand, so the drained
 * callback runs only when room returns, and outside the lock.
 */
#include "network/EventDispatcher.h"

#include "core/Stopwatch.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace Network {

namespace {

// The dispatcher whose handler the current thread runs for it, so that a
// handler asking to close its own session can be refused instead of waiting
// for itself.
thread_local const EventDispatcher* ownDispatcher = nullptr;

} // namespace

// Carries one event to a per-event thread, which owns and frees it.
struct EventDispatcher::PerEventRecord
{
    EventDispatcher* dispatcher;
    NetworkEvent event;
};

EventDispatcher::~EventDispatcher()
{
    // Stop runs first so that no thread still reads the queue while leftover messages are freed.
    Stop();
    for (NetworkEvent& event : queue_)
        FreeMessage(event);
}

bool EventDispatcher::Start(Handler handler, bool threaded, unsigned perEventThreadLimit, int priority,
                            unsigned idleSleepMs)
{
    if (!handler)
        return false;
    {
        std::lock_guard guard(queueLock_);
        handler_ = std::move(handler);
        idleSleepMs_ = idleSleepMs;
        priority_ = priority;
        perEventLimit_ = perEventThreadLimit;
        mode_ = !threaded ? 0 : (perEventThreadLimit == 0 ? 1 : 2);
        stopping_ = false;
        // Set before the thread exists, so a Stop right after Start waits for it.
        threadRunning_ = mode_ != 0;
    }
    if (mode_ == 0)
        return true;
    // The dispatcher itself is passed as user data for the routine to recover.
    if (threads_.CreateThread(mode_ == 1 ? WorkerRoutine : DispatcherRoutine, nullptr, this, priority, false)
        != nullptr)
        return true;
    // On failure stopping_ is set, so Post refuses events and Stop has no thread to wait for.
    std::lock_guard guard(queueLock_);
    threadRunning_ = false;
    stopping_ = true;
    return false;
}

bool EventDispatcher::Post(const NetworkEvent& event, PAL::Thread* poster, bool dropWhenFull)
{
    if (poster != nullptr && !poster->IsRunning())
        return false;
    {
        std::lock_guard guard(queueLock_);
        // The stop and room checks share the lock with the push, so no event slips in after Stop.
        if (stopping_ || (dropWhenFull && !HasRoomLocked(1)))
            return false;
        queue_.push_back(event);
        ++posted_;
        queuedBytes_ += event.totalLength;
        // A queue of 3 becoming 4 raises the high water to at least 4.
        highWater_ = std::max(highWater_, static_cast<int>(queue_.size()));
    }
    queueChanged_.notify_all();
    return true;
}

void EventDispatcher::Stop()
{
    std::unique_lock lock(queueLock_);
    stopping_ = true;
    queueChanged_.notify_all();
    // In mode 0 no thread is flagged and no handler is counted, so this returns at once.
    queueChanged_.wait(lock, [this] { return !threadRunning_ && runningHandlers_ == 0; });
}

bool EventDispatcher::Take(NetworkEvent& event)
{
    bool wasFull = false;
    {
        std::lock_guard guard(queueLock_);
        // Fullness is measured before the take, under the same lock.
        wasFull = !HasRoomLocked(1);
        if (!TakeLocked(event))
            return false;
    }
    AfterTake(wasFull);
    return true;
}

bool EventDispatcher::TakeLocked(NetworkEvent& event)
{
    if (queue_.empty())
        return false;
    event = queue_.front();
    queue_.pop_front();
    queuedBytes_ -= event.totalLength;
    return true;
}

void EventDispatcher::AfterTake(bool wasFull)
{
    if (!wasFull)
        return;
    std::function<void()> drained;
    {
        std::lock_guard guard(queueLock_);
        // Rechecked under the lock because posts may have refilled the queue. Copying drained_
        // lets the callback run unlocked even if SetDrainedHandler replaces it.
        if (!HasRoomLocked(1))
            return;
        drained = drained_;
    }
    if (drained)
        drained();
}

void EventDispatcher::ProcessEvents(unsigned budgetMs, unsigned idleLimitMs, int* processed, int* remaining)
{
    Core::Stopwatch budget;
    budget.Start();
    Core::Stopwatch sleepWatch;
    sleepWatch.Start();
    double oversleep = 0.0;
    int count = 0;
    int left = GetQueuedCount();
    while (budget.GetElapsedTime() < budgetMs) {
        NetworkEvent event;
        // ProcessEvents calls handler_ directly rather than through RunHandler, so IsOwnThread is
        // false inside these handlers.
        if (handler_ && Take(event)) {
            handler_(event);
            ++handled_;
            ++count;
            left = GetQueuedCount();
            continue;
        }
        // The idle limit counts from the start of the call. With budget 10 and idle limit 4, an
        // empty queue at 5 ms returns.
        if (budget.GetElapsedTime() >= idleLimitMs)
            break;
        // Sleeps only as often as they keep to their length; in between,
        // yields, so a coarse system sleep cannot eat the whole budget.
        if (sleepWatch.GetElapsedTime() > oversleep) {
            sleepWatch.Reset();
            sleepWatch.Start();
            PAL::ThreadManager::Sleep(idleSleepMs_);
            // Sleeping 1 ms but waking after 16 gives an oversleep of 15, so the next 15 ms only
            // yield.
            oversleep = sleepWatch.GetElapsedTime() - idleSleepMs_;
            sleepWatch.Reset();
            sleepWatch.Start();
        } else {
            PAL::ThreadManager::Sleep(0);
        }
    }
    if (processed != nullptr)
        *processed = count;
    if (remaining != nullptr)
        *remaining = left;
}

void EventDispatcher::SetQueueLimits(std::int32_t maxEvents, std::int64_t maxBytes)
{
    std::lock_guard guard(queueLock_);
    maxEvents_ = maxEvents;
    maxBytes_ = maxBytes;
}

void EventDispatcher::SetDrainedHandler(std::function<void()> drained)
{
    std::lock_guard guard(queueLock_);
    drained_ = std::move(drained);
}

void EventDispatcher::SetReserved(std::int32_t events)
{
    std::lock_guard guard(queueLock_);
    reserved_ = events;
}

bool EventDispatcher::HasRoom(std::int32_t events) const
{
    std::lock_guard guard(queueLock_);
    return HasRoomLocked(events);
}

bool EventDispatcher::HasRoomLocked(std::int32_t events) const
{
    // maxEvents 10, reserved 2: a queue of 7 has room (7 + 2 + 1 = 10), a queue of 8 does not.
    // Bytes are compared before adding the event.
    return (maxEvents_ <= 0 || static_cast<std::int64_t>(queue_.size()) + reserved_ + events <= maxEvents_)
           && (maxBytes_ <= 0 || queuedBytes_ < maxBytes_);
}

int EventDispatcher::GetQueuedCount() const
{
    std::lock_guard guard(queueLock_);
    return static_cast<int>(queue_.size());
}

std::uint64_t EventDispatcher::GetPostedCount() const
{
    std::lock_guard guard(queueLock_);
    return posted_;
}

int EventDispatcher::GetHighWater() const
{
    std::lock_guard guard(queueLock_);
    return highWater_;
}

bool EventDispatcher::IsOwnThread() const
{
    return ownDispatcher == this;
}

void EventDispatcher::RunHandler(NetworkEvent& event)
{
    // Marked only while the handler runs, so a close request from inside it can be refused.
    ownDispatcher = this;
    handler_(event);
    ownDispatcher = nullptr;
    // Counted after the handler returns, which is what GetHandledCount reports.
    ++handled_;
}

void EventDispatcher::SignalThreadEnd()
{
    std::lock_guard guard(queueLock_);
    // Wakes Stop, which waits for this flag.
    threadRunning_ = false;
    queueChanged_.notify_all();
}

void EventDispatcher::WorkerRoutine(PAL::Thread* thread)
{
    auto* self = static_cast<EventDispatcher*>(thread->GetUserData());
    for (;;) {
        NetworkEvent event;
        bool wasFull = false;
        {
            std::unique_lock lock(self->queueLock_);
            self->queueChanged_.wait(lock, [self] { return self->stopping_ || !self->queue_.empty(); });
            // What is left when stopping is run by the one who stops.
            if (self->stopping_)
                break;
            wasFull = !self->HasRoomLocked(1);
            // The return value is ignored because the wait guarantees a queued event.
            self->TakeLocked(event);
        }
        self->AfterTake(wasFull);
        // The handler runs outside the lock so posting continues meanwhile.
        self->RunHandler(event);
    }
    self->SignalThreadEnd();
}

void EventDispatcher::DispatcherRoutine(PAL::Thread* thread)
{
    auto* self = static_cast<EventDispatcher*>(thread->GetUserData());
    for (;;) {
        // Allocated before waiting; on the stop break it is freed by the unique_ptr.
        auto record = std::make_unique<PerEventRecord>();
        record->dispatcher = self;
        bool wasFull = false;
        {
            std::unique_lock lock(self->queueLock_);
            self->queueChanged_.wait(lock, [self] {
                return self->stopping_ || (self->runningHandlers_ < self->perEventLimit_ && !self->queue_.empty());
            });
            if (self->stopping_)
                break;
            wasFull = !self->HasRoomLocked(1);
            self->TakeLocked(record->event);
            // Raised under the lock before the thread starts, so Stop waits for this handler too.
            ++self->runningHandlers_;
        }
        self->AfterTake(wasFull);
        PerEventRecord* started = record.get();
        if (self->threads_.CreateThread(PerEventRoutine, nullptr, started, self->priority_, true) != nullptr) {
            // The new thread now owns the record and frees it in PerEventRoutine.
            record.release();
            continue;
        }
        // No thread to be had: the event still gets its handler, here.
        self->RunHandler(started->event);
        std::lock_guard guard(self->queueLock_);
        // The fallback handler has ended, so its slot is given back.
        --self->runningHandlers_;
    }
    self->SignalThreadEnd();
}

void EventDispatcher::PerEventRoutine(PAL::Thread* thread)
{
    // Takes back the ownership released by DispatcherRoutine.
    std::unique_ptr<PerEventRecord> record(static_cast<PerEventRecord*>(thread->GetUserData()));
    EventDispatcher* self = record->dispatcher;
    self->RunHandler(record->event);
    // Freed before the lock, since nothing may touch the dispatcher after the count reaches 0.
    record.reset();
    // Last touch of the dispatcher: Stop may destroy it once the count is 0.
    std::lock_guard guard(self->queueLock_);
    --self->runningHandlers_;
    self->queueChanged_.notify_all();
}

} // namespace Network
