// Call bindings of GAMEPLATFORM.AlertDialog, Toast and InAppReview. A dialog builder is a host
// object held by number; the answers reach interpreted code through the managed tasks' completers,
// on the main thread (the host tasks complete on the Java side's threads).
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "bridges/AlertDialog.h"
#include "bridges/InAppReview.h"
#include "bridges/ManagedFailure.h"
#include "bridges/Toast.h"
#include "platform/clr/InternalCallTable.h"
#include "scripthost/HostHandles.h"
#include "scripthost/ManagedTask.h"
#include "scripthost/types/TypeWords.h"

namespace GAMEPLATFORM {
namespace {

using IL::HostHandles;
using platform::clr::ManagedRef;

std::int64_t NewBuilder() { return HostHandles::Take(AlertDialog::Create()); }
void Release(std::int64_t r_handle) { HostHandles::Release(r_handle); }

void Set(std::int64_t r_handle, std::string r_key, std::string r_text) {
    auto dialog = HostHandles::Require<AlertDialog>(r_handle);
    if (r_key == "title")
        dialog->Title(r_text);
    else if (r_key == "caption")
        dialog->Caption(r_text);
    else if (r_key == "positive")
        dialog->Positive(r_text);
    else if (r_key == "negative")
        dialog->Negative(r_text);
    else if (r_key == "neutra")
        dialog->Neutra(r_text);
}

void Show(std::int64_t r_handle, ManagedRef r_done) {
    core::Task<AlertDialogResult> shown =
        ForManaged([&] { return HostHandles::Require<AlertDialog>(r_handle)->Show(); });
    IL::ManagedTask::Hand<IL::Action<IL::words::Int>>(shown, std::move(r_done), [](AlertDialogResult r_result) {
        return std::make_tuple(static_cast<std::int32_t>(r_result));
    });
}

void ToastShow(std::string r_context) {
    ForManaged([&] { Toast::Show(r_context); });
}

void ReviewShow(ManagedRef r_done) {
    IL::ManagedTask::Hand<IL::Action<IL::words::Bool>>(ForManaged(InAppReview::Show), std::move(r_done),
                                                       [](bool r_shown) { return std::make_tuple(r_shown); });
}

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_rows[] = {
    {"GAMEPLATFORM.AlertDialog::NewBuilder", BindInternalCall<&NewBuilder>()},
    {"GAMEPLATFORM.AlertDialog::Release", BindInternalCall<&Release>()},
    {"GAMEPLATFORM.AlertDialog::Set", BindInternalCall<&Set>()},
    {"GAMEPLATFORM.AlertDialog::Show", BindInternalCall<&Show>()},
    {"GAMEPLATFORM.Toast::Show", BindInternalCall<&ToastShow>()},
    {"GAMEPLATFORM.InAppReview::Show", BindInternalCall<&ReviewShow>()},
};

}  // namespace
}  // namespace GAMEPLATFORM
