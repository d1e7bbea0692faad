#pragma once

#include "collision/FiniteValues.h"
#include "core/File.h"

#include <algorithm>
#include <array>
#include <memory>

namespace Collision2D {

// The four mirror images of a frame shape, in stream order. A mirrored sprite
// picks its variant instead of computing anything per frame.
enum class Flip : int
{
    NoFlip = 0,
    HVFlip = 1,
    HFlip = 2,
    VFlip = 3,
};

inline constexpr int kFlipVariantCount = 4;

inline Flip SelectFlip(bool horizontal, bool vertical)
{
    if (horizontal)
        return vertical ? Flip::HVFlip : Flip::HFlip;
    return vertical ? Flip::VFlip : Flip::NoFlip;
}

// Four owned geometries, one per flip variant; each is null until set.
template <typename Geometry>
class FlipVariants
{
public:
    FlipVariants() = default;
    FlipVariants(const FlipVariants& other) { *this = other; }
    FlipVariants& operator=(const FlipVariants& other)
    {
        for (int i = 0; i < kFlipVariantCount; ++i) {
            const Geometry* source = other.variants_[static_cast<std::size_t>(i)].get();
            variants_[static_cast<std::size_t>(i)] = source ? std::make_unique<Geometry>(*source) : nullptr;
        }
        return *this;
    }

    const Geometry* Get(Flip flip) const { return variants_[Slot(flip)].get(); }
    Geometry* Get(Flip flip) { return variants_[Slot(flip)].get(); }

    // Copies the value into the variant, creating it when it is missing; a
    // value that is not finite changes nothing, as the stream refuses it.
    void Set(Flip flip, const Geometry& value)
    {
        if (!IsFinite(value))
            return;
        auto& slot = variants_[Slot(flip)];
        if (slot)
            *slot = value;
        else
            slot = std::make_unique<Geometry>(value);
    }

    // A missing variant is written as a default geometry, so every record has
    // the same size.
    void Write(Core::File& file) const
    {
        for (const auto& variant : variants_)
            (variant ? *variant : Geometry()).Write(file);
    }

    // Reads all four into fresh geometries; nothing changes when the file
    // fails, as it does for a geometry that is not finite.
    bool Read(Core::File& file)
    {
        std::array<Geometry, kFlipVariantCount> read;
        for (Geometry& variant : read)
            variant.Read(file);
        if (!file.HasFailed() && !std::all_of(read.begin(), read.end(), [](const Geometry& g) { return IsFinite(g); }))
            file.MarkFailed();
        if (file.HasFailed())
            return false;
        for (int i = 0; i < kFlipVariantCount; ++i)
            variants_[static_cast<std::size_t>(i)] = std::make_unique<Geometry>(read[static_cast<std::size_t>(i)]);
        return true;
    }

private:
    static std::size_t Slot(Flip flip) { return static_cast<std::size_t>(flip); }

    std::array<std::unique_ptr<Geometry>, kFlipVariantCount> variants_;
};

} // namespace Collision2D
