/*
 * Builds a record form with a single field and attaches the log manager as the source of the list
 * that goes with it.
 */
#include "QuorbitFormLog.h"

#include "RequestRedraw.h"
#include "ZendalLogManager.h"

#include <utility>

QuorbitFormLog::QuorbitFormLog(int x, int y, int width, int height, std::wstring name)
    : ZendalLayoutWindow(x, y, width, height, std::move(name)) {}

QuorbitFormLog::~QuorbitFormLog() = default;

void QuorbitFormLog::build() {
    // Record and fields start afresh, so a second build() does not add "cId" and "LogSettings" to
    // those of the first.
    m_record = SettingsRecord();
    m_fields = RecordFormFields();
    m_record.addField(L"cId", L"cId1", 0);
    m_record.addField(L"LogSettings", L"", 1);
    m_fields.buildRowsWithList(*this, m_record, RecordFormFields::kListStyleWhite, ZendalDataGuid(),
                               &ZendalLogManager::instance());
    RequestRedraw();
}

ZendalLayoutWindow::Window QuorbitFormLog::createInstance() {
    return Window(new QuorbitFormLog());
}
