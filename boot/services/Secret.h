#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace GAME {

// The copies of the content key and the assembly mask that the rest of the host reads, taken once
// at first use through the call table ("GAME.SecretInter"); without the table's rows the key stays
// empty and the mask 0.
class Secret {
public:
    static constexpr std::string_view CLASS_NAME = "GAME.SecretInter";

    Secret() = delete;

    static const std::string& secretName() { return Get().m_secret_name; }
    static std::uint8_t secretDll() { return Get().m_secret_dll; }

    // Forgets the values, so the next read builds them again (tests only).
    static void ResetForTesting();

    // What is built once per run (internal).
    struct Values {
        std::string m_secret_name;
        std::uint8_t m_secret_dll = 0;
    };

private:
    static const Values& Get();
};

}  // namespace GAME
