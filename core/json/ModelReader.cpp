#include "core/json/ModelReader.h"

#include <cstdint>
#include <string>

#include "core/json/FieldModel.h"
#include "core/json/JsonErrors.h"
#include "core/json/JsonNode.h"
#include "core/json/JsonParser.h"
#include "core/json/NetText.h"
#include "core/json/TypeModel.h"
#include "core/json/ValueSlot.h"
#include "core/json/ValueTypeConvertor.h"

namespace JsonTree {

namespace {

bool IsContainerKind(JsonValueType r_kind) {
    return r_kind == JsonValueType::ARRAY || r_kind == JsonValueType::LIST || r_kind == JsonValueType::DICTIONARY ||
           r_kind == JsonValueType::OBJECT;
}

class Reader {
public:
    Reader(const ConvertSettings& r_settings, TextPrivacy r_privacy) : m_settings(r_settings), m_privacy(r_privacy) {}

    bool Read(const TypeModel& r_type, const JsonNode* r_node, void* r_slot) {
        if (r_node != nullptr && r_node->IsNone()) r_node = nullptr;
        switch (r_type.Kind()) {
            case JsonValueType::VALUETYPE:
                return ReadValueType(r_type, r_node, r_slot);
            case JsonValueType::STRING:
                if (r_node == nullptr) return false;
                r_type.SetText(r_slot, r_node->Value());
                return true;
            case JsonValueType::ENUM:
                return ReadEnum(r_type, r_node, r_slot);
            case JsonValueType::ARRAY:
                return ReadArray(r_type, r_node, r_slot);
            case JsonValueType::LIST:
                return ReadList(r_type, r_node, r_slot);
            case JsonValueType::DICTIONARY:
                return ReadDictionary(r_type, r_node, r_slot);
            case JsonValueType::OBJECT:
                return ReadObject(r_type, r_node, r_slot);
            case JsonValueType::JSON:
                return ReadJson(r_type, r_node, r_slot);
            case JsonValueType::UNKNOW:
                break;
        }
        throw NotSupportedError("不支持的转换类型" + r_type.FullName());
    }

private:
    // A node's value text (a container's JSON text is built in r_scratch); empty for a missing node.
    static std::string_view ValueText(const JsonNode* r_node, std::string& r_scratch) {
        if (r_node == nullptr) return {};
        if (r_node->IsLeaf()) return r_node->LeafText();
        r_scratch = r_node->Value();
        return r_scratch;
    }

    bool ReadValueType(const TypeModel& r_type, const JsonNode* r_node, void* r_slot) {
        std::string scratch;
        const std::string_view text = ValueText(r_node, scratch);
        if (text.empty()) return false;  // missing or empty: the field keeps its value
        try {
            ValueTypeConvertor::Convert(r_type, text, r_slot, m_settings, m_privacy);
        } catch (const core::Exception& e) {
            throw InvalidCastError("类型转换出错：type = " + r_type.FullName() + " , json = " + Shown(text, m_privacy) +
                                   " , ex = " + e.what());
        }
        return true;
    }

    bool ReadEnum(const TypeModel& r_type, const JsonNode* r_node, void* r_slot) {
        std::string scratch;
        const std::string_view text = ValueText(r_node, scratch);
        if (text.empty()) return false;
        std::int32_t number = 0;
        if (NetText::TryParseInteger(text, m_settings.Styles(), m_settings.Culture(), number)) {
            r_type.SetEnumInteger(r_slot, number);
            return true;
        }
        if (!r_type.SetEnumByName(r_slot, text))
            throw ArgumentError("Requested value '" + Shown(text, m_privacy) + "' was not found.");
        return true;
    }

    bool ReadArray(const TypeModel& r_type, const JsonNode* r_node, void* r_slot) {
        if (r_node == nullptr || !r_node->IsArray()) return false;
        const TypeModel& element = r_type.ElementType();
        const auto items = r_node->Items();
        r_type.CreateSequence(r_slot, items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            ValueSlot item(element);
            if (Read(element, &items[i], item.Get())) r_type.SetItem(r_slot, i, item.Get());
        }
        return true;
    }

    bool ReadList(const TypeModel& r_type, const JsonNode* r_node, void* r_slot) {
        if (r_node == nullptr) return false;
        if (r_type.GenericArgumentCount() != 1)
            throw core::Exception("JsonSerialize序列化List出错 , type = " + r_type.FullName());
        const auto items = r_node->Items();
        r_type.CreateSequence(r_slot, items.size());
        const TypeModel& element = r_type.ElementType();
        for (const JsonNode& node : items) {
            ValueSlot item(element);
            if (Read(element, &node, item.Get())) r_type.AddItem(r_slot, item.Get());
        }
        return true;
    }

    bool ReadDictionary(const TypeModel& r_type, const JsonNode* r_node, void* r_slot) {
        if (r_node == nullptr) return false;
        r_type.CreateDictionary(r_slot);
        const TypeModel& keyType = r_type.KeyType();
        const TypeModel& valueType = r_type.ValueType();
        const bool parseKeys = IsContainerKind(keyType.Kind());
        for (const JsonNode::Member& member : r_node->Members()) {
            ValueSlot key(keyType);
            const JsonNode keyNode = parseKeys ? JsonNode::Parse(member.name, m_privacy) : JsonNode::Text(member.name);
            if (!Read(keyType, &keyNode, key.Get())) continue;
            ValueSlot value(valueType);
            if (!Read(valueType, &member.node, value.Get())) continue;
            if (!r_type.TryAddEntry(r_slot, key.Get(), value.Get()))
                throw ArgumentError("An item with the same key has already been added. Key: " +
                                    Shown(member.name, m_privacy));
        }
        return true;
    }

    bool ReadObject(const TypeModel& r_type, const JsonNode* r_node, void* r_slot) {
        if (r_node == nullptr) return false;
        void* object = r_type.CreateObject(r_slot);
        for (const FieldModel* field : r_type.Fields()) {
            const JsonNode* member = r_node->Find(field->Name());
            if (member == nullptr) continue;  // reading it would fail and leave the field as it is
            ValueSlot value(field->Type());
            if (Read(field->Type(), member, value.Get())) field->Store(object, value.Get());
        }
        return true;
    }

    bool ReadJson(const TypeModel& r_type, const JsonNode* r_node, void* r_slot) {
        if (r_node == nullptr) return false;
        if (!r_node->IsLeaf()) {
            r_type.SetNode(r_slot, *r_node);
            return true;
        }
        // The writer stores a node as a text leaf of its JSON text; read that text back.
        if (r_node->LeafText().empty()) return false;
        JsonNode parsed = JsonParser::Parse(r_node->LeafText(), m_privacy, true);
        if (parsed.IsNone()) return false;
        r_type.SetNode(r_slot, std::move(parsed));
        return true;
    }

    const ConvertSettings& m_settings;
    TextPrivacy m_privacy;
};

}  // namespace

bool ModelReader::Read(const TypeModel& r_type, const JsonNode* r_node, void* r_value,
                       const ConvertSettings& r_settings, TextPrivacy r_privacy) {
    return Reader(r_settings, r_privacy).Read(r_type, r_node, r_value);
}

bool ModelReader::Serialize(const TypeModel& r_type, std::string_view r_json, void* r_value, TextPrivacy r_privacy) {
    return Serialize(r_type, r_json, r_value, ConvertSettings::Current(), r_privacy);
}

bool ModelReader::Serialize(const TypeModel& r_type, std::string_view r_json, void* r_value,
                            const ConvertSettings& r_settings, TextPrivacy r_privacy) {
    if (r_json.empty()) return false;
    JsonNode root;
    try {
        root = JsonNode::Parse(r_json, r_privacy);
    } catch (const JsonParseError& e) {
        throw core::Exception(Shown(r_json, r_privacy) + "转换成" + r_type.FullName() +
                              "失败 , JsonNode.Parse失败 , ex = " + e.what());
    }
    return Read(r_type, root.IsNone() ? nullptr : &root, r_value, r_settings, r_privacy);
}

}  // namespace JsonTree
