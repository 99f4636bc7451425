// The host types that the script host's registries and adaptors name by text are declared by the
// host surface under exactly those names, so interpreted code compiles against them and the
// registries find them on the embedded Mono. One process per case (CTest).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scripthost/ClrController.h"
#include "scripthost/delegates/HostDelegateTypes.h"
#include "scripthost/types/TypeWords.h"
#include "tests/clr/support/ClrFixtures.h"
#include "tests/content/ContentFixture.h"

namespace {

using IL::ClrController;

class HostSurfaceTypesOnMono : public contenttest::ContentTest {
protected:
    HostSurfaceTypesOnMono() {
        ClrController::Load(std::make_shared<std::vector<std::uint8_t>>(clrtest::ReadManaged("DllHostServices.dll")),
                            nullptr);
    }
};

TEST_F(HostSurfaceTypesOnMono, EveryTypeTheRegistriesNameIsDeclared) {
    const std::vector<std::string> names = {
        IL::words::PushMessageType::Managed(),
        IL::words::Downloader::Managed(),
        IL::words::PointerEventData::Managed(),
        IL::words::BaseEventData::Managed(),
        IL::words::AxisEventData::Managed(),
        IL::words::SceneObject::Managed(),
        IL::words::Component::Managed(),
        IL::words::ScriptComponent::Managed(),
        IL::delegates::PointerDelegate::Name(),
        IL::delegates::BasePointerDelegate::Name(),
        IL::delegates::AxisEventDataDelegate::Name(),
        "GAME.DownloaderGroup",
        "GAME.PushNotification+IListener",
        "GAME.BranchIO+Listener",
        "GAME.IScriptBehaviourListener",
        "GAMEPLATFORM.AlertDialog+Result",
        "VORODE.SOCKET.TCP.IMultipleSocketReceiver`1",
        "VORODE.SOCKET.UDP.IMultipleSocketReceiver`1",
    };
    for (const std::string& name : names) EXPECT_TRUE(ClrController::appDomain().FindType(name)) << name;
    EXPECT_FALSE(ClrController::appDomain().FindType("GAME.PushNotification+NoSuchType"));
}

}  // namespace
