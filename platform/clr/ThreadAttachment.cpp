#include "platform/clr/ThreadAttachment.h"

#include "platform/clr/Domain.h"

namespace platform::clr {

ThreadAttachment::ThreadAttachment(Domain& r_domain) : m_domain(r_domain), m_attached(r_domain.AttachCurrentThread()) {}

void ThreadAttachment::Detach() { m_domain.DetachCurrentThread(); }

}  // namespace platform::clr
