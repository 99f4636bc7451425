// Host objects behind managed faces: a release from the collector's thread only marks the object,
// which goes on the thread of the next Take; a released number finds nothing.
#include "scripthost/HostHandles.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>

namespace {

using IL::HostHandles;

struct Tracked {
    explicit Tracked(std::thread::id* r_destroyedOn) : destroyedOn(r_destroyedOn) {}
    ~Tracked() { *destroyedOn = std::this_thread::get_id(); }
    std::thread::id* destroyedOn;
};

TEST(HostHandlesTest, AReleaseFromAnotherThreadDestroysOnTheNextTake) {
    std::thread::id destroyedOn;
    const std::int64_t handle = HostHandles::Take(std::make_shared<Tracked>(&destroyedOn));
    ASSERT_NE(handle, 0);
    ASSERT_TRUE(HostHandles::Get<Tracked>(handle));

    std::thread([handle] { HostHandles::Release(handle); }).join();
    EXPECT_EQ(destroyedOn, std::thread::id()) << "not destroyed on the releasing thread";
    EXPECT_FALSE(HostHandles::Find(handle));
    EXPECT_THROW(HostHandles::Require<Tracked>(handle), std::invalid_argument);
    HostHandles::Release(handle);  // a second release is harmless

    const std::int64_t next = HostHandles::Take(std::make_shared<int>(7));
    EXPECT_EQ(destroyedOn, std::this_thread::get_id());
    EXPECT_NE(next, handle) << "numbers are not reused";
    EXPECT_EQ(*HostHandles::Require<int>(next), 7);
    HostHandles::Release(next);
}

}  // namespace
