// Interpreted script components on the embedded Mono (managed/fixtures/ScriptComponents.cs): one
// engine frame with N components whose class declares "Update", the same frame with one pending
// timer per component, and the add path (the instance, the host component, the 24 message lookups,
// the constructor and the replay) per component.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "adaptors/ScriptBehaviourAdapter.h"
#include "platform/engine/Player.h"
#include "platform/log/Log.h"
#include "scripthost/ClrController.h"
#include "scripthost/EngineComponentCalls.h"

namespace {

platform::clr::Domain& Loaded() {
    static platform::clr::Domain& domain = []() -> platform::clr::Domain& {
        std::ifstream in(std::filesystem::path(GAMEHOST_MANAGED_DIR) / "DllHostServices.dll", std::ios::binary);
        IL::ClrController::Load(std::make_shared<std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                                            std::istreambuf_iterator<char>()),
                                nullptr);
        return IL::ClrController::appDomain();
    }();
    return domain;
}

void AddSpinners(platform::engine::Player& r_player, int r_count) {
    platform::clr::Domain& domain = Loaded();
    const platform::clr::TypeHandle spinner = IL::ClrController::GetIType("GAME.Spinner");
    for (int i = 0; i < r_count; ++i)
        IL::EngineComponentCalls::AddComponent(domain, r_player.CreateObject("spinner"), spinner);
    r_player.RunFrame(1.0f / 60.0f);  // their Start
}

void FrameOfComponents(benchmark::State& r_state) {
    platform::log::SetMinimumLevel(platform::log::Level::Error);
    platform::engine::Player player;
    AddSpinners(player, static_cast<int>(r_state.range(0)));
    for (auto _ : r_state) player.RunFrame(1.0f / 60.0f);
    r_state.counters["components"] = static_cast<double>(r_state.range(0));
}
BENCHMARK(FrameOfComponents)->Arg(100)->Arg(1000);

// Each component also walks one timer per frame that never falls due.
void FrameOfComponentsWithTimers(benchmark::State& r_state) {
    platform::log::SetMinimumLevel(platform::log::Level::Error);
    platform::engine::Player player;
    AddSpinners(player, static_cast<int>(r_state.range(0)));
    for (platform::engine::SceneObject* object : player.Objects())
        if (auto* component = object->GetComponent<IL::ScriptBehaviourAdapter::Adaptor>())
            component->Invoke("Update", 1e9f);
    for (auto _ : r_state) player.RunFrame(1.0f / 60.0f);
}
BENCHMARK(FrameOfComponentsWithTimers)->Arg(1000);

void AddComponent(benchmark::State& r_state) {
    platform::log::SetMinimumLevel(platform::log::Level::Error);
    platform::engine::Player player;
    platform::clr::Domain& domain = Loaded();
    const platform::clr::TypeHandle spinner = IL::ClrController::GetIType("GAME.Spinner");
    platform::engine::SceneObject& object = player.CreateObject("host");
    int added = 0;
    for (auto _ : r_state) {
        benchmark::DoNotOptimize(IL::EngineComponentCalls::AddComponent(domain, object, spinner));
        if (++added % 1000 == 0) {
            r_state.PauseTiming();
            for (const auto& component : object.components()) player.Destroy(*component);
            player.FlushDestroys();
            r_state.ResumeTiming();
        }
    }
}
BENCHMARK(AddComponent);

}  // namespace

BENCHMARK_MAIN();
