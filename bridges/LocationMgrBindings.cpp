// Call bindings of GAME.LocationMgr: the two requests reach interpreted code through the managed
// tasks' completers, on the main thread (the answers come on the plug-in's thread).
#include <memory>
#include <tuple>

#include "bridges/LocationMgr.h"
#include "bridges/ManagedFailure.h"
#include "platform/clr/InternalCallTable.h"
#include "scripthost/ManagedTask.h"
#include "scripthost/types/TypeWords.h"

namespace GAME {
namespace {

using platform::clr::ManagedRef;

bool HasLocationPermissions() { return GAMEPLATFORM::ForManaged(LocationMgr::HasLocationPermissions); }
bool IsSystemLocationOpened() { return GAMEPLATFORM::ForManaged(LocationMgr::IsSystemLocationOpened); }
void OpenSystemLocationSettings() { GAMEPLATFORM::ForManaged(LocationMgr::OpenSystemLocationSettings); }
float GetTimeOut() { return LocationMgr::timeOutAltitude(); }
void SetTimeOut(float r_seconds) { LocationMgr::SetTimeOutAltitude(r_seconds); }

void Authorize(ManagedRef r_done) {
    IL::ManagedTask::Hand<IL::Action<IL::words::Bool>>(
        GAMEPLATFORM::ForManaged(LocationMgr::ShowLocationAuthorizationDialog), std::move(r_done),
        [](bool r_granted) { return std::make_tuple(r_granted); });
}

void Locate(ManagedRef r_done) {
    IL::ManagedTask::Hand<IL::Action<IL::words::Bool, IL::words::Double, IL::words::Double>>(
        GAMEPLATFORM::ForManaged(LocationMgr::GetAltitude), std::move(r_done),
        [](const std::shared_ptr<const LocationMgr::Altitude>& r_altitude) {
            return std::make_tuple(r_altitude->success, r_altitude->latitude, r_altitude->longitude);
        });
}

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_rows[] = {
    {"GAME.LocationMgr::HasLocationPermissions", BindInternalCall<&HasLocationPermissions>()},
    {"GAME.LocationMgr::IsSystemLocationOpened", BindInternalCall<&IsSystemLocationOpened>()},
    {"GAME.LocationMgr::OpenSystemLocationSettings", BindInternalCall<&OpenSystemLocationSettings>()},
    {"GAME.LocationMgr::GetTimeOut", BindInternalCall<&GetTimeOut>()},
    {"GAME.LocationMgr::SetTimeOut", BindInternalCall<&SetTimeOut>()},
    {"GAME.LocationMgr::Authorize", BindInternalCall<&Authorize>()},
    {"GAME.LocationMgr::Locate", BindInternalCall<&Locate>()},
};

}  // namespace
}  // namespace GAME
