// Deep links: the parameter replay and the link parameters against the in-memory Java side, the
// plug-in's reports through a real JVM with the stand-in.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "bridges/BranchIO.h"
#include "platform/device/Device.h"
#include "platform/java/FakeJavaBridge.h"
#include "platform/jvm/JvmRuntime.h"
#include "tests/bridges/BridgeFixture.h"

namespace {

using GAME::BranchIO;
using platform::java::FakeJavaBridge;
using platform::java::JavaValue;

constexpr const char* kPlugin = "com.corvan.game.BranchIO";
constexpr const char* kListener = "com.corvan.game.BranchIO$OnListener";

class Recorder final : public BranchIO::Listener {
public:
    void OnInitFinished(const std::optional<std::string>& r_params) override {
        std::scoped_lock lock(m_mutex);
        m_events.push_back("init " + r_params.value_or("<none>"));
    }
    void OnCreateUrlComplete(const std::string& r_url, const std::string& r_error, std::int32_t r_code) override {
        std::scoped_lock lock(m_mutex);
        m_events.push_back("url " + r_url + " " + r_error + " " + std::to_string(r_code));
    }
    std::vector<std::string> Take() {
        std::scoped_lock lock(m_mutex);
        return std::exchange(m_events, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_events;
};

class BranchIOTest : public bridgetest::BridgeTest {
protected:
    BranchIOTest() { BranchIO::Reset(); }
    ~BranchIOTest() override { BranchIO::Reset(); }
    std::shared_ptr<Recorder> m_listener = std::make_shared<Recorder>();
};

TEST_F(BranchIOTest, WithoutAPlatformParamsAreEmptyObjectsAndLinksFailAtOnce) {
    platform::device::Settings settings;
    settings.Set("platform", "LinuxPlayer");
    platform::device::Device device(settings);
    platform::device::SetCurrent(&device);
    BranchIO::OnInitialize();
    BranchIO::SetListener(m_listener);
    EXPECT_TRUE(BranchIO::GetFirstReferringParams().IsObject());
    EXPECT_EQ(BranchIO::GetLatestReferringParams().Count(), 0u);
    EXPECT_TRUE(m_log.Contains("BranchIO.GetFirstReferringParams not support for platform : LinuxPlayer"));
    EXPECT_TRUE(m_log.Contains("BranchIO.GetLatestReferringParams not support for platform : LinuxPlayer"));
    BranchIO::CreateUrl("id", "t", "d", "i", nullptr);
    EXPECT_EQ(m_listener->Take(),
              (std::vector<std::string>{"url  BranchIO.CreateUrl not support for platform : LinuxPlayer -10001"}));
    platform::device::SetCurrent(nullptr);
}

TEST_F(BranchIOTest, TheLatestParametersReachALaterListenerAndLinkResultsAreNotKept) {
    FakeJavaBridge java;
    BranchIO::OnInitialize();
    java.InvokeProxy(kListener, "onInitFinished", {std::string("{\"a\":1}")});
    java.InvokeProxy(kListener, "onInitFinished", {std::string("{\"a\":2}")});
    java.InvokeProxy(kListener, "onLinkCreate", {std::int32_t{0}, std::string(), std::string("https://l/1")});
    BranchIO::SetListener(m_listener);
    EXPECT_EQ(m_listener->Take(), (std::vector<std::string>{"init {\"a\":2}"}));
    java.InvokeProxy(kListener, "onLinkCreate", {std::int32_t{5}, std::string("E"), std::string("U")});
    EXPECT_EQ(m_listener->Take(), (std::vector<std::string>{"url U E 5"}));
    BranchIO::SetListener(nullptr);
    java.InvokeProxy(kListener, "onInitFinished", {std::string("{\"a\":3}")});
    BranchIO::SetListener(m_listener);
    EXPECT_EQ(m_listener->Take(), (std::vector<std::string>{"init {\"a\":3}"}));
}

TEST_F(BranchIOTest, LinkParametersGoAsACompactJsonObjectInTheGivenOrder) {
    FakeJavaBridge java;
    BranchIO::OnInitialize();
    const BranchIO::Params none;
    const BranchIO::Params two = {{"z", "1"}, {"a", "say \"hi\""}};
    BranchIO::CreateUrl("id", "t", "d", "i", nullptr);
    BranchIO::CreateUrl("id", "t", "d", "i", &none);
    BranchIO::CreateUrl("id", "t", "d", "i", &two);
    auto calls = java.CallsTo("CreateUrl");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(std::get<std::string>(calls[0].args[4]), "");
    EXPECT_EQ(std::get<std::string>(calls[1].args[4]), "");
    EXPECT_EQ(std::get<std::string>(calls[2].args[4]), R"({"z":"1","a":"say \"hi\""})");
}

TEST_F(BranchIOTest, ReferringTextsThatAreEmptyOrNoJsonGiveEmptyObjects) {
    FakeJavaBridge java;
    BranchIO::OnInitialize();
    const std::pair<JavaValue, std::size_t> answers[] = {
        {std::string("{\"k\":\"v\",\"n\":2}"), 2}, {std::string(), 0}, {JavaValue(), 0}, {std::string("{\"broken"), 0}};
    for (const auto& [answer, members] : answers) {
        java.OnStatic(kPlugin, "GetLatestReferringParams", [answer = answer](auto) { return answer; });
        JsonTree::JsonNode params = BranchIO::GetLatestReferringParams();
        EXPECT_TRUE(params.IsObject());
        EXPECT_EQ(params.Count(), members);
    }
    EXPECT_FALSE(m_log.Contains("broken"));  // what came from outside is not logged
}

TEST_F(BranchIOTest, ThePlugInsReportsArriveThroughARealJvm) {
    platform::java::JavaBridge& java = platform::jvm::JvmRuntime::Start({.classPath = {GAMEHOST_STANDIN_CLASSES}});
    platform::java::SetCurrent(&java);
    BranchIO::OnInitialize();
    BranchIO::SetListener(m_listener);
    const JavaValue json[] = {std::string("{\"+clicked_branch_link\":true,\"room\":\"42\"}")};
    java.CallStatic(kPlugin, "initFinished", "(Ljava/lang/String;)V", json);
    const BranchIO::Params params = {{"room", "42"}};
    BranchIO::CreateUrl("invite", "Join", "d", "https://img/x.png", &params);
    EXPECT_EQ(m_listener->Take(), (std::vector<std::string>{"init {\"+clicked_branch_link\":true,\"room\":\"42\"}",
                                                            "url https://corvan.app.link/invite  0"}));
    EXPECT_EQ(BranchIO::GetFirstReferringParams()["+is_first_session"].Value(), "true");
    platform::java::SetCurrent(nullptr);
}

}  // namespace
