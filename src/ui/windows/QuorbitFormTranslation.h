#pragma once

#include "SmartCountedPtr.h"
#include "ZendalLayoutWindow.h"
#include "ZendalListView.h"

#include <cstdint>
#include <string>
#include <vector>

class ZendalData;
class ZendalEditing;
class ZendalLayoutListWindow;
class ZendiTextLanguagePhraseList;
class ZendiTextPhrase;

// The translation editor: one row per translatable phrase key with its English text, the English
// comment and the translation into the current language, which the translator edits in the box below
// the list. A translation is current while the English text recorded with it is today's; the page counts
// and colours rows by that rule, can list only untranslated rows and filter rows by a text. Edits go
// into the language's phrase list at once; "SaveNow" and leaving the page write the phrase file into
// the data folder's "Text" and the program's "lang" folder, and a file that could not be written is
// reported to the operator. GUI thread only.
class QuorbitFormTranslation : public ZendalLayoutWindow, public ZendalListView {
public:
    using PhraseList = SmartCountedPtr<ZendiTextLanguagePhraseList>;
    using Phrase = SmartCountedPtr<ZendiTextPhrase>;

    // The state's prototype: nothing is loaded.
    QuorbitFormTranslation(int x, int y, int width, int height, std::wstring name);
    // The page a state shows: the languages loaded (loadLanguages).
    QuorbitFormTranslation();
    ~QuorbitFormTranslation() override;

    // ---- The window ----
    void build() override;
    // Only Enter (character 13).
    bool acceptsPointerEvent(const ZendalLayoutEvent& event) override;
    bool handleInput(ZendalLayoutEvent event, int* closeFlag) override;
    int handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring text2,
                    std::wstring text3, std::wstring text4, std::wstring text5) override;
    Window createInstance() override;
    // Reloads only when the current language changed while the page was away.
    void reactivate() override;
    // Leaving the editor commits an edit and saves the phrase file: the application window takes the
    // key that leaves it before the page could see it.
    void deactivate() override;
    // The reference list "en" and the list of the current language (switched from "en" to "de" unless
    // [Translation] AllowChangeEnglish is 1), new empty texts, then the rows.
    virtual void loadLanguages();

    // ---- The list view ----
    int rowCount() override { return m_rowCount; }
    int columnCount() override { return 3; }
    int columnWidth(int column) override;
    std::wstring cellText(int column, int row, int line) override;
    int isRowSelected(int row) override;
    // A touch on a row selects it; the list's clearing (a touch below the last row) deselects each row.
    void cellClicked(int column, int row, int newState) override;
    std::wstring columnHeader(int column) override;
    ListViewColour cellTextColour(int column, int row) override;
    // The selected row is drawn on the selection colour, under its white English text.
    bool isHighlighted(int column, int row) override;
    ListViewColour highlightColour(int column, int row) override;

    // ---- The editor's operations ----
    void refreshRows();
    void updateCount();
    void selectRow(int row, bool select);
    void commitIfEdited(bool spread);
    void commitTranslation(bool spread);
    void applyToSameEnglish(const std::wstring& englishText, const std::wstring& translation);
    // Both files; false when either could not be written (the operator is told which). A language
    // whose phrase file could not be read is not saved over it (false, the operator is told).
    bool saveLanguageFile();

    // ---- State, for the owner and tests ----
    const std::wstring& languageCode() const { return m_languageCode; }
    const PhraseList& editedList() const { return m_editedList; }
    const PhraseList& englishList() const { return m_englishList; }
    const std::vector<Phrase>& rows() const { return m_rows; }
    int selectedRow() const { return m_selectedRow; }
    int currentCount() const { return m_currentCount; }
    std::wstring countText() const;
    const SmartCountedPtr<ZendalData>& translationText() const { return m_translationText; }
    const SmartCountedPtr<ZendalData>& filterText() const { return m_filterText; }
    const SmartCountedPtr<ZendalEditing>& translationEditor() const { return m_translationEditor; }
    bool isCurrentRow(int row) const;

private:
    void makeTexts();
    // The translation of the row's key, or an empty pointer.
    Phrase translationOf(int row) const;
    void moveSelection(int step);
    void focusFirstChild();

    PhraseList m_englishList;
    PhraseList m_editedList;
    std::vector<Phrase> m_rows;
    std::vector<bool> m_selectedRows;
    std::vector<bool> m_currentRows;
    std::uint8_t m_untranslatedOnly = 0;
    std::uint8_t m_allRows = 1;
    int m_selectedRow = -1;
    int m_rowCount = 0;
    int m_currentCount = 0;
    SmartCountedPtr<ZendalData> m_countText;
    SmartCountedPtr<ZendalData> m_translationText;
    SmartCountedPtr<ZendalEditing> m_translationEditor;
    std::uint8_t m_filterActive = 0;
    SmartCountedPtr<ZendalData> m_filterText;
    SmartCountedPtr<ZendalEditing> m_filterEditor;
    ZendalLayoutListWindow* m_listWindow = nullptr;
    std::wstring m_languageCode;
};
