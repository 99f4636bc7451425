#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::archive {
class ArchiveReader;
struct ArchiveEntry;
}  // namespace platform::archive

namespace GAME {

// Unpacks a TAR archive held in memory into a folder as a main-thread routine: one entry per
// step, at least 10 ms and one frame apart, so a large archive never holds up a frame for more
// than one entry. The first entry is written before Untar returns. At the end the success
// callback runs; on a failure the message goes to the error log and the error callback runs
// instead (each only when given). A success callback that throws is logged and does not also
// raise the error callback. Entry names are joined to the folder as text ("/x" lands in x) and
// may not climb out of it; entries that are neither files nor folders are skipped; a file
// replaces whatever file was at its place, never following a link there. File entries do not
// make their folders: those must exist or come earlier in the archive. Main thread only.
class TAR {
public:
    static void Untar(std::vector<std::uint8_t> r_bytes, std::string r_pathDir,
                      std::function<void()> r_onSuccessCallback = {}, std::function<void()> r_onErrorCallback = {});

    // The one message logged for an entry that cannot be written, whatever the cause.
    static constexpr std::string_view kEntryFailureMessage = "Exception of type 'System.Exception' was thrown.";
    // The pause between two entries.
    static constexpr int kStepPauseMilliseconds = 10;

private:
    struct Routine;
    static void OnUntar(std::vector<std::uint8_t> r_bytes, std::string r_pathDir,
                        std::function<void()> r_onSuccessCallback, std::function<void()> r_onErrorCallback);
    static void UntarFile(const platform::archive::ArchiveEntry& r_zip, platform::archive::ArchiveReader& r_zipInStream,
                          const std::string& r_dirPath);
    static bool IsDirectory(std::string_view path);
};

}  // namespace GAME
