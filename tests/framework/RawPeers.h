/*
 * Test peers that talk to the network layer over loopback sockets. RawClient opens a session,
 * connects a stream and a datagram socket to a server, sends framed messages, and stores every
 * message its callback receives for later queries. RawServer listens on an ephemeral loopback port
 * and opens a datagram socket on the same address, plus a stranger socket on another port. It logs
 * the id of each message it receives under a mutex and can answer join requests after a delay.
 * Call RawClient's Connect before Send, because Send addresses the server that Connect stores.
 */
#pragma once

#include "core/ThreadManager.h"
#include "framework/GameMessages.h"
#include "framework/KelNet.h"
#include "network/Kel_Session.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Peers that speak the networked game's wire format directly, well-behaved or
// hostile, against the network layer under test.
namespace FrameworkTesting {

namespace Messages = Kelvane::GameMessages;

// The raw client's sockets.
constexpr int kStream = 3;
constexpr int kDatagram = 5;

// One frame a raw client received.
struct Received
{
    int socketId = 0;
    std::int32_t messageId = 0;
    Messages::Bytes payload;
};

// A client speaking the wire format directly.
class RawClient
{
public:
    // host: the loopback address to connect from; 127.0.0.1 when none.
    explicit RawClient(const char* host = nullptr)
    {
        if (host != nullptr)
            local_.Set(host, 0);
        session_.Open("raw", "", false,
                      [this](Network::NetworkEvent* event) {
                          // Only received messages are kept. The payload is copied into its own
                          // Bytes so that stored frames stay readable after the callback returns.
                          if (event->kind == Network::kMessageReceived)
                              received_.push_back({event->socketId, event->messageId,
                                                   Messages::Bytes(event->payload, event->payload + event->payloadLength)});
                          return true;
                      },
                      0, false, 0, 0, 1);
    }
    ~RawClient() { session_.Close(); }

    bool Connect(const Network::SocketAddress& server)
    {
        // Send always addresses server_, so a Send before Connect goes to a default-constructed
        // address.
        server_ = server;
        // Because of short-circuiting, the stream socket is flagged only when the connect
        // succeeded.
        return Kelvane::KelNet::ConnectStreamAndDatagrams(session_, kStream, kDatagram, server, local_)
            && session_.SetSocketFlags(kStream, Network::kWatched);
    }

    bool Send(std::int32_t id, const Messages::Bytes& payload, bool reliable = true)
    {
        // Reliable sends use the stream socket and others use the datagram socket. The payload
        // size is narrowed to int.
        return session_.Send(reliable ? kStream : kDatagram, id, payload.data(), static_cast<int>(payload.size()),
                             server_, nullptr);
    }

    bool SendJoin(const std::string& password, Messages::PlayerRecord record = {})
    {
        // An empty name means no record was given, so a default named "raw" with the client's
        // local address is filled in. A record that has a name is sent unchanged.
        if (record.name.empty()) {
            record.name = "raw";
            record.address = local_;
        }
        return Send(Messages::kJoinRequest, Messages::BuildJoinRequest({password, record}));
    }

    void Pump() { session_.ProcessEvents(5, 1, nullptr, nullptr); }

    // Copies the matching frames in arrival order and returns an empty vector when none match.
    std::vector<Received> Of(std::int32_t messageId) const
    {
        std::vector<Received> found;
        for (const Received& frame : received_)
            if (frame.messageId == messageId)
                found.push_back(frame);
        return found;
    }
    std::optional<std::int32_t> Answer() const
    {
        const auto answers = Of(Messages::kJoinAnswer);
        // Only the first join answer is parsed, and any later answers are ignored.
        return answers.empty() ? std::nullopt : Messages::ParseInt32(answers.front().payload);
    }

    const Network::SocketAddress& Local() const { return local_; }
    Network::Kel_Session& Session() { return session_; }

private:
    Network::Kel_Session session_;
    Network::SocketAddress server_;
    Network::SocketAddress local_;
    std::vector<Received> received_;
};

// The raw server's sockets; the stranger sends from an address that is no
// one's.
constexpr int kListening = Network::kListeningSocketId;
constexpr int kDatagrams = 4;
constexpr int kStranger = 6;

// A server speaking the wire format directly. It answers on its own
// dispatcher threads, since a join waits on the caller's.
class RawServer
{
public:
    // answer: what the join request gets, after stallMs; none when silent.
    explicit RawServer(std::optional<std::int32_t> answer, int stallMs = 0)
        : answer_(answer), stallMs_(stallMs)
    {
        session_.Open("raw", "", false, [this](Network::NetworkEvent* event) { return OnEvent(*event); }, 0, true, 0,
                      0, 1);
        session_.Listen(Network::SocketAddress("127.0.0.1", 0), 4);
        // Listen used port 0, so the bound address is read back here, letting kDatagrams share the
        // listening socket's port.
        session_.GetSocketAddress(kListening, address_);
        session_.CreateSocket(kDatagrams, Network::kDatagramSocket, address_, Network::kWatched,
                              Network::kOptionNonBlocking);
        // Unlike kDatagrams, this socket gets its own loopback port and no kWatched flag.
        session_.CreateSocket(kStranger, Network::kDatagramSocket, Network::SocketAddress("127.0.0.1", 0), 0,
                              Network::kOptionNonBlocking);
    }
    ~RawServer() { session_.Close(); }

    bool Send(int socketId, std::int32_t id, const Messages::Bytes& payload, const Network::SocketAddress& to)
    {
        return session_.Send(socketId, id, payload.data(), static_cast<int>(payload.size()), to, nullptr);
    }

    const Network::SocketAddress& Address() const { return address_; }
    Network::SocketAddress Client() const
    {
        std::lock_guard lock(lock_);
        return client_;
    }
    // Messages of that id received so far.
    int Count(std::int32_t messageId) const
    {
        std::lock_guard lock(lock_);
        // Counts every message with that id, duplicates included.
        return static_cast<int>(std::count(received_.begin(), received_.end(), messageId));
    }

private:
    bool OnEvent(Network::NetworkEvent& event)
    {
        // Ids are logged before the join check, so Count sees join requests even from a silent
        // server.
        if (event.kind == Network::kMessageReceived) {
            std::lock_guard lock(lock_);
            received_.push_back(event.messageId);
        }
        if (event.kind == Network::kMessageReceived && event.messageId == Messages::kJoinRequest && answer_) {
            {
                std::lock_guard lock(lock_);
                // client_ is set only for join requests that get an answer, so Client() stays
                // default-constructed when the server is silent.
                client_ = event.address;
            }
            // The sleep runs outside the lock, so Count and Client are not blocked during the
            // stall.
            PAL::ThreadManager::Sleep(stallMs_);
            Send(kListening, Messages::kJoinAnswer, Messages::BuildInt32(*answer_), event.address);
        }
        return true;
    }

    // answer_ and stallMs_ are set only in the constructor, so OnEvent reads them without locking.
    std::optional<std::int32_t> answer_;
    int stallMs_ = 0;
    Network::Kel_Session session_;
    Network::SocketAddress address_;
    // It is mutable so that the const Count and Client can lock it. It guards client_ and
    // received_.
    mutable std::mutex lock_;
    Network::SocketAddress client_;
    std::vector<std::int32_t> received_;
};

} // namespace FrameworkTesting
