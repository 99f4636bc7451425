#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clr/Domain.h"

namespace clrtest {

std::vector<std::uint8_t> ReadManaged(std::string_view r_file);  // from the managed build folder
// The line of the fixture source that carries r_marker (1-based).
int FixtureLine(std::string_view r_marker);
std::string FixtureSourceName();  // "GameMain.cs"

// The host surface and the update-assembly fixture (with its symbols), loaded once per process
// into the started runtime, with the fixture's internal calls bound.
struct Loaded {
    platform::clr::Domain& domain;
    platform::clr::AssemblyHandle hostSurface;
    platform::clr::AssemblyHandle game;
};
Loaded& LoadedGame();

// The fixture's internal calls: GAME.Native::Add/Fail/Stack. Fail throws ManagedThrow::Argument
// with the text it was given, after a guard object's destructor has counted itself.
void BindFixtureCalls(platform::clr::Domain& r_domain);
int DestroyedGuards();

// Looks a method up and fails the test when it is missing.
platform::clr::MethodHandle Method(platform::clr::Domain& r_domain, std::string_view r_type, std::string_view r_name,
                                   int r_parameterCount);

}  // namespace clrtest
