#pragma once

#include "app/TerminalScreen.h"

namespace app {

// The start screen as the boot shows it now: the live entry behaviour's display state (splash,
// step, connecting text, percentage, download) and the tips panel, if one shows. Main thread.
ScreenView ReadStartScreen();

}  // namespace app
