#include "bridges/UINativeTipsInter.h"

#include <utility>

#include "platform/engine/BuiltinTemplates.h"
#include "platform/engine/Player.h"
#include "platform/engine/SceneObject.h"

namespace GAME {
namespace {

UINativeTipsInter* g_instance = nullptr;

}  // namespace

UINativeTipsInter* UINativeTipsInter::instance() {
    // A panel whose object went (a scene change destroyed its parent) counts as none.
    if (g_instance != nullptr && (!g_instance->alive() || g_instance->destroyRequested())) g_instance = nullptr;
    return g_instance;
}

bool UINativeTipsInter::Show(const std::string& r_caption, const std::string& r_button_caption,
                             std::function<void()> r_confirm, std::function<void()> r_dismissed) {
    UINativeTipsInter* panel = nullptr;
    if (instance() == nullptr) {
        CreateInstance();
        panel = instance();
    }
    if (panel == nullptr) {
        // Dropped: the panel shown keeps its text and action.
        if (r_dismissed) r_dismissed();
        return false;
    }
    if (panel->m_caption_positive != nullptr)
        panel->m_caption_positive->text =
            r_button_caption.empty() ? panel->m_caption_positive_default : r_button_caption;
    if (panel->m_caption != nullptr) panel->m_caption->text = r_caption;
    panel->m_onConfirm = std::move(r_confirm);
    panel->m_onDismissed = std::move(r_dismissed);
    return true;
}

void UINativeTipsInter::CreateInstance() {
    if (instance() != nullptr) return;
    platform::engine::Player* player = platform::engine::Player::Current();
    if (player == nullptr) return;
    platform::engine::SceneObject* parent = player->FindWithTag(PARENT_TAG);
    if (parent == nullptr) return;
    platform::engine::SceneObject* made = platform::engine::BuiltinTemplates::Instantiate(TEMPLATE, *parent);
    if (made == nullptr) return;
    // The panel stands at its parent's origin, unturned and at scale one, wherever the template
    // placed it.
    made->transform.localPosition = {};
    made->transform.localEulerAngles = {};
    made->transform.localScale = {1.0f, 1.0f, 1.0f};
    UINativeTipsInter* panel = made->GetComponent<UINativeTipsInter>();
    if (panel == nullptr) {
        player->Destroy(*made);
        return;
    }
    g_instance = panel;
    panel->OnInitialized();
}

void UINativeTipsInter::RegisterHostTemplate() {
    platform::engine::BuiltinTemplates::Register(
        std::string(TEMPLATE), [](platform::engine::SceneObject& r_parent) -> platform::engine::SceneObject& {
            platform::engine::Player& player = *platform::engine::Player::Current();
            platform::engine::SceneObject& root = player.CreateObject("UINativeTips");
            root.SetParent(&r_parent);
            auto& caption = root.AddComponent<platform::engine::Text>();
            platform::engine::SceneObject& button = player.CreateObject("Button");
            button.SetParent(&root);
            auto& label = button.AddComponent<platform::engine::Text>();
            label.text = std::string(DEFAULT_BUTTON_CAPTION);
            auto& tips = root.AddComponent<UINativeTipsInter>();
            tips.m_caption = &caption;
            tips.m_button_positive = &button.AddComponent<platform::engine::Button>();
            tips.m_caption_positive = &label;
            return root;
        });
}

bool UINativeTipsInter::PressButton() {
    UINativeTipsInter* panel = instance();
    if (panel == nullptr || panel->m_button_positive == nullptr) return false;
    panel->m_button_positive->Click();
    return true;
}

void UINativeTipsInter::OnInitialized() {
    if (m_button_positive != nullptr) m_button_positive->AddClickListener([this] { OnButtonConfirm(); });
    if (m_caption_positive != nullptr) m_caption_positive_default = m_caption_positive->text;
}

void UINativeTipsInter::OnButtonConfirm() {
    // The panel goes first, so the action may show the next one at once.
    std::function<void()> confirm = std::exchange(m_onConfirm, nullptr);
    m_onDismissed = nullptr;
    Hide();
    if (confirm) confirm();
}

void UINativeTipsInter::Hide() {
    UINativeTipsInter* panel = instance();
    if (panel == nullptr) return;
    g_instance = nullptr;
    panel->m_onConfirm = nullptr;
    if (platform::engine::Player* player = platform::engine::Player::Current()) player->Destroy(panel->sceneObject());
    // An awaiting caller learns the panel went unconfirmed.
    if (auto dismissed = std::exchange(panel->m_onDismissed, nullptr)) dismissed();
}

void UINativeTipsInter::OnDestroy() {
    if (g_instance == this) g_instance = nullptr;
    m_onConfirm = nullptr;
    if (auto dismissed = std::exchange(m_onDismissed, nullptr)) dismissed();
}

}  // namespace GAME
