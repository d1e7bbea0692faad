// Sending and the caller-driven Receive.
#include "network/Kel_Session.h"

#include "core/Clock.h"
#include "network/NetworkMessageHeader.h"
#include "network/SocketCalls.h"
#include "network/TrafficSettings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace Network {

namespace {

// Large enough for any datagram, so none is cut short unnoticed.
constexpr std::size_t kDatagramBuffer = 65536;
// What one stream read asks for.
constexpr std::size_t kStreamChunk = 65536;

int Remaining(double deadline)
{
    return std::max(0, static_cast<int>(deadline - Core::GetTime()));
}

} // namespace

// Validates the payload and destination, then pins the live record. With kQueuedSends set, true
// only means the frame was queued for the network thread. Otherwise a datagram socket sends one
// frame, a connected stream sends only to its own peer, and a listening socket sends to the
// accepted client matching destination. bytesSent counts the header, so a 100-byte payload reports
// 108.
bool Kel_Session::Send(int socketId, int messageId, const void* data, int length, const SocketAddress& destination,
                       int* bytesSent)
{
    const SessionLimits limits = GetLimits();
    if (!IsPayloadValid(data, length, limits.maxFrameBytes) || !IsDestinationAllowed(destination))
        return false;
    RecordUse use = UseLive(socketId);
    if (!use)
        return false;
    const auto* payload = static_cast<const std::uint8_t*>(data);
    if ((use->flags.load() & kQueuedSends) != 0) {
        // The job holds its own copy of the frame, so the caller's buffer is free again when Send
        // returns.
        Job job{MakeEvent(kSendJob, socketId, 0, destination), BuildFrame(messageId, payload, length), nullptr};
        {
            std::unique_lock lock(listLock_);
            sendJobs_.push_back(std::move(job));
        }
        // The lock scope ends before Wake, so the woken thread does not find listLock_ held by
        // this call.
        Wake();
        return true;
    }
    const bool wait = !use->IsNonBlocking();
    std::uint8_t header[kHeaderBytes];
    // Streams get the header separately so SendOnStream can gather header and payload without
    // copying them into one buffer; datagrams need the whole frame in one buffer.
    NetworkMessageHeader{messageId, length + kHeaderBytes}.Write(header);
    bool sent = false;
    if (!use->IsStream()) {
        const std::vector<std::uint8_t> frame = BuildFrame(messageId, payload, length);
        sent = SendDatagram(*use, frame.data(), frame.size(), destination, wait);
    } else if (use.connected) {
        // A destination other than the connected peer fails without sending anything.
        sent = destination.Equals(use.peer) && SendOnStream(*use, header, payload, length, wait);
    } else if (use.listening) {
        // The client is looked up and wrapped in a RecordUse while the shared lock is held; an
        // unknown destination yields an empty use, which makes sent false.
        const RecordUse client = [&] {
            std::shared_lock lock(listLock_);
            return RecordUse(this, FindClientLocked(socketId, destination));
        }();
        // Blocking follows the client's own mode, not the listener's.
        sent = client && SendOnStream(*client, header, payload, length, !client->IsNonBlocking());
    }
    if (sent && bytesSent != nullptr)
        *bytesSent = length + kHeaderBytes;
    return sent;
}

// Under sendLock, tries one direct gather write only when nothing is queued, so bytes never
// overtake earlier ones. Whatever is left is queued, and in wait mode the queue is drained until
// it is empty, the deadline passes or an error occurs. For a 108-byte frame where the socket takes
// 5 bytes, 3 header bytes and all 100 payload bytes are queued; if it takes 20, the last 88
// payload bytes are queued.
bool Kel_Session::SendOnStream(SocketRecord& record, const std::uint8_t* header, const std::uint8_t* payload,
                               std::int32_t length, bool wait)
{
    const SessionLimits limits = GetLimits();
    const double deadline = Core::GetTime() + limits.ioTimeoutMs;
    bool broken = false;
    bool failed = false;
    bool pending = false;
    {
        std::lock_guard guard(record.sendLock);
        // Once a write has failed, the stream accepts nothing more.
        if (record.writeFailed.load())
            return false;
        const std::size_t total = kHeaderBytes + static_cast<std::size_t>(length);
        std::size_t written = 0;
        if (record.output.IsEmpty()) {
            const ssize_t count = SocketCalls::SendParts(record.descriptor, header, kHeaderBytes, payload, length);
            if (count >= 0)
                written = static_cast<std::size_t>(count);
            else
                failed = !SocketCalls::IsWouldBlock(errno);
        }
        broken = failed;
        // Whatever the socket did not take waits its turn, in order.
        if (!broken && written < kHeaderBytes)
            record.output.Append(header + written, kHeaderBytes - written);
        if (!broken && written < total) {
            const std::size_t payloadWritten = written > kHeaderBytes ? written - kHeaderBytes : 0;
            record.output.Append(payload + payloadWritten, static_cast<std::size_t>(length) - payloadWritten);
        }
        while (!broken && wait && !record.output.IsEmpty()) {
            // A timed-out or failed wait leaves a frame partly sent, so the stream is marked
            // broken.
            if (SocketCalls::WaitFor(record.descriptor, true, Remaining(deadline)) != SocketCalls::Wait::Ready) {
                broken = true;
                break;
            }
            const ssize_t count =
                SocketCalls::SendBytes(record.descriptor, record.output.GetData(), record.output.GetSize());
            if (count >= 0)
                record.output.Consume(static_cast<std::size_t>(count));
            else
                failed = broken = !SocketCalls::IsWouldBlock(errno);
        }
        // A queue above maxOutputBytes counts as broken too, even when nothing failed.
        broken = broken || static_cast<std::int64_t>(record.output.GetSize()) > limits.maxOutputBytes;
        // Clearing the queue keeps a later FlushOutput from sending the tail of a frame whose
        // start was lost.
        if (broken)
            record.output.Clear();
        pending = !record.output.IsEmpty();
        // outputPending is set under sendLock, so it always matches the queue.
        record.outputPending = pending;
    }
    // A failed write implies broken. When EndWrites reports a watched socket, this returns before
    // RequestClose and leaves the remaining reads to the network thread.
    if (failed && EndWrites(record))
        return false;
    // A stream that lost part of a frame, or whose peer takes nothing, cannot
    // go on.
    if (broken) {
        RequestClose(record);
        return false;
    }
    // Wake is called only when bytes are left queued.
    if (pending)
        Wake();
    return true;
}

// Makes one send of the queued bytes. try_to_lock skips the attempt while a sender holds sendLock.
// A partial write or would-block keeps the rest queued; a hard error drops the queue, and the
// socket is closed now unless EndWrites hands it to the network thread.
void Kel_Session::FlushOutput(SocketRecord& record)
{
    {
        // A caller holding the lock is writing the queue itself.
        std::unique_lock lock(record.sendLock, std::try_to_lock);
        if (!lock || record.output.IsEmpty())
            return;
        const ssize_t count =
            SocketCalls::SendBytes(record.descriptor, record.output.GetData(), record.output.GetSize());
        if (count >= 0)
            record.output.Consume(static_cast<std::size_t>(count));
        if (count >= 0 || SocketCalls::IsWouldBlock(errno)) {
            record.outputPending = !record.output.IsEmpty();
            return;
        }
        record.output.Clear();
        record.outputPending = false;
    }
    if (!EndWrites(record))
        RequestClose(record);
}

// Sets writeFailed, which makes SendOnStream refuse further frames, and returns whether the socket
// is watched; false tells the caller to close it itself.
bool Kel_Session::EndWrites(SocketRecord& record)
{
    // A write fails once the peer has gone, and what it sent before going
    // may still wait to be read: the network thread reads it, and finds the
    // end of the stream after it. A socket it does not read closes now.
    record.writeFailed = true;
    if (!record.IsWatched())
        return false;
    Wake();
    return true;
}

// Success means SendTo took the whole frame. In wait mode a would-block waits for writability
// until the deadline and retries; any other error, or a would-block without wait, returns false.
bool Kel_Session::SendDatagram(SocketRecord& record, const std::uint8_t* frame, std::size_t count,
                               const SocketAddress& destination, bool wait)
{
    const double deadline = Core::GetTime() + GetLimits().ioTimeoutMs;
    std::lock_guard guard(record.sendLock);
    for (;;) {
        const ssize_t sent = SocketCalls::SendTo(record.descriptor, frame, count, destination);
        if (sent >= 0)
            return static_cast<std::size_t>(sent) == count;
        if (!wait || !SocketCalls::IsWouldBlock(errno)
            || SocketCalls::WaitFor(record.descriptor, true, Remaining(deadline)) != SocketCalls::Wait::Ready)
            return false;
    }
}

// Only for sockets the network thread does not watch. Dispatches by socket type, appends events to
// out, and returns true only when at least one message was added; ioTimeoutMs bounds a blocking
// wait.
bool Kel_Session::Receive(int socketId, std::vector<NetworkEvent>& out)
{
    RecordUse use = UseLive(socketId);
    if (!use || use->IsWatched())
        return false;
    const bool blocking = !use->IsNonBlocking();
    const double deadline = Core::GetTime() + GetLimits().ioTimeoutMs;
    if (!use->IsStream())
        return ReceiveDatagrams(*use, blocking, deadline, out);
    if (use.connected)
        return ReceiveStream(*use, use.peer, blocking, deadline, out);
    return use.listening && ReceiveClients(socketId, blocking, deadline, out);
}

bool Kel_Session::ReceiveStream(SocketRecord& record, const SocketAddress& peer, bool blocking, double deadline,
                                std::vector<NetworkEvent>& out)
{
    std::vector<FrameBuffer> frames;
    bool ended = false;
    bool failed = false;
    {
        std::lock_guard guard(record.receiveLock);
        std::vector<std::uint8_t> buffer(kStreamChunk);
        // Reads until whole frames and nothing of a next one have come; a
        // frame begun is completed with reads of exactly what it lacks, so
        // bytes behind it stay with the socket.
        while (frames.empty() || record.assembler.HasPartialFrame()) {
            // Non-blocking sockets only poll, with a zero wait.
            const int wait = blocking ? Remaining(deadline) : 0;
            if (SocketCalls::WaitFor(record.descriptor, false, wait) != SocketCalls::Wait::Ready)
                break;
            // If the partial frame lacks 30 bytes, exactly 30 are requested, even though the
            // buffer holds 65536.
            const std::size_t want = record.assembler.HasPartialFrame()
                                         ? std::min<std::size_t>(record.assembler.GetMissingBytes(), kStreamChunk)
                                         : kStreamChunk;
            const ssize_t count = SocketCalls::ReceiveBytes(record.descriptor, buffer.data(), want);
            // A would-block after readiness loops back to wait again, using the time still left.
            if (count < 0 && SocketCalls::IsWouldBlock(errno))
                continue;
            // 0 means the peer closed the stream; a negative count is any other error. Either ends
            // the read and returns false.
            if (count <= 0) {
                ended = true;
                break;
            }
            // Append returning false means the bytes are not valid frames, so a close is
            // requested.
            if (!record.assembler.Append(buffer.data(), static_cast<std::size_t>(count), frames)) {
                failed = true;
                break;
            }
        }
    }
    if (failed)
        RequestClose(record);
    // Frames already whole stay delivered after a time-out: the partial one
    // is kept by the assembler for the next read.
    if (ended || failed || frames.empty())
        return false;
    // release() moves ownership of each frame buffer into its event.
    for (FrameBuffer& frame : frames) {
        NetworkEvent event = MakeEvent(kMessageReceived, record.id, record.serial, peer);
        AttachMessage(event, frame.release());
        out.push_back(event);
    }
    return true;
}

// Takes a snapshot of the accepted clients of this listener that are not removed, pinned by
// RecordUse. Each pass polls every client with zero wait and reads the readable ones; the first
// failing read returns false, keeping events already appended. If none was readable, a blocking
// call waits on all descriptors until the deadline and tries again. With no clients it returns
// false.
bool Kel_Session::ReceiveClients(int listeningId, bool blocking, double deadline, std::vector<NetworkEvent>& out)
{
    std::vector<RecordUse> clients;
    {
        std::shared_lock lock(listLock_);
        for (const std::unique_ptr<SocketRecord>& client : clients_) {
            if (client->id == listeningId && !client->IsRemoved())
                clients.emplace_back(this, client.get());
        }
    }
    // The descriptors are collected once, for WaitForAnyReadable.
    std::vector<int> descriptors;
    for (const RecordUse& client : clients)
        descriptors.push_back(client->descriptor);
    while (!clients.empty()) {
        bool received = false;
        for (RecordUse& client : clients) {
            if (SocketCalls::WaitFor(client->descriptor, false, 0) != SocketCalls::Wait::Ready)
                continue;
            if (!ReceiveStream(*client, client.peer, blocking, deadline, out))
                return false;
            received = true;
        }
        if (received)
            return true;
        if (!blocking
            || SocketCalls::WaitForAnyReadable(descriptors, Remaining(deadline)) != SocketCalls::Wait::Ready)
            return false;
    }
    return false;
}

// Waits for readability, then reads up to maxQueuedEvents datagrams in one pass, stopping early at
// would-block. Events gather in a local vector, so the error path frees them without touching out.
bool Kel_Session::ReceiveDatagrams(SocketRecord& record, bool blocking, double deadline,
                                   std::vector<NetworkEvent>& out)
{
    // A flood must not keep the caller here for ever.
    const int limit = GetLimits().maxQueuedEvents;
    std::lock_guard guard(record.receiveLock);
    std::vector<std::uint8_t> buffer(kDatagramBuffer);
    for (;;) {
        const int wait = blocking ? Remaining(deadline) : 0;
        if (SocketCalls::WaitFor(record.descriptor, false, wait) != SocketCalls::Wait::Ready)
            return false;
        std::vector<NetworkEvent> received;
        for (int taken = 0; taken < limit; ++taken) {
            SocketAddress sender;
            const ssize_t count = SocketCalls::ReceiveDatagram(record.descriptor, buffer.data(), buffer.size(), sender);
            if (count < 0 && SocketCalls::IsWouldBlock(errno))
                break;
            if (count < 0) {
                // The error (a refused port, say) is the answer; the socket
                // stays open.
                FreeEvents(received);
                return false;
            }
            std::uint8_t* frame = TakeDatagramFrame(buffer.data(), count);
            // Dropped datagrams still count toward the limit, because continue advances taken.
            if (frame == nullptr)
                continue;
            NetworkEvent event = MakeEvent(kMessageReceived, record.id, record.serial, sender);
            AttachMessage(event, frame);
            received.push_back(event);
        }
        if (!received.empty()) {
            out.insert(out.end(), received.begin(), received.end());
            return true;
        }
        // A blocking call whose datagrams were all dropped waits again until the deadline.
        if (!blocking)
            return false;
    }
}

// Copies only the frame's total into a new array, so 120 bytes received with a total of 108 give a
// 108-byte buffer. nothrow turns an allocation failure into a dropped datagram.
std::uint8_t* Kel_Session::TakeDatagramFrame(const std::uint8_t* bytes, std::int64_t received) const
{
    // Empty, cut short (MSG_TRUNC reports the full length) or not one frame:
    // dropped.
    if (received <= 0 || received > static_cast<std::int64_t>(kDatagramBuffer))
        return nullptr;
    const std::optional<std::int32_t> total = CheckDatagram(bytes, static_cast<std::size_t>(received));
    if (!total)
        return nullptr;
    auto* frame = new (std::nothrow) std::uint8_t[*total];
    if (frame != nullptr)
        std::memcpy(frame, bytes, static_cast<std::size_t>(*total));
    return frame;
}

} // namespace Network
