#include "content/image/HttpTextureInstance.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/util/Exception.h"
#include "tests/content/ContentFixture.h"
#include "tests/support/FaultServer.h"
#include "tests/support/TestImages.h"

namespace {

using contenttest::ContentTest;
using platform::image::Texture;
using testsupport::FaultServer;
using VORODE::Http;
using VORODE::HttpTextureInstance;
using TexturePtr = std::shared_ptr<Texture>;

class HttpTextureInstanceTest : public ContentTest {
protected:
    HttpTextureInstanceTest() {
        UseManualClock(std::chrono::milliseconds(100));
        m_png = testsupport::PngBytes(4, 3);
        m_server.Route("/img", FaultServer::Reply{.body = m_png});
    }
    std::string m_png;
    FaultServer m_server;
};

TEST_F(HttpTextureInstanceTest, OneLoadServesEveryWaiterInCallOrderAndThenFromMemory) {
    std::vector<std::string> order;
    TexturePtr first, second;
    Http::GetTexture(m_server.Url("/img"), [&](const TexturePtr& r_t) {
        order.push_back("first");
        first = r_t;
    });
    auto task = Http::GetTexture(m_server.Url("/img"));
    task.ContinueWith([&](const auto&) { order.push_back("task"); });
    Http::GetTexture(m_server.Url("/img"), [&](const TexturePtr& r_t) {
        order.push_back("third");
        second = r_t;
    });
    ASSERT_TRUE(FramesUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "task", "third"}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width(), 4);
    EXPECT_EQ(first, second);
    EXPECT_EQ(task.Result(), first);
    EXPECT_EQ(m_server.Hits("/img"), 1);
    EXPECT_TRUE(log().Contains("开始加载图片  ->   " + m_server.Url("/img")));

    auto again = Http::GetTexture(m_server.Url("/img"));
    ASSERT_TRUE(again.IsCompleted()) << "served before GetTexture returns";
    EXPECT_EQ(again.Result(), first);
    EXPECT_EQ(m_server.Hits("/img"), 1);
}

TEST_F(HttpTextureInstanceTest, AnEmptyAddressGivesNoneAtOnce) {
    auto task = Http::GetTexture("");
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), nullptr);
}

TEST_F(HttpTextureInstanceTest, TheCacheFileIsTheAddressesMd5AndHoldsTheServersBytes) {
    const std::string url = m_server.Url("/img");
    auto task = Http::GetTexture(url);
    ASSERT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
    const std::string name = std::filesystem::path(HttpTextureInstance::GetPicFullName(url)).filename().string();
    EXPECT_EQ(name.size(), 32u);
    EXPECT_EQ(name.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(HttpTextureInstance::GetPicFullName("abc"),
              HttpTextureInstance::GetPicDirectoryFullName() + "/900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(testsupport::ReadFile(HttpTextureInstance::GetPicFullName(url)), m_png);

    // A new run reads it from the disk, without the web.
    HttpTextureInstance::ResetForTesting();
    auto fromDisk = Http::GetTexture(url);
    ASSERT_TRUE(FramesUntil([&] { return fromDisk.IsCompleted(); }));
    ASSERT_TRUE(fromDisk.Result());
    EXPECT_EQ(fromDisk.Result()->height(), 3);
    EXPECT_EQ(m_server.Hits("/img"), 1);
}

TEST_F(HttpTextureInstanceTest, ACacheFileThatIsNoImageIsReplacedAndBodiesThatAreNoImageAreNotCached) {
    const std::string url = m_server.Url("/flip");
    m_server.Route("/flip",
                   {FaultServer::Reply{.body = "<html>not an image</html>"}, FaultServer::Reply{.body = m_png}});
    testsupport::WriteFile(HttpTextureInstance::GetPicFullName(url), "garbage");
    auto first = Http::GetTexture(url, 3, false);
    ASSERT_TRUE(FramesUntil([&] { return first.IsCompleted(); }));
    EXPECT_EQ(first.Result(), nullptr) << "a body that does not decode is a failed attempt";
    EXPECT_EQ(testsupport::ReadFile(HttpTextureInstance::GetPicFullName(url)), "garbage");
    auto second = Http::GetTexture(url, 3, false);
    ASSERT_TRUE(FramesUntil([&] { return second.IsCompleted(); }));
    ASSERT_TRUE(second.Result());
    EXPECT_EQ(testsupport::ReadFile(HttpTextureInstance::GetPicFullName(url)), m_png);
}

TEST_F(HttpTextureInstanceTest, WithoutRetriesAFailureGivesNoneAndTheNextAskLoadsAgain) {
    m_server.Route("/missing", FaultServer::Reply{404, "no"});
    const std::string url = m_server.Url("/missing");
    auto task = Http::GetTexture(url, 3, false);
    ASSERT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
    EXPECT_EQ(task.Result(), nullptr);
    EXPECT_EQ(m_server.Hits("/missing"), 1);
    EXPECT_TRUE(log().Contains("加载图片错误  ->   " + url));
    auto again = Http::GetTexture(url, 3, false);
    ASSERT_TRUE(FramesUntil([&] { return again.IsCompleted(); }));
    EXPECT_EQ(m_server.Hits("/missing"), 2);
}

TEST_F(HttpTextureInstanceTest, RetriesGoOnUntilSuccessAndStopOnceAborted) {
    m_server.Route("/flaky",
                   {FaultServer::Reply{500, ""}, FaultServer::Reply{500, ""}, FaultServer::Reply{.body = m_png}});
    auto task = Http::GetTexture(m_server.Url("/flaky"));
    ASSERT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
    EXPECT_TRUE(task.Result());
    EXPECT_EQ(m_server.Hits("/flaky"), 3);
    EXPECT_EQ(log().Texts(platform::log::Level::Error).size(), 2u);

    m_server.Route("/down", FaultServer::Reply{503, ""});
    auto stopped = Http::GetTexture(m_server.Url("/down"));
    ASSERT_TRUE(FramesUntil([&] { return m_server.Hits("/down") >= 2; }));
    Http::OnApplicationQuit();
    ASSERT_TRUE(FramesUntil([&] { return stopped.IsCompleted(); }));
    EXPECT_EQ(stopped.Result(), nullptr);
}

TEST_F(HttpTextureInstanceTest, StartingAgainAfterAQuitAllowsRetries) {
    Http::OnApplicationQuit();
    EXPECT_TRUE(HttpTextureInstance::abort());
    Http::OnInitialize();
    EXPECT_FALSE(HttpTextureInstance::abort());
    m_server.Route("/flaky", {FaultServer::Reply{500, ""}, FaultServer::Reply{.body = m_png}});
    auto task = Http::GetTexture(m_server.Url("/flaky"));
    ASSERT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
    EXPECT_TRUE(task.Result());
}

TEST_F(HttpTextureInstanceTest, AThrowingWaiterDoesNotKeepTheOthersFromTheirTexture) {
    TexturePtr got;
    Http::GetTexture(m_server.Url("/img"), [](const TexturePtr&) { throw core::Exception("waiter broke"); });
    Http::GetTexture(m_server.Url("/img"), [&](const TexturePtr& r_t) { got = r_t; });
    ASSERT_TRUE(FramesUntil([&] { return got != nullptr; }));
    // The exception's type and message, a line break, then its stack trace.
    const std::string prefix = "加载图片回调出错 , ex = System.Exception: waiter broke\n";
    const auto errors = log().Texts(platform::log::Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(prefix, 0), 0u) << errors[0];
    EXPECT_GT(errors[0].size(), prefix.size()) << "the stack trace follows";
}

}  // namespace
