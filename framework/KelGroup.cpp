/*
 * Keeps a group's members as counted references in a vector sorted by player id. AddPlayer refuses
 * duplicates and inserts each new member at its sorted place. Lookups and removals scan the vector
 * linearly through two shared template helpers that take a match predicate. Unless an id is given,
 * a group's id comes from a process-wide atomic counter.
 */
#include "framework/KelGroup.h"

#include "network/SocketAddress.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace Kelvane {

namespace {

// Group ids count up over the whole run from the default group's.
std::atomic<std::int32_t> lastGroupId{KelGroup::kDefaultGroupId};

} // namespace

// The counter is pre-incremented from kDefaultGroupId, so the first group made this way gets id 2.
// Because the counter is atomic, groups built on different threads still get distinct ids.
KelGroup::KelGroup(std::string name)
    : KelGroup(std::move(name), ++lastGroupId)
{
}

KelGroup::KelGroup(std::string name, std::int32_t id)
    : name_(std::move(name))
    , id_(id)
{
}

bool KelGroup::AddPlayer(KelPlayer* player)
{
    // Duplicates are judged by id alone, through a linear FindPlayer scan.
    if (player == nullptr || FindPlayer(player->GetID()) != nullptr)
        return false;
    // upper_bound relies on the vector already being sorted. With member ids 2, 5 and 9, a new id
    // 7 goes in before 9. If ids have changed since members were added, SortById has to restore
    // the order first.
    const auto place = std::upper_bound(members_.begin(), members_.end(), player->GetID(),
                                        [](std::int32_t id, const auto& member) { return id < member->GetID(); });
    members_.insert(place, Core::SmartPointer<KelPlayer>(player));
    return true;
}

template <typename Match>
bool KelGroup::RemoveIf(Match match)
{
    // Only the first match is erased. If two members share a name, removing by that name leaves
    // the second one in place.
    const auto found = std::find_if(members_.begin(), members_.end(), [&](const auto& member) { return match(*member); });
    if (found == members_.end())
        return false;
    members_.erase(found);
    return true;
}

template <typename Match>
KelPlayer* KelGroup::FindIf(Match match) const
{
    const auto found = std::find_if(members_.begin(), members_.end(), [&](const auto& member) { return match(*member); });
    // The returned pointer is not counted. It stays valid only while the group, or someone else,
    // still holds the member.
    return found == members_.end() ? nullptr : found->Get();
}

bool KelGroup::RemovePlayer(std::int32_t id)
{
    return RemoveIf([id](const KelPlayer& member) { return member.GetID() == id; });
}

bool KelGroup::RemovePlayer(const std::string& name)
{
    return RemoveIf([&name](const KelPlayer& member) { return member.GetName() == name; });
}

KelPlayer* KelGroup::FindPlayer(std::int32_t id) const
{
    return FindIf([id](const KelPlayer& member) { return member.GetID() == id; });
}

KelPlayer* KelGroup::FindPlayer(const std::string& name) const
{
    return FindIf([&name](const KelPlayer& member) { return member.GetName() == name; });
}

KelPlayer* KelGroup::FindPlayer(const Network::SocketAddress& address) const
{
    return FindIf([&address](const KelPlayer& member) { return member.GetAddress().Equals(address); });
}

bool KelGroup::Contains(const KelPlayer* player) const
{
    return player != nullptr && FindPlayer(player->GetID()) != nullptr;
}

// A stable sort keeps members with equal ids in their current relative order.
void KelGroup::SortById()
{
    std::stable_sort(members_.begin(), members_.end(),
                     [](const auto& a, const auto& b) { return a->GetID() < b->GetID(); });
}

} // namespace Kelvane
