#pragma once

#include <cstdint>

namespace GAMEPLATFORM {

// Which button closed a dialog. Every answer that is none of the other two counts as the positive
// button, so POSITION is also the answer of a dialog that was not shown.
enum class AlertDialogResult : std::int32_t { POSITION = 0, NEGATIVE = 1, NEUTRA = 2 };

}  // namespace GAMEPLATFORM
