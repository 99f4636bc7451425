// The image picker: the polled answer slot on the frame-driven delays, reading and decoding the
// picked file, every failure answering none, and the plug-in through a real JVM.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bridges/ImagePicker.h"
#include "bridges/ImagePickerInter.h"
#include "core/calltable/InterClassHelper.h"
#include "core/calltable/InterClassHelperAdaptor.h"
#include "platform/java/FakeJavaBridge.h"
#include "platform/jvm/JvmRuntime.h"
#include "tests/content/ContentFixture.h"
#include "tests/support/TestImages.h"

namespace {

using GAME::ImagePicker;
using GAME::ImagePickerInter;
using platform::java::FakeJavaBridge;
using platform::java::JavaValue;

// Follows a picked image from the request to a texture. A load asks the plug-in to open the album
// or camera and returns a task; the listener's answer lands in one shared slot, and the pending
// load finds it there while frames are run, then reads and decodes the file. So a test first
// loads, then answers, then runs frames until the task completes. Failures end in an empty result
// and a log entry, not in an exception.
constexpr const char* kListener = "com.corvan.game.ImagePickerActivity$OnListener";

class ImagePickerTest : public contenttest::ContentTest {
protected:
    // The slot and the adaptor are shared state, so both are set afresh here and cleared again in
    // the destructor. The 4 x 3 picture gives the tests a size they can recognise.
    ImagePickerTest() {
        ImagePickerInter::Reset();
        GAME::InterClassHelper::SetAdaptor(std::make_shared<GAME::InterClassHelperAdaptor>());
        UseManualClock(std::chrono::milliseconds(50));
        m_picture = DataPath() + "/picked.png";
        Write(m_picture, testsupport::PngBytes(4, 3));
    }
    ~ImagePickerTest() override {
        GAME::InterClassHelper::SetAdaptor(nullptr);
        ImagePickerInter::Reset();
    }
    static void Write(const std::string& r_path, const std::string& r_bytes) {
        std::ofstream(r_path, std::ios::binary) << r_bytes;
    }
    // Joined before returning, so the answer is in place before the test runs its next frame, and
    // the captured references outlive the thread.
    void Answer(std::int32_t r_code, std::string r_path) {
        std::thread plugIn([&] { m_java.InvokeProxy(kListener, "onCallback", {r_code, r_path}); });
        plugIn.join();
    }
    template <class T>
    bool Done(const core::Task<T>& r_task) {
        return FramesUntil([&] { return r_task.IsCompleted(); });
    }

    FakeJavaBridge m_java;
    std::string m_picture;
};

// The requested sizes differ from the file's 4 x 3, which shows that the texture takes its size
// from the file and that the request is merely handed to the plug-in.
TEST_F(ImagePickerTest, AnAnswerWithAReadablePictureGivesItsTexture) {
    auto album = ImagePicker::LoadFromAlbum(64, 32);
    auto opened = m_java.CallsTo("OpenAlbum");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(std::get<std::int32_t>(opened[0].args[0]), 64);
    EXPECT_EQ(std::get<std::int32_t>(opened[0].args[1]), 32);
    // Without an answer the load goes on waiting, however many of these frames pass.
    Frames(5);
    EXPECT_FALSE(album.IsCompleted());
    Answer(0, m_picture);
    ASSERT_TRUE(Done(album));
    ASSERT_TRUE(album.Result());
    EXPECT_EQ(album.Result()->width(), 4);
    EXPECT_EQ(album.Result()->height(), 3);

    auto camera = ImagePicker::LoadFromCamera(8, 8);
    EXPECT_EQ(m_java.CallsTo("OpenCamera").size(), 1u);
    Frames(3);
    EXPECT_FALSE(camera.IsCompleted());  // the earlier answer was emptied by this request
    Answer(0, m_picture);
    ASSERT_TRUE(Done(camera));
    EXPECT_TRUE(camera.Result());
}

TEST_F(ImagePickerTest, EveryFailedAnswerIsLoggedAndGivesNone) {
    const std::string garbage = DataPath() + "/garbage.png";
    Write(garbage, "not a picture");
    struct Case {
        std::int32_t code;
        std::string path;
        const char* logged;
    };
    // The first row names a readable picture but carries code 3, so the code decides before the
    // file is looked at. The last row is a file that exists but does not decode; its message lacks
    // the part about the file not existing.
    const Case cases[] = {
        {3, m_picture, "ImagePicker 读取本地图片失败 , error = 3"},
        {0, DataPath() + "/missing.png", "ImagePicker 读取本地图片失败 , 文件不存在 , error = 0"},
        {0, "", "ImagePicker 读取本地图片失败 , 文件不存在 , error = 0"},
        {0, DataPath(), "ImagePicker 读取本地图片失败 , 文件不存在 , error = 0"},  // a folder
        {0, garbage, "ImagePicker 读取本地图片失败 , error = 0"},
    };
    for (const Case& c : cases) {
        // Several rows expect the same message, so without clearing, an entry left by an earlier
        // row could satisfy a later one.
        log().Clear();
        auto picked = ImagePicker::LoadFromAlbum(4, 4);
        Answer(c.code, c.path);
        ASSERT_TRUE(Done(picked)) << c.path;
        EXPECT_FALSE(picked.Result()) << c.path;
        EXPECT_TRUE(log().Contains(c.logged)) << c.logged;
    }
}

// Both loads poll the same slot, and taking the answer does not empty it for the other. The second
// request empties it, but that happens before the answer arrives.
TEST_F(ImagePickerTest, TwoLoadsBeforeTheAnswerBothTakeIt) {
    auto first = ImagePicker::LoadFromAlbum(4, 4);
    auto second = ImagePicker::LoadFromCamera(4, 4);
    Answer(0, m_picture);
    ASSERT_TRUE(Done(first) && Done(second));
    ASSERT_TRUE(first.Result() && second.Result());
    EXPECT_EQ(first.Result()->pixels(), second.Result()->pixels());
}

// In each of these cases the task is already complete when the load returns, so no frames are run.
TEST_F(ImagePickerTest, OffMobileOrWithoutTheTableOrWithAFailingPlugInTheAnswerIsNone) {
    // The platform is checked before the plug-in is called, hence the empty record for OpenAlbum.
    // It is set back to Android below so that the next cases get past this check.
    platform::device::Current().settings().Set("platform", "WindowsPlayer");
    auto desktop = ImagePicker::LoadFromAlbum(4, 4);
    ASSERT_TRUE(desktop.IsCompleted());
    EXPECT_FALSE(desktop.Result());
    EXPECT_TRUE(log().Contains("ImagePicker 不支持平台 WindowsPlayer"));
    EXPECT_TRUE(m_java.CallsTo("OpenAlbum").empty());
    platform::device::Current().settings().Set("platform", "Android");

    // The exception is caught inside the load and logged; the caller just sees an empty result.
    m_java.OnStatic("com.corvan.game.ImagePickerActivity", "OpenCamera", [](auto) -> JavaValue {
        throw platform::java::JavaException("java.lang.SecurityException: no camera");
    });
    auto failed = ImagePicker::LoadFromCamera(4, 4);
    ASSERT_TRUE(failed.IsCompleted());
    EXPECT_FALSE(failed.Result());
    EXPECT_TRUE(log().Contains("no camera"));

    // With no adaptor the plug-in cannot be reached, and both loads must still return a completed
    // task.
    GAME::InterClassHelper::SetAdaptor(nullptr);
    for (auto task : {ImagePicker::LoadFromAlbum(4, 4), ImagePicker::LoadFromCamera(4, 4)}) {
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_FALSE(task.Result());
    }
}

// Same path as above, but the listener is called by Java code: pick takes the code and the path
// and passes them on as the answer.
TEST_F(ImagePickerTest, ThePlugInAnswersThroughARealJvm) {
    platform::java::JavaBridge& java = platform::jvm::JvmRuntime::Start({.classPath = {GAMEHOST_STANDIN_CLASSES}});
    platform::java::SetCurrent(&java);
    auto picked = ImagePicker::LoadFromAlbum(4, 3);
    const JavaValue answer[] = {std::int32_t{0}, m_picture};
    java.CallStatic("com.corvan.game.ImagePickerActivity", "pick", "(ILjava/lang/String;)V", answer);
    ASSERT_TRUE(Done(picked));
    ASSERT_TRUE(picked.Result());
    EXPECT_EQ(picked.Result()->width(), 4);
    // Makes the fixture's fake the current bridge again before the teardown runs.
    platform::java::SetCurrent(&m_java);
}

}  // namespace
