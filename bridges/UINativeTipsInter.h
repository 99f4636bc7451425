#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/Text.h"

namespace GAME {

// The host's message panel: a text and a confirm button, made from the built-in template under the
// object tagged "UI_PARENT_DIALOG". At most one panel is shown; a request while one is shown is
// dropped. Main thread only.
class UINativeTipsInter : public platform::engine::Component {
public:
    static constexpr std::string_view TEMPLATE = "Default/UINativeTips/UINativeTips";
    static constexpr std::string_view PARENT_TAG = "UI_PARENT_DIALOG";

    // Set by the template.
    platform::engine::Text* m_caption = nullptr;
    platform::engine::Button* m_button_positive = nullptr;
    platform::engine::Text* m_caption_positive = nullptr;

    // False when the request was dropped (a panel shown already, no parent, no template or no
    // panel component in it); r_dismissed then runs at once. A shown panel runs r_confirm when its
    // button is pressed, or r_dismissed when it goes without it (Hide, or its scene object is
    // destroyed).
    static bool Show(const std::string& r_caption, const std::string& r_button_caption, std::function<void()> r_confirm,
                     std::function<void()> r_dismissed = nullptr);
    static void Hide();
    static void CreateInstance();
    // The shown panel, or nullptr.
    static UINativeTipsInter* instance();

    // The host's own template of the panel, for a start scene whose app brings none: a caption,
    // and a button labelled DEFAULT_BUTTON_CAPTION. Registered under TEMPLATE.
    static constexpr std::string_view DEFAULT_BUTTON_CAPTION = "確定";
    static void RegisterHostTemplate();
    // Presses the shown panel's button, as the user would (false when none is shown).
    static bool PressButton();

    void OnInitialized();
    void OnButtonConfirm();

    const std::string& captionPositiveDefault() const { return m_caption_positive_default; }

protected:
    void OnDestroy() override;

private:
    std::function<void()> m_onConfirm;
    std::function<void()> m_onDismissed;
    std::string m_caption_positive_default;
};

}  // namespace GAME
