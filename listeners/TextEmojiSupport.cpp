/*
 * No settings go to the interpreted twin; the null array says so.
 */
#include "listeners/TextEmojiSupport.h"

namespace GAME {

core::ObjectArray TextEmojiSupport::constructorArgs() const { return nullptr; }

}  // namespace GAME
