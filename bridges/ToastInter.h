#pragma once

#include <string>
#include <string_view>

namespace GAMEPLATFORM {

// Shows a long Android toast on the activity's UI thread. Keeps no state.
class ToastInter {
public:
    static constexpr std::string_view TOAST_CLASS = "android.widget.Toast";
    ToastInter() = delete;
    static void Show(const std::string& r_context);
};

}  // namespace GAMEPLATFORM
