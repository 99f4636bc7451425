/*
 * Keeps one settings record in memory and moves it to and from a JSON file in the storage root.
 * The first access runs Load, which falls back to a fresh record and saves it, so callers get a
 * record even when the file could be neither read nor written. Failures of Load and Save end in
 * the log.
 */
#include "boot/GameSettingNative.h"

#include <exception>
#include <vector>

#include "core/util/AtomicFile.h"
#include "core/util/Exception.h"
#include "core/util/PathController.h"
#include "core/util/WholeFile.h"
#include "platform/log/Log.h"

namespace GAME {
namespace {

// A function-local static is built on the first call, so the start-up order of other statics does
// not matter.
std::unique_ptr<GameSettingNative>& Loaded() {
    static std::unique_ptr<GameSettingNative> instance;
    return instance;
}

}  // namespace

GameSettingNative& GameSettingNative::instance() {
    std::unique_ptr<GameSettingNative>& loaded = Loaded();
    if (!loaded) loaded = Load();
    return *loaded;
}

// References handed out by instance() dangle after this, since the record itself is destroyed.
void GameSettingNative::ForgetInstance() { Loaded().reset(); }

std::string GameSettingNative::PATH() {
    return VORODE::PathController::persistentDataPath() + "/recorder.resource.json";
}

std::unique_ptr<GameSettingNative> GameSettingNative::Load() {
    try {
        if (std::optional<GameSettingNative> read = LoadObjectFromJson<GameSettingNative>(PATH()))
            return std::make_unique<GameSettingNative>(std::move(*read));
    } catch (...) {
        platform::log::Error("Load data error : " + core::ExceptionMessage(std::current_exception()));
    }
    // Reached both when reading threw and when the text did not convert; only the first case is
    // logged here.
    auto fresh = std::make_unique<GameSettingNative>();
    fresh->Save();
    return fresh;
}

void GameSettingNative::Save() const {
    try {
        SaveObjectAsJson(PATH(), *this);
    } catch (...) {
        platform::log::Error("Save data error : " + core::ExceptionMessage(std::current_exception()));
    }
}

void GameSettingNative::WriteText(const std::string& r_path, const std::string& r_text) {
    std::string error;
    if (!core::WriteFileAtomically(r_path, std::vector<std::uint8_t>(r_text.begin(), r_text.end()), &error))
        throw core::Exception(error);
}

std::string GameSettingNative::ReadText(const std::string& r_path) {
    std::vector<std::uint8_t> bytes = core::WholeFile::Read(r_path);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace GAME
