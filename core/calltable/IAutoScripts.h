#pragma once

#include <cstdint>
#include <vector>

#include "core/lifecycle/Disposable.h"

namespace GAME {

// The build-generated values: blobs that a build stores enciphered, a one-byte mask for the update
// assembly and the test-mode flag. Made by name through InterClassHelperAdaptor::CreateAutoScripts;
// the caller disposes it after one read. Every blob answer is a new array.
class IAutoScripts {
public:
    virtual ~IAutoScripts() = default;
    virtual std::vector<std::uint8_t> GetValueComN() = 0;  // the content key, enciphered with the blob key
    virtual std::uint8_t GetValueComS() = 0;               // assembly mask; 0 means none
    virtual std::vector<std::uint8_t> GetGAID() = 0;       // Google sign-in client id
    virtual std::vector<std::uint8_t> GetLEID() = 0;       // LINE channel id
    virtual std::vector<std::uint8_t> GetBytes() = 0;      // the build configuration's JSON text
    virtual bool IsTestMode() = 0;
    virtual void Dispose() = 0;
};

}  // namespace GAME
