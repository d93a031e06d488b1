/*
 * Keeps one motion record and turns its stored text into a speed limit. Typing, loading and the
 * getter share one parse and one usability test, but treat a number above the top differently:
 * typing accepts it, loading replaces it with the default text, and the getter caps it.
 */
#include "MotionManager.h"

#include "MainLog.h"
#include "ZendalDataUnicodeString.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const wchar_t* kMaxVelocityKey = L"MaxVelocity";
constexpr const wchar_t* kDefaultMaxVelocityText = L"1524.0";

double ReadVelocity(const std::wstring& text) {
    return ZendalDataUnicodeString(text).toDouble();
}

bool IsUsableVelocity(double velocity) {
    return std::isfinite(velocity) && velocity > 0.0;
}

} // namespace

MotionManager::MotionManager() {
    addRecord(new MotionSettings(L"MotionSettings"));
}

bool MotionManager::acceptsMaxVelocity(const std::wstring& text) {
    return IsUsableVelocity(ReadVelocity(text));
}

double MotionManager::maxVelocity() {
    const double velocity = ReadVelocity(firstRecord("MotionSettings")->fieldText(kMaxVelocityKey));
    // Needed besides the minimum below, which alone would let -5 through as -5.
    if (!IsUsableVelocity(velocity))
        return kTopVelocity;
    return std::min(velocity, kTopVelocity);
}

void MotionManager::afterLoad() {
    for (std::int32_t index = 0; index < size(); ++index) {
        const RecordPtr record = at(index);
        if (!record || !record->holdsField(kMaxVelocityKey))
            continue;
        const std::wstring text = record->fieldText(kMaxVelocityKey);
        const double velocity = ReadVelocity(text);
        // "2000" is usable but above the top, so it is replaced; "0" already fails the first test.
        if (IsUsableVelocity(velocity) && velocity <= kTopVelocity)
            continue;
        WriteMainLog(L"The stored MaxVelocity \"" + text + L"\" is not a number above 0 and at most 1524; " +
                     L"the stand's limit 1524.0 is used");
        record->setFieldText(kMaxVelocityKey, kDefaultMaxVelocityText);
    }
}

VANTREL_CATALOGUE_MADE(MotionManager, MotionSettings);
