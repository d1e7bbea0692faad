// The network thread: carries out the queued jobs, waits on the sockets with
// poll and reports what happened as events.
#include "network/Kel_Session.h"

#include "network/NetworkMessageHeader.h"
#include "network/SocketCalls.h"
#include "network/TrafficSettings.h"

#include <algorithm>
#include <cerrno>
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
        {
            std::unique_lock lock(self->listLock_);
            if (!thread->IsRunning())
                break;
            self->ProcessCloseRequests(thread);
            self->CollectConnectJobs(thread, entries);
            self->CollectSendJobs(thread, entries);
            self->CollectSockets(entries);
        }
        descriptors.assign(1, {self->wakeDescriptor_, POLLIN, 0});
        for (const PollEntry& entry : entries)
            descriptors.push_back({entry.record->descriptor, entry.events, 0});
        if (poll(descriptors.data(), descriptors.size(), static_cast<int>(self->selectTimeoutMs_)) <= 0)
            continue;
        if (descriptors[0].revents != 0)
            SocketCalls::DrainWake(self->wakeDescriptor_);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const short ready = descriptors[i + 1].revents;
            PollEntry& entry = entries[i];
            SocketRecord& record = *entry.record;
            if (ready == 0)
                continue;
            // A failed connect shows as writable, or as an error or hang-up:
            // SO_ERROR tells which.
            if (entry.connecting) {
                self->CompleteConnect(thread, record);
                continue;
            }
            if ((entry.events & POLLIN) != 0 && (ready & (POLLIN | POLLHUP | POLLERR)) != 0) {
                if (entry.listening)
                    self->AcceptClient(thread, record);
                else if (record.IsStream())
                    self->ReadStream(thread, record, entry.peer);
                else
                    self->ReadDatagrams(thread, record);
            }
            if ((ready & POLLOUT) != 0) {
                if (!self->FlushOutput(record))
                    self->RequestClose(record);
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

void Kel_Session::CollectSockets(std::vector<PollEntry>& entries)
{
    // Over the queue's limits streams stay unread, so their peers wait in
    // the kernel; datagrams are still read, and dropped.
    const bool full = dispatcher_.IsFull();
    for (const auto* list : {&sockets_, &clients_}) {
        for (const std::unique_ptr<SocketRecord>& record : *list) {
            if (record->IsRemoved())
                continue;
            short events = record->outputPending.load() ? POLLOUT : 0;
            // An unconnected stream that does not listen reports a hang-up at
            // once: it is never polled for reading.
            const bool readable = record->listening || !record->IsStream() || (record->connected && !full);
            if (record->IsWatched() && readable)
                events |= POLLIN;
            if (events != 0)
                EntryFor(entries, record.get()).events |= events;
        }
    }
}

void Kel_Session::AcceptClient(PAL::Thread* thread, SocketRecord& listening)
{
    SocketAddress peer;
    const int descriptor = SocketCalls::Accept(listening.descriptor, listening.IsNonBlocking(), peer);
    if (descriptor < 0 && SocketCalls::IsWouldBlock(errno))
        return;
    std::unique_lock lock(listLock_);
    const auto count = std::count_if(clients_.begin(), clients_.end(), [&listening](const auto& client) {
        return client->id == listening.id && !client->IsRemoved();
    });
    if (descriptor < 0 || count >= GetLimits().maxAcceptedClients) {
        SocketCalls::CloseDescriptor(descriptor);
        NetworkEvent failed = MakeEvent(kConnectionAccepted, listening.id, 0, peer, true);
        Post(failed, thread);
        return;
    }
    if (++lastSerial_ == 0)
        ++lastSerial_;
    auto client = std::make_unique<SocketRecord>(listening.id, listening.type, listening.flags.load(),
                                                 listening.options, lastSerial_, GetLimits().maxFrameBytes);
    client->descriptor = descriptor;
    client->localAddress = listening.localAddress;
    client->accepted = true;
    client->connected = true;
    client->peer = peer;
    NetworkEvent accepted = MakeEvent(kConnectionAccepted, listening.id, client->serial, peer);
    clients_.push_back(std::move(client));
    Post(accepted, thread);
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
    std::vector<FrameBuffer> frames;
    bool closed = false;
    {
        // A caller's Receive holding the lock has the socket this pass.
        std::unique_lock lock(record.receiveLock, std::try_to_lock);
        if (!lock)
            return;
        const ssize_t count = SocketCalls::ReceiveBytes(record.descriptor, receiveBuffer_.data(), receiveBuffer_.size());
        if (count < 0 && SocketCalls::IsWouldBlock(errno))
            return;
        // End of stream, an error, or a frame no stream can carry: the
        // connection is over.
        closed = count <= 0 || !record.assembler.Append(receiveBuffer_.data(), static_cast<std::size_t>(count), frames);
    }
    for (FrameBuffer& frame : frames) {
        NetworkEvent event = MakeEvent(kMessageReceived, record.id, record.serial, peer);
        AttachMessage(event, frame.release());
        Post(event, thread);
    }
    if (closed)
        RequestClose(record);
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
