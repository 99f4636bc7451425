// The ahead-of-time instantiation list against the host's domain on the embedded Mono: its type
// arguments are the host's, and interpreted code (managed/fixtures/AotList.cs) can instantiate the
// asynchronous machinery for its result types. One process per case (CTest).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/util/NullReferenceException.h"
#include "scripthost/AOTCodeGeneration.h"
#include "scripthost/ClrController.h"
#include "tests/clr/support/ClrFixtures.h"

namespace {

using IL::AOTCodeGeneration;
using IL::ClrController;

class AotListOnMono : public ::testing::Test {
protected:
    AotListOnMono() {
        ClrController::Load(std::make_shared<std::vector<std::uint8_t>>(clrtest::ReadManaged("DllHostServices.dll")),
                            nullptr);
    }
};

TEST_F(AotListOnMono, TheListsTypeArgumentsAreTheHostsWhereItHasThem) {
    ASSERT_EQ(AOTCodeGeneration::Calls().size(), 26u);
    platform::clr::Domain& domain = ClrController::appDomain();
    for (const AOTCodeGeneration::Call& call : AOTCodeGeneration::Calls()) {
        EXPECT_EQ(static_cast<bool>(domain.FindType(call.typeArgument)), call.hasFace)
            << AOTCodeGeneration::NameOf(call.operation) << "<" << call.typeArgument << ">";
    }
    EXPECT_THROW(AOTCodeGeneration::UsedOnlyForAOTCodeGeneration(), core::NullReferenceException);
}

TEST_F(AotListOnMono, InterpretedCodeRunsTheAsynchronousMachineryForEachResultType) {
    // Each: the void builder's result through a completion source, a task from the default-value
    // function, and the plain-task builder's status.
    const platform::clr::Value result = ClrController::CallFunction("GAME.AotDemo", "Run", {}, {});
    ASSERT_TRUE(result.TryText());
    EXPECT_EQ(*result.TryText(),
              "Object=o//RanToCompletion;String=text//RanToCompletion;Int32=-3/0/RanToCompletion;"
              "Int64=4/0/RanToCompletion;UInt32=5/0/RanToCompletion;UInt64=6/0/RanToCompletion;"
              "Boolean=True/False/RanToCompletion;Double=0.5/0/RanToCompletion;Single=1.5/0/RanToCompletion;"
              "Decimal=2.5/0/RanToCompletion;AotRecord=record//RanToCompletion;"
              "Result=NEGATIVE/POSITION/RanToCompletion");
}

TEST(AotList, EachCallNamesTheInstantiationsOfItsOperation) {
    struct Case {
        std::size_t call;
        std::size_t count;
        const char* first;
    };
    const Case cases[] = {
        {0, 1, "Engine.SceneObject.AddComponent<IL.ScriptBehaviourAdapter+Adaptor>()"},
        {1, 1, "Engine.SceneObject.GetComponent<GAME.IScriptBehaviourListener>()"},
        {3, 54, "GAME.IScriptBehaviourListenerHelper.GetScriptBehaviourListener<GAME.IScriptBehaviourListener>("
                "Engine.SceneObject)"},
        {11, 8, "System.Reflection.CustomAttributeExtensions.GetCustomAttribute<JsonTree.JsonIgnore>("
                "System.Reflection.MemberInfo)"},
        {25, 9,
         "System.Runtime.CompilerServices.AsyncVoidMethodBuilder.AwaitUnsafeOnCompleted<"
         "System.Runtime.CompilerServices.TaskAwaiter`1[GAMEPLATFORM.AlertDialog+Result],"
         "IL.IAsyncStateMachineAdaptor+Adaptor>(ref,ref)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names = AOTCodeGeneration::Instantiations(AOTCodeGeneration::Calls()[c.call]);
        ASSERT_EQ(names.size(), c.count) << c.call;
        EXPECT_EQ(names.front(), c.first);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "each instantiation once";
    }
}

}  // namespace
