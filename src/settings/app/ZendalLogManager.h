#pragma once

#include "SettingsCatalogue.h"
#include "ZendalListView.h"
#include "ZendalLog.h"

#include <cstdint>
#include <string>

// The event log of the run: status, debug, error and timing messages with their time and type, in the
// order they were written, each also echoed to the debug log. It is not a section of the settings file:
// it starts empty at every start and nothing ever removes an entry.
class ZendalLogManager : public SettingsCatalogue<ZendalLogManager, ZendalLog>,
                         public ZendalListView {
public:
    std::wstring elementName() const override { return L"logManager"; }

    virtual void addNormalStatus(std::wstring message);
    virtual void addDebugMessage(std::wstring message);
    virtual void addProgramBug(std::wstring message);
    virtual void addApplicationError(std::wstring message);
    virtual void addUserError(std::wstring message);
    virtual void addValidationError(std::wstring message);
    virtual void addProfileInformation(std::wstring message);

    // As a list: the time, the translated type name and the message of each entry.
    std::int32_t rowCount() override { return count(); }
    std::int32_t columnCount() override { return 3; }
    std::int32_t columnWidth(std::int32_t column) override;
    std::wstring columnHeader(std::int32_t column) override;
    std::wstring cellText(std::int32_t column, std::int32_t row, std::int32_t line) override;

private:
    void addEntry(const std::wstring& message, const wchar_t* typeKey);
};

VANTREL_CATALOGUE_EXTERN(ZendalLogManager, ZendalLog);
