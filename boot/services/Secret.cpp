#include "boot/services/Secret.h"

#include <mutex>
#include <optional>

#include "core/calltable/InterClassHelper.h"

namespace GAME {

namespace {
std::mutex g_lock;
std::optional<Secret::Values> g_values;
}  // namespace

void Secret::ResetForTesting() {
    std::scoped_lock lock(g_lock);
    g_values.reset();
}

const Secret::Values& Secret::Get() {
    std::scoped_lock lock(g_lock);
    if (g_values) return *g_values;
    g_values = [] {
        Values taken;
        auto name = InterClassHelper::RunMethod(CLASS_NAME, "GetSecretName");
        if (!name.hit) return taken;
        if (const std::string* text = name.result.TryText()) taken.m_secret_name = *text;
        auto dll = InterClassHelper::RunMethod(CLASS_NAME, "GetSecretDll");
        if (!dll.hit) return taken;
        if (const std::uint8_t* mask = dll.result.TryGet<std::uint8_t>()) taken.m_secret_dll = *mask;
        return taken;
    }();
    return *g_values;
}

}  // namespace GAME
