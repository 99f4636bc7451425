#include "scripthost/adaptors/ClrCrossBinding.h"

#include "scripthost/ScriptRegistries.h"
#include "scripthost/adaptors/AGameThreadAdapter.h"
#include "scripthost/adaptors/CollectionTAdapter.h"
#include "scripthost/adaptors/IAsyncStateMachineAdaptor.h"
#include "scripthost/adaptors/IBranchIOListenerAdaptor.h"
#include "scripthost/adaptors/ICollectionAdapter.h"
#include "scripthost/adaptors/ICollectionTAdapter.h"
#include "scripthost/adaptors/IComparableAdapter.h"
#include "scripthost/adaptors/IComparableTAdapter.h"
#include "scripthost/adaptors/IDisposableAdaptor.h"
#include "scripthost/adaptors/IEnumerableAdapter.h"
#include "scripthost/adaptors/IEnumerableTAdapter.h"
#include "scripthost/adaptors/IEqualityComparerAdaptor.h"
#include "scripthost/adaptors/IEquatableTAdapter.h"
#include "scripthost/adaptors/IListAdapter.h"
#include "scripthost/adaptors/IListTAdapter.h"
#include "scripthost/adaptors/IMultipleSocketTCPReceiverTAdapter.h"
#include "scripthost/adaptors/IMultipleSocketUDPReceiverTAdapter.h"
#include "scripthost/adaptors/IPushNotificationListenerAdapter.h"
#include "scripthost/adaptors/IReadOnlyCollectionTAdapter.h"
#include "scripthost/adaptors/IScriptBehaviourListenerAdapter.h"
#include "scripthost/adaptors/RoutineAdapter.h"
#include "scripthost/adaptors/ScriptBehaviourAdapter.h"
#include "scripthost/types/TypeWords.h"

namespace IL {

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

void ClrCrossBinding::Start(platform::clr::Domain& r_appDomain) {
    AdaptorRegistry& registry = ScriptRegistries::Of(r_appDomain).adaptors();
    for (std::shared_ptr<const AdaptorBinding>& adaptor : Adaptors()) registry.Register(std::move(adaptor));
}

}  // namespace IL
