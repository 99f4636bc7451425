#include "core/util/ZADozodi.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "core/util/Exception.h"

namespace VORODE {
namespace {

std::exception_ptr InnerOf(const std::exception_ptr& r_ex) {
    try {
        std::rethrow_exception(r_ex);
    } catch (const core::Exception& e) {
        if (e.InnerException()) return e.InnerException();
        if (const auto* nested = dynamic_cast<const std::nested_exception*>(&e)) return nested->nested_ptr();
    } catch (const std::nested_exception& e) {
        return e.nested_ptr();
    } catch (...) {
    }
    return nullptr;
}

}  // namespace

std::string ZADozodi::ExceptionToString(const std::exception_ptr& r_ex) {
    if (!r_ex) return {};
    std::exception_ptr shown = InnerOf(r_ex);
    if (!shown) shown = r_ex;
    return core::ExceptionMessage(shown) + "\n" + core::ExceptionStackTrace(shown);
}

std::string ZADozodi::MD5Encrypt(std::string_view r_str) {
    static constexpr char kEmpty = 0;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(r_str.empty() ? &kEmpty : r_str.data(), r_str.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 digest failed");
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text(static_cast<std::size_t>(length) * 2, '0');
    for (unsigned int i = 0; i < length; ++i) {
        text[2 * i] = kHex[digest[i] >> 4];
        text[2 * i + 1] = kHex[digest[i] & 0x0F];
    }
    return text;
}

}  // namespace VORODE
