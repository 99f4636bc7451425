#include "platform/clr/ThreadAttachment.h"

#include "platform/clr/Domain.h"

namespace platform::clr {

void ThreadAttachment::Detach() { m_domain.DetachCurrentThread(); }

}  // namespace platform::clr
