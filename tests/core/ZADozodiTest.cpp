#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/Task.h"
#include "core/util/Exception.h"
#include "core/util/ZADozodi.h"
#include "platform/engine/AsyncOperation.h"
#include "tests/support/EngineFixture.h"

namespace VORODE {

// Reaches the private persistent awaiter, which nothing in the host uses yet.
struct ZADozodiTestAccess {
    using Awaiter = ZADozodi::TaskAwaiterAsyncOperation;
};

}  // namespace VORODE

namespace {

using platform::engine::AsyncOperation;
using VORODE::ZADozodi;

template <class F>
std::exception_ptr Capture(F r_throw) {
    try {
        r_throw();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

TEST(ZADozodiTest, MD5EncryptGivesTheStandardDigestInUpperCaseHex) {
    struct Case {
        const char* text;
        const char* digest;
    };
    const std::vector<Case> cases = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},     {"a", "0CC175B9C0F1B6A831C399E269772661"},  // leading zero kept
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},  {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"中文", "A7BAC2239FCDCB3A067903D8077C4A07"},  // UTF-8 bytes
    };
    for (const auto& c : cases) EXPECT_EQ(ZADozodi::MD5Encrypt(c.text), c.digest) << c.text;
}

TEST(ZADozodiTest, ExceptionToStringShowsTheInnerExceptionWhenThereIsOneOneLevelDeep) {
    EXPECT_EQ(ZADozodi::ExceptionToString(nullptr), "");

    auto plain = Capture([] { throw core::Exception("outer failed"); });
    const std::string own = ZADozodi::ExceptionToString(plain);
    EXPECT_EQ(own, "outer failed\n" + core::ExceptionStackTrace(plain));
    EXPECT_NE(core::ExceptionStackTrace(plain), "");

    auto innermost = Capture([] { throw core::Exception("innermost"); });
    auto middle = Capture([&] { throw core::Exception("middle", innermost); });
    auto outer = Capture([&] { throw core::Exception("outer", middle); });
    EXPECT_EQ(ZADozodi::ExceptionToString(middle), "innermost\n" + core::ExceptionStackTrace(innermost));
    EXPECT_EQ(ZADozodi::ExceptionToString(outer), "middle\n" + core::ExceptionStackTrace(middle));

    // Exceptions of the standard library: no stack trace; nesting counts as an inner exception.
    EXPECT_EQ(ZADozodi::ExceptionToString(Capture([] { throw std::runtime_error("std"); })), "std\n");
    auto nested = Capture([] {
        try {
            throw std::runtime_error("cause");
        } catch (...) {
            std::throw_with_nested(std::logic_error("wrapper"));
        }
    });
    EXPECT_EQ(ZADozodi::ExceptionToString(nested), "cause\n");
}

class ZADozodiAwaitTest : public testsupport::EngineTest {};

core::Task<int> AwaitOperation(std::shared_ptr<AsyncOperation> r_op, std::vector<std::string>& r_steps) {
    r_steps.push_back("waiting");
    std::shared_ptr<AsyncOperation> done = co_await ZADozodi::GetAwaiter(r_op);
    r_steps.push_back(done == r_op ? "resumed with the operation" : "resumed with something else");
    co_return 1;
}

TEST_F(ZADozodiAwaitTest, GetAwaiterResumesTheRoutineInsideTheCompletionWithTheOperation) {
    auto op = std::make_shared<AsyncOperation>();
    std::vector<std::string> steps;
    core::Task<int> routine = AwaitOperation(op, steps);
    EXPECT_EQ(steps, (std::vector<std::string>{"waiting"}));
    Frame();
    EXPECT_FALSE(routine.IsCompleted());
    op->Complete();
    EXPECT_EQ(steps, (std::vector<std::string>{"waiting", "resumed with the operation"}));
    EXPECT_TRUE(routine.IsCompleted());
    op->Complete();  // the engine completes an operation once; a second call changes nothing
    EXPECT_EQ(steps.size(), 2u);
}

TEST_F(ZADozodiAwaitTest, GetAwaiterOfAFinishedOperationIsCompleteAtOnce) {
    auto op = std::make_shared<AsyncOperation>();
    op->Complete();
    core::Task<std::shared_ptr<AsyncOperation>> task = ZADozodi::GetAwaiter(op);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), op);
}

TEST_F(ZADozodiAwaitTest, AnOperationDroppedUnfinishedLetsItsWaitersGo) {
    auto op = std::make_shared<AsyncOperation>();
    core::Task<std::shared_ptr<AsyncOperation>> task = ZADozodi::GetAwaiter(op);
    std::weak_ptr<AsyncOperation> watch = op;
    op.reset();
    EXPECT_TRUE(watch.expired()) << "the completion handler must not keep its operation alive";
    EXPECT_TRUE(task.IsAbandoned());
}

TEST_F(ZADozodiAwaitTest, ThePersistentAwaiterChecksTheDoneFlagAtOnceAndThenOncePerFrame) {
    using Awaiter = VORODE::ZADozodiTestAccess::Awaiter;
    auto finished = std::make_shared<AsyncOperation>();
    finished->Complete();
    core::TaskCompletionSource<std::shared_ptr<AsyncOperation>> atOnce;
    Awaiter::instance().Load(atOnce, finished);
    EXPECT_TRUE(atOnce.IsCompleted()) << "a finished operation completes the task inside Load";
    EXPECT_EQ(Awaiter::instance().sceneObject().name(), "VORODE.ZADozodi+TaskAwaiterAsyncOperation");

    auto pending = std::make_shared<AsyncOperation>();
    core::TaskCompletionSource<std::shared_ptr<AsyncOperation>> later;
    Awaiter::instance().Load(later, pending);
    Frames(3);
    EXPECT_FALSE(later.IsCompleted());
    pending->Complete();
    EXPECT_FALSE(later.IsCompleted()) << "only the frame routine completes the task";
    Frame();
    ASSERT_TRUE(later.IsCompleted());
    EXPECT_EQ(later.task().Result(), pending);

    // A task that something else completed first is left as it is.
    auto other = std::make_shared<AsyncOperation>();
    core::TaskCompletionSource<std::shared_ptr<AsyncOperation>> taken;
    Awaiter::instance().Load(taken, other);
    taken.SetResult(nullptr);
    other->Complete();
    Frame();
    EXPECT_EQ(taken.task().Result(), nullptr);
    EXPECT_TRUE(log().Lines().empty());
}

}  // namespace
