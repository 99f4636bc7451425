/*
 * Gives the interpreted behaviour a null argument array, not an empty one.
 */
#include "listeners/FixedIpx.h"

namespace GAME {

core::ObjectArray FixedIpx::constructorArgs() const { return nullptr; }

}  // namespace GAME
