#include "platform/engine/LargeBuffers.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using platform::engine::LargeBuffers;
constexpr std::size_t kMiB = 1024 * 1024;

class LargeBuffersTest : public ::testing::Test {
protected:
    LargeBuffersTest() { LargeBuffers::Release(); }
    ~LargeBuffersTest() override { LargeBuffers::Release(); }
};

TEST_F(LargeBuffersTest, ALargeBufferLetGoIsHandedOutAgainAndASmallOneIsNotKept) {
    const std::uint8_t* first = nullptr;
    {
        auto buffer = LargeBuffers::Take(3 * kMiB);
        ASSERT_EQ(buffer->size(), 3 * kMiB);
        first = buffer->data();
        (*buffer)[0] = 7;
    }
    EXPECT_GE(LargeBuffers::KeptBytes(), 3 * kMiB);
    auto again = LargeBuffers::Take(2 * kMiB);  // smaller fits in the kept one
    EXPECT_EQ(again->data(), first);
    EXPECT_EQ(again->size(), 2 * kMiB);
    EXPECT_EQ(LargeBuffers::KeptBytes(), 0u);
    auto larger = LargeBuffers::Take(4 * kMiB);  // nothing kept holds it: a new one
    EXPECT_EQ(larger->size(), 4 * kMiB);

    { auto small = LargeBuffers::Take(1000); }
    LargeBuffers::Release();
    { auto small = LargeBuffers::Take(LargeBuffers::kFrom - 1); }
    EXPECT_EQ(LargeBuffers::KeptBytes(), 0u);
}

// Growing a kept buffer back to a larger size than its last use gives zeros past that size, so
// callers that shrink a buffer to what they filled never see another's bytes in the rest.
TEST_F(LargeBuffersTest, BytesPastTheLastSizeAreZero) {
    {
        auto buffer = LargeBuffers::Take(4 * kMiB);
        std::fill(buffer->begin(), buffer->end(), 0xAB);
        buffer->resize(kMiB);
    }
    auto again = LargeBuffers::Take(4 * kMiB);
    EXPECT_EQ((*again)[kMiB - 1], 0xAB);
    EXPECT_EQ((*again)[kMiB], 0);
    EXPECT_EQ(again->back(), 0);
}

// Growing a kept buffer clears the bytes it grows by, and shrinking a large one for a small
// request makes a later large request clear them: the buffer whose last size is nearest goes first.
TEST_F(LargeBuffersTest, TheBufferWhoseLastSizeIsNearestGoesFirst) {
    const std::uint8_t* shrunk = nullptr;
    const std::uint8_t* whole = nullptr;
    const std::uint8_t* large = nullptr;
    {
        auto first = LargeBuffers::Take(8 * kMiB);
        auto second = LargeBuffers::Take(8 * kMiB);
        auto third = LargeBuffers::Take(64 * kMiB);
        first->resize(2 * kMiB);
        shrunk = first->data();
        whole = second->data();
        large = third->data();
    }
    auto six = LargeBuffers::Take(6 * kMiB);
    auto two = LargeBuffers::Take(2 * kMiB);
    auto sixty = LargeBuffers::Take(60 * kMiB);
    EXPECT_EQ(six->data(), whole);
    EXPECT_EQ(two->data(), shrunk);
    EXPECT_EQ(sixty->data(), large);
}

TEST_F(LargeBuffersTest, OverItsBoundsTheSmallestKeptBuffersGoFirst) {
    std::vector<std::shared_ptr<std::vector<std::uint8_t>>> held;
    for (std::size_t i = 0; i < LargeBuffers::kKeptCount; ++i) held.push_back(LargeBuffers::Take((1 + i) * kMiB));
    auto largest = LargeBuffers::Take(40 * kMiB);
    const std::uint8_t* largestData = largest->data();
    held.clear();
    largest.reset();
    constexpr std::size_t kAll = LargeBuffers::kKeptCount * (LargeBuffers::kKeptCount + 1) / 2;  // 1 + ... + count
    EXPECT_EQ(LargeBuffers::KeptBytes() / kMiB, 40u + kAll - 1) << "the 1 MiB one was dropped";

    auto big = LargeBuffers::Take(LargeBuffers::kKeptBytes);  // larger than what is kept
    EXPECT_NE(big->data(), largestData);
    big.reset();
    EXPECT_LE(LargeBuffers::KeptBytes(), LargeBuffers::kKeptBytes);
}

TEST_F(LargeBuffersTest, ThreadsTakeAndGiveBackAtOnce) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) {
                auto buffer = LargeBuffers::Take((1 + (t + i) % 3) * kMiB);
                (*buffer)[buffer->size() - 1] = static_cast<std::uint8_t>(i);
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_LE(LargeBuffers::KeptBytes(), LargeBuffers::kKeptBytes);
}

}  // namespace
