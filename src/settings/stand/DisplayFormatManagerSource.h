#pragma once

#include "DisplayFormatSource.h"

// The value formatters' view of the display formats: the items of the current notation of
// DisplayFormatManager::instance(), read afresh at every call.
class DisplayFormatManagerSource : public DisplayFormatSource {
public:
    // A missing notation or item throws BaseException "operator->() NULL PTR".
    std::wstring itemText(const ZendalDataGuid& key) const override;

    // Makes the formatters read the display-format catalogue; the application calls it at start-up.
    static void install();
};
