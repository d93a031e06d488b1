#pragma once

#include "ZendalEditingSigned.h"

// A load rate, stored in newtons per second. Field kinds 29.
class ZendalEditingLoadPerTime : public ZendalEditingSigned {
public:
    explicit ZendalEditingLoadPerTime(const ZendalDataGuid& key)
        : ZendalEditingSigned(key, TypedEditorForms::kLoadPerTime) {}
};
