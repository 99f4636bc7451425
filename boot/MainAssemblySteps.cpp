// Steps 12 to 14: the update assembly read (from the development folder or from its bundle),
// loaded into the script host, and the hand-over to its "GAME.Main" / "Start".
#include <filesystem>
#include <string>
#include <vector>

#include "boot/AssemblyLoader.h"
#include "boot/BundleCheck.h"
#include "boot/GameSettingNative.h"
#include "boot/Main.h"
#include "boot/services/EditorConfig.h"
#include "boot/services/NativeConfig.h"
#include "boot/services/Secret.h"
#include "content/res/EABLoadType.h"
#include "content/res/ResManager.h"
#include "core/calltable/InterClassHelper.h"
#include "core/util/PathController.h"
#include "core/util/WholeFile.h"
#include "platform/device/Device.h"
#include "platform/engine/TextAsset.h"
#include "platform/log/Log.h"

namespace PROGRAM {

namespace {

constexpr const char* kAssemblyPath = "Other/Common";
// The bundle file of kAssemblyPath below the storage root.
constexpr const char* kAssemblyBundle = "other/common_ab";

std::function<void(const Main&)> g_handOverListener;

core::Bytes BytesOf(const std::shared_ptr<platform::engine::TextAsset>& r_asset) {
    if (!r_asset || r_asset->bytes().empty()) return nullptr;
    const auto bytes = r_asset->bytes();
    return std::make_shared<std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
}

}  // namespace

void Main::LoadImages(const core::Bytes& r_dll, const core::Bytes& r_pdb) {
    GAME::InterClassHelper::Result loaded = GAME::InterClassHelper::RunMethod(
        "IL.ClrController", "Load", {}, {core::Value(r_dll), r_pdb ? core::Value(r_pdb) : core::Value()});
    if (!loaded.hit) GAME::AssemblyLoader::Load(r_dll, r_pdb);
}

core::Task<void> Main::OnLoadDllNative() {
    if (!GAME::EditorConfig::GetValue(GAME::EditorConfigType::Dll读本地, false)) {
        Advance();
        co_return;
    }
    std::string folder = platform::device::Current().dataPath();
    for (std::size_t at; (at = folder.find("Assets")) != std::string::npos;) folder.erase(at, 6);
    folder += "Hotfix/GameMain/GameMain/Dll";
    core::Bytes dll;
    try {
        dll = std::make_shared<std::vector<std::uint8_t>>(core::WholeFile::Read(folder + "/DllGameMain.dll"));
    } catch (...) {
        platform::log::Error("读取本地dll出错 , 路径 : " + folder + "/DllGameMain.dll");
        ShowErrorAndReset(StepError::DLL_GAMEMAIN_READ);
        co_return;
    }
    core::Bytes pdb;
    try {
        pdb = std::make_shared<std::vector<std::uint8_t>>(core::WholeFile::Read(folder + "/DllGameMain.pdb"));
    } catch (...) {
        platform::log::Error("读取本地pdb出错 , 路径 : " + folder + "/DllGameMain.pdb");
        pdb = nullptr;
    }
    LoadImages(dll, pdb);
    Advance();
}

core::Task<void> Main::OnLoadDllData() {
    if (GAME::EditorConfig::GetValue(GAME::EditorConfigType::Dll读本地, false)) {
        Advance();
        co_return;
    }
    // The assembly is code that will run: it is read only from a bundle whose bytes are the
    // ones recorded for it when it was installed.
    const std::string* recorded = GAME::GameSettingNative::instance().abVersions.Find(kAssemblyBundle);
    const std::string expected = recorded != nullptr ? *recorded : std::string();
    if (expected.empty()) {
        // Installed without a check (its list line has no MD5 text), or not installed at all.
        platform::log::Error(std::string("校验") + kAssemblyBundle + "失败 , 没有记录md5 , 不加载");
        ShowErrorAndReset(StepError::DLL_GAMEMAIN_READ);
        co_return;
    }
    const std::string actual =
        co_await BundleCheck::FileMd5Async(VORODE::PathController::persistentDataPath() + "/" + kAssemblyBundle);
    if (!BundleCheck::Matches(actual, expected)) {
        platform::log::Error(std::string("校验") + kAssemblyBundle + "失败 , md5不一致 , 记录 = " + expected +
                             " , 实际 = " + actual);
        ShowErrorAndReset(StepError::DLL_GAMEMAIN_READ);
        co_return;
    }
    core::Bytes dll = BytesOf(co_await VORODE::ResManager::LoadAsyncTask<platform::engine::TextAsset>(
        kAssemblyPath, "DllGameMain.dll", VORODE::EABLoadType::AB));
    if (!dll) {
        ShowErrorAndReset(StepError::DLL_GAMEMAIN_READ);
        co_return;
    }
    core::Bytes pdb;
    if (GAME::NativeConfig::instance().usePdb())
        pdb = BytesOf(co_await VORODE::ResManager::LoadAsyncTask<platform::engine::TextAsset>(
            kAssemblyPath, "DllGameMain.pdb", VORODE::EABLoadType::AB));
    const std::uint8_t mask = GAME::Secret::secretDll();
    if (mask != 0) {
        for (std::uint8_t& b : *dll) b ^= mask;
        if (pdb)
            for (std::uint8_t& b : *pdb) b ^= mask;
    }
    LoadImages(dll, pdb);
    Advance();
}

core::Task<void> Main::OnInitialized() {
    HideProcess();
    GAME::InterClassHelper::Result called = GAME::InterClassHelper::RunMethod(
        "IL.ClrController", "CallFunction", {},
        {core::Value("GAME.Main"), core::Value("Start"), core::Value(), core::Value()});
    if (!called.hit) GAME::AssemblyLoader::CallFunction("GAME.Main", "Start", {}, {});
    if (g_handOverListener) g_handOverListener(*this);
    co_return;
}

void Main::SetHandOverListener(std::function<void(const Main&)> r_listener) {
    g_handOverListener = std::move(r_listener);
}

}  // namespace PROGRAM
