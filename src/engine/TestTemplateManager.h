#pragma once

#include "TestTemplate.h"
#include "ZendalDataListOrderedAndKeyedSerialized.h"
#include "ZendalListView.h"

#include <cstdint>
#include <string>

// The six built-in test templates of the template page, in their fixed order, with their display names
// taken once in the language current when the list is made. Choosing a row posts the command of its
// template; the coordinator builds the test. Never stored. GUI thread only.
class TestTemplateManager
    : public ZendalDataListOrderedAndKeyedSerialized<ZendalDataGuid, TestTemplatePtr, TestTemplate>,
      public ZendalListView {
public:
    TestTemplateManager();
    TestTemplateManager(const TestTemplateManager&) = delete;
    TestTemplateManager& operator=(const TestTemplateManager&) = delete;
    ~TestTemplateManager() override;

    // The one list, made on first use (a test double first, ZendalInstanceSeam).
    static TestTemplateManager& instance();

    std::wstring elementName() const override { return L"testManager"; }

    // The command a template number posts; empty for a number without one.
    static const wchar_t* CommandOf(std::int32_t templateNumber);

    // ---- List view ----
    int rowCount() override { return size(); }
    std::wstring cellText(int column, int row, int line) override;
    void cellClicked(int column, int row, int newState) override { selectRow(column, row, newState != 0); }
    // A click below the rows chooses nothing: the base would pass every row to cellClicked.
    void clearChecks() override {}
    // Lines under every row, none under the header.
    bool hasLineBelow(int row) override { return row != -1; }

    // Posts the row's command whatever `on` says; nothing for a row outside the list.
    void selectRow(int column, int row, bool on);
};

VANTREL_RECORD_LIST_TEMPLATES(extern, TestTemplate);
