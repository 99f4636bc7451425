#include "bridges/UINativeTips.h"

#include "bridges/UINativeTipsInter.h"

namespace GAME {

void UINativeTips::Show(const std::string& r_caption, const std::string& r_button_caption,
                        std::function<void()> r_confirm) {
    UINativeTipsInter::Show(r_caption, r_button_caption, std::move(r_confirm));
}

void UINativeTips::Show(const std::string& r_caption, std::function<void()> r_confirm) {
    UINativeTipsInter::Show(r_caption, "", std::move(r_confirm));
}

core::Task<bool> UINativeTips::Show(const std::string& r_caption) { return Show(r_caption, std::string()); }

core::Task<bool> UINativeTips::Show(const std::string& r_caption, const std::string& r_button_caption) {
    core::TaskCompletionSource<bool> confirmed;
    UINativeTipsInter::Show(
        r_caption, r_button_caption, [confirmed] { confirmed.TrySetResult(true); },
        [confirmed] { confirmed.TrySetResult(false); });
    return confirmed.task();
}

void UINativeTips::Hide() { UINativeTipsInter::Hide(); }

}  // namespace GAME
