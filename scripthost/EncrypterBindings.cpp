// Call bindings of VORODE.Encrypter: the host's XXTEA over a managed byte array. The pass-through
// cases (no data, no key) stay in managed code, which hands back the caller's own array.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/crypto/Encrypter.h"
#include "platform/clr/InternalCallTable.h"
#include "platform/clr/ManagedThrow.h"
#include "scripthost/ClrController.h"

namespace VORODE {
namespace {

using platform::clr::ManagedRef;

ManagedRef Cipher(ManagedRef r_buffer, std::string r_key, bool r_encrypt) {
    platform::clr::Domain& domain = IL::ClrController::appDomain();
    std::optional<std::vector<std::uint8_t>> bytes = domain.ReadBytes(r_buffer);
    if (!bytes) throw platform::clr::ManagedThrow::NullReference("Encrypter: no byte array");
    // The copy read out of the managed array is ours, so the cipher works in its storage.
    std::optional<std::vector<std::uint8_t>> result;
    if (r_encrypt)
        result = Encrypter::Encrypt(std::move(*bytes), r_key);
    else
        result = Encrypter::Decrypt(std::move(*bytes), r_key);
    if (!result) return {};
    return domain.NewBytes(*result);
}

const platform::clr::InternalCallRow g_cipher{"VORODE.Encrypter::Cipher", platform::clr::BindInternalCall<&Cipher>()};

}  // namespace
}  // namespace VORODE
