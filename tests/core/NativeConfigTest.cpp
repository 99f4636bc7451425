#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/boot_services/NativeConfig.h"
#include "core/calltable/InterClassHelper.h"
#include "platform/log/Log.h"

namespace {

using core::Value;
using GAME::InterClassHelper;

// A table holding only "GAME.NativeConfig" / "IsTestMode", answering a scripted value, or
// throwing when there is none.
class TestModeTable final : public InterClassHelper::IAdaptor {
public:
    explicit TestModeTable(std::optional<Value> r_answer) : m_answer(std::move(r_answer)) {}
    InterClassHelper::Result RunMethod(std::string_view r_class_name, std::string_view r_method_name,
                                       const Value& r_instance, std::span<const Value> r_params) override {
        EXPECT_TRUE(r_instance.IsNone());
        EXPECT_TRUE(r_params.empty());
        if (r_class_name != "GAME.NativeConfig" || r_method_name != "IsTestMode") return {};
        if (!m_answer) throw std::runtime_error("no build values");
        return {true, *m_answer};
    }

private:
    std::optional<Value> m_answer;
};

TEST(NativeConfigTest, IsTestModeIsTrueOnlyForABooleanTrueAnswer) {
    platform::log::CaptureSink log;
    struct Case {
        const char* name;
        std::shared_ptr<InterClassHelper::IAdaptor> table;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"no table", nullptr, false},
        {"boolean true", std::make_shared<TestModeTable>(Value(true)), true},
        {"boolean false", std::make_shared<TestModeTable>(Value(false)), false},
        {"boxed int 1", std::make_shared<TestModeTable>(Value(std::int32_t{1})), false},
        {"text \"True\"", std::make_shared<TestModeTable>(Value("True")), false},
        {"hit with none", std::make_shared<TestModeTable>(Value()), false},
        {"failing row", std::make_shared<TestModeTable>(std::nullopt), false},
    };
    for (const auto& c : cases) {
        InterClassHelper::SetAdaptor(c.table);
        EXPECT_EQ(GAME::NativeConfig::IsTestMode(), c.expected) << c.name;
    }
    InterClassHelper::SetAdaptor(nullptr);
}

}  // namespace
