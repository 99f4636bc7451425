#include "platform/clr/mono/MonoRuntimeDomain.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/mono-debug.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/reflection.h>
#include <mono/metadata/row-indexes.h>
#include <mono/metadata/threads.h>
#include <mono/metadata/tokentype.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/clr/PortablePdb.h"
#include "platform/text/Utf16.h"

namespace platform::clr {
namespace {

// How the calling thread stands with the runtime. Kept trivially destructible so the check on
// every call is a plain thread-local read; the detacher below exists only on threads the layer
// attached for their whole life.
enum class Attachment : std::uint8_t { Unknown, Runtime, Scoped, Lifetime };
thread_local Attachment t_attachment = Attachment::Unknown;

struct LifetimeDetacher {
    ~LifetimeDetacher() {
        if (t_attachment == Attachment::Lifetime && mono_domain_get() != nullptr)
            mono_thread_detach(mono_thread_current());
        t_attachment = Attachment::Unknown;
        Domain::NoteAttachedForGood(nullptr);
    }
};
thread_local LifetimeDetacher* t_detacher = nullptr;

void AttachForLife(MonoDomain* r_domain, const Domain* r_layer) {
    mono_thread_attach(r_domain);
    t_attachment = Attachment::Lifetime;
    Domain::NoteAttachedForGood(r_layer);
    static thread_local LifetimeDetacher detacher;
    t_detacher = &detacher;
}

ManagedError LayerError(std::string r_type, std::string r_message) {
    return ManagedError{std::move(r_type), std::move(r_message), {}, {}};
}

MonoClass* AsClass(TypeHandle r_type) { return static_cast<MonoClass*>(const_cast<void*>(r_type.Raw())); }
const MethodRecord* AsRecord(MethodHandle r_method) { return static_cast<const MethodRecord*>(r_method.Raw()); }

std::string SyntheticFileName(std::string_view r_fileName) {
    std::size_t slash = r_fileName.find_last_of("/\\");
    std::string name(slash == std::string_view::npos ? r_fileName : r_fileName.substr(slash + 1));
    for (char& c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_')) c = '_';
    return name.empty() ? std::string("assembly.dll") : name;
}

// Namespace.Outer/Inner, the form Mono's internal-call names use.
std::string InternalCallTypeName(MonoClass* r_class) {
    std::string name = mono_class_get_name(r_class);
    for (MonoClass* outer = mono_class_get_nesting_type(r_class); outer != nullptr;
         r_class = outer, outer = mono_class_get_nesting_type(outer))
        name = std::string(mono_class_get_name(outer)) + "/" + name;
    std::string space = mono_class_get_namespace(r_class);
    return space.empty() ? name : space + "." + name;
}

}  // namespace

MonoRuntimeDomain::MonoRuntimeDomain(MonoDomain* r_domain) : m_domain(r_domain) {
    t_attachment = Attachment::Runtime;
    NoteAttachedForGood(this);
    MonoImage* corlib = mono_get_corlib();
    m_multicastDelegate = mono_class_from_name(corlib, "System", "MulticastDelegate");
    m_systemType = mono_class_from_name(corlib, "System", "Type");
    m_byteArray = mono_array_class_get(mono_get_byte_class(), 1);
    MonoClass* exception = mono_get_exception_class();
    m_getMessage = mono_class_get_method_from_name(exception, "get_Message", 0);
    m_getStackTrace = mono_class_get_method_from_name(exception, "get_StackTrace", 0);
    MonoMethodDesc* desc =
        mono_method_desc_new("System.Delegate:CreateDelegate(System.Type,object,System.Reflection.MethodInfo)", 1);
    m_createDelegate = mono_method_desc_search_in_class(desc, mono_class_from_name(corlib, "System", "Delegate"));
    mono_method_desc_free(desc);
    if (m_multicastDelegate == nullptr || m_systemType == nullptr || m_getMessage == nullptr ||
        m_getStackTrace == nullptr || m_createDelegate == nullptr)
        throw std::runtime_error("the Mono core library lacks members the host needs");
}

// --- Assemblies ---------------------------------------------------------------------------------

Outcome<AssemblyHandle> MonoRuntimeDomain::LoadAssembly(std::string_view r_fileName,
                                                        std::span<const std::uint8_t> r_image,
                                                        std::optional<std::span<const std::uint8_t>> r_symbols) {
    EnsureAttached();
    std::string label(r_fileName);
    if (r_symbols) {
        std::string why = PortablePdb::Check(r_image, *r_symbols);
        if (!why.empty())
            return LayerError("System.BadImageFormatException", "symbols of " + label + " unreadable: " + why);
    }
    if (r_image.empty()) return LayerError("System.BadImageFormatException", label + " is empty");

    std::unique_lock lock(m_assembliesMutex);
    // A name under /dev/null can never be a file, so Mono never finds a file of symbols or
    // references next to it: what is loaded is exactly what was handed over.
    std::string synthetic = "/dev/null/memory-" + std::to_string(++m_loads) + "/" + SyntheticFileName(r_fileName);
    MonoImageOpenStatus status = MONO_IMAGE_OK;
    MonoImage* image = mono_image_open_from_data_with_name(
        const_cast<char*>(reinterpret_cast<const char*>(r_image.data())), static_cast<std::uint32_t>(r_image.size()), 1,
        &status, 0, synthetic.c_str());
    if (image == nullptr || status != MONO_IMAGE_OK)
        return LayerError("System.BadImageFormatException", label + " is not a readable assembly image");
    // The name lives in the image: copied now, since a refused image is closed before its error
    // is built.
    const char* nameInImage = mono_image_get_name(image);
    const std::string assemblyName = nameInImage ? nameInImage : "";
    if (assemblyName.empty()) {
        mono_image_close(image);
        return LayerError("System.BadImageFormatException", label + " holds no assembly");
    }
    for (const auto& record : m_assemblies) {
        if (record->name == assemblyName) {
            mono_image_close(image);
            return LayerError("System.InvalidOperationException", "assembly " + assemblyName + " is already loaded");
        }
    }
    auto record = std::make_unique<AssemblyRecord>();
    record->name = assemblyName;
    record->image = image;
    if (r_symbols) {
        record->symbols.assign(r_symbols->begin(), r_symbols->end());
        mono_debug_open_image_from_memory(image, record->symbols.data(), static_cast<int>(record->symbols.size()));
        MonoDebugHandle* debug = mono_debug_get_handle(image);
        if (debug == nullptr || debug->ppdb == nullptr) {
            mono_debug_close_image(image);
            mono_image_close(image);
            return LayerError("System.BadImageFormatException",
                              "symbols of " + label + " unreadable: refused by the runtime");
        }
        record->hasSymbols = true;
    }
    record->assembly = mono_assembly_load_from_full(image, synthetic.c_str(), &status, 0);
    if (record->assembly == nullptr || status != MONO_IMAGE_OK) {
        if (record->hasSymbols) mono_debug_close_image(image);
        mono_image_close(image);
        return LayerError("System.BadImageFormatException", label + " could not be loaded as an assembly");
    }
    m_byImage[image] = record.get();
    m_assemblies.push_back(std::move(record));
    return AssemblyHandle(m_assemblies.back().get());
}

const AssemblyRecord* MonoRuntimeDomain::Record(AssemblyHandle r_assembly) const {
    return static_cast<const AssemblyRecord*>(r_assembly.Raw());
}

std::vector<AssemblyHandle> MonoRuntimeDomain::Assemblies() const {
    std::shared_lock lock(m_assembliesMutex);
    std::vector<AssemblyHandle> all;
    for (const auto& record : m_assemblies) all.emplace_back(record.get());
    return all;
}

std::string MonoRuntimeDomain::AssemblyName(AssemblyHandle r_assembly) const {
    return r_assembly ? Record(r_assembly)->name : std::string();
}

bool MonoRuntimeDomain::HasSymbols(AssemblyHandle r_assembly) const {
    return r_assembly && Record(r_assembly)->hasSymbols;
}

std::vector<TypeHandle> MonoRuntimeDomain::Types(AssemblyHandle r_assembly) const {
    std::vector<TypeHandle> types;
    if (!r_assembly) return types;
    EnsureAttached();
    MonoImage* image = Record(r_assembly)->image;
    int rows = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
    // Row 1 is the <Module> pseudo-type.
    for (int row = 2; row <= rows; ++row)
        if (MonoClass* type = mono_class_get(image, MONO_TOKEN_TYPE_DEF | static_cast<std::uint32_t>(row)))
            types.emplace_back(type);
    return types;
}

// --- Types --------------------------------------------------------------------------------------

MonoClass* MonoRuntimeDomain::FindIn(MonoImage* r_image, std::string_view r_fullName) const {
    // "NS.Outer+Inner" (or Mono's "NS.Outer/Inner"): the outermost type by namespace and name,
    // then each nested type by name.
    std::size_t nest = r_fullName.find_first_of("+/");
    std::string_view outer = r_fullName.substr(0, nest);
    std::size_t dot = outer.rfind('.');
    std::string space(dot == std::string_view::npos ? std::string_view() : outer.substr(0, dot));
    std::string name(dot == std::string_view::npos ? outer : outer.substr(dot + 1));
    MonoClass* type = mono_class_from_name(r_image, space.c_str(), name.c_str());
    while (type != nullptr && nest != std::string_view::npos) {
        std::size_t next = r_fullName.find_first_of("+/", nest + 1);
        std::string_view inner = r_fullName.substr(nest + 1, next == std::string_view::npos ? next : next - nest - 1);
        MonoClass* found = nullptr;
        void* iterator = nullptr;
        while (MonoClass* candidate = mono_class_get_nested_types(type, &iterator))
            if (inner == mono_class_get_name(candidate)) {
                found = candidate;
                break;
            }
        type = found;
        nest = next;
    }
    return type;
}

TypeHandle MonoRuntimeDomain::FindType(std::string_view r_fullName) const {
    if (r_fullName.empty()) return {};
    EnsureAttached();
    {
        std::shared_lock lock(m_assembliesMutex);
        for (const auto& record : m_assemblies)
            if (MonoClass* type = FindIn(record->image, r_fullName)) return TypeHandle(type);
    }
    return TypeHandle(FindIn(mono_get_corlib(), r_fullName));
}

TypeHandle MonoRuntimeDomain::FindType(AssemblyHandle r_assembly, std::string_view r_fullName) const {
    if (!r_assembly || r_fullName.empty()) return {};
    EnsureAttached();
    return TypeHandle(FindIn(Record(r_assembly)->image, r_fullName));
}

namespace {

// The TypeDef row (1-based) of the top-level type r_space.r_name in r_image; 0 when there is none.
// Read from the metadata itself: a type whose base class cannot be loaded has no class to find.
std::uint32_t TypeDefRow(MonoImage* r_image, std::string_view r_space, std::string_view r_name) {
    const MonoTableInfo* types = mono_image_get_table_info(r_image, MONO_TABLE_TYPEDEF);
    const int rows = mono_table_info_get_rows(types);
    for (int row = 0; row < rows; ++row) {
        std::uint32_t columns[MONO_TYPEDEF_SIZE];
        mono_metadata_decode_row(types, row, columns, MONO_TYPEDEF_SIZE);
        if ((columns[MONO_TYPEDEF_FLAGS] & MONO_TYPE_ATTR_VISIBILITY_MASK) > MONO_TYPE_ATTR_PUBLIC) continue;  // nested
        if (r_name == mono_metadata_string_heap(r_image, columns[MONO_TYPEDEF_NAME]) &&
            r_space == mono_metadata_string_heap(r_image, columns[MONO_TYPEDEF_NAMESPACE]))
            return static_cast<std::uint32_t>(row + 1);
    }
    return 0;
}

// A loaded assembly's image by its simple name, else the one the runtime finds and loads.
MonoImage* ImageNamed(const std::string& r_name) {
    struct Search {
        const std::string& name;
        MonoImage* found = nullptr;
    } search{r_name};
    mono_assembly_foreach(
        [](void* r_assembly, void* r_search) {
            auto* wanted = static_cast<Search*>(r_search);
            auto* assembly = static_cast<MonoAssembly*>(r_assembly);
            if (wanted->found == nullptr &&
                wanted->name == mono_assembly_name_get_name(mono_assembly_get_name(assembly)))
                wanted->found = mono_assembly_get_image(assembly);
        },
        &search);
    if (search.found != nullptr) return search.found;
    MonoAssemblyName* name = mono_assembly_name_new(r_name.c_str());
    if (name == nullptr) return nullptr;
    MonoImageOpenStatus status = MONO_IMAGE_OK;
    MonoAssembly* loaded = mono_assembly_load(name, nullptr, &status);
    mono_assembly_name_free(name);
    return loaded != nullptr ? mono_assembly_get_image(loaded) : nullptr;
}

}  // namespace

std::string MonoRuntimeDomain::MissingAssemblyOf(AssemblyHandle r_assembly, std::string_view r_fullName) const {
    if (!r_assembly || r_fullName.empty() || r_fullName.find_first_of("+/") != std::string_view::npos) return {};
    EnsureAttached();
    MonoImage* image = Record(r_assembly)->image;
    const std::size_t dot = r_fullName.rfind('.');
    std::uint32_t row = dot == std::string_view::npos
                            ? TypeDefRow(image, {}, r_fullName)
                            : TypeDefRow(image, r_fullName.substr(0, dot), r_fullName.substr(dot + 1));
    // Up the base classes: within an image by row, across images by the referenced type's name.
    for (int depth = 0; row != 0 && depth < 256; ++depth) {
        const std::uint32_t extends = mono_metadata_decode_row_col(mono_image_get_table_info(image, MONO_TABLE_TYPEDEF),
                                                                   row - 1, MONO_TYPEDEF_EXTENDS);
        const std::uint32_t index = extends >> MONO_TYPEDEFORREF_BITS;
        switch (extends & MONO_TYPEDEFORREF_MASK) {
            case MONO_TYPEDEFORREF_TYPEDEF:
                row = index;  // 0: no base class
                continue;
            case MONO_TYPEDEFORREF_TYPEREF: {
                std::uint32_t reference[MONO_TYPEREF_SIZE];
                mono_metadata_decode_row(mono_image_get_table_info(image, MONO_TABLE_TYPEREF),
                                         static_cast<int>(index - 1), reference, MONO_TYPEREF_SIZE);
                const std::uint32_t scope = reference[MONO_TYPEREF_SCOPE];
                if ((scope & MONO_RESOLUTION_SCOPE_MASK) != MONO_RESOLUTION_SCOPE_ASSEMBLYREF) return {};
                const std::uint32_t nameIndex = mono_metadata_decode_row_col(
                    mono_image_get_table_info(image, MONO_TABLE_ASSEMBLYREF),
                    static_cast<int>((scope >> MONO_RESOLUTION_SCOPE_BITS) - 1), MONO_ASSEMBLYREF_NAME);
                const std::string assembly = mono_metadata_string_heap(image, nameIndex);
                MonoImage* next = ImageNamed(assembly);
                if (next == nullptr) return assembly;
                const std::string space = mono_metadata_string_heap(image, reference[MONO_TYPEREF_NAMESPACE]);
                const std::string name = mono_metadata_string_heap(image, reference[MONO_TYPEREF_NAME]);
                image = next;
                row = TypeDefRow(image, space, name);
                continue;
            }
            default:
                return {};  // a generic base class: not followed
        }
    }
    return {};
}

MonoClass* MonoRuntimeDomain::ClassOfFullName(std::string_view r_fullName) const {
    return AsClass(FindType(r_fullName));
}

AssemblyHandle MonoRuntimeDomain::AssemblyOf(TypeHandle r_type) const {
    if (!r_type) return {};
    // Asked on every guarded call into interpreted code, nearly always of the same image. Records
    // are never removed, so a hit stays true and is remembered per thread; a miss is not (the
    // assembly may load later).
    struct LastHit {
        const MonoRuntimeDomain* domain;
        MonoImage* image;
        const AssemblyRecord* record;
    };
    thread_local LastHit t_lastHit{nullptr, nullptr, nullptr};
    MonoImage* image = mono_class_get_image(AsClass(r_type));
    if (t_lastHit.domain == this && t_lastHit.image == image) return AssemblyHandle(t_lastHit.record);
    std::shared_lock lock(m_assembliesMutex);
    auto found = m_byImage.find(image);
    if (found == m_byImage.end()) return {};
    t_lastHit = {this, image, found->second};
    return AssemblyHandle(found->second);
}

std::string MonoRuntimeDomain::FullName(TypeHandle r_type) const {
    if (!r_type) return {};
    MonoClass* type = AsClass(r_type);
    MonoType* managed = mono_class_get_type(type);
    if (mono_class_get_rank(type) > 0 || mono_type_get_type(managed) == MONO_TYPE_GENERICINST) {
        char* name = mono_type_get_name(managed);
        std::string text = name;
        mono_free(name);
        return text;
    }
    std::string name = mono_class_get_name(type);
    MonoClass* outermost = type;
    for (MonoClass* outer = mono_class_get_nesting_type(type); outer != nullptr;
         outermost = outer, outer = mono_class_get_nesting_type(outer))
        name = std::string(mono_class_get_name(outer)) + "+" + name;
    std::string space = mono_class_get_namespace(outermost);
    return space.empty() ? name : space + "." + name;
}

TypeKind MonoRuntimeDomain::Kind(TypeHandle r_type) const {
    EnsureAttached();
    MonoClass* type = AsClass(r_type);
    if (mono_class_get_flags(type) & MONO_TYPE_ATTR_INTERFACE) return TypeKind::Interface;
    if (mono_class_is_enum(type)) return TypeKind::Enum;
    if (mono_class_is_valuetype(type)) return TypeKind::Struct;
    if (type != m_multicastDelegate && mono_class_is_subclass_of(type, m_multicastDelegate, 0))
        return TypeKind::Delegate;
    return TypeKind::Class;
}

TypeHandle MonoRuntimeDomain::BaseType(TypeHandle r_type) const {
    return r_type ? TypeHandle(mono_class_get_parent(AsClass(r_type))) : TypeHandle();
}

std::vector<TypeHandle> MonoRuntimeDomain::Interfaces(TypeHandle r_type) const {
    std::vector<TypeHandle> interfaces;
    if (!r_type) return interfaces;
    EnsureAttached();
    void* iterator = nullptr;
    while (MonoClass* declared = mono_class_get_interfaces(AsClass(r_type), &iterator))
        interfaces.emplace_back(declared);
    return interfaces;
}

bool MonoRuntimeDomain::IsAssignableFrom(TypeHandle r_target, TypeHandle r_source) const {
    EnsureAttached();  // the check may initialise classes
    return r_target && r_source && mono_class_is_assignable_from(AsClass(r_target), AsClass(r_source));
}

TypeHandle MonoRuntimeDomain::TypeOf(const ManagedRef& r_object) const {
    MonoObject* object = Target(r_object);
    return object != nullptr ? TypeHandle(mono_object_get_class(object)) : TypeHandle();
}

TypeHandle MonoRuntimeDomain::FromReflectionType(const ManagedRef& r_object) const {
    MonoObject* object = Target(r_object);
    if (object == nullptr || mono_object_isinst(object, m_systemType) == nullptr) return {};
    MonoType* type = mono_reflection_type_get_type(reinterpret_cast<MonoReflectionType*>(object));
    return type != nullptr ? TypeHandle(mono_class_from_mono_type(type)) : TypeHandle();
}

ManagedRef MonoRuntimeDomain::ReflectionType(TypeHandle r_type) {
    if (!r_type) return {};
    EnsureAttached();
    return Keep(reinterpret_cast<MonoObject*>(mono_type_get_object(m_domain, mono_class_get_type(AsClass(r_type)))));
}

// --- Methods ------------------------------------------------------------------------------------

SlotPlan MonoRuntimeDomain::PlanOf(MonoType* r_type) const {
    SlotPlan plan;
    plan.klass = mono_class_from_mono_type(r_type);
    if (mono_type_is_byref(r_type)) return plan;
    auto primitive = [&](Slot r_slot, Value::Kind r_kind) {
        plan.slot = r_slot;
        plan.primitive = r_kind;
        return plan;
    };
    switch (mono_type_get_type(r_type)) {
        case MONO_TYPE_VOID:
            plan.slot = Slot::Void;
            return plan;
        case MONO_TYPE_BOOLEAN:
            return primitive(Slot::Bool, Value::Kind::Bool);
        case MONO_TYPE_I1:
            return primitive(Slot::SByte, Value::Kind::SByte);
        case MONO_TYPE_U1:
            return primitive(Slot::Byte, Value::Kind::Byte);
        case MONO_TYPE_I2:
            return primitive(Slot::Int16, Value::Kind::Int16);
        case MONO_TYPE_U2:
            return primitive(Slot::UInt16, Value::Kind::UInt16);
        case MONO_TYPE_CHAR:
            return primitive(Slot::Char, Value::Kind::Char);
        case MONO_TYPE_I4:
            return primitive(Slot::Int32, Value::Kind::Int32);
        case MONO_TYPE_U4:
            return primitive(Slot::UInt32, Value::Kind::UInt32);
        case MONO_TYPE_I8:
            return primitive(Slot::Int64, Value::Kind::Int64);
        case MONO_TYPE_U8:
            return primitive(Slot::UInt64, Value::Kind::UInt64);
        case MONO_TYPE_R4:
            return primitive(Slot::Float, Value::Kind::Float);
        case MONO_TYPE_R8:
            return primitive(Slot::Double, Value::Kind::Double);
        case MONO_TYPE_STRING:
            plan.slot = Slot::String;
            return plan;
        case MONO_TYPE_CLASS:
        case MONO_TYPE_OBJECT:
        case MONO_TYPE_SZARRAY:
        case MONO_TYPE_ARRAY:
            plan.slot = Slot::Object;
            return plan;
        case MONO_TYPE_I:
        case MONO_TYPE_U:
        case MONO_TYPE_VALUETYPE:
        case MONO_TYPE_GENERICINST:
            if (!mono_class_is_valuetype(plan.klass)) {
                plan.slot = Slot::Object;
            } else if (mono_class_is_enum(plan.klass)) {
                plan.slot = Slot::Enum;
                plan.primitive = PlanOf(mono_class_enum_basetype(plan.klass)).primitive;
            } else {
                plan.slot = Slot::Struct;
            }
            return plan;
        default:
            return plan;
    }
}

MethodHandle MonoRuntimeDomain::Intern(MonoMethod* r_method) const {
    if (r_method == nullptr) return {};
    std::scoped_lock lock(m_methodsMutex);
    auto& slot = m_methods[r_method];
    if (!slot) {
        auto record = std::make_unique<MethodRecord>();
        record->method = r_method;
        std::uint32_t implementation = 0;
        std::uint32_t flags = mono_method_get_flags(r_method, &implementation);
        MonoClass* declaring = mono_method_get_class(r_method);
        record->info.name = mono_method_get_name(r_method);
        record->info.declaringType = TypeHandle(declaring);
        record->info.isStatic = (flags & MONO_METHOD_ATTR_STATIC) != 0;
        record->info.isVirtual = (flags & MONO_METHOD_ATTR_VIRTUAL) != 0;
        record->info.isConstructor = record->info.name == ".ctor" || record->info.name == ".cctor";
        record->info.isInternalCall = (implementation & MONO_METHOD_IMPL_ATTR_INTERNAL_CALL) != 0;
        record->valueTypeSelf = mono_class_is_valuetype(declaring);
        if (MonoMethodSignature* signature = mono_method_signature(r_method)) {
            record->result = PlanOf(mono_signature_get_return_type(signature));
            if (record->result.slot != Slot::Void) record->info.returnType = TypeHandle(record->result.klass);
            void* iterator = nullptr;
            while (MonoType* parameter = mono_signature_get_params(signature, &iterator)) {
                record->parameters.push_back(PlanOf(parameter));
                record->info.parameterTypes.emplace_back(record->parameters.back().klass);
            }
        }
        slot = std::move(record);
    }
    return MethodHandle(slot.get());
}

std::vector<MethodHandle> MonoRuntimeDomain::Methods(TypeHandle r_type) const {
    std::vector<MethodHandle> methods;
    if (!r_type) return methods;
    EnsureAttached();
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(AsClass(r_type), &iterator)) methods.push_back(Intern(method));
    return methods;
}

MethodHandle MonoRuntimeDomain::FindMethod(TypeHandle r_type, std::string_view r_name, int r_parameterCount) const {
    if (!r_type || r_name.empty()) return {};
    EnsureAttached();
    // Mono searches one class only; base classes are walked here, nearest first.
    std::string name(r_name);
    for (MonoClass* type = AsClass(r_type); type != nullptr; type = mono_class_get_parent(type))
        if (MonoMethod* method = mono_class_get_method_from_name(type, name.c_str(), r_parameterCount))
            return Intern(method);
    return {};
}

const MethodInfo& MonoRuntimeDomain::Describe(MethodHandle r_method) const {
    static const MethodInfo none;
    return r_method ? AsRecord(r_method)->info : none;
}

// --- Objects ------------------------------------------------------------------------------------

ManagedRef MonoRuntimeDomain::NewUninitialised(TypeHandle r_type) {
    if (!r_type) return {};
    EnsureAttached();
    MonoClass* type = AsClass(r_type);
    if (mono_class_get_flags(type) & (MONO_TYPE_ATTR_INTERFACE | MONO_TYPE_ATTR_ABSTRACT)) return {};
    return Keep(mono_object_new(m_domain, type));
}

Outcome<ManagedRef> MonoRuntimeDomain::NewObject(TypeHandle r_type, std::span<const Value> r_args) {
    if (!r_type) return LayerError("System.ArgumentNullException", "no type to make an instance of");
    EnsureAttached();
    MonoClass* type = AsClass(r_type);
    MonoMethod* constructor = mono_class_get_method_from_name(type, ".ctor", static_cast<int>(r_args.size()));
    if (constructor == nullptr && !(r_args.empty() && mono_class_is_valuetype(type)))
        return LayerError("System.MissingMethodException", FullName(r_type) + " has no constructor with " +
                                                               std::to_string(r_args.size()) + " parameters");
    ManagedRef instance = NewUninitialised(r_type);
    if (!instance) return LayerError("System.MissingMethodException", FullName(r_type) + " cannot have instances");
    if (constructor != nullptr) {
        Outcome<Value> built = Invoke(Intern(constructor), Value(instance), r_args);
        if (!built) return built.error();
    }
    return instance;
}

ManagedRef MonoRuntimeDomain::NewString(std::string_view r_text) {
    EnsureAttached();
    return Keep(reinterpret_cast<MonoObject*>(NewMonoString(r_text)));
}

MonoString* MonoRuntimeDomain::NewMonoString(std::string_view r_text) const {
    std::u16string text = platform::text::Utf16::FromUtf8(r_text);
    return mono_string_new_utf16(m_domain, reinterpret_cast<const mono_unichar2*>(text.data()),
                                 static_cast<std::int32_t>(text.size()));
}

std::string MonoRuntimeDomain::ReadMonoString(MonoString* r_string) {
    if (r_string == nullptr) return {};
    return platform::text::Utf16::ToUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(mono_string_chars(r_string)),
                            static_cast<std::size_t>(mono_string_length(r_string))));
}

ManagedRef MonoRuntimeDomain::NewBytes(std::span<const std::uint8_t> r_bytes) {
    EnsureAttached();
    MonoArray* array = mono_array_new(m_domain, mono_get_byte_class(), r_bytes.size());
    if (!r_bytes.empty()) std::memcpy(mono_array_addr_with_size(array, 1, 0), r_bytes.data(), r_bytes.size());
    return Keep(reinterpret_cast<MonoObject*>(array));
}

std::optional<std::vector<std::uint8_t>> MonoRuntimeDomain::ReadBytes(const ManagedRef& r_array) const {
    MonoObject* object = Target(r_array);
    if (object == nullptr || mono_object_get_class(object) != m_byteArray) return std::nullopt;
    auto* array = reinterpret_cast<MonoArray*>(object);
    auto* data = reinterpret_cast<const std::uint8_t*>(mono_array_addr_with_size(array, 1, 0));
    return std::vector<std::uint8_t>(data, data + mono_array_length(array));
}

Outcome<ManagedRef> MonoRuntimeDomain::NewArray(TypeHandle r_element, std::span<const Value> r_items) {
    if (!r_element) return LayerError("System.ArgumentNullException", "no element type");
    EnsureAttached();
    MonoClass* element = AsClass(r_element);
    SlotPlan plan = PlanOf(mono_class_get_type(element));
    MonoArray* array = mono_array_new(m_domain, element, r_items.size());
    ManagedRef kept = Keep(reinterpret_cast<MonoObject*>(array));
    bool byValue = mono_class_is_valuetype(element);
    int size = mono_array_element_size(mono_object_get_class(reinterpret_cast<MonoObject*>(array)));
    for (std::size_t i = 0; i < r_items.size(); ++i) {
        void* item = nullptr;
        std::string why = Marshal(plan, r_items[i], item);
        if (!why.empty()) return LayerError("System.ArgumentException", "array item " + std::to_string(i) + " " + why);
        void* slot = mono_array_addr_with_size(array, size, i);
        if (byValue)
            mono_gc_wbarrier_value_copy(slot, item, 1, element);
        else
            mono_gc_wbarrier_set_arrayref(array, slot, static_cast<MonoObject*>(item));
    }
    return kept;
}

std::optional<std::vector<Value>> MonoRuntimeDomain::ReadArray(const ManagedRef& r_array) const {
    MonoObject* object = Target(r_array);
    if (object == nullptr) return std::nullopt;
    MonoClass* type = mono_object_get_class(object);
    if (mono_class_get_rank(type) != 1) return std::nullopt;
    MonoClass* element = mono_class_get_element_class(type);
    auto* array = reinterpret_cast<MonoArray*>(object);
    int size = mono_array_element_size(type);
    bool byValue = mono_class_is_valuetype(element);
    std::vector<Value> items;
    for (uintptr_t i = 0; i < mono_array_length(array); ++i) {
        char* slot = mono_array_addr_with_size(array, size, i);
        items.push_back(
            ToValue(byValue ? mono_value_box(m_domain, element, slot) : *reinterpret_cast<MonoObject**>(slot)));
    }
    return items;
}

Value MonoRuntimeDomain::ToValue(const ManagedRef& r_object) const { return ToValue(Target(r_object)); }

// --- Delegates and stacks -----------------------------------------------------------------------

Outcome<ManagedRef> MonoRuntimeDomain::CreateDelegate(TypeHandle r_delegateType, MethodHandle r_method,
                                                      const Value& r_target) {
    if (!r_delegateType || Kind(r_delegateType) != TypeKind::Delegate)
        return LayerError("System.NotSupportedException", FullName(r_delegateType) + " is not a delegate type");
    if (!r_method) return LayerError("System.ArgumentNullException", "no method for the delegate");
    const MethodInfo& method = Describe(r_method);
    if (method.isStatic && !r_target.IsNone())
        return LayerError("System.ArgumentException", "a delegate of static " + method.name + " takes no target");
    if (!method.isStatic && r_target.IsNone())
        return LayerError("System.NullReferenceException", "a delegate of " + method.name + " needs a target");
    EnsureAttached();
    ManagedRef reflected =
        Keep(reinterpret_cast<MonoObject*>(mono_method_get_object(m_domain, AsRecord(r_method)->method, nullptr)));
    const Value args[] = {Value(ReflectionType(r_delegateType)), r_target, Value(reflected)};
    Outcome<Value> made = Invoke(Intern(m_createDelegate), Value(), args);
    if (!made) return made.error();
    const ManagedRef* object = made.value().TryObject();
    if (object == nullptr) return LayerError("System.ArgumentException", "the runtime made no delegate");
    return *object;
}

Outcome<Value> MonoRuntimeDomain::InvokeDelegate(const ManagedRef& r_delegate, std::span<const Value> r_args) {
    if (!r_delegate) return LayerError("System.NullReferenceException", "no delegate to invoke");
    MethodHandle invoke = DelegateInvokeMethod(TypeOf(r_delegate));
    if (!invoke) return LayerError("System.ArgumentException", FullName(TypeOf(r_delegate)) + " is not a delegate");
    return Invoke(invoke, Value(r_delegate), r_args);
}

MethodHandle MonoRuntimeDomain::DelegateInvokeMethod(TypeHandle r_delegateType) const {
    if (!r_delegateType || Kind(r_delegateType) != TypeKind::Delegate) return {};
    return Intern(mono_get_delegate_invoke(AsClass(r_delegateType)));
}

std::string MonoRuntimeDomain::CurrentStackText() const {
    struct Walk {
        const MonoRuntimeDomain* self;
        std::string text;
    } walk{this, {}};
    mono_stack_walk(
        [](MonoMethod* r_method, std::int32_t r_native, std::int32_t r_il, mono_bool r_managed,
           void* r_data) -> mono_bool {
            auto& state = *static_cast<Walk*>(r_data);
            if (!r_managed) return 0;
            char* full = mono_method_full_name(r_method, 0);
            bool wrapper = std::string_view(full).starts_with("(wrapper");
            mono_free(full);
            if (wrapper) return 0;
            char* parameters = mono_signature_get_desc(mono_method_signature(r_method), 0);
            std::string line = "  at " + state.self->FullName(TypeHandle(mono_method_get_class(r_method))) + "." +
                               mono_method_get_name(r_method) + " (" + parameters + ")";
            mono_free(parameters);
            if (r_il >= 0) {
                char offset[16];
                std::snprintf(offset, sizeof offset, " [0x%05x]", static_cast<unsigned>(r_il));
                line += offset;
            }
            if (MonoDebugSourceLocation* location = mono_debug_lookup_source_location(
                    r_method, static_cast<std::uint32_t>(r_native), state.self->mono())) {
                line += std::string(" in ") + location->source_file + ":" + std::to_string(location->row);
                mono_debug_free_source_location(location);
            }
            if (!state.text.empty()) state.text += "\n";
            state.text += line;
            return 0;
        },
        &walk);
    return walk.text;
}

// --- Internal calls -----------------------------------------------------------------------------

bool MonoRuntimeDomain::AddInternalCall(std::string_view r_name, const InternalCall& r_call) {
    if (r_call.native == nullptr) return false;
    std::scoped_lock lock(m_callsMutex);
    if (!m_internalCalls.emplace(r_name).second) return false;
    mono_add_internal_call(std::string(r_name).c_str(), r_call.native);
    return true;
}

std::vector<std::string> MonoRuntimeDomain::DeclaredInternalCalls(AssemblyHandle r_assembly) const {
    std::vector<std::string> names;
    for (TypeHandle type : Types(r_assembly)) {
        for (MethodHandle method : Methods(type)) {
            const MethodInfo& info = Describe(method);
            if (info.isInternalCall) names.push_back(InternalCallTypeName(AsClass(type)) + "::" + info.name);
        }
    }
    return names;
}

// --- Threads ------------------------------------------------------------------------------------

void MonoRuntimeDomain::AttachUnlessKnown() const {
    if (t_attachment != Attachment::Unknown) return;
    if (mono_domain_get() != nullptr) {
        // A thread Mono itself runs (the finalizer) or attached elsewhere: not ours to detach.
        t_attachment = Attachment::Runtime;
        NoteAttachedForGood(this);
        return;
    }
    AttachForLife(m_domain, this);
}

bool MonoRuntimeDomain::AttachCurrentThread() {
    if (IsCurrentThreadAttached()) {
        if (t_attachment == Attachment::Unknown) {
            t_attachment = Attachment::Runtime;
            NoteAttachedForGood(this);
        }
        return false;
    }
    mono_thread_attach(m_domain);
    t_attachment = Attachment::Scoped;
    return true;
}

void MonoRuntimeDomain::DetachCurrentThread() {
    if (t_attachment != Attachment::Scoped) return;
    mono_thread_detach(mono_thread_current());
    t_attachment = Attachment::Unknown;
}

void MonoRuntimeDomain::AttachForThreadLifetime() {
    if (t_attachment == Attachment::Scoped) {
        t_attachment = Attachment::Lifetime;
        NoteAttachedForGood(this);
        static thread_local LifetimeDetacher detacher;
        t_detacher = &detacher;
        return;
    }
    EnsureAttached();
}

bool MonoRuntimeDomain::IsCurrentThreadAttached() const {
    return t_attachment != Attachment::Unknown || mono_domain_get() != nullptr;
}

// --- Collector and references -------------------------------------------------------------------

void MonoRuntimeDomain::CollectGarbage() {
    EnsureAttached();
    mono_gc_collect(mono_gc_max_generation());
}

std::int64_t MonoRuntimeDomain::LiveReferences() const { return m_liveReferences.load(std::memory_order_relaxed); }

ManagedRef MonoRuntimeDomain::Keep(MonoObject* r_object) const {
    if (r_object == nullptr) return {};
    m_liveReferences.fetch_add(1, std::memory_order_relaxed);
    return ManagedRef(const_cast<MonoRuntimeDomain&>(*this), mono_gchandle_new(r_object, 0));
}

MonoObject* MonoRuntimeDomain::Target(const ManagedRef& r_object) const {
    if (r_object.Owner() != this) return nullptr;
    return mono_gchandle_get_target(r_object.GcHandle());
}

std::uint32_t MonoRuntimeDomain::Duplicate(std::uint32_t r_handle) {
    EnsureAttached();
    m_liveReferences.fetch_add(1, std::memory_order_relaxed);
    return mono_gchandle_new(mono_gchandle_get_target(r_handle), 0);
}

std::uint32_t MonoRuntimeDomain::DuplicateWeak(std::uint32_t r_handle) {
    EnsureAttached();
    m_liveReferences.fetch_add(1, std::memory_order_relaxed);
    // Cleared before the object's finalizer runs, so a finalizer that lets go of the host object
    // holding this handle never meets a target that is coming back.
    return mono_gchandle_new_weakref(mono_gchandle_get_target(r_handle), 0);
}

void MonoRuntimeDomain::Release(std::uint32_t r_handle) noexcept {
    m_liveReferences.fetch_sub(1, std::memory_order_relaxed);
    mono_gchandle_free(r_handle);
}

bool MonoRuntimeDomain::SameObject(std::uint32_t r_a, std::uint32_t r_b) const {
    return mono_gchandle_get_target(r_a) == mono_gchandle_get_target(r_b);
}

std::int32_t MonoRuntimeDomain::IdentityHash(std::uint32_t r_handle) const {
    EnsureAttached();
    return mono_object_hash(mono_gchandle_get_target(r_handle));
}

}  // namespace platform::clr
