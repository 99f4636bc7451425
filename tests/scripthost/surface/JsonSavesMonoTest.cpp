// Interpreted code on the embedded Mono keeping records in JSON saves and converting its objects to
// JSON text (managed/fixtures/JsonSaves.cs). One process per case (CTest).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "boot/services/AutoScripts.h"
#include "boot/services/Secret.h"
#include "boot/services/SecretInter.h"
#include "core/calltable/InterClassHelper.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "scripthost/ClrController.h"
#include "scripthost/json/ScriptableJsonFormatter.h"
#include "tests/clr/support/ClrFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/XxteaReference.h"

namespace {

using IL::ClrController;
using platform::clr::Value;

constexpr const char* kDemo = "GAME.JsonSavesDemo";
constexpr const char* kLoadFailure = "读取GAME.PlayerSave失败，ex = ";

class JsonSavesOnMono : public ::testing::Test {
protected:
    JsonSavesOnMono() : m_device(platform::device::Settings{}) {
        m_device.settings().Set("persistent_data_path", m_data.path());
        m_device.settings().Set("build_values", m_data / "build_values.ini");
        m_device.settings().Set("secret_blob_key", "abcdefgh");
        platform::device::SetCurrent(&m_device);
        GAME::InterClassHelper::OnInitialize();
        ResetSecret();
        ClrController::Load(std::make_shared<std::vector<std::uint8_t>>(clrtest::ReadManaged("DllHostServices.dll")),
                            nullptr);
    }
    ~JsonSavesOnMono() override {
        GAME::InterClassHelper::SetAdaptor(nullptr);
        ResetSecret();
        platform::device::SetCurrent(nullptr);
    }

    static void ResetSecret() {
        GAME::SecretInter::ResetForTesting();
        GAME::Secret::ResetForTesting();
    }
    void UseContentKey(const std::string& r_key) {
        GAME::AutoScripts::WriteFile(m_data / "build_values.ini", {.contentKey = r_key}, "abcdefgh");
        ResetSecret();
    }

    static std::string Text(const std::string& r_function, std::vector<Value> r_args = {}) {
        Value result = ClrController::CallFunction(kDemo, r_function, {}, r_args);
        return result.TryText() ? *result.TryText() : "<none>";
    }
    std::string SavePath(const std::string& r_class = "GAME.PlayerSave") const { return m_data / (r_class + ".json"); }
    std::string Saved(const std::string& r_class = "GAME.PlayerSave") const {
        return testsupport::ReadFile(SavePath(r_class));
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_data.path()))
            if (entry.path().filename() != "build_values.ini") names.push_back(entry.path().filename().string());
        return names;
    }

    testsupport::TempDir m_data{"gamehost-jsonsaves"};
    platform::device::Device m_device;
    platform::log::CaptureSink m_log;
};

// The text of the fixture's full PlayerSave: fields of the class first, then of its base; numbers
// and the rest as texts, the enumeration as a bare integer; none values, the JsonIgnore, the
// NonSerialized and the compiler-generated fields left out.
const std::string kFullJson =
    R"({"m_name":"勇者 Ærø \"q\" \\ 🐉","m_level":"-42","m_big":"9007199254740993","m_ratio":"0.25",)"
    R"("m_muted":"true","m_initial":"é","m_when":"2024-02-29 13:14:15","m_maybe":"7","m_mode":5,)"
    R"("m_tags":["红","blue"],"m_items":[{"m_label":"sword","m_count":"1"},{"m_label":"剑","m_count":"2"}],)"
    R"("m_scores":["3","1","2"],"m_counts":{"gold":"10","银":"20"},"m_modeNames":{"Off":"off","Full":"full"},)"
    R"("m_best":{"m_label":"best","m_count":"99"},"m_baseLevel":"8"})";

TEST_F(JsonSavesOnMono, ASaveLoadsBackAsANewObjectWithTheSavedFields) {
    UseContentKey("content-key");
    ASSERT_EQ(Text("SaveFull"), "saved");
    const std::string cipher = Saved();
    EXPECT_EQ(cipher.find("m_name"), std::string::npos) << "the file is enciphered";
    EXPECT_EQ(
        std::vector<std::uint8_t>(cipher.begin(), cipher.end()),
        testsupport::xxtea::Encrypt(std::vector<std::uint8_t>(kFullJson.begin(), kFullJson.end()), "content-key"));

    // Marked fields come back as the constructor set them.
    const std::string full = Text("DescribeFull");
    const std::string expected = full.substr(0, full.rfind("|changed|1|auto")) + "|ignored|9|none";
    EXPECT_EQ(Text("LoadFull"), expected);
    EXPECT_EQ(Text("JsonRoundTrip"), expected);
    EXPECT_TRUE(m_log.Lines().empty());
    EXPECT_EQ(Files(), std::vector<std::string>{"GAME.PlayerSave.json"}) << "no temporary file is left behind";

    // A second save replaces the first whole.
    ASSERT_EQ(Text("SaveDefault"), "saved");
    EXPECT_EQ(Text("LoadFull"), Text("DescribeDefault"));
}

TEST_F(JsonSavesOnMono, WithAnEmptyKeyTheFileIsThePlainJsonTextAndSuchAFileLoads) {
    ASSERT_EQ(Text("SaveFull"), "saved");
    EXPECT_EQ(Saved(), kFullJson);
    EXPECT_EQ(Text("ToJsonFull"), kFullJson);

    // A file written by hand: missing, empty and ill-shaped members keep the constructor's values.
    testsupport::WriteFile(SavePath(),
                           R"({"m_name":"手写","m_level":"","m_tags":{"a":"b"},"m_mode":"Off","m_baseLevel":"5"})");
    EXPECT_EQ(Text("LoadFull"),
              "5|手写|3|0|0|False|a|0001-01-01 00:00:00|none|none|Off||none|none|none|none|none|none|"
              "ignored|9|none");
    // An unknown name of an interpreted enumeration reads as 0, without an error.
    testsupport::WriteFile(SavePath(), R"({"m_mode":"Nope"})");
    EXPECT_NE(Text("LoadFull").find("|Off|"), std::string::npos);
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(JsonSavesOnMono, AFileThatDoesNotReadGivesOneErrorLineAndNoneAndIsLeftAsItIs) {
    UseContentKey("key-one");
    ASSERT_EQ(Text("SaveFull"), "saved");
    const std::string good = Saved();

    struct Case {
        const char* what;
        std::string bytes;
        std::string key;
        bool logged;
    };
    const Case cases[] = {
        {"another key", good, "key-two", true},
        {"truncated", good.substr(0, good.size() / 2), "key-one", true},
        {"not a multiple of four", good.substr(0, good.size() - 3), "key-one", true},
        {"garbage", std::string(64, '\x5a'), "key-one", true},
        {"plain text under a key", "{\"m_level\":\"1\"}", "key-one", true},
        {"invalid JSON with no key", "{\"m_level\":\"1}", "", true},
        {"empty file", "", "key-one", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseContentKey(c.key);
        testsupport::WriteFile(SavePath(), c.bytes);
        m_log.Clear();
        EXPECT_EQ(Text("LoadFull"), "null");
        std::vector<std::string> errors = m_log.Texts(platform::log::Level::Error);
        ASSERT_EQ(errors.size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_EQ(errors[0].rfind(kLoadFailure, 0), 0u) << errors[0];
            if (!c.key.empty()) {
                EXPECT_EQ(errors[0].find(c.key), std::string::npos) << "the key is never logged";
            }
        }
        EXPECT_EQ(Saved(), c.bytes) << "a failed load leaves the file";
    }

    std::filesystem::remove(SavePath());
    m_log.Clear();
    EXPECT_EQ(Text("LoadFull"), "null");
    EXPECT_EQ(Text("LoadNeverSaved"), "null");
    EXPECT_TRUE(m_log.Lines().empty()) << "no file is no failure";
}

TEST_F(JsonSavesOnMono, AFailedSaveReachesTheCallerAndLeavesThePreviousSave) {
    UseContentKey("content-key");
    ASSERT_EQ(Text("SaveFull"), "saved");
    const std::string before = Saved();

    // A none item fails the whole write, before the file is touched.
    // A host exception reaches interpreted code with a line break and the interpreted call stack.
    const std::string nullItem = Text("SaveNullItem");
    EXPECT_EQ(nullItem.rfind("System.Exception|", 0), 0u) << nullItem;
    EXPECT_NE(nullItem.find("\n"), std::string::npos) << nullItem;
    EXPECT_NE(nullItem.find("SaveNullItem"), std::string::npos) << nullItem;
    EXPECT_EQ(Saved(), before);
    // The target cannot be replaced (a folder stands there): the save fails, nothing is left over.
    std::filesystem::create_directories(SavePath("GAME.JsonSavesDemo+Slot"));
    EXPECT_ANY_THROW(Text("SaveNested"));
    EXPECT_TRUE(std::filesystem::is_directory(SavePath("GAME.JsonSavesDemo+Slot")));
    EXPECT_EQ(Files().size(), 2u) << "no temporary file is left behind";

    EXPECT_EQ(Text("SaveNull"), "no exception");
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(JsonSavesOnMono, DecimalFieldsAreWrittenAsTheirTextAndReadWithTheNumberStyles) {
    // Every digit of the scale is kept; a none optional is not written.
    EXPECT_EQ(Text("MoneyToJson"), R"({"m_money":"1.50","m_change":"-0.001"})");
    ASSERT_EQ(Text("SaveMoney"), "no exception");
    EXPECT_EQ(Saved("GAME.MoneySave"), R"({"m_money":"1.50","m_change":"-0.001"})");

    const struct {
        const char* json;
        const char* read;
    } cases[] = {
        {R"j({"m_money":"1,234.500","m_change":"(2)","m_none":"1e3"})j", "1234.500|-2|1000"},
        {R"({"m_money":" 79228162514264337593543950335 ","m_change":"null","m_none":""})",
         "79228162514264337593543950335|none|none"},
        {R"({"m_money":"0.12345678901234567890123456789","m_change":"$5"})", "0.1234567890123456789012345679|5|none"},
        {R"({"m_money":"","m_change":"NULL"})", "1.50|none|none"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text("MoneyFromJson", {Value(std::string(c.json))}), c.read) << c.json;
    // Beyond the largest decimal, or not a number: the cast message names the type and the text.
    for (const char* json : {R"({"m_money":"79228162514264337593543950336"})", R"({"m_money":"abc"})"}) {
        const std::string failure = Text("MoneyFromJsonFailure", {Value(std::string(json))});
        EXPECT_EQ(failure.rfind("System.Exception|类型转换出错：type = System.Decimal , json = ", 0), 0u) << failure;
    }
}

TEST_F(JsonSavesOnMono, SavesAreNamedByTheInterpretedClassAndHostClassesAreRefused) {
    EXPECT_EQ(Text("SaveListener"), "5");
    EXPECT_EQ(Saved("GAME.ListenerSave"), R"({"m_awakes":"5"})");
    EXPECT_EQ(Text("SaveNested"), "nested");
    EXPECT_EQ(Saved("GAME.JsonSavesDemo+Slot"), R"({"m_text":"nested"})");

    const std::string refused = Text("LoadHostClass");
    EXPECT_EQ(refused.rfind("System.NotSupportedException|不支持上层代码json序列化System.Text.StringBuilder.\n", 0), 0u)
        << refused;
    EXPECT_NE(refused.find("JsonSavesDemo"), std::string::npos) << "the interpreted call stack follows";

    // A host object is saved the host saves' way: its fields, under its class's full name.
    EXPECT_EQ(Text("SaveHostObject"), "no exception");
    EXPECT_TRUE(m_log.Texts(platform::log::Level::Error).empty());
    const std::string host = Saved("System.Text.StringBuilder");
    EXPECT_TRUE(host.starts_with("{\"") && host.ends_with("}")) << host;
    EXPECT_NE(host.find("\"x\""), std::string::npos) << host;
    EXPECT_EQ(Files().size(), 3u);
}

TEST_F(JsonSavesOnMono, JsonTextConversionsOfInterpretedCode) {
    EXPECT_EQ(Text("ToJsonNull"), "{}");
    // Non-public fields are written; a field redeclared in a subclass once, as the subclass has it.
    EXPECT_EQ(Text("ToJsonShadow"), R"({"m_baseLevel":"7","m_secretNote":"private"})");
    EXPECT_EQ(Text("ShadowRoundTrip", {Value(std::string(R"({"m_baseLevel":"9"})"))}), "9|1");
    EXPECT_EQ(Text("ToJsonNumber").rfind("System.Exception|不支持的转换类型System.Int32\n", 0), 0u);
    EXPECT_EQ(Text("FromJsonByType", {Value(std::string(R"({"m_level":"12"})"))}).substr(0, 13), "1|default|12|");
    EXPECT_EQ(Text("FromJsonByType", {Value(std::string())}), "null");
    EXPECT_EQ(Text("FromJsonList", {Value(std::string(R"(["4","","6"])"))}), "4,6")
        << "an item that does not read is skipped";
    EXPECT_EQ(Text("FromJsonListFailure", {Value(std::string(R"(["4","x"])"))})
                  .rfind("System.Exception|类型转换出错：type = System.Int32 , json = x , ex = ", 0),
              0u);

    const std::string bad = Text("FromJsonBad");
    EXPECT_EQ(bad.rfind("System.Exception|{\"m_level\":\"1}转换成GAME.PlayerSave失败 , ", 0), 0u) << bad;
    EXPECT_NE(bad.find("\n"), std::string::npos);
    EXPECT_NE(bad.find("JsonSavesDemo"), std::string::npos) << "the interpreted call stack follows";
    EXPECT_EQ(Text("FromJsonHostClass").rfind("System.Exception|only classes of the interpreted code", 0), 0u);
}

TEST(JsonSaveNames, OnlyPlainFileNamesNameASave) {
    platform::device::Device device(platform::device::Settings{});
    device.settings().Set("persistent_data_path", "/data");
    platform::device::SetCurrent(&device);
    EXPECT_EQ(IL::ScriptableJsonFormatter::FilePath("GAME.Outer+Inner"), "/data/GAME.Outer+Inner.json");
    EXPECT_EQ(IL::ScriptableJsonFormatter::FilePath(".."), "/data/...json");
    const std::string hostiles[] = {"../../etc/passwd", "GAME/Sub", "GAME\\Sub", "", std::string("a\0b", 3), "/abs"};
    for (const std::string& hostile : hostiles)
        EXPECT_THROW(IL::ScriptableJsonFormatter::FilePath(hostile), std::exception) << hostile;
    platform::device::SetCurrent(nullptr);
}

}  // namespace
