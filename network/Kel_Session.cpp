/*
 * Runs a session's life and its socket table. Open picks the local address, starts the dispatcher
 * with OnEvent as its handler, and starts the network thread; Close stops these in reverse order
 * and runs what is still queued. Callers change records and queue jobs under listLock_, then Wake
 * the network thread, which carries the jobs out. RecordUse pins a record with a use count;
 * CloseAllSockets waits on stateChanged_ until the counts drop, and ReleaseUse signals it. Events
 * built by MakeEvent reach the callback either at once through Deliver or through the dispatcher's
 * queue through Post.
 */
#include "network/Kel_Session.h"

#include "core/Clock.h"
#include "network/Kel_Broadcast_Data.h"
#include "network/NetworkMessageHeader.h"
#include "network/SocketCalls.h"
#include "network/TrafficSettings.h"

#include <algorithm>
#include <utility>

namespace Network {

namespace {

// Longest Close waits for the threads it stopped to leave the thread
// manager, after they have signalled their end.
constexpr double kThreadExitLimitMs = 500.0;

} // namespace

Kel_Session::Kel_Session() = default;

Kel_Session::~Kel_Session()
{
    Close();
    SocketCalls::CloseDescriptor(wakeDescriptor_);
}

bool Kel_Session::Open(const std::string& name, const std::string& password, bool passwordProtected,
                       EventCallback callback, int threadPriority, bool threadedDispatch, unsigned perEventThreadLimit,
                       unsigned idleSleepMs, unsigned selectTimeoutMs)
{
    // A second Open on an open session is refused, changing nothing.
    if (open_.load())
        return false;
    const TrafficSettings settings = GetTrafficSettings();
    SocketAddress local;
    // With no configured address the system's host address is used. A configured one that parses
    // to address 0 is refused.
    if (settings.localAddress.empty()) {
        if (!SocketCalls::FindHostAddress(local))
            return false;
    } else {
        local.Set(settings.localAddress.c_str(), 0);
        if (local.GetIPv4() == 0)
            return false;
        local.UpdateText();
    }
    // The wake descriptor survives Close, so a reopened session reuses it; only the destructor
    // closes it.
    if (wakeDescriptor_ < 0)
        wakeDescriptor_ = SocketCalls::OpenWakeDescriptor();
    if (wakeDescriptor_ < 0)
        return false;
    localAddress_ = local;
    localIPAddress_ = local.GetText();
    name_ = name;
    password_ = password;
    passwordProtected_ = passwordProtected;
    callback_ = std::move(callback);
    threadPriority_ = threadPriority;
    selectTimeoutMs_ = std::max(selectTimeoutMs, 1u);
    const SessionLimits limits = GetLimits();
    dispatcher_.SetQueueLimits(limits.maxQueuedEvents, limits.maxQueuedBytes);
    dispatcher_.SetDrainedHandler([this] { Wake(); });
    if (!dispatcher_.Start([this](NetworkEvent& event) { return OnEvent(event); }, threadedDispatch,
                           perEventThreadLimit, threadPriority, idleSleepMs))
        return false;
    {
        // Set before the thread exists, so Close's wait cannot pass before the routine has run. It
        // is cleared again if creation fails.
        std::lock_guard guard(stateLock_);
        networkThreadRunning_ = true;
    }
    networkThread_ = dispatcher_.GetThreadManager().CreateThread(NetworkRoutine, nullptr, this, threadPriority, false);
    if (networkThread_ == nullptr) {
        {
            std::lock_guard guard(stateLock_);
            networkThreadRunning_ = false;
        }
        dispatcher_.Stop();
        return false;
    }
    // open_ turns true only once both threads run; CreateSocket checks it, so no socket is made
    // during a failing Open.
    open_ = true;
    Deliver(MakeEvent(kSessionOpened, -1, 0, SocketAddress()));
    return true;
}

bool Kel_Session::Close()
{
    // Stopping the dispatcher from one of its own threads would wait for that very thread.
    if (dispatcher_.IsOwnThread())
        return false;
    bool wasOpen = true;
    // Only one of several concurrent Close calls passes; the rest return false.
    if (!open_.compare_exchange_strong(wasOpen, false))
        return false;
    // Order matters. The broadcast and the network thread stop, and Wake pulls the thread out of
    // its poll. Only after it has ended are sockets closed and jobs freed, so it never touches a
    // freed record.
    StopBroadcast();
    dispatcher_.GetThreadManager().StopThread(networkThread_, false);
    Wake();
    {
        std::unique_lock lock(stateLock_);
        stateChanged_.wait(lock, [this] { return !networkThreadRunning_; });
    }
    networkThread_ = nullptr;
    CloseAllSockets();
    FreeJobs();
    // Close events posted while closing sockets are still queued; the loop below runs them on this
    // thread.
    dispatcher_.Stop();
    NetworkEvent event;
    while (dispatcher_.Take(event))
        OnEvent(event);
    // The threads have left their routines; let them leave the manager too.
    const double start = Core::GetTime();
    // Yields for at most kThreadExitLimitMs; if threads are still listed then, Close goes on
    // anyway.
    while (GetThreadManager().GetThreadCount() > 0 && Core::GetTime() - start < kThreadExitLimitMs)
        PAL::ThreadManager::Sleep(0);
    // Cleared so a later Open can Listen again.
    listening_ = false;
    Deliver(MakeEvent(kSessionClosed, -1, 0, SocketAddress()));
    return true;
}

void Kel_Session::CloseAllSockets()
{
    std::vector<SocketRecord*> all;
    {
        std::unique_lock lock(listLock_);
        for (auto* list : {&sockets_, &clients_}) {
            for (const std::unique_ptr<SocketRecord>& record : *list) {
                // Removed records are no longer found by lookups, so no new RecordUse can start
                // after the lock is released.
                record->MarkRemoved();
                all.push_back(record.get());
            }
        }
    }
    // No use can be taken any more. A caller blocked on a socket is woken by
    // its shutdown; every holder lets go within the I/O time-out.
    for (SocketRecord* record : all) {
        // Only sockets in use are shut down, to wake a caller blocked in I/O on them.
        if (record->GetUses() > 0)
            SocketCalls::Shutdown(record->descriptor);
    }
    const auto released = [&all] {
        return std::all_of(all.begin(), all.end(), [](SocketRecord* record) { return record->GetUses() == 0; });
    };
    {
        std::unique_lock lock(stateLock_);
        // ReleaseUse notifies stateChanged_ as uses end. The wait gives up after twice the I/O
        // time-out, and the loop below then leaks what is still in use.
        stateChanged_.wait_for(lock, std::chrono::milliseconds(2 * GetLimits().ioTimeoutMs), released);
    }
    std::unique_lock lock(listLock_);
    for (auto* list : {&sockets_, &clients_}) {
        for (std::unique_ptr<SocketRecord>& record : *list) {
            if (record->GetUses() > 0) {
                // Still in a caller's hands: leaking it beats freeing it
                // under that caller.
                record.release();
                continue;
            }
            FinishClose(*record, nullptr);
        }
        list->clear();
    }
    // With both lists empty, the queue reserve drops to 0.
    UpdateReserveLocked();
}

void Kel_Session::FinishClose(SocketRecord& record, PAL::Thread* poster)
{
    SocketCalls::CloseDescriptor(record.descriptor);
    record.descriptor = -1;
    // An accepted record reports the client-closed kind, any other the socket-closed kind. In both
    // cases the peer goes with the event.
    NetworkEvent closed = MakeEvent(record.accepted ? kClientClosed : kSocketClosed, record.id, 0, record.peer);
    Post(closed, poster);
}

void Kel_Session::FreeJobs()
{
    std::unique_lock lock(listLock_);
    connectJobs_.clear();
    sendJobs_.clear();
    {
        std::lock_guard guard(stateLock_);
        // Marks every awaited close done although none ran, so WaitForClose returns true instead
        // of waiting out its time-out. It notifies under stateLock_ because done is read under it.
        for (Job& request : closeRequests_) {
            if (request.done)
                *request.done = true;
        }
        stateChanged_.notify_all();
    }
    closeRequests_.clear();
}

bool Kel_Session::SetLimits(const SessionLimits& limits)
{
    if (!limits.IsValid())
        return false;
    {
        std::lock_guard guard(limitsLock_);
        limits_ = limits;
    }
    // Queue limits apply at once. The frame limit of existing records stays as it was when they
    // were made.
    dispatcher_.SetQueueLimits(limits.maxQueuedEvents, limits.maxQueuedBytes);
    Wake();
    return true;
}

SessionLimits Kel_Session::GetLimits() const
{
    std::lock_guard guard(limitsLock_);
    return limits_;
}

SocketRecord* Kel_Session::CreateSocket(int id, int type, const SocketAddress& bind, int flags, int options)
{
    if (type != kStreamSocket && type != kDatagramSocket)
        return nullptr;
    SocketRecord* created = nullptr;
    {
        std::unique_lock lock(listLock_);
        // Checked under the write lock. A Close that has cleared open_ stops this create. A create
        // that got in first is closed by CloseAllSockets, which takes the same lock later.
        if (!open_.load() || FindLiveLocked(id) != nullptr)
            return nullptr;
        const int descriptor = SocketCalls::OpenSocket(type);
        if (descriptor < 0)
            return nullptr;
        if (!SocketCalls::Bind(descriptor, bind) || !SocketCalls::ApplyOptions(descriptor, type, options)) {
            SocketCalls::CloseDescriptor(descriptor);
            return nullptr;
        }
        // Serial 0 is skipped on wrap: after 0xFFFFFFFF the next serial is 1, so 0 never names a
        // record.
        if (++lastSerial_ == 0)
            ++lastSerial_;
        auto record = std::make_unique<SocketRecord>(id, type, flags, options, lastSerial_, GetLimits().maxFrameBytes);
        record->descriptor = descriptor;
        record->localAddress = bind;
        created = record.get();
        sockets_.push_back(std::move(record));
        // The reserve grows with each record, keeping queue room for the close event it will post.
        UpdateReserveLocked();
    }
    Wake();
    Deliver(MakeEvent(kSocketCreated, id, 0, SocketAddress()));
    return created;
}

bool Kel_Session::OpenUdpSocket(int port)
{
    return CreateSocket(kUdpSocketId, kDatagramSocket, SocketAddress(nullptr, port), kWatched,
                        kOptionBroadcast | kOptionReuseAddress | kOptionNonBlocking)
           != nullptr;
}

bool Kel_Session::CloseUdpSocket(bool wait)
{
    return CloseSocket(kUdpSocketId, wait);
}

bool Kel_Session::Listen(const SocketAddress& address, int backlog)
{
    // CreateSocket also refuses when id 2 is already live.
    if (listening_.load()
        || CreateSocket(kListeningSocketId, kStreamSocket, address, kWatched, kOptionNonBlocking) == nullptr)
        return false;
    {
        std::unique_lock lock(listLock_);
        SocketRecord* record = FindLiveLocked(kListeningSocketId);
        if (record != nullptr && SocketCalls::Listen(record->descriptor, backlog)) {
            record->listening = true;
            backlog_ = backlog;
            listening_ = true;
        }
    }
    if (!listening_.load()) {
        // The socket made above is closed again without waiting when listen fails.
        CloseSocket(kListeningSocketId, false);
        return false;
    }
    Wake();
    return true;
}

bool Kel_Session::StopListening(bool wait)
{
    if (!CloseSocket(kListeningSocketId, wait))
        return false;
    listening_ = false;
    return true;
}

bool Kel_Session::Connect(int id, const SocketAddress& peer)
{
    // Held for the whole call, so a concurrent Close cannot free the record under it.
    RecordUse use = UseLive(id);
    if (!use)
        return false;
    // A blocking socket connects on the calling thread; the network thread is not involved.
    if (!use->IsNonBlocking()) {
        if (!IsDestinationAllowed(peer)
            || SocketCalls::ConnectWithin(use->descriptor, peer, GetLimits().ioTimeoutMs) != 0)
            return false;
        // peer and connected are guarded by the list lock, so it is taken even though the use pins
        // the record.
        std::unique_lock lock(listLock_);
        use->peer = peer;
        use->connected = true;
    } else {
        std::unique_lock lock(listLock_);
        // Only one queued connect per socket id.
        const bool queued = std::any_of(connectJobs_.begin(), connectJobs_.end(),
                                        [id](const Job& job) { return job.event.socketId == id; });
        if (queued)
            return false;
        // The peer travels in the job's event address; the network thread does the connect.
        connectJobs_.push_back({MakeEvent(kConnectJob, id, 0, peer), {}, nullptr});
    }
    Wake();
    return true;
}

bool Kel_Session::CloseSocket(int id, bool wait)
{
    // Shared, so the flag outlives a waiter that timed out before the network thread sets it.
    std::shared_ptr<bool> done = wait ? std::make_shared<bool>(false) : nullptr;
    {
        std::unique_lock lock(listLock_);
        SocketRecord* record = FindLiveLocked(id);
        if (record == nullptr)
            return false;
        RequestCloseLocked(*record, done);
    }
    Wake();
    // Without wait, success means only that the close was queued.
    return !wait || WaitForClose(done);
}

bool Kel_Session::CloseClient(int listeningId, const SocketAddress& peer, bool wait)
{
    std::shared_ptr<bool> done = wait ? std::make_shared<bool>(false) : nullptr;
    {
        std::unique_lock lock(listLock_);
        SocketRecord* record = FindClientLocked(listeningId, peer);
        if (record == nullptr)
            return false;
        RequestCloseLocked(*record, done);
    }
    Wake();
    return !wait || WaitForClose(done);
}

bool Kel_Session::AdmitClient(int listeningId, const SocketAddress& peer)
{
    std::unique_lock lock(listLock_);
    SocketRecord* record = FindClientLocked(listeningId, peer);
    if (record == nullptr)
        return false;
    // Counts the live, admitted clients of that listening socket. Example: with a limit of 4 and 4
    // admitted, a fifth client is refused, but re-admitting one of the four returns true.
    const auto admitted = std::count_if(clients_.begin(), clients_.end(), [listeningId](const auto& client) {
        return client->id == listeningId && !client->IsRemoved() && client->admitted;
    });
    if (!record->admitted && admitted >= GetLimits().maxAcceptedClients)
        return false;
    record->admitted = true;
    return true;
}

bool Kel_Session::SetRefusal(Refusal reason, int messageId, const void* data, int length)
{
    // The payload is checked and the frame built before the lock is taken. The slot is replaced
    // under the write lock because SendRefusal reads it with the lock held.
    if (length > kMaxRefusalBytes || !IsPayloadValid(data, length, GetLimits().maxFrameBytes))
        return false;
    std::vector<std::uint8_t> frame = BuildFrame(messageId, data, length);
    std::unique_lock lock(listLock_);
    refusals_[static_cast<std::size_t>(reason)] = std::move(frame);
    return true;
}

int Kel_Session::GetClientCount(int listeningId) const
{
    std::shared_lock lock(listLock_);
    return static_cast<int>(std::count_if(clients_.begin(), clients_.end(), [listeningId](const auto& client) {
        return client->id == listeningId && !client->IsRemoved();
    }));
}

void Kel_Session::UpdateReserveLocked()
{
    dispatcher_.SetReserved(static_cast<std::int32_t>(sockets_.size() + clients_.size()));
}

void Kel_Session::RequestCloseLocked(SocketRecord& record, std::shared_ptr<bool> done)
{
    // Marked removed first: lookups stop finding it, so the same id can be created again while its
    // close is still pending. The serial tells the network thread which record of that id to
    // close.
    record.MarkRemoved();
    Job request{MakeEvent(kCloseRequest, record.id, record.serial, record.peer), {}, std::move(done)};
    // Flag 1 marks an accepted client, whose record is in clients_.
    request.event.flag = record.accepted ? 1 : 0;
    closeRequests_.push_back(std::move(request));
}

void Kel_Session::RefuseLocked(SocketRecord& record, Refusal reason)
{
    // The turn-away is counted whether or not the refusal goes out.
    NoteTurnedAway(record.peer, Core::GetTime());
    // A frame of its own or a queued answer is never cut into; the refusal
    // is a courtesy, so a busy socket goes without it.
    std::unique_lock send(record.sendLock, std::try_to_lock);
    if (send && record.output.IsEmpty())
        SendRefusal(record.descriptor, reason);
    RequestCloseLocked(record, nullptr);
}

void Kel_Session::SendRefusal(int descriptor, Refusal reason) const
{
    // The socket is closed right after: a frame the kernel took in part
    // would reach the peer cut. Into a socket holding nothing unsent, a
    // frame this small goes whole or not at all.
    const std::vector<std::uint8_t>& frame = refusals_[static_cast<std::size_t>(reason)];
    // An empty frame means no refusal was set for that reason.
    if (!frame.empty() && SocketCalls::QueuedOutputBytes(descriptor) == 0)
        SocketCalls::SendBytes(descriptor, frame.data(), frame.size());
}

void Kel_Session::RequestClose(SocketRecord& record)
{
    {
        std::unique_lock lock(listLock_);
        // A removed record already has its close queued; a second request would duplicate it.
        if (record.IsRemoved())
            return;
        RequestCloseLocked(record, nullptr);
    }
    Wake();
}

bool Kel_Session::WaitForClose(const std::shared_ptr<bool>& done)
{
    std::unique_lock lock(stateLock_);
    // False on time-out, while done may still be set later by the network thread or FreeJobs.
    return stateChanged_.wait_for(lock, std::chrono::milliseconds(GetLimits().ioTimeoutMs), [&done] { return *done; });
}

bool Kel_Session::GetSocketAddress(int id, SocketAddress& out)
{
    // Write lock, because ReadBoundAddress updates the record's localAddress.
    std::unique_lock lock(listLock_);
    SocketRecord* record = FindLiveLocked(id);
    if (record == nullptr || !SocketCalls::ReadBoundAddress(record->descriptor, record->localAddress))
        return false;
    out = record->localAddress;
    return true;
}

bool Kel_Session::GetSocketPeerAddress(int id, SocketAddress& out)
{
    std::shared_lock lock(listLock_);
    const SocketRecord* record = FindLiveLocked(id);
    if (record == nullptr)
        return false;
    out = record->peer;
    return true;
}

bool Kel_Session::SetSocketFlags(int id, int flags)
{
    {
        std::shared_lock lock(listLock_);
        SocketRecord* record = FindLiveLocked(id);
        if (record == nullptr)
            return false;
        record->flags = flags;
    }
    Wake();
    return true;
}

SocketRecord* Kel_Session::FindLiveLocked(int id) const
{
    // Searches sockets_ only; accepted clients are found by listening id and peer in
    // FindClientLocked.
    for (const std::unique_ptr<SocketRecord>& record : sockets_) {
        if (record->id == id && !record->IsRemoved())
            return record.get();
    }
    return nullptr;
}

SocketRecord* Kel_Session::FindClientLocked(int listeningId, const SocketAddress& peer) const
{
    // The last match: a client that reconnected from the same address is
    // the newer record.
    for (auto record = clients_.rbegin(); record != clients_.rend(); ++record) {
        if ((*record)->id == listeningId && !(*record)->IsRemoved() && (*record)->peer.Equals(peer))
            return record->get();
    }
    return nullptr;
}

Kel_Session::RecordUse Kel_Session::UseLive(int id)
{
    std::shared_lock lock(listLock_);
    // The use is taken while the shared lock is held, so the record cannot be marked removed and
    // closed between the lookup and AddUse.
    return RecordUse(this, FindLiveLocked(id));
}

void Kel_Session::ReleaseUse(SocketRecord& record)
{
    if (!record.ReleaseUse())
        return;
    // A close is waiting for this record, which may be gone already.
    {
        // Notifying under stateLock_ keeps a waiter that has just checked its predicate from
        // missing the signal.
        std::lock_guard guard(stateLock_);
        stateChanged_.notify_all();
    }
    Wake();
}

void Kel_Session::Wake()
{
    // Before the first Open, or when opening the wake descriptor failed, it is -1 and Wake does
    // nothing.
    if (wakeDescriptor_ >= 0)
        SocketCalls::Wake(wakeDescriptor_);
}

bool Kel_Session::OnEvent(NetworkEvent& event)
{
    // With no callback an event counts as handled, so a message is freed.
    const bool result = callback_ ? callback_(&event) : true;
    // Only message events carry a message to free or hand over.
    if (event.kind != kMessageReceived)
        return result;
    // A callback answering false has taken the message over: the event lets
    // go of it, so a later FreeEvents cannot free it a second time.
    if (!result)
        event.message = nullptr;
    FreeMessage(event);
    return result;
}

void Kel_Session::Deliver(NetworkEvent event)
{
    // Runs the callback on the calling thread, bypassing the dispatcher's queue and limits.
    OnEvent(event);
}

void Kel_Session::Post(NetworkEvent& event, PAL::Thread* poster, bool dropWhenFull)
{
    // A refused event's message is freed here, so nothing leaks when the queue is full or stopped.
    if (!dispatcher_.Post(event, poster, dropWhenFull))
        FreeMessage(event);
}

NetworkEvent Kel_Session::MakeEvent(int kind, int socketId, std::uint32_t word, const SocketAddress& address,
                                    bool failed)
{
    NetworkEvent event;
    event.kind = kind;
    event.session = this;
    event.socketId = socketId;
    event.word = word;
    event.address = address;
    // RequestCloseLocked reuses flag to mark a client, overriding this value.
    event.flag = failed ? 1 : 0;
    return event;
}

void Kel_Session::ProcessEvents(unsigned budgetMs, unsigned idleLimitMs, int* processed, int* remaining)
{
    dispatcher_.ProcessEvents(budgetMs, idleLimitMs, processed, remaining);
}

void Kel_Session::DispatchEvents(std::vector<NetworkEvent>& events)
{
    // Bypasses the queue; the messages the callback keeps are detached from their events by
    // OnEvent.
    for (NetworkEvent& event : events)
        OnEvent(event);
}

void Kel_Session::FreeEvents(std::vector<NetworkEvent>& events)
{
    for (NetworkEvent& event : events)
        FreeMessage(event);
    // The vector is left empty so the caller can reuse it for the next Receive.
    events.clear();
}

} // namespace Network
