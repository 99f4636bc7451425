#pragma once

#include <optional>
#include <string>
#include <vector>

#include "listeners/IBranchIOListener.h"
#include "platform/clr/Domain.h"
#include "scripthost/AdaptorBinding.h"

namespace IL {

// The cross-binding adaptor for the deep-link listener interface, GAME.BranchIO.Listener. Both
// members are required: making the instance object of a class that lacks one fails with a
// System.NotImplementedException naming the first missing one. Calls take the domain path, so
// what the interpreted method throws reaches the caller as a ScriptException. Called from the
// plug-in's threads and the main thread alike: every call builds its own arguments.
class IBranchIOListenerAdaptor final : public AdaptorBindingOf<IBranchIOListenerAdaptor> {
public:
    class Adaptor : public AdaptorObject, public GAME::IBranchIOListener {
    public:
        Adaptor(platform::clr::Domain& r_appDomain, platform::clr::ManagedRef r_instance);

        void OnInitFinished(const std::optional<std::string>& r_params) override;
        void OnCreateUrlComplete(const std::string& r_url, const std::string& r_error,
                                 std::int32_t r_error_code) override;

    private:
        platform::clr::MethodHandle m_methodOnInitFinished;
        platform::clr::MethodHandle m_methodOnCreateUrlComplete;
    };

    static std::string Name() { return "IL.IBranchIOListenerAdaptor"; }
    std::optional<HostType> BaseCLRType() const override { return HostType::Named("GAME.BranchIO+Listener"); }
    std::vector<HostType> BaseCLRTypes() const override { return {}; }
};

}  // namespace IL
