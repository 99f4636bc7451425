#include "core/json/CultureInfo.h"

namespace JsonTree {

const CultureInfo& CultureInfo::EnUs() {
    static const CultureInfo culture = [] {
        CultureInfo c;
        c.name = "en-US";
        return c;
    }();
    return culture;
}

const CultureInfo& CultureInfo::Invariant() {
    static const CultureInfo culture = [] {
        CultureInfo c;
        c.currencySymbol = "\u00A4";
        return c;
    }();
    return culture;
}

}  // namespace JsonTree
