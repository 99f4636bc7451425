#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/JsonConvert.h"
#include "core/json/native/Record.h"

namespace GAME {

// Save files of the game's host objects: one file per type in the persistent data folder, named
// by the type's full name and ".json", holding the object's JSON text enciphered with the content
// key (plain when the key is empty or the call table has no "VORODE.Encrypter" rows). A save is
// written to a temporary file and renamed over the old one, so a crash never leaves a torn save.
// Failures are logged and answered with nothing; no exception leaves these calls. Main thread.
class ScriptableJsonFormatter {
public:
    ScriptableJsonFormatter() = delete;

    template <class T>
    static void Save(const T* r_obj) {
        if (r_obj == nullptr) return;
        const std::string& name = FullName<T>();
        std::string text;
        try {
            text = JsonTree::JsonConvert::ToJson(*r_obj);
        } catch (...) {
            ReportSaveFailure(name);
            return;
        }
        Write(name, text);
    }

    template <class T>
    static std::optional<T> Load() {
        const std::string& name = FullName<T>();
        std::optional<std::string> text = Read(name);
        if (!text) return std::nullopt;
        try {
            return JsonTree::JsonConvert::FromJson<T>(*text);
        } catch (...) {
            ReportLoadFailure(name);
            return std::nullopt;
        }
    }

    // The save file of a type.
    static std::string FilePath(std::string_view r_fullName);

private:
    template <class T>
    static const std::string& FullName() {
        return JsonTree::NATIVE::RecordAccess::RecordOf<T>().FullName();
    }
    static void Write(const std::string& r_fullName, const std::string& r_text);
    // The deciphered text, or nothing (no file, an empty file, or a failure, which is logged).
    static std::optional<std::string> Read(const std::string& r_fullName);
    static void ReportSaveFailure(const std::string& r_fullName);
    static void ReportLoadFailure(const std::string& r_fullName);
};

}  // namespace GAME
