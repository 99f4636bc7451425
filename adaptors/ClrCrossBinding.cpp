/*
 * Builds the list of adaptors and registers it with a domain's registry. A hook set during static
 * initialisation makes a ClrCrossBinding for each load, whose Start asks Adaptors for a new list
 * and hands the entries over in order. Adding support for an element type means adding one
 * AddAdaptorsT call, which brings its whole family of generic adaptors.
 */
#include "adaptors/ClrCrossBinding.h"

#include "adaptors/AGameThreadAdapter.h"
#include "adaptors/CollectionTAdapter.h"
#include "adaptors/IAsyncStateMachineAdaptor.h"
#include "adaptors/IBranchIOListenerAdaptor.h"
#include "adaptors/ICollectionAdapter.h"
#include "adaptors/ICollectionTAdapter.h"
#include "adaptors/IComparableAdapter.h"
#include "adaptors/IComparableTAdapter.h"
#include "adaptors/IDisposableAdaptor.h"
#include "adaptors/IEnumerableAdapter.h"
#include "adaptors/IEnumerableTAdapter.h"
#include "adaptors/IEqualityComparerAdaptor.h"
#include "adaptors/IEquatableTAdapter.h"
#include "adaptors/IListAdapter.h"
#include "adaptors/IListTAdapter.h"
#include "adaptors/IMultipleSocketTCPReceiverTAdapter.h"
#include "adaptors/IMultipleSocketUDPReceiverTAdapter.h"
#include "adaptors/IPushNotificationListenerAdapter.h"
#include "adaptors/IReadOnlyCollectionTAdapter.h"
#include "adaptors/IScriptBehaviourListenerAdapter.h"
#include "adaptors/RoutineAdapter.h"
#include "adaptors/ScriptBehaviourAdapter.h"
#include "scripthost/LoadRegistrations.h"
#include "scripthost/ScriptRegistries.h"
#include "scripthost/types/TypeWords.h"

namespace IL {

// The order here fixes each adaptor's place in the list. The family of the element type at
// position k, counted from 0, starts at index 15 + 7k: Int has k = 3, so it takes 36 to 42, and
// its CollectionTAdapter sits at 41.
template <class T>
void ClrCrossBinding::AddAdaptorsT(std::vector<std::shared_ptr<const AdaptorBinding>>& r_list) {
    r_list.push_back(std::make_shared<IEnumerableTAdapter<T>>());
    r_list.push_back(std::make_shared<IComparableTAdapter<T>>());
    r_list.push_back(std::make_shared<IReadOnlyCollectionTAdapter<T>>());
    r_list.push_back(std::make_shared<IListTAdapter<T>>());
    r_list.push_back(std::make_shared<ICollectionTAdapter<T>>());
    r_list.push_back(std::make_shared<CollectionTAdapter<T>>());
    r_list.push_back(std::make_shared<IEquatableTAdapter<T>>());
}

std::vector<std::shared_ptr<const AdaptorBinding>> ClrCrossBinding::Adaptors() {
    std::vector<std::shared_ptr<const AdaptorBinding>> list;
    // 15 fixed entries plus 12 element types times 7 make 99. This only saves reallocations; a
    // longer list would still grow correctly.
    list.reserve(99);
    list.push_back(std::make_shared<ScriptBehaviourAdapter>());
    list.push_back(std::make_shared<RoutineAdapter>());
    list.push_back(std::make_shared<IAsyncStateMachineAdaptor>());
    list.push_back(std::make_shared<IEqualityComparerAdaptor>());
    list.push_back(std::make_shared<IEnumerableAdapter>());
    list.push_back(std::make_shared<IDisposableAdaptor>());
    list.push_back(std::make_shared<IComparableAdapter>());
    list.push_back(std::make_shared<ICollectionAdapter>());
    list.push_back(std::make_shared<IListAdapter>());
    list.push_back(std::make_shared<AGameThreadAdapter>());
    list.push_back(std::make_shared<IMultipleSocketTCPReceiverTAdapter<words::Int>>());
    list.push_back(std::make_shared<IMultipleSocketUDPReceiverTAdapter<words::Int>>());
    list.push_back(std::make_shared<IScriptBehaviourListenerAdapter>());
    list.push_back(std::make_shared<IPushNotificationListenerAdapter>());
    list.push_back(std::make_shared<IBranchIOListenerAdaptor>());

    AddAdaptorsT<words::InterpretedInstance>(list);
    AddAdaptorsT<words::ScriptBehaviourAdaptor>(list);
    AddAdaptorsT<words::Text>(list);
    AddAdaptorsT<words::Int>(list);
    AddAdaptorsT<words::UInt>(list);
    AddAdaptorsT<words::Float>(list);
    AddAdaptorsT<words::Double>(list);
    AddAdaptorsT<words::EngineObject>(list);
    AddAdaptorsT<words::Component>(list);
    AddAdaptorsT<words::SceneObject>(list);
    AddAdaptorsT<words::Transform>(list);
    AddAdaptorsT<words::RectTransform>(list);
    return list;
}

namespace {

// Each assembly load registers the fixed list through one ClrCrossBinding, disposed also when its
// start throws.
void StartOnLoad(platform::clr::Domain& r_domain) {
    ClrCrossBinding binding;
    // Dispose runs once on either path. The bare throw passes the original exception on, so the
    // caller learns that registration stopped early.
    try {
        binding.Start(r_domain);
    } catch (...) {
        binding.Dispose();
        throw;
    }
    binding.Dispose();
}

// The comma expression exists for its side effect: initialising this constant installs the hook,
// and the value itself is just true.
const bool g_started = (SetCrossBindingStart(&StartOnLoad), true);

}  // namespace

// Each pointer is moved into Register, so the list keeps no share in entries already passed on.
// After a refusal, the entries not yet reached are destroyed with the temporary list.
void ClrCrossBinding::Start(platform::clr::Domain& r_appDomain) {
    AdaptorRegistry& registry = ScriptRegistries::Of(r_appDomain).adaptors();
    for (std::shared_ptr<const AdaptorBinding>& adaptor : Adaptors()) registry.Register(std::move(adaptor));
}

}  // namespace IL
