#pragma once

#include "ZendalEditingTyped.h"

#include <string_view>

// An identifier: a letter or underscore first. A lost focus does not store it. Field kinds 10.
class ZendalEditingIdentifier : public ZendalEditingTyped {
public:
    explicit ZendalEditingIdentifier(const ZendalDataGuid& key);

    bool storesOnFocusLoss() const override;

protected:
    std::wstring_view characterSet() const override;
};
