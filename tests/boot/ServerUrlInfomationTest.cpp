#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "boot/ServerUrlInfomation.h"
#include "boot/services/NativeConfig.h"
#include "core/calltable/InterClassHelper.h"
#include "tests/content/ContentFixture.h"

namespace {

using GAME::ServerUrlInfomation;
using JsonTree::JsonNode;
using platform::log::Level;

class ServerUrlInfomationTest : public contenttest::ContentTest {
protected:
    ServerUrlInfomationTest() { ServerUrlInfomation::ResetForTesting(); }
    ~ServerUrlInfomationTest() override {
        ServerUrlInfomation::ResetForTesting();
        GAME::InterClassHelper::SetAdaptor(nullptr);
    }

    // Error lines of the record (the build configuration, absent here, logs its own).
    std::size_t RecordErrors() {
        std::size_t count = 0;
        for (const std::string& line : log().Texts(Level::Error))
            if (line.find("NativeConfig") == std::string::npos) ++count;
        return count;
    }

    static std::string Raw(const char* r_key) {
        JsonNode value;
        return ServerUrlInfomation::TryGetValue(r_key, value) ? value.ToString() : "<false>";
    }
};

TEST_F(ServerUrlInfomationTest, ASeedNeedsItsTwoAddressesAndTakesTheRestAsGiven) {
    EXPECT_TRUE(ServerUrlInfomation::Load(R"({"downloadAB":"http://a/ab","downloadABFolder":"http://a/f"})"));
    EXPECT_EQ(ServerUrlInfomation::downloadAB(), "http://a/ab");
    EXPECT_EQ(ServerUrlInfomation::downloadABFolder(), "http://a/f");
    EXPECT_EQ(ServerUrlInfomation::subver(), "");
    EXPECT_EQ(ServerUrlInfomation::downloadAddress(), "");
    EXPECT_EQ(ServerUrlInfomation::versionCode(), "");
    EXPECT_TRUE(ServerUrlInfomation::abUpdateEnable());
    // A single text is not handed out.
    EXPECT_EQ(Raw("downloadAB"), "<false>");

    struct Case {
        const char* seed;
        bool read;
    };
    const Case cases[] = {
        {R"({"downloadABFolder":"f"})", false},
        {R"({"downloadAB":"","downloadABFolder":"f"})", false},
        {R"({"downloadAB":"a"})", false},
        {R"([1,2])", false},
        {R"(no json)", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ServerUrlInfomation::Load(c.seed), c.read) << c.seed;
    EXPECT_EQ(RecordErrors(), 2u) << "only the texts that are no JSON object are logged";

    // Members read as text that hold an object or an array make the seed invalid, with a line
    // naming the member; numbers and truth values read as their text.
    const Case typed[] = {
        {R"({"downloadAB":{"u":"a"},"downloadABFolder":"f"})", false},
        {R"({"downloadAB":"a","downloadABFolder":["f"]})", false},
        {R"({"downloadAB":"a","downloadABFolder":"f","subver":[2]})", false},
        {R"({"downloadAB":"a","downloadABFolder":"f","versionCode":{}})", false},
        {R"({"downloadAB":"a","downloadABFolder":"f","downloadAddress":[]})", false},
        {R"({"downloadAB":"a","downloadABFolder":"f","subver":3,"versionCode":true})", true},
    };
    for (const Case& c : typed) EXPECT_EQ(ServerUrlInfomation::Load(c.seed), c.read) << c.seed;
    EXPECT_EQ(RecordErrors(), 7u);
    const std::vector<std::string> errors = log().Texts(Level::Error);
    EXPECT_NE(std::find(errors.begin(), errors.end(), "\"downloadAB\" is not a text"), errors.end());
    EXPECT_EQ(ServerUrlInfomation::subver(), "3");
}

TEST_F(ServerUrlInfomationTest, BundleUpdatesAreOffExactlyWhenAbAndrReadsAsZero) {
    struct Case {
        const char* member;
        bool enabled;
    };
    const Case cases[] = {{"", true},
                          {R"(,"ab_andr":0)", false},
                          {R"(,"ab_andr":"0")", false},
                          {R"(,"ab_andr":2)", true},
                          {R"(,"ab_andr":"x")", false},
                          {R"(,"ab_andr":1.5)", false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(
            ServerUrlInfomation::Load(std::string(R"({"downloadAB":"a","downloadABFolder":"f")") + c.member + "}"));
        EXPECT_EQ(ServerUrlInfomation::abUpdateEnable(), c.enabled) << c.member;
    }
}

TEST_F(ServerUrlInfomationTest, ThePrefixedVersionMembersWinWheneverPresent) {
    // A build whose configuration has the prefix "rel2".
    class Configuration final : public GAME::InterClassHelper::IAdaptor {
    public:
        GAME::InterClassHelper::Result RunMethod(std::string_view r_class, std::string_view r_method,
                                                 const core::Value&, std::span<const core::Value>) override {
            if (r_class != "GAME.NativeConfig" || r_method != "GetValue") return {};
            return {true, core::Value(R"({"m_prefix":"rel2"})")};
        }
    };
    GAME::InterClassHelper::SetAdaptor(std::make_shared<Configuration>());
    GAME::NativeConfig::DestroySelf();
    struct Case {
        const char* members;
        const char* versionCode;
        const char* downloadAddress;
    };
    const Case cases[] = {
        {R"("versionCode":"7","versionCoderel2":"9","downloadAddress":"http://a")", "9", "http://a"},
        {R"("versionCode":"7","versionCoderel2":"","downloadAddressrel2":"http://b","downloadAddress":"http://a")", "",
         "http://b"},
        {R"("versionCode":"7")", "7", ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(
            ServerUrlInfomation::Load(std::string(R"({"downloadAB":"a","downloadABFolder":"f",)") + c.members + "}"));
        EXPECT_EQ(ServerUrlInfomation::versionCode(), c.versionCode) << c.members;
        EXPECT_EQ(ServerUrlInfomation::downloadAddress(), c.downloadAddress) << c.members;
    }
    GAME::NativeConfig::DestroySelf();
}

TEST_F(ServerUrlInfomationTest, TheSubVersionFileFillsTheAddressesAndTheRawMap) {
    ASSERT_TRUE(ServerUrlInfomation::Load(R"({"downloadAB":"a","downloadABFolder":"f","extra":{"k":1}})"));
    EXPECT_TRUE(ServerUrlInfomation::LoadUrls(
        R"({"apiUrls":["http://api1","http://api2"],"roomUrls":[{"h":"10.0.0.1","p":7000},{"h":"10.0.0.2"}]})"));
    ASSERT_TRUE(ServerUrlInfomation::apiUrls());
    EXPECT_EQ(*ServerUrlInfomation::apiUrls(), (std::vector<std::string>{"http://api1", "http://api2"}));
    ASSERT_TRUE(ServerUrlInfomation::loginUrls());
    EXPECT_TRUE(ServerUrlInfomation::loginUrls()->empty());
    ASSERT_EQ(ServerUrlInfomation::roomUrls()->size(), 2u);
    EXPECT_EQ((*ServerUrlInfomation::roomUrls())[0].url(), "10.0.0.1");
    EXPECT_EQ((*ServerUrlInfomation::roomUrls())[0].port(), 7000);
    EXPECT_EQ((*ServerUrlInfomation::roomUrls())[1].url(), "10.0.0.2");
    EXPECT_EQ((*ServerUrlInfomation::roomUrls())[1].port(), 0);
    EXPECT_EQ(Raw("loginUrls"), "[]");
    EXPECT_EQ(Raw("extra"), R"({"k":1})") << "the seed's members stay";

    // No address: false, the other lists still replaced.
    EXPECT_FALSE(ServerUrlInfomation::LoadUrls(R"({"apiUrls":[],"loginUrls":["http://login"]})"));
    EXPECT_EQ(*ServerUrlInfomation::loginUrls(), (std::vector<std::string>{"http://login"}));
    // A listed member that is no array: logged, false; the lists before it replaced.
    EXPECT_FALSE(ServerUrlInfomation::LoadUrls(R"({"apiUrls":["http://api3"],"loginUrls":"http://x"})"));
    EXPECT_EQ(*ServerUrlInfomation::apiUrls(), (std::vector<std::string>{"http://api3"}));
    EXPECT_EQ(RecordErrors(), 1u);

    // A port beyond 32 bits is a conversion failure, never another port (4294967376 wraps to 80).
    for (const char* port : {"4294967376", "-2147483649", "99999999999999999999"}) {
        const std::string file = std::string(R"({"apiUrls":["http://api4"],"roomUrls":[{"h":"h","p":)") + port + "}]}";
        EXPECT_FALSE(ServerUrlInfomation::LoadUrls(file)) << port;
    }
    EXPECT_EQ(RecordErrors(), 4u);
    EXPECT_TRUE(ServerUrlInfomation::LoadUrls(R"({"apiUrls":["a"],"roomUrls":[{"h":"h","p":2147483647}]})"));
    EXPECT_EQ((*ServerUrlInfomation::roomUrls())[0].port(), 2147483647);
}

TEST_F(ServerUrlInfomationTest, ASeedReadInTestModeGetsTheTestModeEntryAsAnObject) {
    class TestMode final : public GAME::InterClassHelper::IAdaptor {
    public:
        GAME::InterClassHelper::Result RunMethod(std::string_view r_class, std::string_view r_method,
                                                 const core::Value&, std::span<const core::Value>) override {
            if (r_class != "GAME.NativeConfig" || r_method != "IsTestMode") return {};
            return {true, core::Value(true)};
        }
    };
    GAME::InterClassHelper::SetAdaptor(std::make_shared<TestMode>());
    ASSERT_TRUE(ServerUrlInfomation::Load(R"({"downloadAB":"a","downloadABFolder":"f"})"));
    EXPECT_EQ(Raw("test_mode_client"), R"({"test_mode_client":true})");
    // The seed's own member is kept as it is.
    ASSERT_TRUE(ServerUrlInfomation::Load(R"({"downloadAB":"a","downloadABFolder":"f","test_mode_client":[0]})"));
    EXPECT_EQ(Raw("test_mode_client"), R"(["0"])");
}

}  // namespace
