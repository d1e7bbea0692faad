// A layer of 1,000 scripted game objects, each with an "Update" hook, ticked
// as a frame ticks it, through the headless game harness. The objects share
// one compiled chunk: one is read from a saved form with its script flag set,
// the others are its copies.
#include "framework/Layer.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameObjectScripts.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kObjects = 1000;
constexpr float kFrame = 0.015625f;

void ScriptedTick(benchmark::State& state)
{
    KelTest::PrepareHeadlessGames();
    KelTest::GameHarness harness(KelTest::TestGameCreator(new KelTest::TestLevelFactory({"level"})));
    harness.WriteFile("Resources/Scripts/tick.lua",
                      "age = 0 function Update(dt) age = age + dt self:SetPositionX(age) end");
    const Core::SmartPointer<Kelvane::GameObject> source = new Kelvane::GameObject();
    source->SetScript("tick.lua");
    source->RunScript(false);
    const Core::SmartPointer<Kelvane::GameObject> first =
        KelTest::ReadGameObject(KelTest::ScriptFlaggedStream(*source));

    const Core::SmartPointer<Kelvane::Layer> layer = new Kelvane::Layer(0.0f);
    layer->AddGameObject(first.Get());
    for (int i = 1; i < kObjects; ++i) {
        auto* copy = static_cast<Kelvane::GameObject*>(first->Clone());
        copy->LoadSharedChunk();
        layer->AddGameObject(copy);
    }
    layer->Update(kFrame);
    if (!first->GetScriptFlag() || first->GetPositionX() != kFrame)
        state.SkipWithError("the objects' Update hooks do not run");

    for (auto _ : state)
        layer->Update(kFrame);
    state.counters["objects"] = kObjects;
    layer->DestroyAll();
}

} // namespace

BENCHMARK(ScriptedTick)->Unit(benchmark::kMillisecond);
