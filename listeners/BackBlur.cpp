#include "listeners/BackBlur.h"

namespace GAME {

core::ObjectArray BackBlur::constructorArgs() const { return nullptr; }

}  // namespace GAME
