#include "content/http/HttpTestMode.h"

#include <utility>

#include "boot/services/NativeConfig.h"

namespace VORODE {
namespace {

std::function<bool()>& Source() {
    static std::function<bool()> source;
    return source;
}

}  // namespace

bool HttpTestMode::IsTestMode() {
    auto& source = Source();
    return source ? source() : GAME::NativeConfig::IsTestMode();
}

void HttpTestMode::SetSource(std::function<bool()> r_source) { Source() = std::move(r_source); }

}  // namespace VORODE
