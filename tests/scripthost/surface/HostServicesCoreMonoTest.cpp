// Interpreted code on the embedded Mono using the framework core through the host surface: the
// byte encryption, the storage paths and helpers, the frame-driven scheduler and the frame-event
// hub. One process per case (CTest).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/events/GameFrameEvent.h"
#include "core/util/PathController.h"
#include "platform/engine/AsyncOperation.h"
#include "scripthost/ClrController.h"
#include "scripthost/ManagedAsyncOperation.h"
#include "tests/clr/support/ClrFixtures.h"
#include "tests/content/ContentFixture.h"
#include "tests/support/XxteaReference.h"

namespace {

using IL::ClrController;
using platform::clr::Value;
using platform::log::Level;

constexpr const char* kDemo = "GAME.HostServicesCoreDemo";

class HostServicesCoreOnMono : public contenttest::ContentTest {
protected:
    HostServicesCoreOnMono() {
        ClrController::Load(std::make_shared<std::vector<std::uint8_t>>(clrtest::ReadManaged("DllHostServices.dll")),
                            nullptr);
    }

    static std::string Text(const std::string& r_function, std::vector<Value> r_args = {}) {
        Value result = ClrController::CallFunction(kDemo, r_function, {}, r_args);
        return result.TryText() ? *result.TryText() : "<none>";
    }
    static std::string Result(const std::string& r_name) { return Text("Result", {Value(r_name)}); }
    static std::string Take(const std::string& r_name) { return Text("Take", {Value(r_name)}); }

    static std::vector<std::string> Split(const std::string& r_list, char r_separator = ',') {
        std::vector<std::string> items;
        std::stringstream in(r_list);
        for (std::string item; std::getline(in, item, r_separator);) items.push_back(item);
        return items;
    }

    static std::string Hex(const std::vector<std::uint8_t>& r_bytes) {
        static const char digits[] = "0123456789abcdef";
        std::string text;
        for (std::uint8_t byte : r_bytes) {
            text += digits[byte >> 4];
            text += digits[byte & 15];
        }
        return text;
    }
};

TEST_F(HostServicesCoreOnMono, EncrypterCiphersManagedBytesAndPassesThroughTheCallersOwnArray) {
    // Null data stays null; empty data or no key gives back the very array.
    EXPECT_EQ(Text("PassThrough"), "null,null,same,same,same,same,True");

    struct Case {
        std::vector<std::uint8_t> plain;
        std::string key;
    };
    const Case cases[] = {
        {{0x61}, "k"},
        {{0x61, 0x62, 0x63, 0x64}, "key"},
        {{0x61, 0x62, 0x63, 0x64, 0x65}, "0123456789abcdef"},
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, "a key text longer than sixteen bytes"},
        {{0xff, 0x10, 0x20}, "密钥 with a cut character in it"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> parts = Split(Text("EncryptHex", {Value(Hex(c.plain)), Value(c.key)}), '|');
        ASSERT_EQ(parts.size(), 3u) << c.key;
        EXPECT_EQ(parts[0], Hex(testsupport::xxtea::Encrypt(c.plain, c.key))) << c.key;
        EXPECT_EQ(parts[0].size() / 2, 4 * ((c.plain.size() + 3) / 4) + 4) << c.key;
        // Deciphering gives back exactly the plaintext (trailing zero bytes included), and the
        // caller's array was not touched.
        EXPECT_EQ(parts[1], Hex(c.plain)) << c.key;
        EXPECT_EQ(parts[2], Hex(c.plain)) << c.key;
    }
    // One word runs no rounds: only a stored length of 0 is accepted; a wrong key is refused as null.
    EXPECT_EQ(Text("DecryptHex", {Value("00000000"), Value("key")}), "");
    EXPECT_EQ(Text("DecryptHex", {Value("01020304"), Value("key")}), "null");
    std::string cipher = Hex(testsupport::xxtea::Encrypt({1, 2, 3, 4, 5, 6, 7, 8, 9}, "right key"));
    EXPECT_EQ(Text("DecryptHex", {Value(cipher), Value("wrong key")}), "null");
}

TEST_F(HostServicesCoreOnMono, PathsAndMd5AreTheHostsOwn) {
    EXPECT_EQ(Text("Paths"), VORODE::PathController::persistentDataPath() + "|" + VORODE::PathController::identifier());
    EXPECT_FALSE(VORODE::PathController::persistentDataPath().empty());

    const std::pair<const char*, const char*> digests[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"中文", "A7BAC2239FCDCB3A067903D8077C4A07"},
    };
    for (const auto& [text, digest] : digests) EXPECT_EQ(Text("Md5", {Value(std::string(text))}), digest) << text;
    EXPECT_EQ(Text("Md5OfNull"), "ArgumentNullException");
}

// At a steady frame time of 0.25 s: each request fires on its tick (delays strictly past their
// time, awaited delays on reaching it, frame counts on the (n + 1)-th tick, non-positive ones
// inside the call); tagged requests are unique per owner (by identity) and tag while pending, a
// stopped key frees at the next tick; null owners and cleaned owners never call back; a token's
// Cancel ends its awaited delay at the next tick. In one tick untagged entries and awaited delays
// fire newest first, then tagged ones in the order they were added; a failing callback is logged
// and the tick goes on.
TEST_F(HostServicesCoreOnMono, ScheduleRequestsOfInterpretedCodeFireOnTheirTicks) {
    ClrController::CallFunction(kDemo, "StartSchedule", {}, {});
    EXPECT_EQ(Result("schedule"), "zero delay@0,frames0 p@0");
    EXPECT_EQ(Result("no delay awaiter"), "True");

    for (int tick = 1; tick <= 6; ++tick) {
        ClrController::CallFunction(kDemo, "Tick", {}, std::vector<Value>{Value(std::int32_t{tick})});
        Frame(0.25f);
    }
    const std::vector<std::string> expected = {
        "zero delay@0", "frames0 p@0",
        // Before the second tick: the stopped key is free again; the token is cancelled.
        "re-request next frame@2",
        // Second tick, untagged newest first ("schedule failure" threw between these).
        "nullable null@2", "after failure@2", "token2 False@2", "token True@2", "frames 1@2",
        // Then the tagged entries.
        "zero tag again@2", "first tagged@2", "other owner@2", "twin A@2", "twin B@2", "int 42@3", "await 1s@4",
        "delay 1s@5"};
    EXPECT_EQ(Split(Result("schedule")), expected);

    std::vector<std::string> errors = log().Texts(Level::Error);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_TRUE(errors[0].starts_with("schedule failure\n")) << errors[0];
    EXPECT_NE(errors[0].find("GAME.HostServicesCoreDemo"), std::string::npos) << errors[0];
}

// Newest registration first; the same callback twice runs twice; RemoveEvent finds a method group
// converted anew (Delegate.Equals) and removes one registration; a hub that goes runs its quit
// list once and the next hub starts empty with the back key off.
TEST_F(HostServicesCoreOnMono, FrameEventsOfInterpretedCodeRunAndAreRemovedByDelegateEquality) {
    ClrController::CallFunction(kDemo, "StartFrameEvents", {}, {});
    EXPECT_EQ(Result("keyback before"), "True");
    EXPECT_EQ(Result("keyback after"), "False");
    EXPECT_FALSE(VORODE::GameFrameEvent::instance().enableKeybackEvent());

    Frame();
    EXPECT_EQ(Take("update"), "D,D,C,B,A");
    ClrController::CallFunction(kDemo, "RemoveFrameEvents", {}, {});
    Frame();
    EXPECT_EQ(Take("update"), "D,C,A");
    Frame();
    EXPECT_EQ(Take("update"), "D,C,A");
    EXPECT_EQ(Result("quit"), "");

    VORODE::GameFrameEvent::DestroySelf();
    Frame();
    EXPECT_EQ(Take("quit"), "Q");
    Take("update");

    ClrController::CallFunction(kDemo, "UseNewHub", {}, {});
    EXPECT_EQ(Result("new hub keyback"), "False");
    Frame();
    EXPECT_EQ(Take("update"), "E");
    EXPECT_EQ(Result("quit"), "");
    EXPECT_EQ(Result("never"), "");
}

TEST_F(HostServicesCoreOnMono, ManagedDisposablesDisposeOnceAndTheHostsTokensAndRecordsDeriveThem) {
    // Flag before and after, OnDispose once | an HTTP result emptied but for its param | a file
    // read's outcome emptied.
    EXPECT_EQ(Text("DisposeOnce"), "False,True,1|,,200,,p,True|,0,True");
    EXPECT_EQ(Text("NotDisposable"), "");
}

TEST_F(HostServicesCoreOnMono, AnInterpretedAwaitOfAnEngineOperationResumesInsideItsCompletion) {
    auto op = std::make_shared<platform::engine::AsyncOperation>();
    const platform::clr::ManagedRef face = IL::ManagedAsyncOperation::Wrap(ClrController::appDomain(), op);
    ASSERT_TRUE(face);
    op->SetProgress(0.25f);
    EXPECT_EQ(Text("Progress", {Value(face)}), "0.25,False");

    ClrController::CallFunction(kDemo, "AwaitOperation", {}, std::vector<Value>{Value("early"), Value(face)});
    ClrController::CallFunction(kDemo, "Subscribe", {}, std::vector<Value>{Value("handlers"), Value(face)});
    EXPECT_EQ(Result("early"), "waiting");

    op->Complete();
    // Inside the completing call: the await has resumed with the operation itself, and a failing
    // handler was logged without keeping the next one from running.
    EXPECT_EQ(Result("early"), "resumed,True,True");
    EXPECT_EQ(Result("handlers"), "first,third");
    std::vector<std::string> errors = log().Texts(Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("a completion handler failed"), std::string::npos);

    // Awaiting an operation that is already done goes straight on.
    ClrController::CallFunction(kDemo, "AwaitOperation", {}, std::vector<Value>{Value("late"), Value(face)});
    EXPECT_EQ(Result("late"), "resumed,True,True");
    EXPECT_EQ(Text("Progress", {Value(face)}), "1,True");
    EXPECT_EQ(Text("AwaitNone"), "ArgumentNullException");
    EXPECT_FALSE(IL::ManagedAsyncOperation::Wrap(ClrController::appDomain(), nullptr));
}

}  // namespace
