#pragma once

#include "ZendalData.h"

#include <string>

// A point in time. Its value views keep the empty defaults of ZendalData; the implementation holds the
// time and answers its display text.
class NimbralOSDateTime : public ZendalData {
public:
    virtual void setToNow();
    virtual std::wstring toDisplayText() const;
};
