// The call table's rows for the byte encryption: "VORODE.Encrypter" / "Encrypt", "Decrypt"
// (arguments: the bytes or none, the key text or none) and "IsDecrypt".
#include "core/calltable/InterClassHelperAdaptor.h"
#include "core/calltable/Parameter.h"
#include "core/crypto/Encrypter.h"

namespace GAME {
namespace {

std::string KeyArgument(std::span<const core::Value> r_params) {
    auto key = core::ConvertArgument<std::optional<std::string>>(InterClassHelperAdaptor::Arg(r_params, 1));
    return key ? *key : std::string();
}

const CallTableRow g_encrypt("VORODE.Encrypter", "Encrypt",
                             [](const core::Value&, std::span<const core::Value> r_params) {
                                 auto bytes =
                                     core::ConvertArgument<core::Bytes>(InterClassHelperAdaptor::Arg(r_params, 0));
                                 return core::Value(VORODE::Encrypter::Encrypt(bytes, KeyArgument(r_params)));
                             });

const CallTableRow g_decrypt("VORODE.Encrypter", "Decrypt",
                             [](const core::Value&, std::span<const core::Value> r_params) {
                                 auto bytes =
                                     core::ConvertArgument<core::Bytes>(InterClassHelperAdaptor::Arg(r_params, 0));
                                 return core::Value(VORODE::Encrypter::Decrypt(bytes, KeyArgument(r_params)));
                             });

const CallTableRow g_isDecrypt("VORODE.Encrypter", "IsDecrypt",
                               [](const core::Value&, auto) { return core::Value(VORODE::Encrypter::IsDecrypt()); });

}  // namespace
}  // namespace GAME
