// The tips panel: one panel at a time under the tagged parent, the template's own button label,
// the button removing the panel before its action, and the awaitable forms always ending.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridges/UINativeTips.h"
#include "bridges/UINativeTipsInter.h"
#include "platform/engine/BuiltinTemplates.h"
#include "platform/engine/Player.h"
#include "platform/engine/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace {

using GAME::UINativeTips;
using GAME::UINativeTipsInter;
using platform::engine::BuiltinTemplates;
using platform::engine::SceneObject;

class UINativeTipsTest : public testsupport::EngineTest {
protected:
    UINativeTipsTest() {
        BuiltinTemplates::Register(std::string(UINativeTipsInter::TEMPLATE),
                                   [this](SceneObject& r_parent) -> SceneObject& {
                                       SceneObject& root = player().CreateObject("UINativeTips");
                                       root.SetParent(&r_parent);
                                       // A placement of the template's own, which the panel drops.
                                       root.transform.localPosition = {10.0f, -4.0f, 2.0f};
                                       root.transform.localEulerAngles = {0.0f, 0.0f, 90.0f};
                                       root.transform.localScale = {2.0f, 2.0f, 2.0f};
                                       SceneObject& button = player().CreateObject("Button");
                                       button.SetParent(&root);
                                       auto& label = button.AddComponent<platform::engine::Text>();
                                       label.text = "確定";
                                       auto& caption = root.AddComponent<platform::engine::Text>();
                                       if (m_withComponent) {
                                           auto& tips = root.AddComponent<UINativeTipsInter>();
                                           tips.m_caption = &caption;
                                           tips.m_button_positive = &button.AddComponent<platform::engine::Button>();
                                           tips.m_caption_positive = &label;
                                       }
                                       return root;
                                   });
        m_parent = &player().CreateObject("Dialogs");
        m_parent->SetTag(std::string(UINativeTipsInter::PARENT_TAG));
    }
    ~UINativeTipsTest() override {
        UINativeTips::Hide();
        BuiltinTemplates::ResetForTesting();
    }
    static UINativeTipsInter& Shown() {
        UINativeTipsInter* panel = UINativeTipsInter::instance();
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    static void Press() { Shown().m_button_positive->Click(); }

    SceneObject* m_parent = nullptr;
    bool m_withComponent = true;
};

TEST_F(UINativeTipsTest, AnEmptyButtonCaptionShowsTheTemplatesOwnLabel) {
    UINativeTips::Show("first", "重試", [] {});
    EXPECT_EQ(Shown().m_caption_positive->text, "重試");
    EXPECT_EQ(Shown().m_caption->text, "first");
    EXPECT_EQ(Shown().sceneObject().parent(), m_parent);
    const platform::engine::Transform& placed = Shown().sceneObject().transform;
    EXPECT_EQ(placed.localPosition, platform::engine::Vector3{});
    EXPECT_EQ(placed.localEulerAngles, platform::engine::Vector3{});
    EXPECT_EQ(placed.localScale, (platform::engine::Vector3{1.0f, 1.0f, 1.0f}));
    UINativeTips::Hide();
    for (const char* label : {"", "x"}) {
        auto confirmed = UINativeTips::Show("text", label);
        EXPECT_EQ(Shown().m_caption_positive->text, *label ? label : "確定") << label;
        Press();
        ASSERT_TRUE(confirmed.IsCompleted());
        EXPECT_TRUE(confirmed.Result());
    }
    auto plain = UINativeTips::Show("text");
    EXPECT_EQ(Shown().m_caption_positive->text, "確定");
}

TEST_F(UINativeTipsTest, TheButtonRemovesThePanelBeforeItsActionSoTheActionMayShowTheNext) {
    std::vector<std::string> seen;
    UINativeTips::Show("與伺服器失去連接", [&] {
        seen.push_back(UINativeTipsInter::instance() == nullptr ? "gone" : "still shown");
        UINativeTips::Show("next", [&] { seen.push_back("next"); });
    });
    Press();
    EXPECT_EQ(seen, std::vector<std::string>{"gone"});
    EXPECT_EQ(Shown().m_caption->text, "next");
    Frame();
    Press();
    EXPECT_EQ(seen, (std::vector<std::string>{"gone", "next"}));
    EXPECT_EQ(UINativeTipsInter::instance(), nullptr);
}

TEST_F(UINativeTipsTest, ASecondShowLeavesTheFirstPanelAndEndsAtOnce) {
    int first = 0;
    int second = 0;
    UINativeTips::Show("first", "ok", [&] { ++first; });
    UINativeTips::Show("second", "no", [&] { ++second; });
    auto dropped = UINativeTips::Show("third");
    ASSERT_TRUE(dropped.IsCompleted());
    EXPECT_FALSE(dropped.Result());
    EXPECT_EQ(Shown().m_caption->text, "first");
    EXPECT_EQ(Shown().m_caption_positive->text, "ok");
    Press();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(UINativeTipsTest, HideAndASceneChangeRemoveThePanelWithoutItsActionAndEndItsTask) {
    UINativeTips::Hide();  // none shown: nothing
    int ran = 0;
    UINativeTips::Show("a", [&] { ++ran; });
    UINativeTips::Hide();
    Frame();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(UINativeTipsInter::instance(), nullptr);

    auto hidden = UINativeTips::Show("b");
    UINativeTips::Hide();
    ASSERT_TRUE(hidden.IsCompleted());
    EXPECT_FALSE(hidden.Result());

    auto unloaded = UINativeTips::Show("c");
    player().LoadScene("next");
    ASSERT_TRUE(unloaded.IsCompleted());
    EXPECT_FALSE(unloaded.Result());
    EXPECT_EQ(UINativeTipsInter::instance(), nullptr);
}

TEST_F(UINativeTipsTest, WithoutParentTemplateOrPanelComponentNothingIsShown) {
    m_withComponent = false;
    auto noComponent = UINativeTips::Show("x");
    EXPECT_FALSE(noComponent.Result());
    Frame();
    EXPECT_TRUE(m_parent->children().empty());  // made and destroyed again
    m_withComponent = true;
    BuiltinTemplates::Register(std::string(UINativeTipsInter::TEMPLATE), nullptr);
    EXPECT_FALSE(UINativeTips::Show("x").Result());
    m_parent->SetTag("Untagged");
    EXPECT_FALSE(UINativeTips::Show("x").Result());
    EXPECT_EQ(UINativeTipsInter::instance(), nullptr);
}

}  // namespace
