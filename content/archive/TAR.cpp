#include "content/archive/TAR.h"

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include "core/util/ConfinedFolder.h"
#include "core/util/Exception.h"
#include "core/util/SafePath.h"
#include "platform/archive/ArchiveReader.h"
#include "platform/clock/Clock.h"
#include "platform/engine/Component.h"
#include "platform/engine/Player.h"
#include "platform/engine/SceneObject.h"
#include "platform/log/Log.h"

namespace GAME {
namespace {

using platform::archive::ArchiveEntry;
using platform::archive::ArchiveFormat;
using platform::archive::ArchiveReader;
using platform::archive::EntryKind;

constexpr std::size_t kCopyBufferBytes = 64 * 1024;

// Carries the routines of every TAR extraction: a component on a scene object of its own that
// survives scene loads, made on first use by the live player.
class TarRoutineHost final : public platform::engine::Component {
public:
    static TarRoutineHost& Get() {
        static platform::engine::Ref<TarRoutineHost> host;  // main thread only
        if (TarRoutineHost* live = host.Get()) return *live;
        platform::engine::Player* player = platform::engine::Player::Current();
        if (player == nullptr || !player->IsMainThread())
            throw std::logic_error("TAR.Untar runs on the main thread of a running player");
        platform::engine::SceneObject& object = player->CreateObject("GAME.TAR");
        player->DontDestroyOnLoad(object);
        TarRoutineHost& created = object.AddComponent<TarRoutineHost>();
        host =
            platform::engine::Ref<TarRoutineHost>(std::static_pointer_cast<TarRoutineHost>(created.shared_from_this()));
        return created;
    }
};

std::string MessageOf(const std::exception_ptr& r_error) { return core::ExceptionMessage(r_error); }

}  // namespace

// One extraction in progress. The reader and the bytes it reads live here until the end.
struct TAR::Routine {
    std::vector<std::uint8_t> bytes;
    std::string dir;
    std::function<void()> onSuccess;
    std::function<void()> onError;
    std::unique_ptr<ArchiveReader> reader;
    platform::clock::SteadyTime due{};

    void Fail(const std::string& r_message) {
        platform::log::Error(r_message);
        reader.reset();
        if (!onError) return;
        try {
            onError();
        } catch (...) {
            platform::log::Error(MessageOf(std::current_exception()));
        }
    }

    // One step of the routine; true when it has ended.
    bool Step() {
        if (platform::clock::Current().Steady() < due) return false;
        try {
            if (std::optional<ArchiveEntry> entry = reader->Next()) {
                UntarFile(*entry, *reader, dir);
                due = platform::clock::Current().Steady() + std::chrono::milliseconds(kStepPauseMilliseconds);
                return false;
            }
            reader->Close();
        } catch (...) {
            Fail(MessageOf(std::current_exception()));
            return true;
        }
        reader.reset();
        bytes = {};
        if (onSuccess) {
            try {
                onSuccess();
            } catch (...) {
                // The extraction itself succeeded: report the callback's failure, but do not
                // announce a second, contradictory outcome through the error callback.
                platform::log::Error(MessageOf(std::current_exception()));
            }
        }
        return true;
    }
};

void TAR::Untar(std::vector<std::uint8_t> r_bytes, std::string r_pathDir, std::function<void()> r_onSuccessCallback,
                std::function<void()> r_onErrorCallback) {
    if (r_bytes.empty()) {
        if (r_onErrorCallback) r_onErrorCallback();
        return;
    }
    OnUntar(std::move(r_bytes), std::move(r_pathDir), std::move(r_onSuccessCallback), std::move(r_onErrorCallback));
}

void TAR::OnUntar(std::vector<std::uint8_t> r_bytes, std::string r_pathDir, std::function<void()> r_onSuccessCallback,
                  std::function<void()> r_onErrorCallback) {
    TarRoutineHost& host = TarRoutineHost::Get();
    auto routine = std::make_shared<Routine>();
    routine->bytes = std::move(r_bytes);
    routine->dir = std::move(r_pathDir);
    routine->onSuccess = std::move(r_onSuccessCallback);
    routine->onError = std::move(r_onErrorCallback);
    try {
        routine->reader = std::make_unique<ArchiveReader>(ArchiveFormat::Tar, routine->bytes);
    } catch (...) {
        routine->Fail(MessageOf(std::current_exception()));
        return;
    }
    // The first step runs now, the later ones once per frame after the pause.
    host.StartRoutine([routine] { return routine->Step(); });
}

void TAR::UntarFile(const ArchiveEntry& r_zip, ArchiveReader& r_zipInStream, const std::string& r_dirPath) {
    if (r_zip.name.empty()) return;
    try {
        // The name is joined to the folder as text, "dir" + "/" + name, so leading slashes only
        // repeat the separator.
        std::string_view name = r_zip.name;
        while (!name.empty() && name.front() == '/') name.remove_prefix(1);
        core::SafePath::Joined checked = core::SafePath::Relative(name.empty() ? std::string_view(".") : name);
        if (!checked.ok()) throw core::Exception(checked.error);
        if (r_zip.kind == EntryKind::Other) return;  // links and devices are never made

        core::ConfinedFolder folder(r_dirPath);
        if (IsDirectory(r_zip.name)) {
            folder.CreateFolders(name.empty() ? std::string_view(".") : name);
            return;
        }
        core::ConfinedFolder::File file =
            folder.CreateFile(name, core::ConfinedFolder::Existing::Replace, /*r_createParents=*/false);
        std::vector<std::uint8_t> buffer(kCopyBufferBytes);
        for (;;) {
            std::size_t count = r_zipInStream.Read(buffer);
            if (count == 0) break;
            file.Write(std::span<const std::uint8_t>(buffer.data(), count));
        }
        file.Close();
    } catch (...) {
        // Callers see one general failure whatever went wrong with the entry.
        throw core::Exception(std::string(kEntryFailureMessage));
    }
}

bool TAR::IsDirectory(std::string_view path) { return !path.empty() && path.back() == '/'; }

}  // namespace GAME
