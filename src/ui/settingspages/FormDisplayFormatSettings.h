#pragma once

#include "DisplayFormatManager.h"
#include "DisplayFormatSettings.h"
#include "QuorbitForm.h"

// The display-format page: the two stored notations (SI, then imperial), opening on the one of the
// current system of units. Storing either makes its display settings the ones in use. The check of the
// typed values and the step after a notation was loaded are the main screen's (DisplayFormatPageChecks).
// GUI thread only.
class FormDisplayFormatSettings
    : public QuorbitForm<SmartCountedPtr<DisplayFormatSettings>, DisplayFormatManager, DisplayFormatSettings> {
public:
    FormDisplayFormatSettings() = default;
    FormDisplayFormatSettings(int x, int y, int width, int height, std::wstring name)
        : QuorbitForm(x, y, width, height, std::move(name)) {}

    bool titleAsHeading() override { return false; }
    // 1 (imperial) when the current notation's system of units is "EnglishImperialUnits", else 0.
    int firstEntryIndex() override;
    bool validateFields(const std::vector<ZendalDataGuid>& keys,
                        const std::vector<SmartCountedPtr<ZendalData>>& values) override;
    ZendalDataGuid titleKey() override { return ZendalDataGuid(L"DisplayFormatsSettings"); }
    ZendalDataGuid entryButtonId() override { return ZendalDataGuid(L"SelChannel"); }
    ZendalDataGuid entryButtonFieldKey() override { return ZendalDataGuid(L"cName"); }
    // The stored notation's display settings go to the notation in use.
    void afterCommit(RecordPtr record) override { record->copyToCurrent(); }
    void entryShown(int position) override;
    Window createInstance() override { return Window(new FormDisplayFormatSettings); }
};
