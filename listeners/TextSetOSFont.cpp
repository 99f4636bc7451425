/*
 * Nothing is configured here, so the twin's constructor arguments are null.
 */
#include "listeners/TextSetOSFont.h"

namespace GAME {

core::ObjectArray TextSetOSFont::constructorArgs() const { return nullptr; }

}  // namespace GAME
