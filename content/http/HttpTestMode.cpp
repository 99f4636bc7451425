#include "content/http/HttpTestMode.h"

#include <utility>

namespace VORODE {
namespace {

std::function<bool()>& Source() {
    static std::function<bool()> source;
    return source;
}

}  // namespace

bool HttpTestMode::IsTestMode() {
    auto& source = Source();
    return source ? source() : false;
}

void HttpTestMode::SetSource(std::function<bool()> r_source) { Source() = std::move(r_source); }

}  // namespace VORODE
