#pragma once

#include <functional>
#include <string>

#include "core/async/Task.h"

namespace GAME {

// The host's message panel for the boot steps and the game code (see UINativeTipsInter). An empty
// button caption shows the template's own. The awaitable forms answer true when the button was
// pressed, false when the request was dropped or the panel went without it. Main thread only.
class UINativeTips {
public:
    UINativeTips() = delete;

    static void Show(const std::string& r_caption, const std::string& r_button_caption,
                     std::function<void()> r_confirm);
    static void Show(const std::string& r_caption, std::function<void()> r_confirm);
    static core::Task<bool> Show(const std::string& r_caption);
    static core::Task<bool> Show(const std::string& r_caption, const std::string& r_button_caption);
    static void Hide();
};

}  // namespace GAME
