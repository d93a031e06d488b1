#pragma once

// A step of a test built as the test builder makes it: by its type name from the step makers, numbered,
// with coefficient values set from their texts. Header only: for the tests that link the steps.

#include "KvTestStep.h"
#include "StepMakers.h"
#include "ZendiTextConversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct StepSetting {
    const wchar_t* key;
    const wchar_t* text;
};

inline KvTestStepPtr MakeTestStep(const std::wstring& type, std::int32_t stepNo,
                                  const std::vector<StepSetting>& settings) {
    for (const StepMakerRow& row : StepMakerTable()) {
        if (row.typeName != type)
            continue;
        const KvTestStepPtr step = row.maker();
        step->setStepNo(stepNo);
        for (const StepSetting& setting : settings)
            step->findCoefficient(ZendalDataGuid(setting.key))->setValueText(setting.text);
        return step;
    }
    ADD_FAILURE() << "no step type " << Vantrel::Text::ToUtf8(type);
    return {};
}
