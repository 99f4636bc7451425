#pragma once

#include "core/calltable/Value.h"
#include "platform/clr/Domain.h"

namespace IL {

// The managed byte array that stands for a host buffer while the buffer lives, so that every
// interpreted receiver of one socket event gets the same array, and a send outcome hands back the
// very array the game sent. Entries are weak on the host side and are dropped once their buffer
// is gone. Any thread.
class ManagedBuffers {
public:
    ManagedBuffers() = delete;

    // Notes that r_array is the managed face of r_buffer.
    static void Remember(const core::Bytes& r_buffer, const platform::clr::ManagedRef& r_array);
    // The managed face of r_buffer, made (a copy of its bytes) and remembered when it has none;
    // none for none.
    static platform::clr::ManagedRef Of(platform::clr::Domain& r_domain, const core::Bytes& r_buffer);
};

}  // namespace IL
