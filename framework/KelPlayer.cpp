/*
 * Builds a session player and picks its input devices: the game's own keyboard and mouse when it
 * is both local and host, otherwise the network ones that CreateNetworkInput assigns.
 */
#include "framework/KelPlayer.h"

#include <utility>

namespace Kelvane {

KelPlayer::KelPlayer(std::string name, bool local, bool host, const Network::SocketAddress& address, std::int32_t id)
    : name_(std::move(name))
    , id_(id)
    , local_(local)
    , host_(host)
    , address_(address)
{
}

Input::Keyboard* KelPlayer::GetKeyboard() const
{
    return local_ && host_ ? Input::GetKeyboard() : networkKeyboard_.Get();
}

Input::Mouse* KelPlayer::GetMouse() const
{
    return local_ && host_ ? Input::GetMouse() : networkMouse_.Get();
}

void KelPlayer::CreateNetworkInput()
{
    // Assigning replaces any devices made by an earlier call.
    networkKeyboard_ = Input::CreateNetworkKeyboard();
    networkMouse_ = Input::CreateNetworkMouse();
}

} // namespace Kelvane
