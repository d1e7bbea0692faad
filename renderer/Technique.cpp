/*
 * Builds, captures and restores the default states of a technique's passes. BuildDefaultStates
 * collects one reset clone per state kind found in the passes, kept sorted by kind.
 * CaptureDefaultStates fills each clone from the renderer before a draw, and RestoreDefaultStates
 * applies them back after it.
 */
#include "renderer/Technique.h"

#include "renderer/IRenderer.h"

#include <algorithm>
#include <cassert>

namespace Renderer {

namespace {

// Equality by kind alone, for std::unique: two states of one kind are duplicates whatever their
// values.
bool SameKind(const Core::SmartPointer<State>& a, const Core::SmartPointer<State>& b)
{
    return a->GetKind() == b->GetKind();
}

bool KindBefore(const Core::SmartPointer<State>& a, const Core::SmartPointer<State>& b)
{
    return a->GetKind() < b->GetKind();
}

} // namespace

Technique::Technique(const Technique& other)
    : Core::Object(other)
    , passes_(other.passes_.CloneEntries())
    , defaultStates_(other.defaultStates_.CloneEntries())
{
}

void Technique::BuildDefaultStates()
{
    std::vector<Core::SmartPointer<State>>& defaults = defaultStates_.GetEntries();
    for (const Core::SmartPointer<Pass>& pass : passes_.GetEntries()) {
        for (unsigned i = 0; i < pass->GetStateCount(); ++i) {
            State* clone = pass->GetState(static_cast<int>(i))->Clone();
            // Reset, so the list holds each kind's default values rather than this pass's.
            clone->SetDefaults();
            defaults.emplace_back(clone);
            // Stable, so a kind already listed keeps its earlier clone and
            // the new one is the duplicate dropped.
            std::stable_sort(defaults.begin(), defaults.end(), KindBefore);
            defaults.erase(std::unique(defaults.begin(), defaults.end(), SameKind), defaults.end());
        }
    }
}

void Technique::CaptureDefaultStates()
{
    const Core::SmartPointer<IRenderer> renderer = GetRenderer();
    assert(renderer);
    for (const Core::SmartPointer<State>& state : defaultStates_.GetEntries())
        state->Capture(renderer.Get());
}

void Technique::RestoreDefaultStates() const
{
    const Core::SmartPointer<IRenderer> renderer = GetRenderer();
    assert(renderer);
    for (const Core::SmartPointer<State>& state : defaultStates_.GetEntries())
        state->Apply(renderer.Get());
}

} // namespace Renderer
