#pragma once

#include "RecordFormFields.h"
#include "SettingsRecord.h"
#include "ZendalLayoutWindow.h"

// The window of the application's log desktop state: the record-form row of its one field
// "LogSettings" and, below it, the list of the run's log entries. GUI thread only.
class QuorbitFormLog : public ZendalLayoutWindow {
public:
    QuorbitFormLog() = default;
    QuorbitFormLog(int x, int y, int width, int height, std::wstring name);
    ~QuorbitFormLog() override;

    // A "LogSettings" phrase must be defined (else BaseException "operator->() NULL PTR").
    void build() override;
    Window createInstance() override;

private:
    // The row's value lives as long as the page.
    SettingsRecord m_record;
    RecordFormFields m_fields;
};
