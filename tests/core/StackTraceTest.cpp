#include <gtest/gtest.h>

#include <string>

#include "core/util/Exception.h"

// Outside any unnamed namespace, so the executable exports its name.
[[gnu::noinline]] core::Exception MakeFailureForStackTraceTest() { return core::Exception("expected failure"); }

namespace {

TEST(NativeStackTrace, NamesTheFunctionsWhenOnAndIsEmptyWhenOff) {
    ASSERT_TRUE(core::NativeStackTraces()) << "on unless the process turns it off";
    const core::Exception on = MakeFailureForStackTraceTest();
    EXPECT_NE(on.StackTrace().find("MakeFailureForStackTraceTest()"), std::string::npos) << on.StackTrace();
    EXPECT_NE(on.StackTrace().find("  at "), std::string::npos);

    core::SetNativeStackTraces(false);
    const core::Exception off = MakeFailureForStackTraceTest();
    core::SetNativeStackTraces(true);
    EXPECT_EQ(off.StackTrace(), "");
    EXPECT_EQ(core::ExceptionReport(std::make_exception_ptr(off)), "System.Exception: expected failure\n");
    EXPECT_EQ(core::CaptureStackTrace().empty(), false);
}

}  // namespace
