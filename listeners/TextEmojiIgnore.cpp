/*
 * The interpreted twin is built without constructor arguments, hence the null array.
 */
#include "listeners/TextEmojiIgnore.h"

namespace GAME {

core::ObjectArray TextEmojiIgnore::constructorArgs() const { return nullptr; }

}  // namespace GAME
