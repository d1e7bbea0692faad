/*
 * Holds the shared helpers: a name lookup over the current level's layers that stops at the first
 * object passing a predicate, the cubic ease-out and linear curves, a strict box test and the
 * minutes:seconds:centiseconds text.
 */
#include "game/common/GameUtilities.h"

#include "core/String.h"
#include "framework/Game.h"
#include "framework/Layer.h"
#include "framework/Level.h"

#include <vector>

Kelvane::GameObject* FindFirstObjectNamed(const std::string& name,
                                          const std::function<bool(Kelvane::GameObject*)>& matches)
{
    const Kelvane::Game* game = Kelvane::Game::GetInstance();
    const Kelvane::Level* level = game ? game->GetCurrentLevel() : nullptr;
    if (!level)
        return nullptr;
    std::vector<Kelvane::GameObject*> named;
    for (unsigned index = 0; index < level->GetLayersCount(); ++index) {
        // Cleared per layer so each search sees only that layer's objects of the name.
        named.clear();
        level->GetLayer(index)->GetGameObjectsByName(name, named);
        for (Kelvane::GameObject* object : named) {
            if (matches(object))
                return object;
        }
    }
    return nullptr;
}

float EaseOutCubic(float t, float duration, float from, float to)
{
    // At t = 0, e is -1 and the factor 0; at t = duration, e is 0 and the factor 1; halfway, e is
    // -0.5 and the factor 0.875.
    const float e = t / duration - 1.0f;
    const float d = to - from;
    return from + (e * e * e + 1.0f) * d;
}

float Lerp(float t, float duration, float from, float to)
{
    const float r = t / duration;
    const float d = to - from;
    return from + r * d;
}

bool IsPointInBox(float x, float y, float centreX, float centreY, float width, float height)
{
    return centreX - width * 0.5f < x && x < centreX + width * 0.5f && centreY - height * 0.5f < y &&
           y < centreY + height * 0.5f;
}

namespace {

std::string TwoDigits(int value)
{
    std::string text = Core::IntToString(value);
    // Pads one digit to two; longer values, such as 125 minutes, stay whole.
    return text.size() < 2 ? "0" + text : text;
}

} // namespace

std::string FormatTiming(int milliseconds)
{
    if (milliseconds < 0)
        return "--:--:--";
    const int minutes = milliseconds / 60000;
    const int seconds = milliseconds % 60000 / 1000;
    // For 75432 ms: 1 minute, 15432 % 60000 / 1000 = 15 seconds, 432 / 10 = 43 centiseconds,
    // giving "01:15:43".
    const int centiseconds = milliseconds % 60000 % 1000 / 10;
    return TwoDigits(minutes) + ":" + TwoDigits(seconds) + ":" + TwoDigits(centiseconds);
}
