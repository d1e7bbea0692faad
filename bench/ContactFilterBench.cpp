// The longest contact filter, level 9's, asked as the physics step asks it:
// once per contact point, over pairs that its rules name and pairs that no
// rule names, with and without a second object.
#include "core/SmartPointer.h"
#include "framework/Game.h"
#include "framework/GameObject.h"
#include "game/common/DunehopClass.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

void BM_Level9ContactFilter(benchmark::State& state)
{
    const std::vector<std::pair<std::string, std::string>> mix = {
        {"wheelRight", "elevator15"}, {"elevator", "body"},     {"body", "wheelLeft"},
        {"wheelLeft", "checkPoint"},  {"endPoint", "body"},     {"elevator11", "wheelLeft"},
        {"elevator1", "wheelLeft"},   {"ball", "wheelRight"},   {"body", ""},
        {"wheelLeft", ""},            {"checkPoint", ""},       {"elevator8", "body"},
    };
    std::map<std::string, Core::SmartPointer<Kelvane::GameObject>> objects;
    std::vector<std::pair<Kelvane::GameObject*, Kelvane::GameObject*>> questions;
    for (const auto& [a, b] : mix) {
        for (const std::string& name : {a, b}) {
            if (!name.empty() && !objects[name]) {
                objects[name] = new Kelvane::GameObject();
                objects[name]->SetName(name);
            }
        }
        questions.emplace_back(objects[a].Get(), b.empty() ? nullptr : objects[b].Get());
    }

    for (auto _ : state) {
        for (const auto& [a, b] : questions) {
            float restitution = 0.3f;
            float friction = 0.5f;
            Kelvane::Game::SetOneWayCollision(false);
            benchmark::DoNotOptimize(DunehopClass::QueryCollisionLevel9(a, b, restitution, friction));
            benchmark::DoNotOptimize(restitution);
            benchmark::DoNotOptimize(friction);
        }
    }
    // Seconds per question, the figure that guards the filter.
    state.counters["per_question"] = benchmark::Counter(static_cast<double>(questions.size()),
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_Level9ContactFilter);

} // namespace
