#pragma once

#include "core/Object.h"
#include "core/SmartPointer.h"
#include "framework/KelPlayer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Network {
class SocketAddress;
}

namespace Kelvane {

// A named set of players of the session, kept sorted by ascending id with no
// two members of one id.
class KelGroup : public Core::Object
{
    KEL_UNREGISTERED_CLASS(KelGroup)

public:
    // The id of every network layer's default group, on every peer alike:
    // a session's peers name it by this id.
    static constexpr std::int32_t kDefaultGroupId = 1;

    // Takes the next id of the process-wide group count, which starts after
    // the default group's.
    explicit KelGroup(std::string name = {});
    // A group of a given id: the default group.
    KelGroup(std::string name, std::int32_t id);

    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    const std::string& GetName() const { return name_; }
    std::int32_t GetID() const { return id_; }
    // A group created by a peer keeps the id it was given there.
    void SetID(std::int32_t id) { id_ = id; }
    KelPlayer* GetOwner() const { return owner_.Get(); }
    void SetOwner(KelPlayer* owner) { owner_ = owner; }

    // False for none or when a member has the same id.
    bool AddPlayer(KelPlayer* player);
    bool RemovePlayer(std::int32_t id);
    bool RemovePlayer(const std::string& name);
    KelPlayer* FindPlayer(std::int32_t id) const;
    KelPlayer* FindPlayer(const std::string& name) const;
    // Same port and IPv4 address.
    KelPlayer* FindPlayer(const Network::SocketAddress& address) const;
    bool Contains(const KelPlayer* player) const;
    void Clear() { members_.clear(); }
    // Ids may change after members were added (a joining client learns its
    // own id last).
    void SortById();

    int GetMemberCount() const { return static_cast<int>(members_.size()); }
    const std::vector<Core::SmartPointer<KelPlayer>>& GetMembers() const { return members_; }

private:
    template <typename Match>
    bool RemoveIf(Match match);
    template <typename Match>
    KelPlayer* FindIf(Match match) const;

    std::string name_;
    std::int32_t id_ = 0;
    Core::SmartPointer<KelPlayer> owner_;
    std::vector<Core::SmartPointer<KelPlayer>> members_;
};

} // namespace Kelvane
