#include "core/json/ModelWriter.h"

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
        r_type.ForEachEntry(r_slot, [&](const void* r_key, const void* r_value) {
            if (valueType.IsNone(r_value)) throw NullReferenceError();
            Put(r_node, KeyText(keyType, r_key), valueType, r_value);
        });
    }

private:
    // Puts the value under the name in an object, or appends it to an array.
    void Put(JsonNode& r_container, std::string_view r_name, const TypeModel& r_declared, const void* r_value) {
        const TypeModel& type = r_declared.RuntimeType(r_value);
        JsonNode node;
        switch (type.Kind()) {
            case JsonValueType::VALUETYPE:
                node = JsonNode::Text(ValueText(type, r_value));
                break;
            case JsonValueType::STRING: {
                const std::string_view text = type.GetText(r_value);
                if (text.empty()) return;
                node = JsonNode::Text(std::string(text));
                break;
            }
            case JsonValueType::ENUM:
                node = JsonNode::Number(type.GetEnumInteger(r_value));
                break;
            case JsonValueType::ARRAY:
            case JsonValueType::LIST:
                node = JsonNode::NewArray();
                FillArray(node, type, r_value);
                break;
            case JsonValueType::DICTIONARY:
                node = JsonNode::NewObject();
                FillDictionary(node, type, r_value);
                break;
            case JsonValueType::OBJECT:
                node = JsonNode::NewObject();
                FillObject(node, type, r_value);
                break;
            case JsonValueType::JSON:
                node = JsonNode::Text(type.GetNode(r_value).ToString());
                break;
            case JsonValueType::UNKNOW:
                throw NotSupportedError("不支持的转换类型" + type.FullName());
        }
        if (r_container.IsArray())
            r_container.Append(std::move(node));
        else
            r_container.Set(r_name, std::move(node));
    }

    std::string ValueText(const TypeModel& r_type, const void* r_value) {
        // What has no conversion could be written as some text but never read back; refusing it
        // here keeps every written file readable.
        if (!r_type.ScalarType()) throw NotSupportedError("不支持的转换类型: " + r_type.FullName() + ", value=");
        return ValueTypeConvertor::ToString(r_type, r_value, m_settings);
    }

    std::string KeyText(const TypeModel& r_declared, const void* r_key) {
        const TypeModel& type = r_declared.RuntimeType(r_key);
        switch (type.Kind()) {
            case JsonValueType::STRING:
                return std::string(type.GetText(r_key));
            case JsonValueType::ENUM:
                return type.GetEnumName(r_key);
            case JsonValueType::VALUETYPE:
                return ValueText(type, r_key);
            case JsonValueType::JSON:
                return type.GetNode(r_key).ToString();
            default:
                return ModelWriter::DeSerialize(type, r_key, m_settings);
        }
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
            root = JsonNode::NewArray();
            writer.FillArray(root, type, r_value);
            break;
        case JsonValueType::DICTIONARY:
            root = JsonNode::NewObject();
            writer.FillDictionary(root, type, r_value);
            break;
        case JsonValueType::OBJECT:
            root = JsonNode::NewObject();
            writer.FillObject(root, type, r_value);
            break;
        default:
            throw NotSupportedError("不支持的转换类型" + type.FullName());
    }
    return root.ToString();
}

}  // namespace JsonTree
