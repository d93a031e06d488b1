#pragma once

#include "SmartCountedPtr.h"
#include "ZendalData.h"
#include "ZendalDataGuid.h"
#include "ZendalDataListOrderedAndKeyed.h"
#include "ZendalDataUnicodeStringByCoalition.h"

#include <cstdint>
#include <string>
#include <vector>

class ZendalEditing;
class ZendalListView;
class ZendalLayoutWindow;

// The rows of a record form: every field of a record becomes a row of the page (a label with the
// phrase of the field key and the control the field asks for: an edit box with the typed editor of its
// text type and a unit display, a choice button, a read-only box; or a heading or separator line). For
// every row that edits a value the list keeps the edit value, shared with the row's control, and the
// key of the field it belongs to, in the order the rows were built; with them the page loads the record
// into the rows, checks what was typed and stores it back.
//
// Layout styles: 1 the settings pages' rows; 4 and 7 the list pages' heading (7 in white), which turn
// only the first row into a heading.
//
// A user account's "UserPassword" row never shows the stored form: its editor is masked, the row starts
// blank and stays blank on load, and storing hashes a typed text (an untouched row keeps the stored
// password); a text longer than a password can be typed fails the row's check.
//
// The page owns the row windows; `anchor` (the window under which the next row goes) never owns. GUI
// thread only.
class RecordFormFields {
public:
    using Record = ZendalDataListOrderedAndKeyed<ZendalDataGuid, SmartCountedPtr<ZendalDataUnicodeStringByCoalition>>;
    using Value = SmartCountedPtr<ZendalData>;

    static constexpr int kSettingsStyle = 1;
    static constexpr int kListStyle = 4;
    static constexpr int kListStyleWhite = 7;
    // The field flag that lets "ApplyAll" copy the field into the following records.
    static constexpr std::int32_t kApplyToAllFlag = 0x01000000;

    // Appends a row for each shown field of the record (not for control type 0 nor the keys "Z", "Z1",
    // "Z2"), after a title row when the title key is not empty; with titleInRows the first row is a
    // heading. A key without a phrase definition throws BaseException "operator->() NULL PTR" before
    // anything of its row exists; the rows built until then stay.
    void buildRows(ZendalLayoutWindow& page, Record& record, int layoutStyle, const ZendalDataGuid& titleKey,
                   bool titleInRows);
    // buildRows with titleInRows, then the list window over the view below the rows (the whole page
    // when the record has no field).
    void buildRowsWithList(ZendalLayoutWindow& page, Record& record, int layoutStyle,
                           const ZendalDataGuid& titleKey, ZendalListView* listView);
    // One row; the row counter counts every call that returns.
    void addFieldRow(ZendalLayoutWindow& page, int layoutStyle, int position, int& rowCount,
                     const ZendalDataGuid& key, std::int32_t controlType, const ZendalDataGuid& listId,
                     std::int32_t maxLen, std::int32_t textType, std::int32_t coefficientLoadType,
                     const std::wstring& text, const ZendalDataGuid& editorKey, const ZendalDataGuid& enabledKey,
                     bool titleInRows);

    // The record's field texts into the rows, the rows into the record's fields; fields the record lacks
    // are skipped, and of two rows with one key the later stores last. An empty edit value throws.
    void loadFromRecord(Record& record);
    void storeIntoRecord(Record& record);
    // The rows' texts into the record's fields that carry the apply-to-all flag; other fields and keys
    // the record lacks stay, and so does the masked password. An empty edit value at a flagged field
    // throws.
    void applyToRecord(Record& record);
    // Every row checks (and trims) its text, in order; false at the first that fails.
    bool validate();
    void clear();

    // The text of the first row under the key (empty when none); the first row under the key takes the
    // text. An empty edit value at that row throws BaseException "operator->() NULL PTR".
    std::wstring textOf(const ZendalDataGuid& key) const;
    void setTextOf(const ZendalDataGuid& key, const std::wstring& text);

    const std::vector<Value>& values() const { return m_values; }
    const std::vector<ZendalDataGuid>& keys() const { return m_keys; }
    ZendalLayoutWindow* anchor() const { return m_anchor; }

    // The row editor of a text type, serving the key: the settings pages' own table (kinds 5, 20, 25 and
    // 27 get the plain editor, 18 and 19 the general one, 26, 35 and 39 the weight editor).
    static SmartCountedPtr<ZendalEditing> editorForTextType(std::int32_t textType, const ZendalDataGuid& key);

private:
    void addSettingsRow(ZendalLayoutWindow& page, int position, int& rowCount, const ZendalDataGuid& key,
                        std::int32_t controlType, const ZendalDataGuid& listId, std::int32_t maxLen,
                        std::int32_t textType, std::int32_t coefficientLoadType, const std::wstring& text,
                        const ZendalDataGuid& editorKey, const ZendalDataGuid& enabledKey, bool titleInRows,
                        int fontSize, int labelWidth, int height);
    void addListHeading(ZendalLayoutWindow& page, int layoutStyle, int position, const ZendalDataGuid& key,
                        int labelWidth, int height);
    void addSeparatorBelowAnchor(ZendalLayoutWindow& page, int width);

    // In destruction order: the keys go before the edit values.
    std::vector<Value> m_values;
    std::vector<ZendalDataGuid> m_keys;
    ZendalLayoutWindow* m_anchor = nullptr;
    // Whether the next row is a user account's password row.
    bool m_passwordRow = false;
};
