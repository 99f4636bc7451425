#include "bridges/BranchIOAndroid.h"

#include <initializer_list>
#include <variant>

#include "bridges/AndroidActivity.h"
#include "bridges/PlugIn.h"
#include "bridges/ProxyEntry.h"
#include "core/calltable/InterClassHelperAdaptor.h"

namespace GAME {
namespace {

constexpr GAMEPLATFORM::PlugIn g_plugIn{BranchIO_Android::CLASS_NAME};

using platform::java::JavaValue;

JavaValue Arg(std::span<const JavaValue> r_args, std::size_t r_index) {
    return r_index < r_args.size() ? r_args[r_index] : JavaValue();
}

}  // namespace

void BranchIO_Android::SetListeners(ParamsListener r_onInitializeParamsListener,
                                    CreateUrlListener r_onCreateUrlListener) {
    {
        std::scoped_lock lock(m_mutex);
        m_onInitializeParamsListener = std::move(r_onInitializeParamsListener);
        m_onCreateUrlListener = std::move(r_onCreateUrlListener);
    }
    // The listener keeps its parent alive as long as the Java side holds it.
    auto listener = GAMEPLATFORM::AndroidActivity::Bridge().NewProxy(
        LISTENER, GAMEPLATFORM::ProxyEntry::Make("BranchIO_Android.OnListener", [parent = shared_from_this()](
                                                                                    std::string_view r_method,
                                                                                    std::span<const JavaValue> r_args) {
            if (r_method == "onInitFinished")
                parent->OnInitFinished(GAMEPLATFORM::PlugIn::OptionalText(Arg(r_args, 0), "onInitFinished's text"));
            else if (r_method == "onLinkCreate")
                parent->OnLinkCreate(GAMEPLATFORM::ProxyEntry::Int(r_args, 0),
                                     GAMEPLATFORM::PlugIn::OptionalText(Arg(r_args, 1), "the error").value_or(""),
                                     GAMEPLATFORM::PlugIn::OptionalText(Arg(r_args, 2), "the link").value_or(""));
            return JavaValue();
        }));
    g_plugIn.Call("SetListeners", "(Lcom/corvan/game/BranchIO$OnListener;)V", {listener});
}

void BranchIO_Android::OnInitFinished(const std::optional<std::string>& r_json) {
    ParamsListener listener;
    {
        std::scoped_lock lock(m_mutex);
        listener = m_onInitializeParamsListener;
    }
    if (listener) listener(r_json);
}

void BranchIO_Android::OnLinkCreate(std::int32_t r_error_code, const std::string& r_error, const std::string& r_url) {
    CreateUrlListener listener;
    {
        std::scoped_lock lock(m_mutex);
        listener = m_onCreateUrlListener;
    }
    if (listener) listener(r_url, r_error, r_error_code);
}

std::optional<std::string> BranchIO_Android::GetFirstReferringParams() {
    return GAMEPLATFORM::PlugIn::OptionalText(g_plugIn.Call("GetFirstReferringParams", "()Ljava/lang/String;"),
                                              "GetFirstReferringParams");
}

std::optional<std::string> BranchIO_Android::GetLatestReferringParams() {
    return GAMEPLATFORM::PlugIn::OptionalText(g_plugIn.Call("GetLatestReferringParams", "()Ljava/lang/String;"),
                                              "GetLatestReferringParams");
}

void BranchIO_Android::CreateUrl(const std::string& r_identifier, const std::string& r_title,
                                 const std::string& r_description, const std::string& r_imageUrl,
                                 const std::string& r_params) {
    g_plugIn.Call("CreateUrl",
                  "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                  {r_identifier, r_title, r_description, r_imageUrl, r_params});
}

std::shared_ptr<IBranchIOPlatform> BranchIOInter::CreatePlatform() { return std::make_shared<BranchIO_Android>(); }

namespace {

const GAME::CallTableRow g_createPlatform =
    GAMEPLATFORM::PlatformRow<&BranchIOInter::CreatePlatform>("GAMEPLATFORM.BranchIOInter");

}  // namespace
}  // namespace GAME
