/*
 * Implements the shared parts of the integrators. Construction copies the initial state into both
 * the state and work arrays. Finish commits a step. The stream code writes state, then work, then
 * time, and Read checks the lengths.
 */
#include "physics/ODESolver.h"

#include "core/File.h"

namespace Physics2D {

ODESolver::ODESolver(DerivativeFunction derivative, std::span<const float> initial, RigidBody* body)
    : state_(initial)
    , work_(initial)
    , derivative_(derivative)
    , body_(body)
{
}

// Each scheme's Step leaves the new state in work_. Copying it over state_ leaves the two arrays
// equal until the next Step.
void ODESolver::Finish(float h)
{
    state_ = work_;
    time_ += h;
}

void ODESolver::Write(Core::File& file)
{
    WriteFloatArray(file, state_);
    WriteFloatArray(file, work_);
    file.WriteFloat(time_);
}

void ODESolver::Read(Core::File& file)
{
    ReadFloatArray(file, state_);
    ReadFloatArray(file, work_);
    file.ReadFloat(time_);
    if (work_.size() != state_.size())
        file.MarkFailed();
}

void ODESolver::ReadStage(Core::File& file, SolverArray& stage)
{
    // A failed read leaves stage unchanged and skips the length check.
    if (ReadFloatArray(file, stage) && stage.size() != state_.size())
        file.MarkFailed();
}

void WriteFloatArray(Core::File& file, std::span<const float> values)
{
    file.WriteUInt32(static_cast<std::uint32_t>(values.size()));
    for (float value : values)
        file.WriteFloat(value);
}

bool ReadFloatArray(Core::File& file, SolverArray& values)
{
    std::uint32_t count = 0;
    // CheckCount weighs count times sizeof(float) against the file before any allocation, so a
    // corrupt count never sizes the array.
    if (!file.ReadUInt32(count) || !file.CheckCount(count, sizeof(float)))
        return false;
    SolverArray read(count);
    for (float& value : read)
        file.ReadFloat(value);
    if (file.HasFailed())
        return false;
    values = std::move(read);
    return true;
}

} // namespace Physics2D
