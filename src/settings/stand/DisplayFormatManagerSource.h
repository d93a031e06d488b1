#pragma once

#include "DisplayFormatSource.h"

// The value formatters' view of the display formats: the items of the current notation of
// DisplayFormatManager::instance(), read afresh at every call. Every item read is watched, so that a
// value formatted from it is kept only while it stays.
class DisplayFormatManagerSource : public DisplayFormatSource {
public:
    // A missing notation or item throws BaseException "operator->() NULL PTR".
    std::wstring itemText(const ZendalDataGuid& key) const override;

    // Makes the formatters read the display-format catalogue; the application calls it at start-up.
    static void install();

protected:
    void noteNotationInPlace() const override;

private:
    // The current notation last seen by noteNotationInPlace; only compared.
    mutable const void* m_notation = nullptr;
};
