#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/ConvertSettings.h"
#include "core/json/CultureInfo.h"
#include "core/json/ModelReader.h"
#include "core/json/ModelWriter.h"
#include "core/json/NumberStyles.h"
#include "core/json/TextPrivacy.h"
#include "core/json/TypeModel.h"
#include "core/json/native/JsonDeSerialize.h"
#include "core/json/native/JsonSerialize.h"

namespace JsonTree {

// Field-based conversion between host objects and JSON text. Register a class's fields with
// JSON_RECORD (core/json/native/Record.h) and its enumerations with JSON_ENUM.
//
// Texts that may carry secrets (the build configuration, deciphered configs) are read with
// TextPrivacy::Secret: error messages then hold the text's length, never the text.
class JsonConvert {
public:
    template <class T>
    static std::string ToJson(const T& r_obj) {
        return NATIVE::JsonDeSerialize::DeSerialize(r_obj);
    }
    static std::string ToJson(std::nullptr_t) { return "{}"; }

    // None for the empty text (nothing is parsed) or a text whose root does not read as T.
    template <class T>
    static std::optional<T> FromJson(std::string_view r_json, TextPrivacy r_privacy = TextPrivacy::Plain) {
        return NATIVE::JsonSerialize::Serialize<T>(r_json, r_privacy);
    }

    // The same for a type known only at run time (a model of either twin); r_value is a freshly
    // constructed slot of r_type. False where FromJson<T> gives none.
    static std::string ToJson(const TypeModel& r_type, const void* r_value) {
        return ModelWriter::DeSerialize(r_type, r_value);
    }
    static bool FromJson(const TypeModel& r_type, std::string_view r_json, void* r_value,
                         TextPrivacy r_privacy = TextPrivacy::Plain) {
        return ModelReader::Serialize(r_type, r_json, r_value, r_privacy);
    }

    // The culture and number style of every number conversion (en-US and NumberStyles::Any until
    // set); a change holds for all later conversions on every thread.
    static CultureInfo cultureInfo() { return ConvertSettings::Current().Culture(); }
    static void SetCultureInfo(CultureInfo r_culture) { ConvertSettings::SetCulture(std::move(r_culture)); }
    static NumberStyles numberStyles() { return ConvertSettings::Current().Styles(); }
    static void SetNumberStyles(NumberStyles r_styles) { ConvertSettings::SetStyles(r_styles); }
};

}  // namespace JsonTree
