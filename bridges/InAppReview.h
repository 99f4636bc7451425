#pragma once

#include <string_view>

#include "core/async/Task.h"

namespace GAMEPLATFORM {

// The store's review request: "GAMEPLATFORM.InAppReviewInter" / "Show"; false at once without the
// implementation. Main thread only.
class InAppReview {
public:
    static constexpr std::string_view CLASS_NAME = "GAMEPLATFORM.InAppReviewInter";
    InAppReview() = delete;
    static core::Task<bool> Show();
};

}  // namespace GAMEPLATFORM
