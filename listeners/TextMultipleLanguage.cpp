/*
 * The interpreted twin gets no constructor arguments, only a null array.
 */
#include "listeners/TextMultipleLanguage.h"

namespace GAME {

core::ObjectArray TextMultipleLanguage::constructorArgs() const { return nullptr; }

}  // namespace GAME
