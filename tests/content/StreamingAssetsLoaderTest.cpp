#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/streaming/StreamingAssetsLoader.h"
#include "content/streaming/StreamingAssetsLoaderInter.h"
#include "core/calltable/InterClassHelper.h"
#include "platform/device/Device.h"
#include "platform/java/FakeJavaBridge.h"
#include "platform/log/Log.h"
#include "tests/support/TempFolder.h"

namespace {

using GAME::StreamingAssetsLoader;
using GAME::StreamingAssetsLoaderInter;
using Info = StreamingAssetsLoader::Info;
using Result = StreamingAssetsLoader::LoadResultType;
using platform::log::Level;
using testsupport::WriteText;

// The row the Android build's call table has for the hook.
class HookTable final : public GAME::InterClassHelper::IAdaptor {
public:
    GAME::InterClassHelper::Result RunMethod(std::string_view r_class_name, std::string_view r_method_name,
                                             const core::Value&, std::span<const core::Value> r_params) override {
        if (r_class_name != "GAME.StreamingAssetsLoaderInter" || r_method_name != "Load") return {};
        ++calls;
        return {true, std::make_shared<StreamingAssetsLoader::InfoTask>(
                          StreamingAssetsLoaderInter::Load(*r_params[0].CastText(), r_params[1].Unbox<bool>()))};
    }
    int calls = 0;
};

class StreamingAssetsLoaderTest : public ::testing::Test {
protected:
    StreamingAssetsLoaderTest() {
        platform::device::Settings settings;
        settings.Set("streaming_assets_path", packaged.path().string());
        device = std::make_unique<platform::device::Device>(settings);
        platform::device::SetCurrent(device.get());
    }
    ~StreamingAssetsLoaderTest() override {
        GAME::InterClassHelper::SetAdaptor(nullptr);
        platform::device::SetCurrent(nullptr);
    }
    // Neither form awaits anything: the task is complete when Load returns.
    std::shared_ptr<Info> Load(const std::string& r_name, bool r_isByte) {
        StreamingAssetsLoader::InfoTask task = loader.Load(r_name, r_isByte);
        EXPECT_TRUE(task.IsCompleted());
        return task.IsCompleted() ? task.Result() : nullptr;
    }
    std::string Text(const std::vector<std::uint8_t>& r_bytes) { return std::string(r_bytes.begin(), r_bytes.end()); }

    testsupport::TempFolder packaged;
    std::unique_ptr<platform::device::Device> device;
    platform::log::CaptureSink log;
    StreamingAssetsLoader loader;
};

TEST_F(StreamingAssetsLoaderTest, WithoutAHookTheFolderIsReadInEitherForm) {
    WriteText(packaged / "resources.cfg", "key=value\n");
    WriteText(packaged / "bom.txt", "\xEF\xBB\xBFtext after a mark");
    WriteText(packaged / "empty", "");
    std::filesystem::create_directories(packaged / "packs");
    WriteText(packaged / "packs/p1", "pack");

    auto bytes = Load("resources.cfg", true);
    EXPECT_EQ(bytes->resultType, Result::SUCCESS);
    EXPECT_EQ(Text(bytes->bytes), "key=value\n");
    EXPECT_EQ(bytes->text, "");
    auto text = Load("resources.cfg", false);
    EXPECT_EQ(text->resultType, Result::SUCCESS);
    EXPECT_EQ(text->text, "key=value\n");
    EXPECT_TRUE(text->bytes.empty());
    EXPECT_NE(bytes, text);  // each load has its own record
    EXPECT_EQ(Text(bytes->bytes), "key=value\n");

    EXPECT_EQ(Load("bom.txt", false)->text, "text after a mark");
    EXPECT_EQ(Load("bom.txt", true)->bytes.size(), 20u);
    EXPECT_EQ(Load("packs/p1", false)->text, "pack");
    for (bool isByte : {true, false}) {
        auto empty = Load("empty", isByte);
        EXPECT_EQ(empty->resultType, Result::SUCCESS);
        EXPECT_TRUE(empty->bytes.empty());
        EXPECT_TRUE(empty->text.empty());
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StreamingAssetsLoaderTest, AMissingFileFailsWithExactlyOneLine) {
    auto info = Load("qp.md5", false);
    EXPECT_EQ(info->resultType, Result::FAILED);
    EXPECT_EQ(StreamingAssetsLoader::NameOf(info->resultType), "FAILED");
    EXPECT_TRUE(info->bytes.empty());
    EXPECT_TRUE(info->text.empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, Level::Error);
    EXPECT_EQ(log.Lines()[0].text.rfind("读取StreamAssets失败 , ex = ", 0), 0u);
    EXPECT_NE(log.Lines()[0].text.find("qp.md5"), std::string::npos);
}

TEST_F(StreamingAssetsLoaderTest, TheHookAsksTheJavaPlugInFirst) {
    auto table = std::make_shared<HookTable>();
    GAME::InterClassHelper::SetAdaptor(table);
    platform::java::FakeJavaBridge java;
    java.OnStatic("com.corvan.game.StreamingAssetsLoader", "GetAssets",
                  [](std::span<const platform::java::JavaValue> r_args) {
                      const std::string& name = std::get<std::string>(r_args[0]);
                      if (name == "missing") return platform::java::JavaValue{};
                      if (name == "broken") throw platform::java::JavaException("java.io.IOException: broken asset");
                      std::string content = "from java: " + name;
                      return platform::java::JavaValue(std::vector<std::uint8_t>(content.begin(), content.end()));
                  });
    WriteText(packaged / "资源.cfg", "from the folder");

    auto bytes = Load("资源.cfg", true);
    EXPECT_EQ(bytes->resultType, Result::SUCCESS);
    EXPECT_EQ(Text(bytes->bytes), "from java: 资源.cfg");
    EXPECT_TRUE(bytes->text.empty());
    auto text = Load("资源.cfg", false);
    EXPECT_EQ(text->text, "from java: 资源.cfg");
    EXPECT_TRUE(text->bytes.empty());
    EXPECT_EQ(table->calls, 2);
    ASSERT_EQ(java.CallsTo("GetAssets").size(), 2u);
    EXPECT_EQ(java.CallsTo("GetAssets")[0].signature, "(Ljava/lang/String;)[B");
    EXPECT_TRUE(log.Lines().empty());

    // Java's null is a failure without a line; a Java exception logs its message alone.
    auto missing = Load("missing", true);
    EXPECT_EQ(missing->resultType, Result::FAILED);
    EXPECT_TRUE(log.Lines().empty());
    auto broken = Load("broken", false);
    EXPECT_EQ(broken->resultType, Result::FAILED);
    EXPECT_TRUE(broken->text.empty());
    ASSERT_EQ(log.Texts(Level::Error).size(), 1u);
    const std::string line = log.Texts(Level::Error)[0];
    EXPECT_EQ(line.substr(23), "  java.io.IOException: broken asset");  // after the time stamp
}

TEST_F(StreamingAssetsLoaderTest, TheHookFailsCleanlyWithoutAJavaRuntime) {
    GAME::InterClassHelper::SetAdaptor(std::make_shared<HookTable>());
    WriteText(packaged / "f", "folder");
    auto info = Load("f", true);
    EXPECT_EQ(info->resultType, Result::FAILED);
    EXPECT_EQ(log.Texts(Level::Error).size(), 1u);
}

TEST(StreamingAssetsLoaderInfoTest, DisposingEmptiesTheRecordOnce) {
    Info info;
    info.bytes = {1, 2, 3};
    info.text = "t";
    info.Dispose();
    EXPECT_TRUE(info.disposed());
    EXPECT_TRUE(info.bytes.empty());
    EXPECT_TRUE(info.text.empty());
    info.text = "after";
    info.Dispose();  // the second call does nothing
    EXPECT_EQ(info.text, "after");
}

}  // namespace

namespace {

TEST(StreamingAssetsLoaderRowTest, TheTableRowAnswersOnlyWhenAJavaSideIsThere) {
    GAME::InterClassHelper::OnInitialize();
    const core::Value args[] = {core::Value("a.cfg"), core::Value(true)};
    EXPECT_FALSE(GAME::InterClassHelper::RunMethod("GAME.StreamingAssetsLoaderInter", "Load", {}, args).hit);
    {
        platform::java::FakeJavaBridge java;
        auto answer = GAME::InterClassHelper::RunMethod("GAME.StreamingAssetsLoaderInter", "Load", {}, args);
        ASSERT_TRUE(answer.hit);
        EXPECT_NE(answer.result.TryHost<GAME::StreamingAssetsLoader::InfoTask>(), nullptr);
    }
    GAME::InterClassHelper::SetAdaptor(nullptr);
}

}  // namespace
