#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/async/Task.h"

namespace GAME {

// Unpacks a ZIP archive into a folder on a thread-pool thread. The task completes on the main
// thread (through GameThreadSingleton::RunOnMainThread) with true when every entry was
// extracted, or with false after the failure was written to the error log; files written before
// a failure stay. Entry names that would leave the folder fail the extraction; entries that are
// neither files nor folders are skipped; writes never follow a link. An archive file is read as
// it is unpacked, a block at a time, so memory stays small whatever its size (a deliberate
// change from reading the file whole first); bytes given in memory are read where they are.
// Several extractions may run at once into different folders.
class ZIP {
public:
    static core::Task<bool> Unzip(std::string r_sourceFilePath, std::string r_unZipDir);
    static core::Task<bool> Unzip(std::vector<std::uint8_t> r_bytes, std::string r_unZipDir);

private:
    using Source = std::variant<std::string, std::vector<std::uint8_t>>;  // a file path or the bytes
    static void OnUnzip(core::TaskCompletionSource<bool> r_tsk, Source r_source, std::string r_unZipDir);
    static void Work(const core::TaskCompletionSource<bool>& r_tsk, Source& r_source, std::string& r_unZipDir);
    static void Complete(const core::TaskCompletionSource<bool>& r_tsk, bool r_result);
};

}  // namespace GAME
