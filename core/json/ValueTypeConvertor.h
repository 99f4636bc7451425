#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/ConvertSettings.h"
#include "core/json/ScalarValue.h"
#include "core/json/TextPrivacy.h"

namespace JsonTree {

class TypeModel;

// Conversion of single values to and from leaf text, by tables keyed by type:
//
// | type                              | value to text                   | text to value                          |
// |-----------------------------------|---------------------------------|----------------------------------------|
// | 16-, 32-, 64-bit integers, byte   | decimal under the culture       | parse with the number style            |
// | float, double                     | general text, round-trip digits | parse with the number style            |
// | decimal                           | every digit of its scale        | parse with the number style            |
// | char                              | the character                   | exactly one UTF-16 unit                |
// | bool                              | "true" / "false"                | an integer (non-zero is true), else    |
// |                                   |                                 | true/false in any letter case          |
// | date and time                     | "yyyy-MM-dd HH:mm:ss"           | NetText::TryParseDateTime              |
// | optional form of each             | as the base type                | "" or "null" (any case): no value      |
//
// Number conversions use the culture and number style of the given settings (JsonConvert's).
class ValueTypeConvertor {
public:
    // The text of a value; false when the function cannot write it.
    using ToStringFunc = bool (*)(const ScalarValue& r_value, const ConvertSettings& r_settings, std::string& r_text);
    // The value of a text; false (or an exception) when the text does not convert.
    using ConvertorFunc = bool (*)(std::string_view r_text, const ConvertSettings& r_settings, ScalarValue& r_value);

    // None (a slot the model reports as none) gives the empty text. A type without a function
    // gives its general text form.
    static std::string ToString(const TypeModel& r_type, const void* r_value, const ConvertSettings& r_settings);
    static std::string ToString(const ScalarValue& r_value, const ConvertSettings& r_settings);

    // Converts r_jsonValue into the slot r_value of r_type; true on success. Throws
    // NotSupportedError "不支持的转换类型: {0}, value={1}" for a type without a function, and
    // InvalidCastError "转换类型出错: {0}, value={1}" (the slot then set to none) when the text does
    // not convert; with TextPrivacy::Secret the messages hide the text.
    static bool Convert(const TypeModel& r_type, std::string_view r_jsonValue, void* r_value,
                        const ConvertSettings& r_settings, TextPrivacy r_privacy = TextPrivacy::Plain);
    // The same for a value type by id; nullopt is "no value" of an optional form.
    static std::optional<ScalarValue> Convert(ValueTypeId r_type, bool r_nullable, std::string_view r_jsonValue,
                                              const ConvertSettings& r_settings,
                                              TextPrivacy r_privacy = TextPrivacy::Plain);

    // The platform's full name of a value type ("System.Int32"; "System.Nullable`1[System.Int32]").
    static std::string TypeName(ValueTypeId r_type, bool r_nullable = false);

private:
    static const std::array<ToStringFunc, kValueTypeCount> m_tostring_funcs;
    static const std::array<ConvertorFunc, kValueTypeCount> m_convertor_funcs;
};

}  // namespace JsonTree
