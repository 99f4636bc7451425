#include "bridges/StoredClientId.h"

#include <memory>

#include "boot/services/SecretInter.h"
#include "core/calltable/InterClassHelperAdaptor.h"

namespace GAMEPLATFORM {

std::string StoredClientId::Read(Blob r_blob) {
    auto scripts = GAME::InterClassHelperAdaptor::CreateAutoScripts();
    if (!scripts) return {};
    try {
        std::string id =
            GAME::SecretInter::ByteToString(std::make_shared<std::vector<std::uint8_t>>(((*scripts).*r_blob)()));
        scripts->Dispose();
        return id;
    } catch (...) {
        scripts->Dispose();
        throw;
    }
}

}  // namespace GAMEPLATFORM
