/*
 * Checks that closing a gate waits for a call inside it on another thread, that later calls are
 * dropped, and that a thread already inside can reenter or close the gate without blocking itself.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "net/HandlerGate.h"

namespace nettest {
namespace {

using VORODE::SOCKET::HandlerGate;

TEST(HandlerGateTest, ClosingWaitsForACallInsideAndTurnsLaterOnesAway) {
    HandlerGate gate;
    std::atomic<bool> inside{false}, release{false}, closed{false};
    std::thread caller([&] {
        gate.Run([&] {
            inside = true;
            while (!release) std::this_thread::yield();
        });
    });
    while (!inside) std::this_thread::yield();
    std::thread closer([&] {
        gate.Close();
        closed = true;
    });
    // Gives the closer time to reach the gate; a Close that did not wait would have set closed by
    // now.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(closed) << "the close waits for the call inside";
    release = true;
    caller.join();
    closer.join();
    bool ran = false;
    gate.Run([&] { ran = true; });
    EXPECT_FALSE(ran);
}

TEST(HandlerGateTest, ACallThatClosesOrReentersItsOwnGateDoesNotWaitForItself) {
    HandlerGate outer, inner;
    int calls = 0;
    outer.Run([&] {
        inner.Run([&] {
            outer.Run([&] { ++calls; });  // another event of the same object, raised from inside
            // The outer gate is not the innermost one here, so a thread must recognise each gate
            // it is in.
            outer.Close();
            inner.Close();
        });
    });
    EXPECT_EQ(calls, 1);
    outer.Run([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace nettest
