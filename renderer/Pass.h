#pragma once

#include "renderer/ReferenceList.h"
#include "renderer/State.h"

namespace Renderer {

// Render states applied together before a drawable is drawn; at most one
// state of each kind.
class Pass : public Core::Object
{
public:
    Pass() = default;
    // The states are cloned.
    Pass(const Pass& other);
    Pass& operator=(const Pass&) = delete;

    // Replaces the state of the same kind in its place, or appends; answers
    // the state's index. The state must not be null.
    int AddState(State* state);
    // index must be below the count.
    State* GetState(int index) const { return states_.Get(index); }
    unsigned GetStateCount() const { return static_cast<unsigned>(states_.GetCount()); }

    // Every state's Apply with the process's renderer, in list order.
    void Apply() const;

    Pass* Clone() const override { return new Pass(*this); }

private:
    ReferenceList<State> states_;
};

} // namespace Renderer
