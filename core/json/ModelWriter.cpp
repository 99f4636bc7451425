#include "core/json/ModelWriter.h"

#include <charconv>

#include "core/json/FieldModel.h"
#include "core/json/JsonErrors.h"
#include "core/json/JsonNode.h"
#include "core/json/TypeModel.h"
#include "core/json/ValueTypeConvertor.h"

namespace JsonTree {

namespace {

class Writer {
public:
    explicit Writer(const ConvertSettings& r_settings) : m_settings(r_settings) {}

    void FillObject(JsonNode& r_node, const TypeModel& r_type, const void* r_slot) {
        const void* object = r_type.ObjectOf(r_slot);
        for (const FieldModel* field : r_type.Fields()) {
            const TypeModel& fieldType = field->Type();
            field->Load(object, [&](const void* r_value) {
                if (!fieldType.IsNone(r_value)) Put(r_node, field->Name(), fieldType, r_value);
            });
        }
    }

    void FillArray(JsonNode& r_node, const TypeModel& r_type, const void* r_slot) {
        const TypeModel& element = r_type.ElementType();
        r_type.ForEachItem(r_slot, [&](const void* r_item) {
            if (element.IsNone(r_item)) throw NullReferenceError();
            Put(r_node, std::string_view(), element, r_item);
        });
    }

    void FillDictionary(JsonNode& r_node, const TypeModel& r_type, const void* r_slot) {
        const TypeModel& keyType = r_type.KeyType();
        const TypeModel& valueType = r_type.ValueType();
        std::string scratch;
        r_type.ForEachEntry(r_slot, [&](const void* r_key, const void* r_value) {
            if (valueType.IsNone(r_value)) throw NullReferenceError();
            Put(r_node, KeyText(keyType, r_key, scratch), valueType, r_value);
        });
    }

private:
    // Puts the value under the name in an object, or appends it to an array, made in place.
    void Put(JsonNode& r_container, std::string_view r_name, const TypeModel& r_declared, const void* r_value) {
        const TypeModel& type = r_declared.RuntimeType(r_value);
        const auto leaf = [&](JsonNode::Kind r_kind, std::string_view r_text) {
            if (r_container.IsArray())
                r_container.AppendLeaf(r_kind, r_text);
            else
                r_container.SetLeaf(r_name, r_kind, r_text);
        };
        const auto container = [&](JsonNode::Kind r_kind) -> JsonNode& {
            return r_container.IsArray() ? r_container.AppendContainer(r_kind)
                                         : r_container.SetContainer(r_name, r_kind);
        };
        switch (type.Kind()) {
            case JsonValueType::VALUETYPE:
                leaf(JsonNode::Kind::Text, ValueText(type, r_value));
                break;
            case JsonValueType::STRING: {
                const std::string_view text = type.GetText(r_value);
                if (!text.empty()) leaf(JsonNode::Kind::Text, text);
                break;
            }
            case JsonValueType::ENUM: {
                char digits[24];
                const auto written = std::to_chars(digits, digits + sizeof(digits), type.GetEnumInteger(r_value));
                leaf(JsonNode::Kind::Number, std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
                break;
            }
            case JsonValueType::ARRAY:
            case JsonValueType::LIST:
                FillArray(container(JsonNode::Kind::Array), type, r_value);
                break;
            case JsonValueType::DICTIONARY:
                FillDictionary(container(JsonNode::Kind::Object), type, r_value);
                break;
            case JsonValueType::OBJECT:
                FillObject(container(JsonNode::Kind::Object), type, r_value);
                break;
            case JsonValueType::JSON:
                leaf(JsonNode::Kind::Text, type.GetNode(r_value).ToString());
                break;
            case JsonValueType::UNKNOW:
                throw NotSupportedError("不支持的转换类型" + type.FullName());
        }
    }

    std::string ValueText(const TypeModel& r_type, const void* r_value) {
        // What has no conversion could be written as some text but never read back; refusing it
        // here keeps every written file readable.
        if (!r_type.ScalarType()) throw NotSupportedError("不支持的转换类型: " + r_type.FullName() + ", value=");
        return ValueTypeConvertor::ToString(r_type, r_value, m_settings);
    }

    // The member name of a dictionary key: a text key as it stands, others written into r_scratch.
    std::string_view KeyText(const TypeModel& r_declared, const void* r_key, std::string& r_scratch) {
        const TypeModel& type = r_declared.RuntimeType(r_key);
        switch (type.Kind()) {
            case JsonValueType::STRING:
                return type.GetText(r_key);
            case JsonValueType::ENUM:
                r_scratch = type.GetEnumName(r_key);
                break;
            case JsonValueType::VALUETYPE:
                r_scratch = ValueText(type, r_key);
                break;
            case JsonValueType::JSON:
                r_scratch = type.GetNode(r_key).ToString();
                break;
            default:
                r_scratch = ModelWriter::DeSerialize(type, r_key, m_settings);
                break;
        }
        return r_scratch;
    }

    const ConvertSettings& m_settings;
};

}  // namespace

std::string ModelWriter::DeSerialize(const TypeModel& r_type, const void* r_value) {
    return DeSerialize(r_type, r_value, ConvertSettings::Current());
}

std::string ModelWriter::DeSerialize(const TypeModel& r_declared, const void* r_value,
                                     const ConvertSettings& r_settings) {
    if (r_value == nullptr || r_declared.IsNone(r_value)) return "{}";
    const TypeModel& type = r_declared.RuntimeType(r_value);
    Writer writer(r_settings);
    JsonNode root;
    switch (type.Kind()) {
        case JsonValueType::ARRAY:
        case JsonValueType::LIST:
            root = JsonNode::NewDocument(JsonNode::Kind::Array);
            writer.FillArray(root, type, r_value);
            break;
        case JsonValueType::DICTIONARY:
            root = JsonNode::NewDocument(JsonNode::Kind::Object);
            writer.FillDictionary(root, type, r_value);
            break;
        case JsonValueType::OBJECT:
            root = JsonNode::NewDocument(JsonNode::Kind::Object);
            writer.FillObject(root, type, r_value);
            break;
        default:
            throw NotSupportedError("不支持的转换类型" + type.FullName());
    }
    return root.ToString();
}

}  // namespace JsonTree
