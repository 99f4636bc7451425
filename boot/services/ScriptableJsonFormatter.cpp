#include "boot/services/ScriptableJsonFormatter.h"

#include <exception>
#include <filesystem>
#include <memory>

#include "boot/services/Secret.h"
#include "core/calltable/InterClassHelper.h"
#include "core/util/AtomicFile.h"
#include "core/util/Exception.h"
#include "core/util/WholeFile.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"

namespace GAME {
namespace {

using Bytes = std::shared_ptr<std::vector<std::uint8_t>>;

// Runs the table's encipher or decipher row; the bytes unchanged when the table declines.
Bytes Transform(const char* r_method, Bytes r_bytes) {
    const core::Value args[] = {core::Value(r_bytes), core::Value(Secret::secretName())};
    InterClassHelper::Result answer = InterClassHelper::RunMethod("VORODE.Encrypter", r_method, {}, args);
    if (!answer.hit) return r_bytes;
    Bytes result = answer.result.TryBytes();
    if (!result) throw core::Exception(std::string("VORODE.Encrypter.") + r_method + " gave no bytes");
    return result;
}

}  // namespace

std::string ScriptableJsonFormatter::FilePath(std::string_view r_fullName) {
    return (std::filesystem::path(platform::device::Current().persistentDataPath()) /
            (std::string(r_fullName) + ".json"))
        .string();
}

void ScriptableJsonFormatter::ReportSaveFailure(const std::string& r_fullName) {
    platform::log::Error(r_fullName + "保存本地失败 , " + core::ExceptionMessage(std::current_exception()));
}

void ScriptableJsonFormatter::ReportLoadFailure(const std::string& r_fullName) {
    platform::log::Error("读取" + r_fullName + "失败，ex = " + core::ExceptionMessage(std::current_exception()));
}

void ScriptableJsonFormatter::Write(const std::string& r_fullName, const std::string& r_text) {
    try {
        Bytes bytes = Transform("Encrypt", std::make_shared<std::vector<std::uint8_t>>(r_text.begin(), r_text.end()));
        std::string error;
        if (!core::WriteFileAtomically(FilePath(r_fullName), *bytes, &error)) throw core::Exception(error);
    } catch (...) {
        ReportSaveFailure(r_fullName);
    }
}

std::optional<std::string> ScriptableJsonFormatter::Read(const std::string& r_fullName) {
    const std::string path = FilePath(r_fullName);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    try {
        std::vector<std::uint8_t> content = core::WholeFile::Read(path);
        if (content.empty()) return std::nullopt;
        Bytes plain = Transform("Decrypt", std::make_shared<std::vector<std::uint8_t>>(std::move(content)));
        return std::string(plain->begin(), plain->end());
    } catch (...) {
        ReportLoadFailure(r_fullName);
        return std::nullopt;
    }
}

}  // namespace GAME
