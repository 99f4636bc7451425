#pragma once

#include <string>

namespace JsonTree {

// The number texts of a culture, as number parsing and formatting use them. All texts are UTF-8.
struct CultureInfo {
    std::string name;
    std::string positiveSign = "+";
    std::string negativeSign = "-";
    std::string numberDecimalSeparator = ".";
    std::string numberGroupSeparator = ",";
    std::string currencySymbol = "$";
    std::string currencyDecimalSeparator = ".";
    std::string currencyGroupSeparator = ",";
    std::string nanSymbol = "NaN";
    std::string positiveInfinitySymbol = "Infinity";
    std::string negativeInfinitySymbol = "-Infinity";
    // The platform's negative-number pattern; 2 ("- n") lets white space follow a leading sign.
    int numberNegativePattern = 1;

    // "en-US", the default culture of the JSON conversions.
    static const CultureInfo& EnUs();
    // The culture-independent texts (currency sign "¤").
    static const CultureInfo& Invariant();
};

}  // namespace JsonTree
