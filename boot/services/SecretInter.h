#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace GAME {

// Builds the content key and reads the assembly mask from the build's stored values, once per run
// at first use, and deciphers stored blobs. Reached by the rest of the host through the call table
// ("GAME.SecretInter"); the configuration reader and the sign-in bridges call ByteToString directly.
// The values never reach a log line.
class SecretInter {
public:
    SecretInter() = delete;

    // The bytes as UTF-8 text, deciphered first with r_secret unless it is empty. None gives "".
    // A blob that does not decipher (its stored length is rejected) throws.
    static std::string ByteToString(const std::shared_ptr<std::vector<std::uint8_t>>& r_buffer,
                                    std::string_view r_secret);
    // The same with the content key.
    static std::string ByteToString(const std::shared_ptr<std::vector<std::uint8_t>>& r_buffer);

    static const std::string& GetSecretName();
    static std::uint8_t GetSecretDll();

    // The 8-letter key text the content-key blob is enciphered with: a build setting of the host
    // ("secret_blob_key"), never stored beside the blobs.
    static std::string BlobKey();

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
