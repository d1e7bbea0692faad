// The network thread: carries out the queued jobs, waits on the sockets with
// poll and reports what happened as events.
#include "network/Kel_Session.h"

#include "core/Clock.h"
#include "network/NetworkMessageHeader.h"
#include "network/SocketCalls.h"
#include "network/TrafficSettings.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <poll.h>

namespace Network {

namespace {

// Datagrams one socket may deliver per pass, so one flooded socket leaves
// the others their turn.
constexpr int kDatagramsPerPass = 64;
constexpr std::size_t kReceiveBuffer = 65536;

} // namespace

// What the thread waits for on one record in this pass, and the list-guarded
// state it needs afterwards.
struct Kel_Session::PollEntry
{
    SocketRecord* record = nullptr;
    short events = 0;
    bool connecting = false;
    bool sendJob = false;
    bool listening = false;
    bool connected = false;
    // Bytes read earlier wait for the room the queue has now.
    bool unread = false;
    SocketAddress peer;
};

void Kel_Session::NetworkRoutine(PAL::Thread* thread)
{
    auto* self = static_cast<Kel_Session*>(thread->GetUserData());
    self->receiveBuffer_.resize(kReceiveBuffer);
    // The check of the stop request is made under the list lock, at the top
    // of each pass.
    // Kept across passes: an idle pass allocates nothing.
    std::vector<PollEntry> entries;
    std::vector<pollfd> descriptors;
    for (;;) {
        entries.clear();
        int timeoutMs = 0;
        {
            std::unique_lock lock(self->listLock_);
            if (!thread->IsRunning())
                break;
            const double now = Core::GetTime();
            const double nextCheck = self->ExpireClientsLocked(now);
            self->ProcessCloseRequests(thread);
            self->CollectConnectJobs(thread, entries);
            self->CollectSendJobs(thread, entries);
            timeoutMs = std::min(self->CollectSockets(entries, now),
                                 static_cast<int>(std::clamp(std::ceil(nextCheck - now), 0.0, 1e6)));
        }
        descriptors.assign(1, {self->wakeDescriptor_, POLLIN, 0});
        for (const PollEntry& entry : entries)
            descriptors.push_back({entry.record->descriptor, entry.events, 0});
        if (poll(descriptors.data(), descriptors.size(), timeoutMs) < 0)
            continue;
        if (descriptors[0].revents != 0)
            SocketCalls::DrainWake(self->wakeDescriptor_);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const short ready = descriptors[i + 1].revents;
            PollEntry& entry = entries[i];
            SocketRecord& record = *entry.record;
            if (ready == 0 && !entry.unread)
                continue;
            // A failed connect shows as writable, or as an error or hang-up:
            // SO_ERROR tells which.
            if (entry.connecting) {
                self->CompleteConnect(thread, record);
                continue;
            }
            if ((entry.events & POLLIN) != 0 && (entry.unread || (ready & (POLLIN | POLLHUP | POLLERR)) != 0)) {
                if (entry.listening)
                    self->AcceptClient(thread, record);
                else if (record.IsStream())
                    self->ReadStream(thread, record, entry.peer);
                else
                    self->ReadDatagrams(thread, record);
            } else if ((entry.events & POLLRDHUP) != 0 && (ready & (POLLRDHUP | POLLHUP | POLLERR)) != 0) {
                // The peer has gone while the queue had no room. Its last
                // frames are read once there is room, the close after them;
                // with nothing left to read, the slot is freed now.
                if (record.unread.empty() && SocketCalls::PendingBytes(record.descriptor) == 0)
                    self->RequestClose(record);
                else
                    record.peerGone = true;
            }
            if ((ready & POLLOUT) != 0) {
                self->FlushOutput(record);
                if (entry.sendJob)
                    self->CarryOutSendJob(thread, record, entry.peer, entry.connected);
            }
        }
    }
    std::lock_guard guard(self->stateLock_);
    self->networkThreadRunning_ = false;
    self->stateChanged_.notify_all();
}

namespace {

// The entry of a record, made on first use, so that each socket is polled once.
template <class Entry>
Entry& EntryFor(std::vector<Entry>& entries, SocketRecord* record)
{
    auto found = std::find_if(entries.begin(), entries.end(), [record](const Entry& entry) { return entry.record == record; });
    if (found != entries.end())
        return *found;
    Entry& entry = entries.emplace_back();
    entry.record = record;
    entry.listening = record->listening;
    entry.connected = record->connected;
    entry.peer = record->peer;
    return entry;
}

} // namespace

void Kel_Session::ProcessCloseRequests(PAL::Thread* thread)
{
    for (auto request = closeRequests_.begin(); request != closeRequests_.end();) {
        const std::uint32_t serial = request->event.word;
        auto& list = request->event.flag != 0 ? clients_ : sockets_;
        auto found = std::find_if(list.begin(), list.end(),
                                  [serial](const std::unique_ptr<SocketRecord>& record) { return record->serial == serial; });
        if (found != list.end() && (*found)->GetUses() > 0) {
            ++request;
            continue;
        }
        if (found != list.end()) {
            FinishClose(**found, thread);
            list.erase(found);
            UpdateReserveLocked();
        }
        if (request->done) {
            std::lock_guard guard(stateLock_);
            *request->done = true;
            stateChanged_.notify_all();
        }
        request = closeRequests_.erase(request);
    }
}

void Kel_Session::PollOrFail(PAL::Thread* thread, std::vector<Job>& jobs, std::vector<Job>::iterator& job,
                             SocketRecord* target, int failedKind, bool PollEntry::*mark,
                             std::vector<PollEntry>& entries)
{
    if (target == nullptr) {
        NetworkEvent failed = MakeEvent(failedKind, job->event.socketId, 0, job->event.address, true);
        Post(failed, thread);
        job = jobs.erase(job);
        return;
    }
    PollEntry& entry = EntryFor(entries, target);
    entry.events |= POLLOUT;
    entry.*mark = true;
    ++job;
}

void Kel_Session::CollectConnectJobs(PAL::Thread* thread, std::vector<PollEntry>& entries)
{
    for (auto job = connectJobs_.begin(); job != connectJobs_.end();) {
        SocketRecord* record = FindLiveLocked(job->event.socketId);
        if (record != nullptr && !record->connecting) {
            const int error = IsDestinationAllowed(job->event.address)
                                  ? SocketCalls::StartConnect(record->descriptor, job->event.address)
                                  : EACCES;
            record->connecting = error == 0 || error == EINPROGRESS || SocketCalls::IsWouldBlock(error);
        }
        // A connect under way stays queued until it completes.
        PollOrFail(thread, connectJobs_, job, record != nullptr && record->connecting ? record : nullptr,
                   kConnectResult, &PollEntry::connecting, entries);
    }
}

void Kel_Session::CollectSendJobs(PAL::Thread* thread, std::vector<PollEntry>& entries)
{
    for (auto job = sendJobs_.begin(); job != sendJobs_.end();) {
        const SocketAddress& destination = job->event.address;
        SocketRecord* record = FindLiveLocked(job->event.socketId);
        SocketRecord* target = record;
        if (record != nullptr && record->IsStream()) {
            if (record->connecting && !record->connected) {
                ++job;
                continue;
            }
            if (record->listening)
                target = FindClientLocked(record->id, destination);
            else if (!record->connected || !destination.Equals(record->peer))
                target = nullptr;
        }
        PollOrFail(thread, sendJobs_, job, target, kSendDone, &PollEntry::sendJob, entries);
    }
}

double Kel_Session::ExpireClientsLocked(double now)
{
    const SessionLimits limits = GetLimits();
    double next = std::numeric_limits<double>::infinity();
    for (const std::unique_ptr<SocketRecord>& client : clients_) {
        // A client whose frame waits for the owner has done its part: the
        // owner decides when it comes to it, however long that takes.
        if (client->IsRemoved() || client->admitted || IsWaiting(*client))
            continue;
        double deadline = client->acceptedAtMs + limits.admitTimeoutMs;
        // A frame waiting for bytes the peer does not send. While the queue
        // has no room the stream is not read, so that time does not count.
        if (client->midFrame && client->unread.empty())
            deadline = std::min(deadline, std::max(client->lastInputMs, lastNoRoomMs_) + limits.ioTimeoutMs);
        // A frame that has come whole has done the connection's part, even
        // while no room lets this thread read or post it.
        if (now < deadline)
            next = std::min(next, deadline);
        else if (!HasWholeFrame(*client))
            RefuseLocked(*client, Refusal::kTimedOut);
    }
    return next;
}

int Kel_Session::CollectSockets(std::vector<PollEntry>& entries, double now)
{
    // Without room, streams stay unread, so their peers wait in the kernel,
    // but a peer that hangs up is still seen; datagrams are still read, and
    // dropped. A connection taken posts its event and later its close.
    const bool room = dispatcher_.HasRoom();
    const bool roomForClient = dispatcher_.HasRoom(2);
    if (!room)
        lastNoRoomMs_ = now;
    int timeoutMs = static_cast<int>(selectTimeoutMs_);
    const auto collect = [&](SocketRecord& record) {
        if (record.IsRemoved())
            return;
        // Nothing more is written to a peer that has gone; its hang-up,
        // seen once, is not watched for again.
        short events = record.outputPending.load() && !record.peerGone ? POLLOUT : 0;
        bool unread = false;
        // An unconnected stream that does not listen reports a hang-up at
        // once: it is never polled for reading.
        if (record.IsWatched()) {
            if (record.listening)
                events |= roomForClient ? POLLIN : 0;
            else if (!record.IsStream())
                events |= POLLIN;
            else if (record.connected)
                events |= room ? POLLIN : (record.peerGone ? 0 : POLLRDHUP);
            unread = room && record.connected && !record.unread.empty();
        }
        if (events == 0)
            return;
        PollEntry& entry = EntryFor(entries, &record);
        entry.events |= events;
        entry.unread = unread;
        if (unread)
            timeoutMs = 0;
    };
    // Clients start at another one each pass, so that none always comes
    // first to what room there is. They come before the listening socket: a
    // join frame that has arrived is read before a new connection may
    // replace its sender.
    const std::size_t clients = clients_.size();
    for (std::size_t k = 0; k < clients; ++k)
        collect(*clients_[(passStart_ + k) % clients]);
    ++passStart_;
    for (const std::unique_ptr<SocketRecord>& record : sockets_)
        collect(*record);
    return timeoutMs;
}

void Kel_Session::AcceptClient(PAL::Thread* thread, SocketRecord& listening)
{
    // Without room for its event and its close a connection waits in the
    // backlog.
    if (!dispatcher_.HasRoom(2))
        return;
    SocketAddress peer;
    const int descriptor = SocketCalls::Accept(listening.descriptor, listening.IsNonBlocking(), peer);
    if (descriptor < 0 && SocketCalls::IsWouldBlock(errno))
        return;
    std::unique_lock lock(listLock_);
    if (descriptor < 0) {
        ++refusedConnections_;
        NetworkEvent failed = MakeEvent(kConnectionAccepted, listening.id, 0, peer, true);
        Post(failed, thread, true);
        return;
    }
    const SessionLimits limits = GetLimits();
    const double now = Core::GetTime();
    SocketRecord* replaced = nullptr;
    Refusal reason = Refusal::kJoiningLimit;
    if (!ChooseReplacedLocked(listening.id, peer, limits, now, replaced, reason)) {
        // The newcomer itself gives way; it has posted nothing yet.
        SendRefusal(descriptor, reason);
        SocketCalls::CloseDescriptor(descriptor);
        NoteTurnedAway(peer, now);
        ++refusedConnections_;
        return;
    }
    if (replaced != nullptr) {
        RefuseLocked(*replaced, reason);
        ++refusedConnections_;
    }
    if (++lastSerial_ == 0)
        ++lastSerial_;
    auto client = std::make_unique<SocketRecord>(listening.id, listening.type, listening.flags.load(),
                                                 listening.options, lastSerial_, limits.maxFrameBytes);
    client->descriptor = descriptor;
    client->localAddress = listening.localAddress;
    client->accepted = true;
    client->connected = true;
    client->peer = peer;
    client->acceptedAtMs = now;
    client->lastInputMs = now;
    NetworkEvent accepted = MakeEvent(kConnectionAccepted, listening.id, client->serial, peer);
    clients_.push_back(std::move(client));
    UpdateReserveLocked();
    Post(accepted, thread);
}

bool Kel_Session::ChooseReplacedLocked(int listeningId, const SocketAddress& peer, const SessionLimits& limits,
                                       double now, SocketRecord*& replaced, Refusal& reason)
{
    // Per address: the connections not yet admitted it holds, and the oldest.
    struct Holder
    {
        std::uint32_t address;
        int held = 0;
        SocketRecord* oldest = nullptr;
    };
    std::vector<Holder> holders{{peer.GetIPv4()}};
    int unadmitted = 0;
    for (const std::unique_ptr<SocketRecord>& client : clients_) {
        if (client->id != listeningId || client->IsRemoved() || client->admitted || IsWaiting(*client))
            continue;
        ++unadmitted;
        const std::uint32_t address = client->peer.GetIPv4();
        auto holder = std::find_if(holders.begin(), holders.end(),
                                   [address](const Holder& known) { return known.address == address; });
        if (holder == holders.end())
            holder = holders.insert(holders.end(), {address});
        ++holder->held;
        holder->oldest = holder->oldest != nullptr ? holder->oldest : client.get();
    }
    replaced = nullptr;
    // An address at its own limit replaces its oldest connection, so that its
    // slow ones cannot keep its newcomer out.
    if (holders.front().held >= limits.maxUnadmittedPerAddress) {
        replaced = holders.front().oldest;
        reason = Refusal::kAddressLimit;
        return true;
    }
    if (unadmitted < limits.maxUnadmittedClients)
        return true;
    // All places taken: the address that presses hardest gives way, by the
    // connections it holds, the newcomer counted, and those it had turned
    // away lately, so that churning peers replace their own and cannot push
    // out a newcomer of a quiet address. Among equals the connection that
    // has had its place longest goes; the newcomer only when it is alone.
    const auto pressure = [&](const Holder& holder) {
        return holder.held + (holder.address == peer.GetIPv4() ? 1 : 0) + TurnedAwayLately(holder.address, now);
    };
    const Holder* chosen = &holders.front();
    for (const Holder& holder : holders) {
        const bool older = holder.oldest != nullptr
                           && (chosen->oldest == nullptr || holder.oldest->acceptedAtMs < chosen->oldest->acceptedAtMs);
        if (pressure(holder) > pressure(*chosen) || (pressure(holder) == pressure(*chosen) && older))
            chosen = &holder;
    }
    replaced = chosen->oldest;
    reason = Refusal::kJoiningLimit;
    return replaced != nullptr;
}

void Kel_Session::NoteTurnedAway(const SocketAddress& peer, double now)
{
    const double window = GetLimits().admitTimeoutMs;
    const auto lapsed = [&](const TurnedAway& entry) { return now - entry.lastMs >= window; };
    auto entry = std::find_if(turnedAway_.begin(), turnedAway_.end(),
                              [&](const TurnedAway& known) { return known.address == peer.GetIPv4(); });
    if (entry == turnedAway_.end() && turnedAway_.size() < kTurnedAwayAddresses) {
        entry = turnedAway_.insert(turnedAway_.end(), {peer.GetIPv4(), 0, now});
    } else if (entry == turnedAway_.end()) {
        // Full: the entry that tells least gives way, a lapsed one first.
        entry = std::min_element(turnedAway_.begin(), turnedAway_.end(), [&](const TurnedAway& a, const TurnedAway& b) {
            return std::pair(!lapsed(a), a.count) < std::pair(!lapsed(b), b.count);
        });
        *entry = {peer.GetIPv4(), 0, now};
    }
    if (lapsed(*entry))
        entry->count = 0;
    ++entry->count;
    entry->lastMs = now;
}

int Kel_Session::TurnedAwayLately(std::uint32_t address, double now) const
{
    const double window = GetLimits().admitTimeoutMs;
    for (const TurnedAway& entry : turnedAway_) {
        if (entry.address == address)
            return now - entry.lastMs < window ? entry.count : 0;
    }
    return 0;
}

void Kel_Session::CompleteConnect(PAL::Thread* thread, SocketRecord& record)
{
    const int error = SocketCalls::ReadSocketError(record.descriptor);
    std::unique_lock lock(listLock_);
    auto job = std::find_if(connectJobs_.begin(), connectJobs_.end(),
                            [&record](const Job& queued) { return queued.event.socketId == record.id; });
    if (job == connectJobs_.end())
        return;
    const SocketAddress peer = job->event.address;
    connectJobs_.erase(job);
    record.connecting = false;
    if (error == 0) {
        record.connected = true;
        record.peer = peer;
    }
    NetworkEvent result = MakeEvent(kConnectResult, record.id, error == 0 ? record.serial : 0, peer, error != 0);
    Post(result, thread);
}

void Kel_Session::ReadStream(PAL::Thread* thread, SocketRecord& record, const SocketAddress& peer)
{
    const std::uint64_t postedBefore = dispatcher_.GetPostedCount();
    bool closed = false;
    {
        // A caller's Receive holding the lock has the socket this pass.
        std::unique_lock lock(record.receiveLock, std::try_to_lock);
        if (!lock)
            return;
        // What an earlier pass read but had no room for goes first.
        if (!record.unread.empty()) {
            const std::optional<std::size_t> used =
                PostFrames(thread, record, peer, record.unread.data() + record.unreadStart,
                           record.unread.size() - record.unreadStart);
            closed = !used;
            record.unreadStart += used.value_or(0);
            if (closed || record.unreadStart == record.unread.size()) {
                record.unread = {};
                record.unreadStart = 0;
            }
        }
        if (!closed && record.unread.empty() && dispatcher_.HasRoom()) {
            const ssize_t count =
                SocketCalls::ReceiveBytes(record.descriptor, receiveBuffer_.data(), receiveBuffer_.size());
            // End of stream, an error, or a frame no stream can carry: the
            // connection is over.
            if (count >= 0 || !SocketCalls::IsWouldBlock(errno)) {
                const std::optional<std::size_t> used =
                    count > 0 ? PostFrames(thread, record, peer, receiveBuffer_.data(), static_cast<std::size_t>(count))
                              : std::nullopt;
                closed = !used;
                if (used && *used < static_cast<std::size_t>(count))
                    record.unread.assign(receiveBuffer_.begin() + static_cast<std::ptrdiff_t>(*used),
                                         receiveBuffer_.begin() + count);
                record.lastInputMs = Core::GetTime();
            }
        }
        record.midFrame = record.assembler.HasPartialFrame();
    }
    if (closed)
        RequestClose(record);
    else if (record.accepted && dispatcher_.GetPostedCount() != postedBefore)
        MarkWaiting(record);
}

bool Kel_Session::HasWholeFrame(SocketRecord& client)
{
    // A caller's Receive reading it has the frame in hand.
    std::unique_lock lock(client.receiveLock, std::try_to_lock);
    if (!lock)
        return true;
    // The bytes behind what the assembler holds: those read and not yet cut,
    // then those in the kernel.
    const std::size_t read = client.unread.size() - client.unreadStart;
    std::uint8_t next[kHeaderBytes] = {};
    std::size_t known = std::min(read, sizeof(next));
    std::copy_n(client.unread.begin() + static_cast<std::ptrdiff_t>(client.unreadStart), known, next);
    if (known < sizeof(next)) {
        const ssize_t peeked = SocketCalls::PeekBytes(client.descriptor, next + known, sizeof(next) - known);
        known += peeked > 0 ? static_cast<std::size_t>(peeked) : 0;
    }
    const std::optional<std::int64_t> needed = client.assembler.GetBytesToComplete(next, known);
    return needed && *needed <= static_cast<std::int64_t>(read) + SocketCalls::PendingBytes(client.descriptor);
}

bool Kel_Session::IsWaiting(const SocketRecord& client) const
{
    return client.awaitedEvent > dispatcher_.GetHandledCount();
}

void Kel_Session::MarkWaiting(SocketRecord& client)
{
    std::shared_lock lock(listLock_);
    if (client.admitted || client.IsRemoved())
        return;
    // Waiting, a client has the place of a player for that while: only as
    // many as there are places wait, the others stay among the unadmitted.
    const auto holding = std::count_if(clients_.begin(), clients_.end(), [&](const auto& other) {
        return other->id == client.id && !other->IsRemoved() && (other->admitted || IsWaiting(*other));
    });
    if (IsWaiting(client) || holding < GetLimits().maxAcceptedClients)
        client.awaitedEvent = dispatcher_.GetPostedCount();
}

std::optional<std::size_t> Kel_Session::PostFrames(PAL::Thread* thread, SocketRecord& record,
                                                   const SocketAddress& peer, const std::uint8_t* bytes,
                                                   std::size_t count)
{
    // The room is looked at for every frame: only this thread posts what
    // peers send, so the room it sees can only grow meanwhile.
    std::size_t used = 0;
    while (used < count && dispatcher_.HasRoom()) {
        FrameBuffer frame;
        used += record.assembler.Cut(bytes + used, count - used, frame);
        if (record.assembler.HasFailed())
            return std::nullopt;
        if (!frame)
            continue;
        NetworkEvent event = MakeEvent(kMessageReceived, record.id, record.serial, peer);
        AttachMessage(event, frame.release());
        Post(event, thread);
    }
    return used;
}

void Kel_Session::ReadDatagrams(PAL::Thread* thread, SocketRecord& record)
{
    for (int taken = 0; taken < kDatagramsPerPass; ++taken) {
        SocketAddress sender;
        const ssize_t count =
            SocketCalls::ReceiveDatagram(record.descriptor, receiveBuffer_.data(), receiveBuffer_.size(), sender);
        // Nothing more, or an error such as a refused port reported by a
        // stranger's ICMP message: neither closes the socket.
        if (count < 0)
            return;
        std::uint8_t* frame = TakeDatagramFrame(receiveBuffer_.data(), count);
        if (frame == nullptr)
            continue;
        NetworkEvent event = MakeEvent(kMessageReceived, record.id, record.serial, sender);
        AttachMessage(event, frame);
        Post(event, thread, true);
    }
}

void Kel_Session::CarryOutSendJob(PAL::Thread* thread, SocketRecord& record, const SocketAddress& peer, bool connected)
{
    Job job;
    {
        std::unique_lock lock(listLock_);
        auto found = std::find_if(sendJobs_.begin(), sendJobs_.end(),
                                  [&record](const Job& queued) { return queued.event.socketId == record.id; });
        if (found == sendJobs_.end())
            return;
        job = std::move(*found);
        sendJobs_.erase(found);
    }
    const SocketAddress& destination = job.event.address;
    const std::vector<std::uint8_t>& frame = job.frame;
    bool sent = false;
    if (!record.IsStream())
        sent = SendDatagram(record, frame.data(), frame.size(), destination, false);
    else if (connected && destination.Equals(peer))
        sent = SendOnStream(record, frame.data(), frame.data() + kHeaderBytes,
                            static_cast<std::int32_t>(frame.size()) - kHeaderBytes, false);
    NetworkEvent done = MakeEvent(kSendDone, record.id, 0, destination, !sent);
    Post(done, thread);
}

} // namespace Network
