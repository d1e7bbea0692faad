#pragma once

#include "math/Color.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// The network states of game objects as bytes, written field by field the way
// a peer lays them out: what the object's own writers must produce, and what
// tests feed its readers.
namespace FrameworkTesting {

class Wire
{
public:
    Wire& Int(std::int32_t value) { return Raw(&value, sizeof value); }
    Wire& Float(float value) { return Raw(&value, sizeof value); }
    Wire& Double(double value) { return Raw(&value, sizeof value); }
    Wire& Byte(std::uint8_t value) { return Raw(&value, 1); }
    // A network string: int32 count, then the bytes.
    Wire& Str(std::string_view text)
    {
        Int(static_cast<std::int32_t>(text.size()));
        return Raw(text.data(), text.size());
    }
    // A stream string: uint32 count, then the bytes.
    Wire& UStr(std::string_view text) { return Str(text); }
    Wire& Colour(const Math::Color& colour) { return Float(colour.r).Float(colour.g).Float(colour.b).Float(colour.a); }
    Wire& Append(const std::vector<std::uint8_t>& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }

    std::vector<std::uint8_t> bytes;

private:
    Wire& Raw(const void* data, std::size_t size)
    {
        const auto* first = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), first, first + size);
        return *this;
    }
};

// The fields both states start with.
struct HeadState
{
    std::string name = "n";
    float x = 0.0f;
    float y = 0.0f;
    float centreX = 0.0f;
    float centreY = 0.0f;
    float angle = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool visible = true;
};

struct FullState : HeadState
{
    float lifeTime = 0.0f;
    float age = 0.0f;
    float zOrder = 0.0f;
    Math::Color colour{1.0f, 1.0f, 1.0f, 1.0f};
    bool hasId = false;
    std::int32_t owner = 0;
    std::int32_t number = 0;
    bool scriptFlag = false;
    std::string script;
    bool clonedScript = false;
    bool scriptLoaded = false;
};

struct SyncState : HeadState
{
    Math::Color colour{1.0f, 1.0f, 1.0f, 1.0f};
    bool scriptFlag = false;
    bool scriptLoaded = false;
    // Sent only when both flags are set.
    std::string script;
};

inline Wire& Head(Wire& wire, const HeadState& state)
{
    return wire.Str(state.name)
        .Float(state.x)
        .Float(state.y)
        .Float(state.centreX)
        .Float(state.centreY)
        .Float(state.angle)
        .Float(state.scaleX)
        .Float(state.scaleY)
        .Byte(state.visible);
}

inline Wire Full(const FullState& state)
{
    Wire wire;
    Head(wire, state).Float(state.lifeTime).Float(state.age).Float(state.zOrder).Colour(state.colour).Int(0).Int(0);
    wire.Byte(state.hasId);
    if (state.hasId)
        wire.Int(state.owner).Int(state.number);
    return std::move(wire.Byte(state.scriptFlag).Str(state.script).Byte(state.clonedScript).Byte(state.scriptLoaded));
}

inline Wire Sync(const SyncState& state)
{
    Wire wire;
    Head(wire, state).Colour(state.colour).Byte(state.scriptFlag).Byte(state.scriptLoaded);
    if (state.scriptFlag && state.scriptLoaded)
        wire.Str(state.script);
    return wire;
}

} // namespace FrameworkTesting
