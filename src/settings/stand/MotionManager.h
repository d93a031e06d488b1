#pragma once

#include "MotionSettings.h"
#include "SettingsCatalogue.h"

#include <string>

// The catalogue of the motion settings: one record, "MotionSettings". Its "MaxVelocity" is the speed
// limit of the stand: no speed the program commands goes above it, so it is always a usable number.
class MotionManager : public SettingsCatalogue<MotionManager, MotionSettings> {
public:
    // The highest velocity the stand moves at (mm/min), and the default of "MaxVelocity".
    static constexpr double kTopVelocity = 1524.0;

    MotionManager();

    std::wstring elementName() const override { return L"motionManager"; }

    // Whether a typed "MaxVelocity" text may be stored: it reads (as the field reads it) as a finite
    // number above 0. One above kTopVelocity is taken and lowered when the page is left.
    static bool acceptsMaxVelocity(const std::wstring& text);

    // The speed limit in force: "MaxVelocity" of the first record, at most kTopVelocity; a text that is
    // no finite number above 0 gives kTopVelocity. No record or no field throws BaseException
    // "operator->() NULL PTR".
    double maxVelocity();

    // A stored "MaxVelocity" that is no finite number in (0, kTopVelocity] takes the default; the main
    // log says which text was replaced.
    void afterLoad() override;
};

VANTREL_CATALOGUE_EXTERN(MotionManager, MotionSettings);
