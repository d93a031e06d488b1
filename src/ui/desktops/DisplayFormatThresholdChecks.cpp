/*
 * Clamps two threshold values in place and switches the unit system when a record is loaded.
 * checkValues runs Limit once for each threshold key, and recordLoaded writes to the notation
 * before it posts the reload.
 */
#include "DisplayFormatThresholdChecks.h"

#include "DisplayFormatManager.h"
#include "TarvishProduct.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr int kNamedEventCode = 300;

// The first value under `key` taken by its size and then limited; an absent key is passed over.
void Limit(const std::vector<ZendalDataGuid>& keys, const std::vector<SmartCountedPtr<ZendalData>>& values,
           const wchar_t* key, const std::function<double(double)>& limit) {
    // Key i names value i; the shorter length bounds the scan, so a key without a partner is not
    // followed.
    const std::size_t count = std::min(keys.size(), values.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (keys[i].text() != key)
            continue;
        // A null value still ends the search, so a later duplicate of the key stays untouched.
        if (values[i])
            values[i]->setDouble(limit(std::fabs(values[i]->toDouble())));
        return;
    }
}

} // namespace

bool DisplayFormatThresholdChecks::checkValues(const std::vector<ZendalDataGuid>& keys,
                                               const std::vector<SmartCountedPtr<ZendalData>>& values) {
    // -0.5 becomes 0.5 and then 0.001, while 0.0002 stays as it is.
    Limit(keys, values, L"MinEngineeringThreshold", [](double value) { return std::min(value, 0.001); });
    Limit(keys, values, L"MaxEngineeringThreshold", [](double value) { return std::max(value, 1000.0); });
    return true;
}

void DisplayFormatThresholdChecks::recordLoaded(int position) {
    // Set before the event is posted, so that the reloaded page finds the new unit system.
    DisplayFormatManager::instance().currentNotation()->setFieldText(
        L"SystemOfUnits", position == 0 ? L"MetricSIUnits" : L"EnglishImperialUnits");
    TarvishProduct::instance().postMessage(ZendalDataGuid(L"LoadFormAgain"), kNamedEventCode, {}, {}, {}, {},
                                           {});
}
