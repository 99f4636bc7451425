#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "core/lifecycle/Disposable.h"
#include "core/lifecycle/Log.h"
#include "core/lifecycle/PersistentObject.h"
#include "core/lifecycle/PersistentObjectManager.h"
#include "core/lifecycle/Singleton.h"
#include "core/lifecycle/SingletonManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using RURIZODEVU::PersistentObject;
using RURIZODEVU::PersistentObjectManager;
using RURIZODEVU::Singleton;
using RURIZODEVU::SingletonManager;

std::vector<std::string> g_trace;

class CountedDisposable : public RURIZODEVU::Disposable {
public:
    int released = 0;

protected:
    void OnDispose() override { ++released; }
};

TEST(DisposableTest, DisposeRunsTheReleaseOnceEvenFromTwoThreads) {
    CountedDisposable value;
    EXPECT_FALSE(value.disposed());
    std::thread other([&] { value.Dispose(); });
    value.Dispose();
    other.join();
    value.Dispose();
    EXPECT_TRUE(value.disposed());
    EXPECT_EQ(value.released, 1);
}

template <char Name>
class Traced : public Singleton<Traced<Name>> {
public:
    static constexpr char kNameText[] = {'T', '.', Name, '\0'};
    static constexpr std::string_view kFullTypeName = kNameText;
    static inline int inits = 0;
    static inline bool throwOnInit = false;
    static inline std::function<void()> onUpdate;

protected:
    void OnInit() override {
        ++inits;
        if (throwOnInit) throw std::runtime_error("init failed");
    }
    void OnUpdate() override {
        g_trace.push_back(std::string(1, Name));
        if (onUpdate) onUpdate();
    }
    void OnFixedUpdate() override { g_trace.push_back(std::string("fixed ") + Name); }
};
using A = Traced<'A'>;
using B = Traced<'B'>;
using C = Traced<'C'>;

class SelfReading : public Singleton<SelfReading> {
public:
    static constexpr std::string_view kFullTypeName = "T.SelfReading";
    SelfReading* seenInInit = nullptr;

protected:
    void OnInit() override { seenInInit = &instance(); }
};

class SingletonTest : public testsupport::EngineTest {
protected:
    SingletonTest() {
        g_trace.clear();
        A::inits = B::inits = C::inits = 0;
        A::throwOnInit = false;
        A::onUpdate = B::onUpdate = C::onUpdate = nullptr;
        player().SetFixedDeltaTime(1000.0f);  // no fixed steps unless a test asks for them
    }
};

TEST_F(SingletonTest, TicksRunNewestRegistrationFirst) {
    A::instance();
    B::instance();
    C::instance();
    player().SetFixedDeltaTime(1.0f / 60.0f);
    Frame();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"fixed C", "fixed B", "fixed A", "C", "B", "A"}));
}

TEST_F(SingletonTest, ConcurrentFirstReadsMakeOneInstance) {
    SingletonManager::instance();  // the manager is a scene object: made on the main thread
    std::vector<SelfReading*> seen(8);
    {
        std::barrier start(8);
        std::vector<std::jthread> threads;
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                seen[static_cast<std::size_t>(i)] = &SelfReading::instance();
            });
    }
    for (auto* each : seen) EXPECT_EQ(each, seen[0]);
    EXPECT_EQ(seen[0]->seenInInit, seen[0]) << "OnInit reading its own instance gets the object being made";
    EXPECT_EQ(SingletonManager::instance().Count(), 1u);
}

TEST_F(SingletonTest, ReleasedSingletonsAreRemadeOnTheNextRead) {
    A::instance();
    A::DestroySelf();
    EXPECT_EQ(A::TryInstance(), nullptr);
    EXPECT_EQ(SingletonManager::instance().Count(), 0u);
    A::instance();
    EXPECT_EQ(A::inits, 2) << "the next read made a fresh object";
    EXPECT_EQ(SingletonManager::instance().Count(), 1u);
    B::DestroySelf();  // nothing live: nothing happens
    EXPECT_EQ(B::inits, 0);
}

TEST_F(SingletonTest, AFailedInitIsForgottenAndTheNextReadTriesAgain) {
    A::throwOnInit = true;
    EXPECT_THROW(A::instance(), std::runtime_error);
    EXPECT_EQ(A::TryInstance(), nullptr);
    EXPECT_EQ(SingletonManager::instance().Count(), 0u) << "never registered, so never ticked";
    A::throwOnInit = false;
    A::instance();
    EXPECT_EQ(A::inits, 2);
    EXPECT_EQ(SingletonManager::instance().Count(), 1u);
}

TEST_F(SingletonTest, FirstReadOffTheMainThreadIsRefused) {
    std::string error;
    std::thread([&] {
        try {
            A::instance();
        } catch (const std::logic_error& e) {
            error = e.what();
        }
    }).join();
    EXPECT_NE(error.find("main thread"), std::string::npos) << error;
    EXPECT_EQ(A::TryInstance(), nullptr);
}

TEST_F(SingletonTest, ASingletonReleasingItselfMidWalkLeavesTheOthersInPlace) {
    A::instance();
    B::instance();
    C::instance();
    B::onUpdate = [] { B::DestroySelf(); };
    Frame();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"C", "B", "A"}));
    g_trace.clear();
    Frame();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"C", "A"}));
}

TEST_F(SingletonTest, AnExceptionEndsTheWalkForThatFrameOnly) {
    A::instance();
    B::instance();
    C::instance();
    int throws = 1;
    B::onUpdate = [&] {
        if (throws-- > 0) throw std::runtime_error("tick failed");
    };
    Frame();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"C", "B"}));
    g_trace.clear();
    Frame();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(SingletonTest, ClearingPersistentObjectsReleasesEverySingletonAndTheNextReadRemakesThem) {
    A* first = &A::instance();
    B::instance();
    PersistentObjectManager::Clear();
    EXPECT_EQ(PersistentObjectManager::Count(), 0u);
    EXPECT_EQ(A::TryInstance(), first) << "release runs when the engine carries the destruction out";
    Frame();
    EXPECT_EQ(A::TryInstance(), nullptr);
    EXPECT_EQ(B::TryInstance(), nullptr);
    EXPECT_EQ(SingletonManager::TryInstance(), nullptr);
    A::instance();
    EXPECT_EQ(A::inits, 2);
    EXPECT_EQ(SingletonManager::instance().Count(), 1u) << "a fresh manager holds only the new singleton";
}

class Service : public PersistentObject<Service> {
public:
    static constexpr std::string_view kFullTypeName = "VORODE.Service";
    static inline int inits = 0;
    static inline int releases = 0;
    static inline bool throwOnInit = false;

protected:
    void OnInit() override {
        ++inits;
        if (throwOnInit) throw std::runtime_error("no service");
    }
    void OnUpdate() override { g_trace.push_back("update"); }
    void OnFixedUpdate() override { g_trace.push_back("fixed"); }
    void OnRelease() override { ++releases; }
};

class PersistentObjectTest : public testsupport::EngineTest {
protected:
    PersistentObjectTest() {
        g_trace.clear();
        Service::inits = Service::releases = 0;
        Service::throwOnInit = false;
    }
};

TEST_F(PersistentObjectTest, LivesOnAPersistentObjectNamedAfterItsTypeAndIsTicked) {
    Service& service = Service::instance();
    EXPECT_EQ(service.sceneObject().name(), "VORODE.Service");
    EXPECT_TRUE(service.sceneObject().persistent());
    EXPECT_EQ(&Service::instance(), &service);
    player().SetFixedDeltaTime(1.0f / 60.0f);
    Frame();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"fixed", "update"}));
    player().LoadScene("Other");
    EXPECT_EQ(Service::TryInstance(), &service);
    EXPECT_EQ(PersistentObjectManager::Count(), 1u);
}

TEST_F(PersistentObjectTest, DestroyingItRunsTheReleaseAndTheNextReadMakesANewOne) {
    Service::instance();
    Service::DestroySelf();
    Frame();
    EXPECT_EQ(Service::releases, 1);
    EXPECT_EQ(Service::TryInstance(), nullptr);
    EXPECT_EQ(player().Find("VORODE.Service"), nullptr);
    Service::instance();
    EXPECT_EQ(Service::inits, 2);
    EXPECT_NE(player().Find("VORODE.Service"), nullptr);
    Service::DestroySelf();
    Frame();
    Service::DestroySelf();  // nothing live: nothing happens
    Frame();
    EXPECT_EQ(Service::releases, 2);
}

TEST_F(PersistentObjectTest, AFailedCreationDestroysItsSceneObject) {
    Service::throwOnInit = true;
    EXPECT_THROW(Service::instance(), std::runtime_error);
    Frame();
    EXPECT_EQ(player().Find("VORODE.Service"), nullptr);
    EXPECT_EQ(Service::releases, 0) << "a component that never finished OnInit is not released";
    EXPECT_EQ(PersistentObjectManager::Count(), 0u);
    Service::throwOnInit = false;
    EXPECT_EQ(Service::instance().sceneObject().name(), "VORODE.Service");
}

TEST_F(PersistentObjectTest, CreationOffTheMainThreadIsRefused) {
    bool refused = false;
    std::thread([&] {
        try {
            Service::instance();
        } catch (const std::logic_error&) {
            refused = true;
        }
    }).join();
    EXPECT_TRUE(refused);
    EXPECT_EQ(player().Find("VORODE.Service"), nullptr);
}

TEST_F(PersistentObjectTest, ClearSkipsDeadEntriesAndAlwaysEndsEmpty) {
    PersistentObjectManager::Clear();  // empty: nothing happens
    auto& extra = player().CreateObject("game object");
    PersistentObjectManager::Register(extra);
    PersistentObjectManager::Register(extra);  // duplicates are kept
    Service::instance();
    player().Destroy(extra);
    Frame();
    EXPECT_EQ(PersistentObjectManager::Count(), 3u);
    PersistentObjectManager::Clear();
    EXPECT_EQ(PersistentObjectManager::Count(), 0u);
    Frame();
    EXPECT_EQ(Service::releases, 1);
}

TEST(LogTest, LinesAreStampedWithLocalTimeThenTwoSpaces) {
    platform::log::CaptureSink sink;
    RURIZODEVU::Log::Info("hello");
    RURIZODEVU::Log::Error("");
    auto lines = sink.Lines();
    ASSERT_EQ(lines.size(), 2u);
    std::regex stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}  (hello)?)");
    EXPECT_TRUE(std::regex_match(lines[0].text, stamped)) << lines[0].text;
    EXPECT_TRUE(lines[0].text.ends_with("  hello"));
    EXPECT_EQ(lines[0].level, platform::log::Level::Info);
    EXPECT_TRUE(std::regex_match(lines[1].text, stamped)) << lines[1].text;
    EXPECT_EQ(lines[1].text.size(), 25u);
    EXPECT_EQ(lines[1].level, platform::log::Level::Error);
}

}  // namespace
