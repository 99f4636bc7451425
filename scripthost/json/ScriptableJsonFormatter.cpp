#include "scripthost/json/ScriptableJsonFormatter.h"

#include <exception>
#include <filesystem>
#include <vector>

#include "boot/services/Secret.h"
#include "core/crypto/Encrypter.h"
#include "core/util/AtomicFile.h"
#include "core/util/Exception.h"
#include "core/util/WholeFile.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "scripthost/json/JsonDeSerialize.h"
#include "scripthost/json/JsonSerialize.h"

namespace IL {
namespace {

bool IsPlainFileName(std::string_view r_name) {
    return !r_name.empty() && r_name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace

std::string ScriptableJsonFormatter::FilePath(std::string_view r_fullName) {
    if (!IsPlainFileName(r_fullName)) throw core::Exception("not a plain file name: " + std::string(r_fullName));
    return (std::filesystem::path(platform::device::Current().persistentDataPath()) /
            (std::string(r_fullName) + ".json"))
        .string();
}

void ScriptableJsonFormatter::Save(platform::clr::Domain& r_domain, const platform::clr::ManagedRef& r_obj) {
    if (!r_obj) return;
    const std::string path = FilePath(r_domain.FullName(r_domain.TypeOf(r_obj)));
    const std::string text = JsonTree::IL::JsonDeSerialize::DeSerialize(r_domain, platform::clr::Value(r_obj));
    std::vector<std::uint8_t> bytes =
        VORODE::Encrypter::Encrypt(std::vector<std::uint8_t>(text.begin(), text.end()), GAME::Secret::secretName());
    std::string error;
    if (!core::WriteFileAtomically(path, bytes, &error)) throw core::Exception(error);
}

platform::clr::Value ScriptableJsonFormatter::Load(platform::clr::Domain& r_domain, platform::clr::TypeHandle r_type) {
    if (!r_type) return {};
    const std::string name = r_domain.FullName(r_type);
    try {
        const std::string path = FilePath(name);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) return {};
        std::vector<std::uint8_t> content = core::WholeFile::Read(path);
        if (content.empty()) return {};
        std::optional<std::vector<std::uint8_t>> plain =
            VORODE::Encrypter::Decrypt(std::move(content), GAME::Secret::secretName());
        if (!plain) throw core::Exception("Encrypter.Decrypt rejected the stored length");
        return JsonTree::IL::JsonSerialize::Serialize(
            r_domain, r_type, std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()));
    } catch (...) {
        platform::log::Error("读取" + name + "失败，ex = " + core::ExceptionMessage(std::current_exception()));
        return {};
    }
}

}  // namespace IL
