#pragma once

#include "core/File.h"

#include <cstdint>

namespace Kelvane {

// The version of the saved-game record, raised whenever the record changes.
// From 4 on state machines store their times in whole ticks of StepTime and
// the race's objects their own state.
inline constexpr std::uint32_t kSavedGameVersion = 4;
// The version before it, which this build still reads as it was written:
// state-machine times in float seconds, the race's objects as bare sprites.
inline constexpr std::uint32_t kPreviousSavedGameVersion = 3;

// Whether the stream holds a record of the previous version, which the
// readers whose record changed read in its old form.
inline bool HoldsPreviousSavedGame(const Core::File& file)
{
    return file.GetRecordVersion() == kPreviousSavedGameVersion;
}

} // namespace Kelvane
