/*
 * Drives a Player by hand, one RunFrame at a time, and compares the messages its components
 * receive with an expected list. Probe components append their name and the message to a shared
 * trace, which the fixture owns and most tests clear between steps, so that each comparison covers
 * one action. Frame times are passed in, so fixed steps, smoothing, engine jobs and routines can
 * be worked out exactly without waiting. Callbacks on the probes create, destroy or throw in the
 * middle of a frame to show what is put off until later.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Player.h"
#include "platform/log/Log.h"

namespace {

using platform::engine::Component;
using platform::engine::Player;
using platform::engine::Ref;
using platform::engine::SceneObject;

// Points at the running test's trace and is null between tests. Probes write through it without a
// check, so a player must be gone before its fixture is; the tests see to this by keeping the
// player local to the test body.
std::vector<std::string>* g_trace = nullptr;

// Writes each message it receives as "name.Message". The two callbacks run after their message is
// noted, so the entry is there even when the callback throws or asks for destruction.
class Probe : public Component {
public:
    explicit Probe(std::string r_name) : m_name(std::move(r_name)) {}
    std::function<void()> onUpdate;
    std::function<void()> onDestroy;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy();
    }

private:
    void Note(const char* r_what) { g_trace->push_back(m_name + "." + r_what); }
    std::string m_name;
};

class PlayerTest : public ::testing::Test {
protected:
    PlayerTest() { g_trace = &trace; }
    ~PlayerTest() override { g_trace = nullptr; }
    std::vector<std::string> trace;
    platform::log::CaptureSink log;
};

TEST_F(PlayerTest, MessagesFollowTheDocumentedOrder) {
    auto player = std::make_unique<Player>();
    player->SetFixedDeltaTime(0.02f);
    SceneObject& object = player->CreateObject("a");
    Probe& probe = object.AddComponent<Probe>("a");
    // Awake and OnEnable come from within AddComponent, with no frame run; Start waits for the
    // first frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    trace.clear();

    // The frame is exactly one fixed step long, so it holds one FixedUpdate, and Start comes
    // before it. A frame of zero length, as used further down, has none.
    player->RunFrame(0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update"}));
    trace.clear();

    player->Destroy(probe);
    EXPECT_TRUE(probe.alive()) << "destruction is deferred";
    player->RunFrame(0.0f);
    // There is no Update in the trace: a component waiting to be destroyed is not ticked in the
    // frame that removes it.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(PlayerTest, AComponentOfAnInactiveObjectWakesWhenTheObjectFirstBecomesActive) {
    Player player;
    SceneObject& parent = player.CreateObject("p");
    SceneObject& child = player.CreateObject("c");
    // The child itself stays active; it is held back only because its parent is inactive.
    child.SetParent(&parent);
    parent.SetActive(false);
    child.AddComponent<Probe>("c");
    player.RunFrame(0.02f);
    EXPECT_TRUE(trace.empty()) << "no Awake, Start or Update while the parent is inactive";

    parent.SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    trace.clear();
    player.RunFrame(0.02f);
    EXPECT_EQ(trace.front(), "c.Start");
    trace.clear();
    // Both switches send their messages at once, so the pair appears although no frame runs
    // between them.
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"})) << "Awake only once";

    // One that never woke is destroyed without OnDestroy.
    trace.clear();
    SceneObject& asleep = player.CreateObject("s");
    asleep.SetActive(false);
    asleep.AddComponent<Probe>("s");
    player.Destroy(asleep);
    player.RunFrame(0.0f);
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(), [](const std::string& r_m) { return r_m.starts_with("s."); }),
              0)
        << testing::PrintToString(trace);
}

TEST_F(PlayerTest, TheQuitReachesEveryWokenComponentOnceAndNotOneThatNeverWoke) {
    Player player;
    player.CreateObject("a").AddComponent<Probe>("a");
    SceneObject& asleep = player.CreateObject("s");
    asleep.SetActive(false);
    asleep.AddComponent<Probe>("s");
    player.CreateObject("b").AddComponent<Probe>("b");
    trace.clear();
    player.ApplicationQuit();
    player.ApplicationQuit();
    // The second call adds nothing. The object that never woke stands between the other two in
    // creation order and is passed over.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.OnApplicationQuit", "b.OnApplicationQuit"}));
}

TEST_F(PlayerTest, FixedStepsComeFromTheAccumulatorAndTimeScale) {
    Player player;
    player.SetFixedDeltaTime(0.02f);
    player.CreateObject("a").AddComponent<Probe>("a");
    player.RunFrame(0.0f);  // Start
    trace.clear();
    // Runs one frame and counts its fixed steps. Time left over from one call is carried into the
    // next, so the order of the checks below matters.
    auto fixedSteps = [&](float r_dt) {
        trace.clear();
        player.RunFrame(r_dt);
        return std::count(trace.begin(), trace.end(), "a.FixedUpdate");
    };
    // With steps of 0.02, the first 0.01 is only stored and the second completes a step. Then 0.05
    // gives two and leaves 0.01, which the next 0.01 completes.
    EXPECT_EQ(fixedSteps(0.01f), 0);
    EXPECT_EQ(fixedSteps(0.01f), 1) << "two half steps make one";
    EXPECT_EQ(fixedSteps(0.05f), 2) << "0.05 gives two steps and keeps 0.01";
    EXPECT_EQ(fixedSteps(0.01f), 1);
    player.SetTimeScale(0.5f);
    // At half speed a frame of 0.04 adds 0.02 of game time, which is one step.
    EXPECT_EQ(fixedSteps(0.04f), 1);
    EXPECT_FLOAT_EQ(player.deltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(player.unscaledDeltaTime(), 0.04f);
    player.SetTimeScale(1.0f);
    // A third of a second holds 16.67 steps of 0.02, so 16 run.
    EXPECT_EQ(fixedSteps(10.0f), 16) << "a long frame is clamped to the maximum delta (1/3 s)";
}

class LateProbe : public Probe {
public:
    using Probe::Probe;

protected:
    void LateUpdate() override { g_trace->push_back("late"); }
};

TEST_F(PlayerTest, LateUpdateFollowsEveryUpdateOfTheFrame) {
    Player player;
    // The component with LateUpdate is created first; if its late message came straight after its
    // own Update, it would stand before b.Update in the trace.
    player.CreateObject("a").AddComponent<LateProbe>("a");
    player.CreateObject("b").AddComponent<Probe>("b");
    player.RunFrame(0.0f);
    trace.clear();
    player.RunFrame(0.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Update", "b.Update", "late"}));
}

TEST_F(PlayerTest, TheSmoothedFrameTimeFollowsTheFrameTimeGradually) {
    Player player;
    player.RunFrame(0.1f);
    EXPECT_FLOAT_EQ(player.smoothDeltaTime(), 0.1f) << "the first frame's own time";
    player.RunFrame(0.2f);
    // The value moved a fifth of the way from 0.1 to 0.2. At that rate the remaining gap shrinks
    // to less than a millionth within the 60 frames below, well inside the tolerance.
    EXPECT_FLOAT_EQ(player.smoothDeltaTime(), 0.12f);
    for (int i = 0; i < 60; ++i) player.RunFrame(0.2f);
    EXPECT_NEAR(player.smoothDeltaTime(), 0.2f, 1e-4f);
    player.SetTimeScale(0.5f);
    for (int i = 0; i < 60; ++i) player.RunFrame(0.2f);
    EXPECT_NEAR(player.smoothDeltaTime(), 0.1f, 1e-4f) << "scaled, as the frame time is";
}

TEST_F(PlayerTest, TicksRunInCreationOrderAndAdditionsWaitForTheNextFrame) {
    Player player;
    SceneObject& first = player.CreateObject("first");
    Probe& a = first.AddComponent<Probe>("a");
    player.CreateObject("second").AddComponent<Probe>("b");
    a.onUpdate = [&] {
        a.onUpdate = nullptr;
        player.CreateObject("third").AddComponent<Probe>("c");
    };
    player.RunFrame(0.0f);
    trace.clear();
    player.RunFrame(0.0f);
    // The object made during the previous frame had no messages but those of its creation until
    // now. Its Start comes ahead of all updates, and its Update comes last, as it was created
    // last.
    EXPECT_EQ(trace, (std::vector<std::string>{"c.Start", "a.Update", "b.Update", "c.Update"}));
}

TEST_F(PlayerTest, DestroyedObjectsStopTickingAndReferencesReadNull) {
    Player player;
    SceneObject& object = player.CreateObject("a");
    Probe& probe = object.AddComponent<Probe>("a");
    // Taken while the probe is alive, so that the check after the frame can show the reference
    // turning null by itself.
    Ref<Probe> ref(std::static_pointer_cast<Probe>(probe.shared_from_this()));
    SceneObject& child = player.CreateObject("child");
    child.SetParent(&object);
    child.AddComponent<Probe>("child");
    player.RunFrame(0.0f);
    trace.clear();

    // The request is made inside the object's own Update. That update finishes, the destruction
    // follows within the same RunFrame, and the parent's messages come before those of its child.
    probe.onUpdate = [&] { player.Destroy(object); };
    player.RunFrame(0.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Update", "a.OnDisable", "a.OnDestroy", "child.OnDisable",
                                               "child.OnDestroy"}))
        << "the object asked for its destruction in its own tick: its child is not ticked";
    EXPECT_FALSE(ref);
    EXPECT_EQ(player.Find("child"), nullptr);
    trace.clear();
    player.RunFrame(0.0f);
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(), [](const std::string& r_m) { return r_m.starts_with("s."); }),
              0)
        << testing::PrintToString(trace);
}

TEST_F(PlayerTest, SceneLoadKeepsPersistentObjectsOnly) {
    Player player;
    player.CreateObject("scene").AddComponent<Probe>("scene");
    SceneObject& kept = player.CreateObject("kept");
    kept.AddComponent<Probe>("kept");
    player.DontDestroyOnLoad(kept);
    // No frame is run before the checks, so the objects of the old scene are already gone when
    // LoadScene returns.
    player.LoadScene("Main");
    EXPECT_EQ(player.Find("scene"), nullptr);
    EXPECT_NE(player.Find("kept"), nullptr);
    EXPECT_EQ(player.sceneName(), "Main");
}

TEST_F(PlayerTest, InactiveObjectsDoNotTickAndGetEnableMessages) {
    Player player;
    SceneObject& parent = player.CreateObject("p");
    SceneObject& child = player.CreateObject("c");
    child.SetParent(&parent);
    child.AddComponent<Probe>("c");
    player.RunFrame(0.0f);
    trace.clear();
    parent.SetActive(false);
    player.RunFrame(0.0f);
    parent.SetActive(true);
    player.RunFrame(0.0f);
    // The frame run while the parent was inactive leaves no entry, and waking up again does not
    // repeat Start.
    EXPECT_EQ(trace, (std::vector<std::string>{"c.OnDisable", "c.OnEnable", "c.Update"}));
}

TEST_F(PlayerTest, AnExceptionInAHookIsReportedAndTheFrameGoesOn) {
    Player player;
    Probe& a = player.CreateObject("a").AddComponent<Probe>("a");
    player.CreateObject("b").AddComponent<Probe>("b");
    a.onUpdate = [] { throw std::runtime_error("boom"); };
    player.RunFrame(0.0f);
    // Component b was created after a, so its update comes after the throw in the same frame.
    EXPECT_NE(std::find(trace.begin(), trace.end(), "b.Update"), trace.end());
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(PlayerTest, ShuttingDownDestroysEverythingAndObjectsMadeMeanwhile) {
    auto player = std::make_unique<Player>();
    Probe& a = player->CreateObject("a").AddComponent<Probe>("a");
    // Persistent objects survive a scene load but not the end of the player, so a still receives
    // OnDestroy.
    player->DontDestroyOnLoad(a.sceneObject());
    bool remade = false;
    a.onDestroy = [&] {
        // unique_ptr's reset clears the pointer before it deletes the player, so player is already
        // null in this callback and the object is made through Current(), which is still set
        // during the shutdown.
        if (!remade) Player::Current()->CreateObject("late").AddComponent<Probe>("late");
        remade = true;
    };
    player.reset();
    EXPECT_NE(std::find(trace.begin(), trace.end(), "late.OnDestroy"), trace.end());
    EXPECT_EQ(Player::Current(), nullptr);
}

TEST_F(PlayerTest, MainThreadIsTheThreadThatMadeThePlayer) {
    Player player;
    EXPECT_TRUE(platform::engine::IsMainThread());
    bool elsewhere = true;
    // Joining before the check makes the thread's result visible here.
    std::thread([&] { elsewhere = platform::engine::IsMainThread(); }).join();
    EXPECT_FALSE(elsewhere);
    std::string error;
    std::thread([&] {
        try {
            player.CreateObject("x");
        } catch (const std::logic_error& e) {
            error = e.what();
        }
    }).join();
    EXPECT_FALSE(error.empty());
}

TEST_F(PlayerTest, EngineJobsArePolledAtTheStartOfEachFrameUntilDone) {
    auto player = std::make_unique<Player>();
    SceneObject& object = player->CreateObject("a");
    object.AddComponent<Probe>("a");
    trace.clear();
    int polls = 0;
    // A job returns true when it is done. This one needs two polls, and on the first it adds
    // another job, which has to wait for the next frame.
    player->AddJob([&] {
        trace.push_back("slow " + std::to_string(++polls));
        if (polls == 1)
            player->AddJob([&] {
                trace.push_back("added");
                return true;
            });
        return polls == 2;
    });
    player->AddJob([&] {
        trace.push_back("throws");
        throw std::runtime_error("job failure");
        // Never reached; it gives the lambda its bool return type.
        return true;
    });
    EXPECT_TRUE(trace.empty()) << "never inside the call that adds them";
    player->RunFrame(0.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"slow 1", "throws", "a.Start", "a.Update"}));
    trace.clear();
    player->RunFrame(0.0f);
    // The unfinished job keeps its turn ahead of the one added while jobs ran.
    EXPECT_EQ(trace, (std::vector<std::string>{"slow 2", "added", "a.Update"}));
    // The job that threw is not polled again: it is missing from the second frame and no longer
    // pending.
    EXPECT_EQ(player->pendingJobs(), 0u);
    EXPECT_TRUE(log.Contains("engine job threw: job failure"));
}

TEST_F(PlayerTest, RoutinesStepOncePerFrameUntilDoneStoppedOrTheirComponentGoes) {
    Player player;
    SceneObject& holder = player.CreateObject("holder");
    Component& host = holder.AddComponent<Component>();
    std::vector<std::string> steps;
    // Makes a routine that notes its name and step number and finishes in step r_last, so 2 means
    // the three steps 0, 1 and 2. The parameters are copied because the routine outlives this
    // call, while steps is shared by reference.
    auto counter = [&](std::string r_name, int r_last) {
        return [&, r_name, r_last, n = 0]() mutable {
            steps.push_back(r_name + std::to_string(n));
            return n++ == r_last;
        };
    };
    // StartRoutine runs the first step itself, so a routine can be finished before an id is
    // needed; 0 stands for that.
    EXPECT_EQ(host.StartRoutine(counter("once", 0)), 0u) << "finished in its first step: nothing kept";
    Component::RoutineId three = host.StartRoutine(counter("a", 2));
    Component::RoutineId stopped = host.StartRoutine(counter("b", 9));
    // Declared ahead so that the routine can read its own id. The first step runs before the id is
    // assigned, and only the second step uses it.
    Component::RoutineId self = 0;
    self = host.StartRoutine([&, n = 0]() mutable {
        steps.push_back("c" + std::to_string(n++));
        if (n == 2) host.StopRoutine(self);  // a step that stops its own routine
        return false;
    });
    EXPECT_TRUE(host.IsRoutineRunning(three) && host.IsRoutineRunning(stopped) && host.IsRoutineRunning(self));
    player.RunFrame(0.01f);
    host.StopRoutine(stopped);
    host.StopRoutine(stopped);  // twice, and a number never given, do nothing
    host.StopRoutine(12345);
    EXPECT_FALSE(host.IsRoutineRunning(stopped));
    for (int i = 0; i < 4; ++i) player.RunFrame(0.01f);
    // The first four entries come from the starts. The first frame gives a1, b1 and c1, after
    // which c has stopped itself and b is stopped by the test; the second gives a2, and the
    // remaining frames give nothing.
    EXPECT_EQ(steps, (std::vector<std::string>{"once0", "a0", "b0", "c0", "a1", "b1", "c1", "a2"}));
    EXPECT_FALSE(host.IsRoutineRunning(three));
    EXPECT_FALSE(host.IsRoutineRunning(self));

    // A step that throws ends its routine; a destroyed component ends them all.
    steps.clear();
    host.StartRoutine([&, n = 0]() mutable -> bool {
        if (n++ == 1) throw std::runtime_error("routine failure");
        return false;
    });
    Component::RoutineId last = host.StartRoutine(counter("d", 9));
    // In the first frame the throwing routine fails at its second step, before d has its turn; in
    // the second frame d runs alone and notes d1.
    for (int i = 0; i < 2; ++i) player.RunFrame(0.01f);
    EXPECT_TRUE(log.Contains("Update threw: routine failure"));
    EXPECT_TRUE(host.IsRoutineRunning(last));
    // Ends d as well, so that it adds no steps to the destruction case that follows.
    host.StopAllRoutines();
    EXPECT_FALSE(host.IsRoutineRunning(last));
    host.StartRoutine([&, n = 0]() mutable {
        if (n++ == 1) player.Destroy(holder);
        return false;
    });
    // Starting notes e0 and the first frame notes e1, after the destruction was asked for but
    // before it is carried out; the other two frames add nothing.
    host.StartRoutine(counter("e", 9));
    for (int i = 0; i < 3; ++i) player.RunFrame(0.01f);
    // The failure ends the component's pass of that frame (d skips it); the destruction asked for
    // in a step is carried out after the frame, and no routine of the component runs after it.
    EXPECT_EQ(steps, (std::vector<std::string>{"d0", "d1", "e0", "e1"}));
}

}  // namespace
