/*
 * The harness gives tests a session wired to an event log, plus bounded waits. WaitUntil polls a
 * predicate about once a millisecond up to a limit, and Pump calls ProcessEvents on the test
 * thread before each poll. EventLog's callback may run on the session's threads, so it copies each
 * event into owned storage under a lock. For received messages it may also keep the message
 * pointer, which the harness frees only after the session is destroyed. BlockedReceive runs
 * Receive on its own thread and reports whether the system shows that thread asleep.
 */
#include "tests/network/SessionHarness.h"

#include "core/Stopwatch.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace KelTest {

// done is checked before the clock, so a condition already true returns at once, even with a zero
// limit.
bool WaitUntil(const std::function<bool()>& done, double limitMs)
{
    Core::Stopwatch stopwatch;
    stopwatch.Start();
    while (!done()) {
        if (stopwatch.GetElapsedTime() > limitMs)
            return false;
        PAL::ThreadManager::Sleep(1);
    }
    return true;
}

Network::EventCallback EventLog::Callback(bool keep)
{
    // The payload is copied into the log's own vector, and the calling thread is recorded so tests
    // can check which thread dispatched. For received messages the return value is keep; every
    // other kind returns true.
    return [this, keep](Network::NetworkEvent* event) {
        SeenEvent seen;
        seen.kind = event->kind;
        seen.socketId = event->socketId;
        seen.word = event->word;
        seen.address = event->address;
        seen.messageId = event->messageId;
        seen.totalLength = event->totalLength;
        if (event->payload != nullptr)
            seen.payload.assign(event->payload, event->payload + event->payloadLength);
        seen.flag = event->flag;
        seen.thread = std::this_thread::get_id();
        // One lock covers events_ and kept_, because a threaded session may call back from several
        // threads.
        std::lock_guard guard(lock_);
        events_.push_back(std::move(seen));
        if (event->kind == Network::kMessageReceived && !keep)
            kept_.push_back(event->message);
        return event->kind != Network::kMessageReceived || keep;
    };
}

// This returns a copy made under the lock, so callers can iterate without holding it. OfKind
// filters that copy.
std::vector<SeenEvent> EventLog::Events() const
{
    std::lock_guard guard(lock_);
    return events_;
}

std::vector<SeenEvent> EventLog::OfKind(int kind) const
{
    std::vector<SeenEvent> found;
    for (const SeenEvent& event : Events()) {
        if (event.kind == kind)
            found.push_back(event);
    }
    return found;
}

int EventLog::Count(int kind) const
{
    std::lock_guard guard(lock_);
    return static_cast<int>(
        std::count_if(events_.begin(), events_.end(), [kind](const SeenEvent& event) { return event.kind == kind; }));
}

// kept_ is left empty, so each pointer is handed out, and freed, once.
std::vector<std::uint8_t*> EventLog::TakeKept()
{
    std::lock_guard guard(lock_);
    return std::exchange(kept_, {});
}

SessionHarness::SessionHarness() : session(std::make_unique<Network::Kel_Session>())
{
}

SessionHarness::~SessionHarness()
{
    // The session goes first, so no callback can add to kept_ after it has been taken.
    session.reset();
    for (std::uint8_t* message : log.TakeKept())
        Network::FreeMessageBuffer(message);
}

bool SessionHarness::Open(bool threaded, unsigned perEventThreadLimit, unsigned selectTimeoutMs)
{
    return session->Open("test", "", false, log.Callback(), 0, threaded, perEventThreadLimit, 0, selectTimeoutMs);
}

// Events are processed on this thread before each check, so callbacks land in log between checks.
bool SessionHarness::Pump(const std::function<bool()>& done, double limitMs)
{
    return WaitUntil(
        [&] {
            session->ProcessEvents(5, 1, nullptr, nullptr);
            return done();
        },
        limitMs);
}

int SessionHarness::Queued()
{
    int remaining = 0;
    session->ProcessEvents(0, 0, nullptr, &remaining);
    return remaining;
}

Network::SocketAddress SessionHarness::ListenOnLoopback()
{
    Network::SocketAddress address;
    // If the listen or the address lookup fails, the default address is returned. Port 0 is asked
    // for, so the bound port is read back.
    if (!session->Listen(Loopback(0), 8) || !session->GetSocketAddress(Network::kListeningSocketId, address))
        return Network::SocketAddress();
    return address;
}

bool SessionHarness::ConnectStream(int id, const Network::SocketAddress& server, int options)
{
    // The kWatched flag hands the socket to the network thread, unlike the unwatched sockets of
    // the Receive tests.
    return session->CreateSocket(id, Network::kStreamSocket, Loopback(0), Network::kWatched, options) != nullptr
           && session->Connect(id, server);
}

Network::SocketAddress SessionHarness::OpenDatagram(int id, int flags, int options)
{
    Network::SocketAddress address;
    if (session->CreateSocket(id, Network::kDatagramSocket, Loopback(0), flags, options) == nullptr
        || !session->GetSocketAddress(id, address))
        return Network::SocketAddress();
    return address;
}

void SessionHarness::SetLimits(const std::function<void(Network::SessionLimits&)>& change)
{
    // This reads, modifies and writes back, so limits the change leaves alone keep their current
    // values.
    Network::SessionLimits limits = session->GetLimits();
    change(limits);
    session->SetLimits(limits);
}

namespace {

// The scheduler state of a thread of this process ('S': asleep in a wait).
char ThreadState(long threadId)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(threadId) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The state is the field after the command name's closing parenthesis. rfind is used because
    // the name can itself contain ')'. Given "12 (a) b) S 1", it finds the last ')' and returns
    // 'S'. A missing or short line gives '?'.
    const std::size_t end = line.rfind(')');
    return end == std::string::npos || end + 2 >= line.size() ? '?' : line[end + 2];
}

} // namespace

BlockedReceive::BlockedReceive(Network::Kel_Session& session, int socketId) : session_(session)
{
    thread_ = std::thread([this, socketId] {
        // The kernel thread id is stored before Receive starts, so the constructor can look the
        // thread up in /proc.
        threadId_ = static_cast<long>(syscall(SYS_gettid));
        result_ = session_.Receive(socketId, events_);
    });
    // blocked_ is false if the thread is not seen asleep within WaitUntil's default limit.
    blocked_ = WaitUntil([this] { return threadId_.load() != 0 && ThreadState(threadId_.load()) == 'S'; });
}

BlockedReceive::~BlockedReceive()
{
    Result();
}

// The join must come first: events_ belongs to the thread until Receive returns.
bool BlockedReceive::Result()
{
    if (thread_.joinable())
        thread_.join();
    session_.FreeEvents(events_);
    return result_;
}

} // namespace KelTest
