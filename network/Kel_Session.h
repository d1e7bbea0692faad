#pragma once

#include "core/Object.h"
#include "network/EventDispatcher.h"
#include "network/NetworkEvent.h"
#include "network/SessionLimits.h"
#include "network/SocketAddress.h"
#include "network/SocketRecord.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <utility>
#include <string>
#include <vector>

namespace Network {

class Kel_Broadcast_Data;

// Socket ids the transport itself uses.
constexpr int kBroadcastSocketId = 0;
constexpr int kUdpSocketId = 1;
constexpr int kListeningSocketId = 2;

// A set of IPv4 sockets addressed by ids of the caller's choosing, with a
// network thread that waits on them, an event dispatcher that hands what
// happens to one callback, and optionally a broadcast. Every frame is the
// header of NetworkMessageHeader and a payload. All operations may be called
// from any thread.
class Kel_Session : public Core::Object
{
public:
    Kel_Session();
    ~Kel_Session() override;

    // Takes the local address, starts the dispatcher and the network thread
    // and delivers event 0 on the calling thread. A select time-out of 0 is
    // taken as 1 ms, which keeps the network thread from spinning.
    bool Open(const std::string& name, const std::string& password, bool passwordProtected, EventCallback callback,
              int threadPriority, bool threadedDispatch, unsigned perEventThreadLimit, unsigned idleSleepMs,
              unsigned selectTimeoutMs);
    // Ends the broadcast and network threads, closes every socket (events 6
    // and 7), stops the dispatcher, runs what is still queued here and
    // delivers event 8. False when not open, and at once when called from a
    // handler on one of the dispatcher's own threads, which it would wait for.
    bool Close();
    bool IsOpen() const { return open_.load(); }

    // Applies from now on; the largest frame a stream may receive is fixed
    // when its socket is made. False, changing nothing, for invalid limits.
    bool SetLimits(const SessionLimits& limits);
    SessionLimits GetLimits() const;

    // Delivers event 5 on the calling thread. Null for a live id, an unknown
    // type, or a failed system call (which leaves nothing behind). The
    // record only stands for success: the network thread may free it.
    SocketRecord* CreateSocket(int id, int type, const SocketAddress& bind, int flags, int options);
    bool OpenUdpSocket(int port);
    bool CloseUdpSocket(bool wait);
    bool Listen(const SocketAddress& address, int backlog);
    bool StopListening(bool wait);
    // Blocking sockets connect at once, within the I/O time-out. On a
    // non-blocking one the network thread connects and reports event 2;
    // false when a connect of that socket is already queued.
    bool Connect(int id, const SocketAddress& peer);
    // The network thread closes the socket and reports event 6 (7 for an
    // accepted client). With wait, returns once that is done; false when it
    // was not done within the I/O time-out.
    bool CloseSocket(int id, bool wait);
    bool CloseClient(int listeningId, const SocketAddress& peer, bool wait);
    // Lets the accepted client at peer in for good: the admission and
    // stalled-frame time-outs no longer close it, and it stops counting
    // against the unadmitted connections. False when no such client is live,
    // or when the listening socket already has the most admitted clients.
    bool AdmitClient(int listeningId, const SocketAddress& peer);
    // Why a connection not yet admitted is closed.
    enum class Refusal
    {
        kAddressLimit, // its address holds the most such connections it may
        kJoiningLimit, // all places of such connections are taken
        kTimedOut,     // not admitted in time, or its frame stalled
    };
    static constexpr int kRefusals = 3;
    // The largest refusal payload: a frame this small goes whole into a
    // socket that holds nothing unsent, or not at all.
    static constexpr int kMaxRefusalBytes = 256;
    // The frame a connection not yet admitted is sent before it is closed
    // for that reason, so that its peer learns why; none at first. It is
    // sent only when it can go whole. False, changing nothing, for an
    // invalid or larger payload.
    bool SetRefusal(Refusal reason, int messageId, const void* data, int length);
    // Live accepted clients of the listening socket.
    int GetClientCount(int listeningId) const;
    // The most events the queue has held at once since the session opened.
    int GetQueueHighWater() const { return dispatcher_.GetHighWater(); }
    // Connections accepted and closed at once (failed), or closed before
    // they were admitted to make room for a newer one.
    std::int64_t GetRefusedConnections() const { return refusedConnections_.load(); }

    // One frame to destination (a stream's peer, or one of a listening
    // socket's clients). What a stream cannot take at once waits in the
    // socket's output queue; a blocking socket waits until it is written,
    // within the I/O time-out. A stream that cannot keep its frames whole
    // (time-out, queue above its limit) is closed and the answer is false.
    bool Send(int socketId, int messageId, const void* data, int length, const SocketAddress& destination,
              int* bytesSent);
    // Reads whole frames from an unwatched socket into kind-3 events. A
    // blocking socket waits up to the I/O time-out for them; a non-blocking
    // one takes what is there. False at end of stream, on an error, on a
    // time-out, or when nothing came.
    bool Receive(int socketId, std::vector<NetworkEvent>& out);
    // Hands each event to the callback, as the dispatcher would.
    void DispatchEvents(std::vector<NetworkEvent>& events);
    void FreeEvents(std::vector<NetworkEvent>& events);
    void ProcessEvents(unsigned budgetMs, unsigned idleLimitMs, int* processed, int* remaining);

    // Sends one frame every period from socket 0 until the session closes.
    // A period of 0 is taken as 1 ms.
    bool StartBroadcast(int port, int scope, unsigned periodMs, int messageId, const void* data, int length,
                        int threadPriority);
    bool SetBroadcastData(const void* data, int length);

    bool GetSocketAddress(int id, SocketAddress& out);
    bool GetSocketPeerAddress(int id, SocketAddress& out);
    bool SetSocketFlags(int id, int flags);

    const std::string& GetName() const { return name_; }
    const std::string& GetPassword() const { return password_; }
    bool IsPasswordProtected() const { return passwordProtected_; }
    const std::string& GetLocalIPAddress() const { return localIPAddress_; }
    const SocketAddress& GetLocalAddress() const { return localAddress_; }
    const PAL::ThreadManager& GetThreadManager() const { return dispatcher_.GetThreadManager(); }

private:
    // A close, connect or send job queued for the network thread.
    struct Job
    {
        NetworkEvent event;
        std::vector<std::uint8_t> frame;   // send jobs
        std::shared_ptr<bool> done;        // close requests awaited; under stateLock_
    };
    // A use of a record taken under the list lock, with the fields the lock
    // guards as they were then.
    class RecordUse
    {
    public:
        RecordUse() = default;
        // With the list lock held.
        RecordUse(Kel_Session* session, SocketRecord* record) : session_(session), record_(record)
        {
            if (record_ == nullptr)
                return;
            record_->AddUse();
            connected = record_->connected;
            listening = record_->listening;
            peer = record_->peer;
        }
        RecordUse(RecordUse&& other) noexcept
            : connected(other.connected), listening(other.listening), peer(other.peer), session_(other.session_),
              record_(std::exchange(other.record_, nullptr))
        {
        }
        RecordUse& operator=(RecordUse&&) = delete;
        ~RecordUse()
        {
            if (record_ != nullptr)
                session_->ReleaseUse(*record_);
        }

        explicit operator bool() const { return record_ != nullptr; }
        SocketRecord* operator->() const { return record_; }
        SocketRecord& operator*() const { return *record_; }

        bool connected = false;
        bool listening = false;
        SocketAddress peer;

    private:
        Kel_Session* session_ = nullptr;
        SocketRecord* record_ = nullptr;
    };
    struct PollEntry;

    // Lookups with the list lock held; removed records are never found.
    SocketRecord* FindLiveLocked(int id) const;
    SocketRecord* FindClientLocked(int listeningId, const SocketAddress& peer) const;
    // Keeps the queue's room for the close event every record will post.
    void UpdateReserveLocked();
    RecordUse UseLive(int id);
    void ReleaseUse(SocketRecord& record);
    // With the write lock held: marks the record removed and queues its close.
    void RequestCloseLocked(SocketRecord& record, std::shared_ptr<bool> done);
    void RequestClose(SocketRecord& record);
    // With the write lock held: sends the refusal, when nothing else is on
    // its way to the peer, and queues the close.
    void RefuseLocked(SocketRecord& record, Refusal reason);
    // Sends the refusal for reason whole, or nothing when the socket still
    // holds bytes on their way.
    void SendRefusal(int descriptor, Refusal reason) const;
    bool WaitForClose(const std::shared_ptr<bool>& done);
    void Wake();

    bool OnEvent(NetworkEvent& event);
    void Deliver(NetworkEvent event);
    // Queues an event; a refused event's message is freed.
    void Post(NetworkEvent& event, PAL::Thread* poster, bool dropWhenFull = false);
    NetworkEvent MakeEvent(int kind, int socketId, std::uint32_t word, const SocketAddress& address,
                           bool failed = false);

    // Sending.
    bool SendOnStream(SocketRecord& record, const std::uint8_t* header, const std::uint8_t* payload,
                      std::int32_t length, bool wait);
    bool SendDatagram(SocketRecord& record, const std::uint8_t* frame, std::size_t count,
                      const SocketAddress& destination, bool wait);
    // Network thread: writes what the queue holds.
    void FlushOutput(SocketRecord& record);
    // After a failed write: no more is written to the stream. True when the
    // network thread closes it once it has read what the peer sent; false
    // when the caller is to close it now.
    bool EndWrites(SocketRecord& record);

    // Receiving.
    // deadline: Core::GetTime by which a blocking receive gives up.
    bool ReceiveStream(SocketRecord& record, const SocketAddress& peer, bool blocking, double deadline,
                       std::vector<NetworkEvent>& out);
    bool ReceiveClients(int listeningId, bool blocking, double deadline, std::vector<NetworkEvent>& out);
    bool ReceiveDatagrams(SocketRecord& record, bool blocking, double deadline, std::vector<NetworkEvent>& out);
    // A frame read from a datagram, or null when the datagram holds none.
    std::uint8_t* TakeDatagramFrame(const std::uint8_t* bytes, std::int64_t received) const;

    // The network thread.
    static void NetworkRoutine(PAL::Thread* thread);
    void RunPass(PAL::Thread* thread);
    void ProcessCloseRequests(PAL::Thread* thread);
    // Polls the job's target for writing, marking its entry; without a
    // target the job fails with an event of failedKind and is dropped.
    void PollOrFail(PAL::Thread* thread, std::vector<Job>& jobs, std::vector<Job>::iterator& job,
                    SocketRecord* target, int failedKind, bool PollEntry::*mark, std::vector<PollEntry>& entries);
    void CollectConnectJobs(PAL::Thread* thread, std::vector<PollEntry>& entries);
    void CollectSendJobs(PAL::Thread* thread, std::vector<PollEntry>& entries);
    // Closes the clients not admitted in time or whose frame stalled; the
    // time of the next such check, at most the poll time-out away.
    double ExpireClientsLocked(double now);
    // poll's time-out: 0 when unread bytes wait for room that is there.
    int CollectSockets(std::vector<PollEntry>& entries, double now);
    void AcceptClient(PAL::Thread* thread, SocketRecord& listening);
    // With the list lock held, before a newcomer from peer is admitted: the
    // connection not yet admitted that makes room for it and why, or none
    // when there is room. False when the newcomer itself gives way.
    bool ChooseReplacedLocked(int listeningId, const SocketAddress& peer, const SessionLimits& limits, double now,
                              SocketRecord*& replaced, Refusal& reason);
    // Network thread: a connection from peer was turned away, or the count
    // of those turned away lately from an address.
    void NoteTurnedAway(const SocketAddress& peer, double now);
    int TurnedAwayLately(std::uint32_t address, double now) const;
    // Network thread: a frame of the client has come whole, read or still
    // in the kernel.
    bool HasWholeFrame(SocketRecord& client);
    // An accepted client whose frame the owner has not handled yet. Network
    // thread only.
    bool IsWaiting(const SocketRecord& client) const;
    // After frames of an unadmitted client were posted: it waits for the
    // owner while the admitted and waiting clients of its listening socket
    // stay within the limit of admitted ones.
    void MarkWaiting(SocketRecord& client);
    void CompleteConnect(PAL::Thread* thread, SocketRecord& record);
    void ReadStream(PAL::Thread* thread, SocketRecord& record, const SocketAddress& peer);
    // Posts the frames bytes complete while the queue has room; the count
    // used, or nothing for a stream that can carry no more.
    std::optional<std::size_t> PostFrames(PAL::Thread* thread, SocketRecord& record, const SocketAddress& peer,
                                          const std::uint8_t* bytes, std::size_t count);
    void ReadDatagrams(PAL::Thread* thread, SocketRecord& record);
    void CarryOutSendJob(PAL::Thread* thread, SocketRecord& record, const SocketAddress& peer, bool connected);
    // Closes the descriptor and reports event 6, or 7 for a client.
    void FinishClose(SocketRecord& record, PAL::Thread* poster);

    // The broadcast thread.
    static void BroadcastRoutine(PAL::Thread* thread);
    void StopBroadcast();

    // Close's steps.
    void CloseAllSockets();
    void FreeJobs();

    EventDispatcher dispatcher_;
    std::atomic<bool> open_{false};
    bool passwordProtected_ = false;
    std::atomic<bool> listening_{false};
    int threadPriority_ = 0;
    int backlog_ = 0;
    std::string localIPAddress_;
    SocketAddress localAddress_;
    std::string name_;
    // Kept in memory only, for the caller to compare; never logged.
    std::string password_;
    unsigned selectTimeoutMs_ = 1;
    EventCallback callback_;

    mutable std::mutex limitsLock_;
    SessionLimits limits_;

    // Guards the socket and client lists, the job lists and the records'
    // list-guarded fields.
    mutable std::shared_mutex listLock_;
    std::vector<std::unique_ptr<SocketRecord>> sockets_;
    std::vector<std::unique_ptr<SocketRecord>> clients_;
    std::vector<Job> closeRequests_;
    std::vector<Job> connectJobs_;
    std::vector<Job> sendJobs_;
    std::uint32_t lastSerial_ = 0;
    std::array<std::vector<std::uint8_t>, kRefusals> refusals_;
    std::atomic<std::int64_t> refusedConnections_{0};
    // Network thread only: where the next pass starts on the accepted
    // clients; the last time the queue had no room, which stalls no frame.
    std::size_t passStart_ = 0;
    double lastNoRoomMs_ = 0.0;
    // Addresses whose connections were turned away within the admission
    // time-out, and how many: those that churn press hardest. Bounded, so a
    // peer with many addresses grows nothing.
    struct TurnedAway
    {
        std::uint32_t address = 0;
        int count = 0;
        double lastMs = 0.0;
    };
    static constexpr std::size_t kTurnedAwayAddresses = 256;
    std::vector<TurnedAway> turnedAway_;

    // Wakes the network thread's poll for a new job or a stop.
    int wakeDescriptor_ = -1;
    // Signals thread ends, finished closes and released uses.
    std::mutex stateLock_;
    std::condition_variable stateChanged_;
    bool networkThreadRunning_ = false;
    PAL::Thread* networkThread_ = nullptr;
    // The network thread's reception buffer, reused every pass.
    std::vector<std::uint8_t> receiveBuffer_;

    std::mutex broadcastLock_;
    std::condition_variable broadcastChanged_; // with broadcastLock_
    std::unique_ptr<Kel_Broadcast_Data> broadcast_;
    // Set from the start of StartBroadcast until Close has ended it.
    bool broadcastActive_ = false;
    bool broadcastStopping_ = false;
    bool broadcastThreadRunning_ = false;
};

} // namespace Network
