#pragma once

#include "BaseException.h"
#include "LayoutCodes.h"
#include "ManagerListType.h"
#include "ManagerPrompt.h"
#include "NimbralOSDeviceContext.h"
#include "OffersPosition.h"
#include "RecordFormFields.h"
#include "RequestRedraw.h"
#include "SmartCountedPtr.h"
#include "ZendalAnalyticsManager.h"
#include "ZendalData.h"
#include "ZendalDataGuid.h"
#include "ZendalDataNumber4.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalHistoryManager.h"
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
        // A manager that no longer reaches the initial position (a deleted display format) shows its
        // first offered record instead.
        int first = firstEntryIndex();
        for (int position = 0; !offers(manager, first) && position < manager.shownCount(); ++position)
            first = position;
        RecordPtr record = shownRecord(manager, first);
        fields.clear();
        fields.buildRows(*this, *record, rowLayoutCode(), headingKey, titleAsHeading());
        entryIndex = SmartCountedPtr<ZendalData>(new ZendalDataNumber4(first));
        const ZendalDataGuid buttonId = entryButtonId();
        if (!buttonId.isEmpty() && allowsEntryButton()) {
            const SmartCountedPtr<EntryButton> button(
                new EntryButton(buttonId, 0, 0, 100, 30, entryIndex, &manager, entryButtonFieldKey(), false));
            button->setTextStyle(Vantrel::SettingsPages::EntryButtonTextStyle());
            // The page checks the shown record before it leaves it and moves the position itself.
            button->setPageSetsIndex(true);
            button->setAnchor(this, kPlaceTopRight);
            addChild(Window(button));
        }
        RequestRedraw();
    }

    // The page's commands (code 300): "Done", the list button's selection, "GoToEndOfList-zodi",
    // "NextEntry-zodi", "LoadDataAgain", "LoadFormAgain", "DeleteEntry-zodi" and "ApplyAll"; the children
    // are asked first and a child that takes the event (6202) keeps it from the page. Every other event
    // is the children's again. A position the manager does not offer (outside the shown count, or one
    // its mapping sends past its list) loads nothing and answers 6202; a refused check leaves the
    // position on the record the rows show. The records change in memory only.
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override {
        if (ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5) ==
            LayoutCode::kEventHandledUsual)
            return LayoutCode::kEventHandledUsual;
        if (code == LayoutCode::kEvent) {
            const ZendalDataGuid selectId = entryButtonId();
            if (key == ZendalDataGuid(L"Done"))
                return onDone(key, text1);
            if (!selectId.isEmpty() && key == selectId)
                return onSelect(key, text1, text2);
            if (key == ZendalDataGuid(L"GoToEndOfList-zodi"))
                return onGoToEnd();
            if (key == ZendalDataGuid(L"NextEntry-zodi"))
                return onNext();
            if (key == ZendalDataGuid(L"LoadDataAgain")) {
                showEntry(entryIndex->toInt());
                return LayoutCode::kEventHandledUsual;
            }
            if (key == ZendalDataGuid(L"LoadFormAgain")) {
                markChildrenForRemoval();
                build();
                return LayoutCode::kEventHandledUsual;
            }
            if (key == ZendalDataGuid(L"DeleteEntry-zodi"))
                return onDelete();
            if (key == ZendalDataGuid(L"ApplyAll"))
                return onApplyAll();
        }
        return ZendalLayoutWindow::handleEvent(key, code, std::move(text1), std::move(text2), std::move(text3),
                                               std::move(text4), std::move(text5));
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
    // of -1, or one the manager does not offer (outside its shown count, or mapped past its list) stores
    // nothing and tells nobody. An empty
    // record pointer at the position throws BaseException "operator*() NULL PTR" naming T. Nothing is
    // checked, posted or saved here (commit).
    virtual void commitEntry(std::wstring positionText) {
        TManager& manager = TManager::instance();
        const std::int32_t count = manager.shownCount();
        if (count <= 0)
            return;
        const std::int32_t position = ZendalDataUnicodeString(std::move(positionText)).toInt();
        if (!offers(manager, position))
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

protected:
    // The rows' own checks, then the page's; the focused box gives up its text first.
    bool gatePasses() {
        clearFocusInTree();
        return fields.validate() && validateFields(fields.keys(), fields.values());
    }
    // Loads the record the manager offers at the position into the rows and tells entryShown; a
    // position it does not offer loads nothing (false).
    bool showEntry(int position) {
        const RecordPtr record = offeredRecord(TManager::instance(), position);
        if (!record)
            return false;
        fields.loadFromRecord(*record);
        entryShown(position);
        return true;
    }
    std::wstring positionText() const { return entryIndex->toWideString(); }
    // The window's move to a point stays callable beside the move to a position below.
    using ZendalLayoutWindow::moveTo;
    // Shows the position and, when it is offered, makes it the page's (a page whose list button keeps a
    // position of its own has none).
    bool moveTo(int position) {
        if (!showEntry(position))
            return false;
        if (entryIndex)
            entryIndex->fromInt(position);
        return true;
    }

private:
    static void journal(const ZendalDataGuid& key) { JournalCommand(key); }

    int onDone(const ZendalDataGuid& key, const std::wstring& text1) {
        if (TManager::instance().size() == 0)
            return LayoutCode::kEventNotHandled;
        journal(key);
        if (!gatePasses())
            return LayoutCode::kEventHandledUsual;
        commitEntry(entryIndex ? positionText() : text1);
        return LayoutCode::kEventNotHandled;
    }
    // The list button leaves the shared position to the page: it names the new record only once the
    // rows show it.
    int onSelect(const ZendalDataGuid& key, const std::wstring& text1, const std::wstring& text2) {
        if (TManager::instance().size() == 0)
            return LayoutCode::kEventNotHandled;
        journal(key);
        if (!gatePasses())
            return LayoutCode::kEventHandledUsual;
        commitEntry(text1);
        const int next = ZendalDataUnicodeString(text2).toInt();
        if (next != -1)
            moveTo(next);
        return LayoutCode::kEventHandledUsual;
    }
    int onGoToEnd() {
        const int last = TManager::instance().shownCount() - 1;
        if (last > 0)
            moveTo(last);
        return LayoutCode::kEventHandledUsual;
    }
    int onNext() {
        int next = entryIndex->toInt() + 1;
        if (next >= TManager::instance().shownCount())
            next = 0;
        if (!gatePasses())
            return LayoutCode::kEventHandledUsual;
        commitEntry(positionText());
        moveTo(next);
        return LayoutCode::kEventHandledUsual;
    }
    int onDelete() {
        TManager& manager = TManager::instance();
        // The last record is never deleted, however many the logged-in account is shown.
        if (recordCount(manager) <= 1)
            return LayoutCode::kEventHandledUsual;
        int position = entryIndex->toInt();
        const RecordPtr shown = offeredRecord(manager, position);
        if (!shown)
            return LayoutCode::kEventHandledUsual;
        // The very record shown goes, even when another has the same key.
        for (std::int32_t i = 0; i < recordCount(manager); ++i) {
            if (manager.at(i).get() == shown.get()) {
                manager.removeAt(i);
                break;
            }
        }
        // The deleted entry was the last offered (or the manager's mapping no longer reaches it).
        if (!offers(manager, position))
            position = position - 1;
        moveTo(position);
        return LayoutCode::kEventHandledUsual;
    }
    int onApplyAll() {
        if (!gatePasses())
            return LayoutCode::kEventHandledUsual;
        commitEntry(positionText());
        const int shown = entryIndex->toInt();
        TManager& manager = TManager::instance();
        for (int i = shown + 1; i < manager.shownCount(); ++i) {
            const RecordPtr record = offeredRecord(manager, i);
            static_cast<void>(*record);
            fields.applyToRecord(*record);
            entryShown(i);
            entryIndex->fromInt(i);
        }
        moveTo(shown);
        return LayoutCode::kEventHandledUsual;
    }

    // Whether the manager offers a record at the page position: inside its shown count and not mapped
    // past its list.
    static bool offers(TManager& manager, int position) { return OffersPosition(manager, position); }
    // How many records the manager holds, whatever window its size and count answer for.
    static std::int32_t recordCount(TManager& manager) { return manager.ManagerList<TManager>::size(); }
    // The record the manager offers at the page position, or an empty pointer where it offers none.
    static RecordPtr offeredRecord(TManager& manager, int position) {
        return offers(manager, position) ? manager.shownRecord(position) : RecordPtr();
    }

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
