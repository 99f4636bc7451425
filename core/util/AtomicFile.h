#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace core {

// Writes the bytes to a temporary file beside r_path, flushes it to disk and renames it over
// r_path, so a crash leaves either the old file or the new one, never a torn one. Parent folders
// are made as needed. False (and r_path untouched) when any step fails; r_error gets the reason.
bool WriteFileAtomically(const std::string& r_path, const std::vector<std::uint8_t>& r_bytes,
                         std::string* r_error = nullptr);

}  // namespace core
