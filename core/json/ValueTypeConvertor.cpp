#include "core/json/ValueTypeConvertor.h"

#include <type_traits>

#include "core/json/JsonErrors.h"
#include "core/json/NetText.h"
#include "core/json/TypeModel.h"

namespace JsonTree {

namespace {

template <class T>
bool IntegerToString(const ScalarValue& r_value, const ConvertSettings& r_settings, std::string& r_text) {
    const T value = std::get<T>(r_value);
    if constexpr (std::is_signed_v<T>)
        r_text = NetText::FormatInteger(static_cast<std::int64_t>(value), r_settings.Culture());
    else
        r_text = NetText::FormatInteger(static_cast<std::uint64_t>(value), r_settings.Culture());
    return true;
}

template <class T>
bool IntegerFromString(std::string_view r_text, const ConvertSettings& r_settings, ScalarValue& r_value) {
    T value{};
    if (!NetText::TryParseInteger(r_text, r_settings.Styles(), r_settings.Culture(), value)) return false;
    r_value = value;
    return true;
}

template <class Float>
bool FloatingToString(const ScalarValue& r_value, const ConvertSettings& r_settings, std::string& r_text) {
    if constexpr (std::is_same_v<Float, float>)
        r_text = NetText::FormatSingle(std::get<float>(r_value), r_settings.Culture());
    else
        r_text = NetText::FormatDouble(std::get<double>(r_value), r_settings.Culture());
    return true;
}

template <class Float>
bool FloatingFromString(std::string_view r_text, const ConvertSettings& r_settings, ScalarValue& r_value) {
    Float value = 0;
    bool parsed;
    if constexpr (std::is_same_v<Float, float>)
        parsed = NetText::TryParseSingle(r_text, r_settings.Styles(), r_settings.Culture(), value);
    else
        parsed = NetText::TryParseDouble(r_text, r_settings.Styles(), r_settings.Culture(), value);
    if (!parsed) return false;
    r_value = value;
    return true;
}

// A char is one UTF-16 unit: a lone surrogate cannot be written as UTF-8 and becomes U+FFFD.
bool CharToString(const ScalarValue& r_value, const ConvertSettings&, std::string& r_text) {
    char16_t unit = std::get<char16_t>(r_value);
    if (unit >= 0xD800 && unit <= 0xDFFF) unit = 0xFFFD;
    r_text.clear();
    if (unit < 0x80) {
        r_text += static_cast<char>(unit);
    } else if (unit < 0x800) {
        r_text += static_cast<char>(0xC0 | (unit >> 6));
        r_text += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        r_text += static_cast<char>(0xE0 | (unit >> 12));
        r_text += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        r_text += static_cast<char>(0x80 | (unit & 0x3F));
    }
    return true;
}

// Exactly one UTF-16 unit: one well-formed UTF-8 sequence of a character below U+10000.
bool CharFromString(std::string_view r_text, const ConvertSettings&, ScalarValue& r_value) {
    const auto byte = [&r_text](std::size_t r_i) { return static_cast<unsigned char>(r_text[r_i]); };
    const auto continuation = [&](std::size_t r_i) { return (byte(r_i) & 0xC0) == 0x80; };
    char32_t cp;
    if (r_text.size() == 1 && byte(0) < 0x80) {
        cp = byte(0);
    } else if (r_text.size() == 2 && (byte(0) & 0xE0) == 0xC0 && continuation(1)) {
        cp = ((byte(0) & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
        if (cp < 0x80) return false;
    } else if (r_text.size() == 3 && (byte(0) & 0xF0) == 0xE0 && continuation(1) && continuation(2)) {
        cp = ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
        if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    } else {
        return false;
    }
    r_value = static_cast<char16_t>(cp);
    return true;
}

bool BooleanToString(const ScalarValue& r_value, const ConvertSettings&, std::string& r_text) {
    r_text = std::get<bool>(r_value) ? "true" : "false";
    return true;
}

bool BooleanFromString(std::string_view r_text, const ConvertSettings& r_settings, ScalarValue& r_value) {
    std::int32_t number = 0;
    if (NetText::TryParseInteger(r_text, r_settings.Styles(), r_settings.Culture(), number)) {
        r_value = number != 0;
        return true;
    }
    bool truth = false;
    if (!NetText::TryParseBoolean(r_text, truth)) return false;
    r_value = truth;
    return true;
}

bool DecimalToString(const ScalarValue& r_value, const ConvertSettings& r_settings, std::string& r_text) {
    r_text = NetText::FormatDecimal(std::get<core::Decimal>(r_value), r_settings.Culture());
    return true;
}

bool DecimalFromString(std::string_view r_text, const ConvertSettings& r_settings, ScalarValue& r_value) {
    core::Decimal value;
    if (!NetText::TryParseDecimal(r_text, r_settings.Styles(), r_settings.Culture(), value)) return false;
    r_value = value;
    return true;
}

bool DateTimeToString(const ScalarValue& r_value, const ConvertSettings&, std::string& r_text) {
    r_text = NetText::FormatDateTime(std::get<core::DateTime>(r_value));
    return true;
}

bool DateTimeFromString(std::string_view r_text, const ConvertSettings&, ScalarValue& r_value) {
    core::DateTime value;
    if (!NetText::TryParseDateTime(r_text, value)) return false;
    r_value = value;
    return true;
}

constexpr const char* kTypeNames[kValueTypeCount] = {
    "System.Int16",   "System.UInt16",   "System.Int32",   "System.UInt32", "System.Int64",
    "System.UInt64",  "System.Byte",     "System.Single",  "System.Double", "System.Char",
    "System.Boolean", "System.DateTime", "System.Decimal",
};

// "" or "null" in any letter case.
bool IsNoValueText(std::string_view r_text) {
    if (r_text.empty()) return true;
    if (r_text.size() != 4) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        char c = r_text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != "null"[i]) return false;
    }
    return true;
}

// The platform's own text of a value, for a type whose function cannot write it.
std::string GeneralText(const ScalarValue& r_value) {
    const CultureInfo& invariant = CultureInfo::Invariant();
    return std::visit(
        [&](const auto& r_v) -> std::string {
            using T = std::decay_t<decltype(r_v)>;
            if constexpr (std::is_same_v<T, bool>)
                return r_v ? "True" : "False";
            else if constexpr (std::is_same_v<T, core::DateTime>)
                return NetText::FormatDateTime(r_v);
            else if constexpr (std::is_same_v<T, core::Decimal>)
                return NetText::FormatDecimal(r_v, invariant);
            else if constexpr (std::is_same_v<T, float>)
                return NetText::FormatSingle(r_v, invariant);
            else if constexpr (std::is_same_v<T, double>)
                return NetText::FormatDouble(r_v, invariant);
            else if constexpr (std::is_same_v<T, char16_t>)
                return std::to_string(static_cast<int>(r_v));
            else if constexpr (std::is_signed_v<T>)
                return NetText::FormatInteger(static_cast<std::int64_t>(r_v), invariant);
            else
                return NetText::FormatInteger(static_cast<std::uint64_t>(r_v), invariant);
        },
        r_value);
}

}  // namespace

const std::array<ValueTypeConvertor::ToStringFunc, kValueTypeCount> ValueTypeConvertor::m_tostring_funcs = {
    IntegerToString<std::int16_t>,
    IntegerToString<std::uint16_t>,
    IntegerToString<std::int32_t>,
    IntegerToString<std::uint32_t>,
    IntegerToString<std::int64_t>,
    IntegerToString<std::uint64_t>,
    IntegerToString<std::uint8_t>,
    FloatingToString<float>,
    FloatingToString<double>,
    CharToString,
    BooleanToString,
    DateTimeToString,
    DecimalToString,
};

const std::array<ValueTypeConvertor::ConvertorFunc, kValueTypeCount> ValueTypeConvertor::m_convertor_funcs = {
    IntegerFromString<std::int16_t>,
    IntegerFromString<std::uint16_t>,
    IntegerFromString<std::int32_t>,
    IntegerFromString<std::uint32_t>,
    IntegerFromString<std::int64_t>,
    IntegerFromString<std::uint64_t>,
    IntegerFromString<std::uint8_t>,
    FloatingFromString<float>,
    FloatingFromString<double>,
    CharFromString,
    BooleanFromString,
    DateTimeFromString,
    DecimalFromString,
};

std::string ValueTypeConvertor::TypeName(ValueTypeId r_type, bool r_nullable) {
    const std::string base = kTypeNames[static_cast<std::size_t>(r_type)];
    return r_nullable ? "System.Nullable`1[" + base + "]" : base;
}

std::string ValueTypeConvertor::ToString(const ScalarValue& r_value, const ConvertSettings& r_settings) {
    std::string text;
    try {
        if (m_tostring_funcs[r_value.index()](r_value, r_settings, text)) return text;
    } catch (const std::exception&) {
        // falls back to the general text below
    }
    return GeneralText(r_value);
}

std::string ValueTypeConvertor::ToString(const TypeModel& r_type, const void* r_value,
                                         const ConvertSettings& r_settings) {
    if (r_value == nullptr || r_type.IsNone(r_value)) return std::string();
    return ToString(r_type.GetScalar(r_value), r_settings);
}

std::optional<ScalarValue> ValueTypeConvertor::Convert(ValueTypeId r_type, bool r_nullable,
                                                       std::string_view r_jsonValue, const ConvertSettings& r_settings,
                                                       TextPrivacy r_privacy) {
    if (r_nullable && IsNoValueText(r_jsonValue)) return std::nullopt;
    ScalarValue value;
    bool converted = false;
    try {
        converted = m_convertor_funcs[static_cast<std::size_t>(r_type)](r_jsonValue, r_settings, value);
    } catch (const std::exception&) {
        converted = false;
    }
    if (!converted)
        throw InvalidCastError("转换类型出错: " + TypeName(r_type, r_nullable) +
                               ", value=" + Shown(r_jsonValue, r_privacy));
    return value;
}

bool ValueTypeConvertor::Convert(const TypeModel& r_type, std::string_view r_jsonValue, void* r_value,
                                 const ConvertSettings& r_settings, TextPrivacy r_privacy) {
    const std::optional<ValueTypeId> id = r_type.ScalarType();
    if (!id)
        throw NotSupportedError("不支持的转换类型: " + r_type.FullName() + ", value=" + Shown(r_jsonValue, r_privacy));
    try {
        r_type.SetScalar(r_value, Convert(*id, r_type.IsNullable(), r_jsonValue, r_settings, r_privacy));
    } catch (const InvalidCastError&) {
        if (r_type.IsNullable()) r_type.SetScalar(r_value, std::nullopt);
        throw;
    }
    return true;
}

}  // namespace JsonTree
