#include "bridges/Toast.h"

#include "core/calltable/InterClassHelper.h"

namespace GAMEPLATFORM {

void Toast::Show(const std::string& r_context) { GAME::InterClassHelper::RunMethod(CLASS_NAME, "Show", r_context); }

}  // namespace GAMEPLATFORM
