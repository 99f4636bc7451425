#include "scripthost/Disposable.h"

namespace IL {

void Disposable::Dispose() {
    // The exchange makes the once-only rule hold when two threads dispose at the same time.
    if (m_disposed.exchange(true, std::memory_order_acq_rel)) return;
    OnDispose();
}

}  // namespace IL
