#pragma once

#include <cstdint>

namespace IL {

// One slot of an interpreter's evaluation stack: a primitive held in the slot itself, or the index
// of an entry in the interpreter's object list. Slots are counted in whole StackObjects, so
// "esp - 3" is the third slot below the stack top.
struct StackObject {
    enum class ObjectTypes : std::uint8_t { Null, Integer, Long, Float, Double, Object };

    ObjectTypes type = ObjectTypes::Null;
    std::int32_t value = 0;  // Integer (bools, chars and small integers too); Object: the list index
    std::int64_t wide = 0;   // Long
    double real = 0.0;       // Float, Double
};

}  // namespace IL
