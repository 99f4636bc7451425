#include <gtest/gtest.h>

#include <filesystem>

#include "app/HostApp.h"
#include "platform/log/Log.h"

namespace {

TEST(HostAppTest, RunsTheRequestedFramesAndStopsCleanly) {
    platform::log::CaptureSink log;
    auto data = std::filesystem::temp_directory_path() / "gamehost-app-test";
    std::filesystem::remove_all(data);
    int code = app::HostApp().Run({"--frames=5", "--fps=0", "--persistent_data_path=" + data.string()});
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(log.Contains("gamehost: 5 frames, shutting down"));
    EXPECT_TRUE(log.Contains("gamehost: stopped"));
    EXPECT_TRUE(std::filesystem::is_directory(data));
    EXPECT_TRUE(log.Texts(platform::log::Level::Error).empty());
    std::filesystem::remove_all(data);
}

TEST(HostAppTest, WithBootOnTheStartScenesEntryBehaviourStartsAndTheRunStillStopsCleanly) {
    platform::log::CaptureSink log;
    auto data = std::filesystem::temp_directory_path() / "gamehost-app-boot-test";
    std::filesystem::remove_all(data);
    int code = app::HostApp().Run({"--frames=20", "--fps=0", "--boot=true", "--persistent_data_path=" + data.string(),
                                   "--streaming_assets_path=" + (data / "package").string(),
                                   "--resources_path=" + (data / "resources").string()});
    EXPECT_EQ(code, 0);
    // No splash content anywhere: the splash gives up, and its completion starts the first step.
    EXPECT_FALSE(log.Contains("splash为空"));
    EXPECT_TRUE(log.Contains("读取resources.cfg失败"));
    EXPECT_TRUE(log.Contains("gamehost: stopped"));
    std::filesystem::remove_all(data);
}

}  // namespace
