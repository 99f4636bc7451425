#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/json/FieldModel.h"
#include "core/json/native/HostField.h"

namespace JsonTree::NATIVE {

class Record;

// What the library may see of a record class: its registration, private or not.
struct RecordAccess {
    template <class T>
    static constexpr bool IsRecord() {
        return requires { T::JsonRecord(); };
    }
    template <class T>
    static const Record& RecordOf() {
        static_assert(std::is_same_v<typename T::JsonSelf, T>,
                      "a class derived from a registered record needs a JSON_RECORD of its own");
        return T::JsonRecord();
    }
};

template <class T>
const TypeModel& TypeOf();

template <class T>
struct MemberTypeOf;
template <class M, class C>
struct MemberTypeOf<M C::*> {
    using type = M;
};

// One entry of a JSON_RECORD list: a member of C (or of a base of C) with its marks.
template <class C>
struct FieldSpec {
    const char* name;
    FieldMarks marks;
    const TypeModel& (*type)();
    std::size_t (*offset)(const C& r_probe);

    template <auto Member>
    static FieldSpec Of(const char* r_name, FieldMarks r_marks = FieldMarks::None) {
        using M = typename MemberTypeOf<decltype(Member)>::type;
        return FieldSpec{r_name, r_marks, &TypeOf<M>, [](const C& r_probe) -> std::size_t {
                             return static_cast<std::size_t>(reinterpret_cast<const char*>(&(r_probe.*Member)) -
                                                             reinterpret_cast<const char*>(&r_probe));
                         }};
    }
};

// The registration of a host record class: its full name and its fields, the class's own first
// (declaration order), then those of its bases, nearest first.
class Record {
public:
    template <class C, class Base>
    static Record Make(const char* r_fullName, std::initializer_list<FieldSpec<C>> r_fields);

    const std::string& FullName() const { return m_fullName; }
    // The fields writing and reading use (SerializedFields of the chain).
    const std::vector<const FieldModel*>& Fields() const { return m_fields; }
    // Every registered field, per class of the chain, offsets from the start of this class.
    const std::vector<std::vector<const HostField*>>& Chain() const { return m_chain; }

private:
    void AddLevel(std::vector<std::unique_ptr<HostField>> r_level);
    void Finish();

    std::string m_fullName;
    std::vector<std::unique_ptr<HostField>> m_owned;
    std::vector<std::vector<const HostField*>> m_chain;
    std::vector<const FieldModel*> m_fields;
};

template <class C, class Base>
Record Record::Make(const char* r_fullName, std::initializer_list<FieldSpec<C>> r_fields) {
    static_assert(std::is_default_constructible_v<C>, "a record is made with its parameterless constructor");
    Record record;
    record.m_fullName = r_fullName;
    const C probe{};
    std::vector<std::unique_ptr<HostField>> own;
    for (const FieldSpec<C>& spec : r_fields)
        own.push_back(std::make_unique<HostField>(spec.name, spec.marks, spec.type, spec.offset(probe)));
    record.AddLevel(std::move(own));
    if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, C>);
        const std::size_t baseOffset = static_cast<std::size_t>(
            reinterpret_cast<const char*>(static_cast<const Base*>(&probe)) - reinterpret_cast<const char*>(&probe));
        for (const auto& level : RecordAccess::RecordOf<Base>().Chain()) {
            std::vector<std::unique_ptr<HostField>> rebased;
            for (const HostField* field : level)
                rebased.push_back(std::make_unique<HostField>(field->Name(), field->Marks(), field->TypeOfField(),
                                                              field->Offset() + baseOffset));
            record.AddLevel(std::move(rebased));
        }
    }
    record.Finish();
    return record;
}

}  // namespace JsonTree::NATIVE

// Registers the fields of a record class, inside the class body (any access section):
//     JSON_RECORD(GameSettingNative, "GAME.GameSettingNative",
//                 JSON_FIELD(abVersions), JSON_FIELD(unZipAssetStreamKey), JSON_FIELD(m_cache, JsonTree::JsonIgnore))
// List the fields in declaration order. A class derived from another record names its base:
//     JSON_DERIVED_RECORD(Derived, Base, "GAME.Derived", JSON_FIELD(m_extra))
#define JSON_RECORD(CLASS, FULLNAME, ...) JSON_DETAIL_RECORD(CLASS, void, FULLNAME, __VA_ARGS__)
#define JSON_DERIVED_RECORD(CLASS, BASE, FULLNAME, ...) JSON_DETAIL_RECORD(CLASS, BASE, FULLNAME, __VA_ARGS__)
#define JSON_FIELD(MEMBER, ...) \
    ::JsonTree::NATIVE::FieldSpec<JsonSelf>::Of<&JsonSelf::MEMBER>(#MEMBER __VA_OPT__(, ) __VA_ARGS__)
#define JSON_DETAIL_RECORD(CLASS, BASE, FULLNAME, ...)                              \
    friend struct ::JsonTree::NATIVE::RecordAccess;                                 \
    using JsonSelf = CLASS;                                                         \
    static const ::JsonTree::NATIVE::Record& JsonRecord() {                         \
        static const ::JsonTree::NATIVE::Record record =                            \
            ::JsonTree::NATIVE::Record::Make<CLASS, BASE>(FULLNAME, {__VA_ARGS__}); \
        return record;                                                              \
    }
