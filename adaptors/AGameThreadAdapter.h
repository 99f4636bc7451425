#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/dispatch/AGameThread.h"
#include "scripthost/AdaptorBinding.h"

namespace IL {

// The cross-binding adaptor for the worker-thread base: an interpreted subclass of
// VORODE.AGameThread runs its passes on a host worker thread. Its instance object is the host
// worker; its hooks run the interpreted members:
// - OnThreadUpdate(float) -> bool on the worker; a class without it stops after the first pass.
// - updateMillisecond, read once per run on the worker; none gives 0 (so 200 ms). What one that
//   throws raises reaches the worker loop, which logs it and stops the worker before its first pass.
// - OnDispose: the interpreted one when the class declares it (and then the worker is not
//   stopped: that is up to it), else the base's, which stops the worker.
// - OnStart and OnAbort, with the interpreted instance, on the thread that starts or aborts.
class AGameThreadAdapter final : public AdaptorBindingOf<AGameThreadAdapter> {
public:
    class Adaptor : public AdaptorObject, public VORODE::AGameThread {
    public:
        Adaptor() = default;
        Adaptor(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance) {
            OnInitialize(r_appdomain, std::move(r_instance));
        }
        void OnInitialize(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance);

        // The base's own disposal step, for an interpreted OnDispose that calls base.OnDispose().
        void BaseOnDispose() { AGameThread::OnDispose(); }

    protected:
        bool OnThreadUpdate(float r_deltaTime) override;
        int updateMillisecond() override;
        void OnStart(AGameThread& r_thread) override;
        void OnAbort(AGameThread& r_thread) override;
        void OnDispose() override;

    private:
        platform::clr::MethodHandle m_methodOnThreadUpdate;
        platform::clr::MethodHandle m_methodOnupdateMillisecond;
        platform::clr::MethodHandle m_methodOnDispose;
        platform::clr::MethodHandle m_methodOnStart;
        platform::clr::MethodHandle m_methodOnAbort;
    };

    static std::string Name() { return "IL.AGameThreadAdapter"; }
    std::optional<HostType> BaseCLRType() const override {
        return HostType::Of<VORODE::AGameThread>("VORODE.AGameThread");
    }
    std::vector<HostType> BaseCLRTypes() const override { return {}; }
};

}  // namespace IL
