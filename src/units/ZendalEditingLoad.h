#pragma once

#include "ZendalEditingSigned.h"

#include <string_view>

// A load, typed in the unit of "LoadFlag" and stored in newtons; sign mode 3 refuses the minus sign, modes 4
// and 5 show the magnitude or its negative. Field kinds 1, 21, 22, 23.
class ZendalEditingLoad : public ZendalEditingSigned {
public:
    explicit ZendalEditingLoad(const ZendalDataGuid& key);

protected:
    std::wstring_view characterSet() const override;
};
