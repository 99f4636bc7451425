#pragma once

#include <memory>

#include "core/json/CultureInfo.h"
#include "core/json/NumberStyles.h"

namespace JsonTree {

// The two process-wide settings every number conversion uses (JsonConvert's cultureInfo and
// numberStyles). A conversion takes one snapshot when it starts, so a change made meanwhile on
// another thread never mixes two cultures within one text.
class ConvertSettings {
public:
    ConvertSettings(std::shared_ptr<const CultureInfo> r_culture, NumberStyles r_styles)
        : m_culture(std::move(r_culture)), m_styles(r_styles) {}

    const CultureInfo& Culture() const { return *m_culture; }
    NumberStyles Styles() const { return m_styles; }

    // The settings now in force (en-US and NumberStyles::Any until changed).
    static ConvertSettings Current();
    static void SetCulture(CultureInfo r_culture);
    static void SetStyles(NumberStyles r_styles);

private:
    std::shared_ptr<const CultureInfo> m_culture;
    NumberStyles m_styles;
};

}  // namespace JsonTree
