#pragma once

#include "renderer/Pass.h"
#include "renderer/ReferenceList.h"
#include "renderer/State.h"

namespace Renderer {

// Passes, and the renderer values that drawing with them changes: one
// default state per kind the passes hold, captured before a draw and
// restored after it, so one drawable's states never leak into the next.
class Technique : public Core::Object
{
public:
    Technique() = default;
    // The passes and the default states are cloned; the default states are
    // copied as they are, not rebuilt.
    Technique(const Technique& other);
    Technique& operator=(const Technique&) = delete;

    void AddPass(Pass* pass) { passes_.Add(pass); }
    // index must be below the count.
    Pass* GetPass(int index) const { return passes_.Get(index); }
    int GetPassCount() const { return passes_.GetCount(); }

    // Adds a reset clone of the first state of every kind the passes hold
    // and the list lacks, in kind order. Run once the passes are complete: a
    // state added later is applied but never restored.
    void BuildDefaultStates();
    // Every default state takes the process's renderer's current values of
    // its kind.
    void CaptureDefaultStates();
    // Every default state goes back to the process's renderer.
    void RestoreDefaultStates() const;

    int GetDefaultStateCount() const { return defaultStates_.GetCount(); }
    State* GetDefaultState(int index) const { return defaultStates_.Get(index); }

    Technique* Clone() const override { return new Technique(*this); }

private:
    ReferenceList<Pass> passes_;
    ReferenceList<State> defaultStates_;
};

} // namespace Renderer
