/*
 * Keeps a pass's states at one per kind and applies them in list order through the process's
 * renderer. Copying clones each state, so copies share none.
 */
#include "renderer/Pass.h"

#include "renderer/IRenderer.h"

#include <cassert>

namespace Renderer {

Pass::Pass(const Pass& other)
    : Core::Object(other)
    , states_(other.states_.CloneEntries())
{
}

int Pass::AddState(State* state)
{
    assert(state);
    std::vector<Core::SmartPointer<State>>& states = states_.GetEntries();
    for (std::size_t i = 0; i < states.size(); ++i) {
        // Matching by kind keeps one state per kind. The replacement takes the old state's slot,
        // so its apply order is kept.
        if (states[i]->GetKind() == state->GetKind()) {
            states[i] = state;
            return static_cast<int>(i);
        }
    }
    states_.Add(state);
    return states_.GetCount() - 1;
}

void Pass::Apply() const
{
    const Core::SmartPointer<IRenderer> renderer = GetRenderer();
    assert(renderer);
    for (const Core::SmartPointer<State>& state : states_.GetEntries())
        state->Apply(renderer.Get());
}

} // namespace Renderer
