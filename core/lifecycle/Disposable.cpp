#include "core/lifecycle/Disposable.h"

namespace RURIZODEVU {

void Disposable::Dispose() {
    // The exchange makes "exactly once" hold even when two threads dispose at the same moment.
    if (m_disposed.exchange(true, std::memory_order_acq_rel)) return;
    OnDispose();
}

}  // namespace RURIZODEVU
