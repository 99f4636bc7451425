#pragma once

#include <string>
#include <string_view>

#include "platform/clr/Domain.h"

namespace IL {

// Save files of interpreted objects: one file per interpreted class in the persistent data folder,
// named by the class's full name and ".json", holding the object's JSON text (UTF-8, no byte-order
// mark) enciphered whole with the content key (plain when the key is empty). No header, version or
// checksum. Main thread; synchronous; no state.
//
// A save is written to a temporary file, flushed and renamed over the old one, so a crash or a
// full disk leaves the previous save rather than a torn one. The class name comes from the
// downloaded assembly, so it is used only when it is a plain file name (no separators, no NUL);
// another name fails the save and answers none to a load, and no file is touched.
class ScriptableJsonFormatter {
public:
    ScriptableJsonFormatter() = delete;

    // Writes the save of r_obj's class; nothing for none. Throws core::Exception when the object
    // cannot be written as JSON or the file cannot be written (the previous save stays).
    static void Save(platform::clr::Domain& r_domain, const platform::clr::ManagedRef& r_obj);
    // A new object of r_type filled from its save, or none: no file or an empty one (silently), or
    // a file that does not decipher or read (one error line "读取<name>失败，ex = <message>"). A
    // failed load leaves the file as it is.
    static platform::clr::Value Load(platform::clr::Domain& r_domain, platform::clr::TypeHandle r_type);

    // The save file of a class; throws core::Exception for a name that is no plain file name.
    static std::string FilePath(std::string_view r_fullName);
};

}  // namespace IL
