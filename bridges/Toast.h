#pragma once

#include <string>
#include <string_view>

namespace GAMEPLATFORM {

// A short native message: "GAMEPLATFORM.ToastInter" / "Show" with the text in the instance
// position. Without the implementation nothing is shown.
class Toast {
public:
    static constexpr std::string_view CLASS_NAME = "GAMEPLATFORM.ToastInter";
    Toast() = delete;
    static void Show(const std::string& r_context);
};

}  // namespace GAMEPLATFORM
