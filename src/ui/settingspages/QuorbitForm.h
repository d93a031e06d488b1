#pragma once

#include "ManagerListType.h"
#include "ManagerPrompt.h"
#include "NimbralOSDeviceContext.h"
#include "RecordFormFields.h"
#include "RequestRedraw.h"
#include "SmartCountedPtr.h"
#include "ZendalData.h"
#include "ZendalDataGuid.h"
#include "ZendalDataNumber4.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalLayoutOrderedListButton.h"
#include "ZendalLayoutWindow.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Vantrel::SettingsPages {

// What every settings page does alike, whatever its records.
void ApplyPageColours(ZendalLayoutWindow& page);
SmartCountedPtr<NimbralOSTextStyle> EntryButtonTextStyle();
void PaintRoundedBackground(ZendalLayoutWindow& page, NimbralOSDeviceContext& dc);
void PaintRoundedBorder(ZendalLayoutWindow& page, NimbralOSDeviceContext& dc);

} // namespace Vantrel::SettingsPages

// The settings page over the records of one manager: the fields of the shown record as rows of edit
// controls (RecordFormFields) and, where the page names one, the ordered list button in its top right
// corner that steps through the records the manager offers the page (`shownCount` / `shownRecord`).
// The page and the button hold one counted position, `entryIndex`, so a step in the button is the
// page's at once. Positions are page positions: the builder shows, and the commit stores into, the
// manager's shown record at a position, so a manager that maps positions (the display formats, the user
// accounts) is edited where the page shows it.
//
// A concrete page derives from one instance and answers the small questions below (title, button id,
// listed field); it keeps the builder, runs it first and adds controls, or lays out its own. The pages
// change records in memory only. GUI thread only.
template <class P, class TManager, class T> class QuorbitForm : public ZendalLayoutWindow {
    static_assert(std::is_same_v<P, SmartCountedPtr<T>>, "a settings page holds its records by counted pointer");

public:
    using RecordPtr = SmartCountedPtr<T>;
    using EntryButton = ZendalLayoutOrderedListButton<ManagerList<TManager>>;

    QuorbitForm() = default;
    QuorbitForm(int x, int y, int width, int height, std::wstring name)
        : ZendalLayoutWindow(x, y, width, height, std::move(name)) {}
    // The position first, then the rows (their keys before their values), then the window and its
    // children. Nothing of the manager is touched.
    ~QuorbitForm() override = default;

    // Colours; on a manager with records the title (prompt or heading row), the rows of the shown record
    // at firstEntryIndex, a new position and the list button. A rebuild starts the rows afresh, so no row
    // of a removed window is checked, stored or written again. A manager without records leaves the page
    // (and the prompt) as it was. A position the manager does not offer throws BaseException
    // "operator*() NULL PTR" naming T, before any row exists; a missing operating-system main object
    // throws "operator->() NULL PTR" after the rows, before the button is added.
    void build() override {
        applyPageColours();
        TManager& manager = TManager::instance();
        if (manager.shownCount() <= 0) {
            RequestRedraw();
            return;
        }
        ZendalDataGuid headingKey;
        if (titleAsHeading())
            headingKey = titleKey();
        else
            ManagerPrompt::instance()->setPrompt(titleKey().toWideString());
        RecordPtr record = shownRecord(manager, firstEntryIndex());
        fields.clear();
        fields.buildRows(*this, *record, rowLayoutCode(), headingKey, titleAsHeading());
        entryIndex = SmartCountedPtr<ZendalData>(new ZendalDataNumber4(firstEntryIndex()));
        const ZendalDataGuid buttonId = entryButtonId();
        if (!buttonId.isEmpty() && allowsEntryButton()) {
            const SmartCountedPtr<EntryButton> button(
                new EntryButton(buttonId, 0, 0, 100, 30, entryIndex, &manager, entryButtonFieldKey(), false));
            button->setTextStyle(Vantrel::SettingsPages::EntryButtonTextStyle());
            button->setAnchor(this, kPlaceTopRight);
            addChild(Window(button));
        }
        RequestRedraw();
    }

    void paintBackground(DeviceContext dc) override {
        if (isRounded())
            Vantrel::SettingsPages::PaintRoundedBackground(*this, *dc);
        else
            ZendalLayoutWindow::paintBackground(dc);
    }
    void paintBorder(DeviceContext dc) override {
        if (isRounded())
            Vantrel::SettingsPages::PaintRoundedBorder(*this, *dc);
        else
            ZendalLayoutWindow::paintBorder(dc);
    }
    // The content scrolls by dragging.
    bool scrollsContent() const override { return true; }

    // ---- The page's own operations, in slot order ----
    // The layout style of the rows (the row style, 1 on every page).
    virtual int rowLayoutCode() { return RecordFormFields::kSettingsStyle; }
    // Whether the title is the first row (true) or goes to the manager prompt (false; every page that
    // keeps the builder). Also known as titleInRows.
    virtual bool titleAsHeading() { return true; }
    virtual bool isRounded() { return false; }
    // The position shown after a build (the initial entry).
    virtual int firstEntryIndex() { return 0; }
    // Background "AppSettingsBackground", text "AppSettingsText".
    virtual void applyPageColours() { Vantrel::SettingsPages::ApplyPageColours(*this); }
    // False suppresses the list button even when an id is given (hasEntryList).
    virtual bool allowsEntryButton() { return true; }
    // The page's own check of the rows, after theirs (validate).
    virtual bool validateFields(const std::vector<ZendalDataGuid>& /*keys*/,
                                const std::vector<SmartCountedPtr<ZendalData>>& /*values*/) {
        return true;
    }
    // Stores the rows into the record the manager shows at the position the text names (decimal; a
    // text that is no number reads 0) and then tells afterCommit. A manager without records, a position
    // of -1, or one outside the records the manager offers stores nothing and tells nobody. An empty
    // record pointer at the position throws BaseException "operator*() NULL PTR" naming T. Nothing is
    // checked, posted or saved here (commit).
    virtual void commitEntry(std::wstring positionText) {
        TManager& manager = TManager::instance();
        const std::int32_t count = manager.shownCount();
        if (count <= 0)
            return;
        const std::int32_t position = ZendalDataUnicodeString(std::move(positionText)).toInt();
        if (position < 0 || position >= count)
            return;
        const RecordPtr record = manager.shownRecord(position);
        fields.storeIntoRecord(*record);
        afterCommit(manager.shownRecord(position));
    }
    // The phrase key of the title.
    virtual ZendalDataGuid titleKey() { return ZendalDataGuid(); }
    // The list button's id and event key; empty means no button (selectEventId).
    virtual ZendalDataGuid entryButtonId() { return ZendalDataGuid(); }
    // The field whose text the list button shows for each record (nameFieldKey).
    virtual ZendalDataGuid entryButtonFieldKey() { return ZendalDataGuid(); }
    // After the rows were stored into the record.
    virtual void afterCommit(RecordPtr /*record*/) {}
    // After another record was loaded into the rows.
    virtual void entryShown(int /*position*/) {}
    // The text of the first row under the key; empty when no row has it.
    virtual std::wstring fieldText(ZendalDataGuid key) { return fields.textOf(key); }
    // The first row under the key takes the text (the record at the next commit); nothing when no row
    // has it.
    virtual void setFieldText(ZendalDataGuid key, std::wstring text) { fields.setTextOf(key, text); }

    RecordFormFields fields;
    SmartCountedPtr<ZendalData> entryIndex;

private:
    // The record the manager shows at the position; a position it does not offer reads as an empty
    // record, which throws when used.
    static RecordPtr shownRecord(TManager& manager, int position) {
        RecordPtr record;
        if (position >= 0 && position < manager.shownCount())
            record = manager.shownRecord(position);
        static_cast<void>(*record);
        return record;
    }
};
