#include "core/json/ConvertSettings.h"

#include <mutex>

namespace JsonTree {

namespace {

struct Store {
    std::mutex mutex;
    std::shared_ptr<const CultureInfo> culture = std::make_shared<const CultureInfo>(CultureInfo::EnUs());
    NumberStyles styles = NumberStyles::Any;
};

Store& TheStore() {
    static Store store;
    return store;
}

}  // namespace

ConvertSettings ConvertSettings::Current() {
    Store& store = TheStore();
    std::scoped_lock lock(store.mutex);
    return ConvertSettings(store.culture, store.styles);
}

void ConvertSettings::SetCulture(CultureInfo r_culture) {
    auto culture = std::make_shared<const CultureInfo>(std::move(r_culture));
    Store& store = TheStore();
    std::scoped_lock lock(store.mutex);
    store.culture = std::move(culture);
}

void ConvertSettings::SetStyles(NumberStyles r_styles) {
    Store& store = TheStore();
    std::scoped_lock lock(store.mutex);
    store.styles = r_styles;
}

}  // namespace JsonTree
