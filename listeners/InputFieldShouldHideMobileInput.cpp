/*
 * The interpreted twin takes no constructor arguments, expressed as a null array.
 */
#include "listeners/InputFieldShouldHideMobileInput.h"

namespace GAME {

core::ObjectArray InputFieldShouldHideMobileInput::constructorArgs() const { return nullptr; }

}  // namespace GAME
