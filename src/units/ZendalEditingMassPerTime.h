#pragma once

#include "ZendalEditingSigned.h"

// A mass rate, stored in grams per second. Field kinds 36.
class ZendalEditingMassPerTime : public ZendalEditingSigned {
public:
    explicit ZendalEditingMassPerTime(const ZendalDataGuid& key)
        : ZendalEditingSigned(key, TypedEditorForms::kMassPerTime) {}
};
