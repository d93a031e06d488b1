/*
 * Lets the operator translate the program's phrases, one row for each English phrase beside its
 * entry in the list of the edited language. refreshRows builds the rows from both lists and the
 * filters, selectRow puts a row's text in the edit box, and commitTranslation writes the box back
 * into the edited list, which reaches the disk only through saveLanguageFile. The selection is
 * held twice, as m_selectedRow and as a flag in m_selectedRows, which runs parallel to m_rows.
 * Rebuilding the rows drops it, and without it a commit does nothing. loadLanguages has to run
 * before build, which hands the texts and editors to the controls.
 */
#include "QuorbitFormTranslation.h"

#include "DataFolderPaths.h"
#include "IniSettings.h"
#include "LayoutCodes.h"
#include "MainLog.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "RequestRedraw.h"
#include "RunShapeParameters.h"
#include "TarvishProduct.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalEditingGeneral.h"
#include "ZendalLayoutButton.h"
#include "ZendalLayoutEditBoxMultiLine.h"
#include "ZendalLayoutEvent.h"
#include "ZendalLayoutListWindow.h"
#include "ZendalLayoutVariableLabel.h"
#include "ZendalLayoutVerScroll.h"
#include "ZendiTextLanguageFiles.h"
#include "ZendiTextLanguagePhraseList.h"
#include "ZendiTextManager.h"
#include "ZendiTextPhraseDefinition.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

using NimbralOSColors::kBlack;
using NimbralOSColors::kWhite;
constexpr NimbralOSColor kTranslationGrey{128, 128, 128, 0};
constexpr const wchar_t* kReadyText =
    L"You are now ready to begin translating. Click on the phrase that you want to translate then this edit "
    L"box will allow you to change it.";

// Upper case through the program's one case map, the same in every locale.
std::wstring UpperCased(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(), UpperCaseUnit);
    return text;
}

SmartCountedPtr<NimbralOSTextStyle> PageFont() {
    return OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", 20, 0);
}

ZendalLayoutWindow::Window Button(const wchar_t* id, int width, int height, ZendalLayoutWindow* anchor,
                                  int mode) {
    ZendalLayoutWindow::Window button(new ZendalLayoutButton(ZendalDataGuid(id), 0, 0, width, height, 1));
    button->setAnchor(anchor, mode);
    return button;
}

// The empty list pointer throws as every reader of a missing list does.
ZendiTextLanguagePhraseList& ListOf(const SmartCountedPtr<ZendiTextLanguagePhraseList>& list) {
    return *list.operator->();
}

} // namespace

// Leaves the lists, texts and editors unset; a page made this way needs loadLanguages before it is
// built.
QuorbitFormTranslation::QuorbitFormTranslation(int x, int y, int width, int height, std::wstring name)
    : ZendalLayoutWindow(x, y, width, height, std::move(name)) {}

QuorbitFormTranslation::QuorbitFormTranslation() {
    loadLanguages();
}

QuorbitFormTranslation::~QuorbitFormTranslation() = default;

ZendalLayoutWindow::Window QuorbitFormTranslation::createInstance() {
    return Window(new QuorbitFormTranslation());
}

void QuorbitFormTranslation::makeTexts() {
    m_countText = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString);
    m_translationText = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString);
    m_filterText = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString);
    // Both editors are made together, so the check on one covers the other. Unlike the texts, they
    // are kept when this runs again.
    if (!m_translationEditor) {
        m_translationEditor =
            SmartCountedPtr<ZendalEditing>(new ZendalEditingGeneral(L"TranslationTextHint"));
        m_translationEditor->setMaxLength(200);
        m_filterEditor = SmartCountedPtr<ZendalEditing>(new ZendalEditingGeneral(L"TranslationFilterHint"));
        m_filterEditor->setMaxLength(50);
    }
}

void QuorbitFormTranslation::loadLanguages() {
    ZendiTextManager& texts = ZendiTextManager::instance();
    m_englishList = texts.languageList(L"en");
    // English is the source, so with AllowChangeEnglish at 0 it is not offered for editing. The
    // switch to German changes the text manager itself, not just this page, and has to come before
    // the language is read back below.
    if (texts.currentLanguage() == L"en" &&
        ReadIniInt(IniFileName, L"Translation", L"AllowChangeEnglish", L"0") == 0)
        texts.setCurrentLanguage(L"de");
    m_languageCode = texts.currentLanguage();
    m_editedList = texts.languageList(m_languageCode);
    // The texts have to exist before refreshRows, which reads the filter and writes the count.
    makeTexts();
    refreshRows();
}

// With the language unchanged the page comes back as it was, with its rows, filter and selection.
// With another one both boxes are emptied before the rows are rebuilt, because refreshRows reads
// the filter text; the choice of untranslated rows only is carried over.
void QuorbitFormTranslation::reactivate() {
    ZendiTextManager& texts = ZendiTextManager::instance();
    if (texts.currentLanguage() == m_languageCode)
        return;
    clearFocusInTree();
    m_languageCode = texts.currentLanguage();
    m_editedList = texts.languageList(m_languageCode);
    for (const SmartCountedPtr<ZendalData>& text : {m_translationText, m_filterText})
        text->fromWideString({});
    for (const SmartCountedPtr<ZendalEditing>& editor : {m_translationEditor, m_filterEditor}) {
        editor->setText({});
        editor->resetEditing();
    }
    refreshRows();
    if (m_listWindow)
        m_listWindow->resetFirstRow();
    focusFirstChild();
}

void QuorbitFormTranslation::deactivate() {
    // Without a list nothing was loaded, so there is nothing to save.
    if (!m_editedList)
        return;
    // Committed before the save, so a text still in the box reaches the file. Without spreading,
    // only the selected phrase changes.
    commitIfEdited(false);
    saveLanguageFile();
}

// ---- layout

void QuorbitFormTranslation::build() {
    const SmartCountedPtr<ZendalLayoutListWindow> list(
        new ZendalLayoutListWindow(20, 50, width() - 78, height() - 174, this));
    list->setTextStyle(PageFont());
    list->setBorderColour(kBlack);
    list->setBackgroundColour(kWhite);
    addChild(Window(list));
    // Null until the page is built, hence the checks before resetFirstRow.
    m_listWindow = list.get();
    addChild(Window(new ZendalLayoutVerScroll(L"VerScrollId", width() - 60, 50, 20, height() - 175, this,
                                              list.get(), true)));
    setBackgroundColour(kTranslationGrey);
    RequestRedraw();

    const Window none = Button(L"NoTranslationNecessary", 128, 64, list.get(), kPlaceBelow);
    addChild(none);
    const Window untranslated = Button(L"ShowUntranslatedText", 128, 64, none.get(), kPlaceRight);
    addChild(untranslated);
    const Window all = Button(L"ShowAllText", 128, 64, untranslated.get(), kPlaceRight);
    addChild(all);

    // The box takes the width the three buttons leave, so it is made after they have their places:
    // on a page 1024 wide with the last button ending at 404 it gets 590.
    const Window box(new ZendalLayoutEditBoxMultiLine(
        L"TranslationTextHint", 0, 0, width() - (all->x() + all->width()) - 30, 64, m_translationText,
        m_translationEditor, L"TranslationTextHint"));
    box->setBackgroundColour(kWhite);
    box->setAnchor(all.get(), kPlaceRight);
    addChild(box);
    // The hint sits in the same text that a commit reads, but no row is selected yet, so it cannot
    // be stored as a translation.
    m_translationText->fromWideString(kReadyText);

    const Window count(new ZendalLayoutVariableLabel(0, 0, 150, 30, m_countText, false, false, true));
    count->setTextStyle(PageFont());
    count->setBackgroundColour(kWhite);
    count->setAnchor(none.get(), kPlaceBelow);
    addChild(count);

    const Window filter(new ZendalLayoutEditBoxMultiLine(
        L"TranslationFilterHint", 20, 10, 150, 30, m_filterText, m_filterEditor, L"TranslationFilterHint"));
    filter->setBackgroundColour(kWhite);
    addChild(filter);
    addChild(Button(L"FilterTranslation", 120, 30, filter.get(), kPlaceRight));

    const Window save = Button(L"SaveNow", 120, 30, this, kPlaceTopRight);
    save->setGapX(20);
    addChild(save);
    const Window paste = Button(L"Paste", 80, 30, save.get(), kPlaceBelowRightAligned);
    paste->setGapX(40);
    addChild(paste);
    addChild(Button(L"Copy", 80, 30, paste.get(), kPlaceLeft));
}

// ---- rows

void QuorbitFormTranslation::refreshRows() {
    // A phrase becomes a row when it passes the text filter, the untranslated filter and its
    // definition's translatable mark. Both counts cover these rows only, so "3 of 10 translated"
    // speaks of the filtered view, not of the whole language.
    m_selectedRows.clear();
    m_currentRows.clear();
    m_rows.clear();
    m_rowCount = 0;
    m_currentCount = 0;
    const std::wstring filter = UpperCased(m_filterText->toWideString());
    ZendiTextLanguagePhraseList& english = ListOf(m_englishList);
    ZendiTextLanguagePhraseList& edited = ListOf(m_editedList);
    ZendiTextManager& texts = ZendiTextManager::instance();
    for (const std::wstring& keyText : english.keys()) {
        const ZendalDataGuid key(keyText);
        Phrase englishPhrase;
        if (!english.findPhrase(key, englishPhrase))
            continue;
        Phrase translation;
        const bool translated = edited.findPhrase(key, translation);
        // A match in either language is enough, whatever the case: "save" finds the English "Save
        // file" as well as a translation that contains it. An empty filter lets everything pass
        // and switches itself off.
        if (m_filterActive) {
            if (filter.empty()) {
                m_filterActive = 0;
            } else if (UpperCased(englishPhrase->text()).find(filter) == std::wstring::npos &&
                       (!translated || UpperCased(translation->text()).find(filter) == std::wstring::npos)) {
                continue;
            }
        }
        if (m_untranslatedOnly && translated)
            continue;
        const SmartCountedPtr<ZendiTextPhraseDefinition> definition = texts.phraseDefinition(key);
        if (!definition || definition->translatable() == 0)
            continue;
        ++m_rowCount;
        // Current means translated from today's English text. If "Start" has since become "Start
        // run", the old translation is still listed but not counted.
        if (translated && translation->englishPhrase() == englishPhrase->text())
            ++m_currentCount;
        // The flags all start false, so sorting m_rows alone below does not put the three vectors
        // out of step.
        m_rows.push_back(englishPhrase);
        m_selectedRows.push_back(false);
        m_currentRows.push_back(false);
    }
    // Stable, so rows of one English text keep their key order.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const Phrase& a, const Phrase& b) {
        return UpperCased(a->text()) < UpperCased(b->text());
    });
    m_selectedRow = -1;
    updateCount();
}

void QuorbitFormTranslation::updateCount() {
    wchar_t text[256];
    std::swprintf(text, 256, L"%d of %d translated", m_currentCount, m_rowCount);
    m_countText->fromWideString(text);
}

// Empty until makeTexts has run.
std::wstring QuorbitFormTranslation::countText() const {
    return m_countText ? m_countText->toWideString() : std::wstring();
}

// Null for a row out of range, so callers check the result before using it.
QuorbitFormTranslation::Phrase QuorbitFormTranslation::translationOf(int row) const {
    Phrase translation;
    if (row >= 0 && row < static_cast<int>(m_rows.size()))
        ListOf(m_editedList).findPhrase(m_rows[static_cast<std::size_t>(row)]->key(), translation);
    return translation;
}

// Asks the list itself, while m_currentRows holds what cellText or "NoTranslationNecessary" last
// noted. A translation found also proves that the row is in range for the index.
bool QuorbitFormTranslation::isCurrentRow(int row) const {
    const Phrase translation = translationOf(row);
    return translation && translation->englishPhrase() == m_rows[static_cast<std::size_t>(row)]->text();
}

// ---- selection and commits

void QuorbitFormTranslation::selectRow(int row, bool select) {
    // A row out of range changes nothing, so the selection and a text being edited stay.
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    // The row being left is committed while its flag is still set, because commitTranslation finds
    // its row by that flag. Its text is spread to rows with the same English.
    for (std::size_t selected = 0; selected < m_selectedRows.size(); ++selected) {
        if (!m_selectedRows[selected])
            continue;
        if (m_translationEditor->isEditing() &&
            !(m_translationEditor->isAllSelected() && !m_translationEditor->text().empty()))
            commitTranslation(true);
        m_selectedRows[selected] = false;
    }
    const std::size_t at = static_cast<std::size_t>(row);
    if (!select) {
        m_selectedRows[at] = false;
        clearFocusInTree();
        m_translationText->fromWideString({});
        m_selectedRow = -1;
        return;
    }
    m_selectedRows[at] = true;
    const Phrase translation = translationOf(row);
    // A phrase without a translation offers its English text as the start of the edit.
    m_translationText->fromWideString(translation ? translation->text() : m_rows[at]->text());
    focusFirstChild();
    m_selectedRow = row;
}

// An emptied box counts as an edit, since only a text that is fully selected and not empty passes
// for untouched; this is how a translation can be made empty.
void QuorbitFormTranslation::commitIfEdited(bool spread) {
    if (!m_translationEditor->isEditing())
        return;
    // An entry shown and left untouched is no edit.
    if (m_translationEditor->isAllSelected() && !m_translationEditor->text().empty())
        return;
    commitTranslation(spread);
}

void QuorbitFormTranslation::commitTranslation(bool spread) {
    // The row comes from the flags, not from m_selectedRow; with no flag set there is nothing to
    // store.
    const auto selected = std::find(m_selectedRows.begin(), m_selectedRows.end(), true);
    if (selected == m_selectedRows.end())
        return;
    const Phrase& englishPhrase = m_rows[static_cast<std::size_t>(selected - m_selectedRows.begin())];
    // The focus is given up before the text is read, the same order as in "Copy"; the text is then
    // taken from the data object, not from the editor.
    clearFocusInTree();
    const std::wstring translationText = m_translationText->toWideString();
    ZendiTextLanguagePhraseList& edited = ListOf(m_editedList);
    Phrase translation;
    if (edited.findPhrase(englishPhrase->key(), translation)) {
        // Only the text changes. The entry keeps the English text it was made for, so a row that
        // was not current stays so until "NoTranslationNecessary" renews it.
        translation->setText(translationText);
    } else {
        Phrase made(new ZendiTextPhrase(englishPhrase->key(), translationText, L""));
        made->setEnglishPhrase(englishPhrase->text());
        edited.addPhrase(made);
        // A phrase without an entry was not counted before, and its new entry carries today's
        // English text, so the count rises by one.
        ++m_currentCount;
    }
    // Runs once the selected phrase has its own entry, so the contains check there passes over it
    // and it is not counted twice.
    if (spread)
        applyToSameEnglish(englishPhrase->text(), translationText);
    updateCount();
}

// Reaches only the rows listed at the moment, so phrases hidden by a filter are left alone, and an
// existing entry is not replaced. If three rows read "Cancel" and one was just committed, the two
// without an entry get its text and the count rises by 2.
void QuorbitFormTranslation::applyToSameEnglish(const std::wstring& englishText,
                                                const std::wstring& translation) {
    ZendiTextLanguagePhraseList& edited = ListOf(m_editedList);
    for (const Phrase& row : m_rows) {
        if (row->text() != englishText || edited.contains(row->key()))
            continue;
        Phrase made(new ZendiTextPhrase(row->key(), translation, L""));
        made->setEnglishPhrase(englishText);
        edited.addPhrase(made);
        ++m_currentCount;
    }
}

namespace {

// The main log says why, the operator sees which file.
void ReportNotWritten(const std::wstring& why, const std::wstring& path) {
    WriteMainLog(why + path);
    TarvishProduct::instance().postMessage(
        ZendalDataGuid(L"PermanentError"), LayoutCode::kEvent,
        ZendiTextManager::instance().phraseText(ZendalDataGuid(L"CouldNotOutputFile")) + L"\n" + path, {}, {},
        {}, {});
}

} // namespace

// Needs a loaded list. Language "de" goes as "de.xml" to two paths; a failure at the first does
// not stop the second, and the answer is true only when both were written. A list whose file could
// not be read is refused before either path is touched.
bool QuorbitFormTranslation::saveLanguageFile() {
    const std::wstring name = m_languageCode + L".xml";
    const std::wstring& unread = m_editedList->unreadFilePath();
    if (!unread.empty()) {
        // The list lacks what the damaged file still holds: saving it would lose those translations.
        ReportNotWritten(L"The phrase file could not be read, so it is not written over: ", unread);
        return false;
    }
    bool saved = true;
    for (const std::wstring& path : {TextFilePath(name), LanguageFolderPath(name)}) {
        if (SaveLanguageFile(path, ListOf(m_editedList), m_englishList.get()))
            continue;
        // A read-only program folder must not pass for a saved translation.
        saved = false;
        ReportNotWritten(L"The phrase file could not be written, the previous version is kept: ", path);
    }
    return saved;
}

void QuorbitFormTranslation::focusFirstChild() {
    focusFirst();
}

void QuorbitFormTranslation::moveSelection(int step) {
    if (m_selectedRow < 0)
        return;
    // Copied first, because unselecting sets m_selectedRow to -1.
    const int from = m_selectedRow;
    selectRow(from, false);
    // A selected row means at least one row, so the range is valid. At an end the same row is
    // selected again: with 10 rows, a step of 1 from row 9 gives 9.
    selectRow(std::clamp(from + step, 0, m_rowCount - 1), true);
    RequestRedraw();
}

// ---- input and events

bool QuorbitFormTranslation::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    // 13 is the carriage return, so Enter is the one key the page takes for itself.
    return event.kind() == ZendalLayoutEvent::kCharacter && event.character() == 13;
}

bool QuorbitFormTranslation::handleInput(ZendalLayoutEvent event, int*) {
    if (!acceptsPointerEvent(event))
        return false;
    // Commits without asking whether the text was edited, unlike selectRow. Enter on an untouched
    // phrase without a translation therefore stores the English text shown, and then goes on to
    // the next row.
    commitTranslation(true);
    moveSelection(1);
    return true;
}

int QuorbitFormTranslation::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1,
                                        std::wstring text2, std::wstring text3, std::wstring text4,
                                        std::wstring text5) {
    if (code != LayoutCode::kEvent)
        return ZendalLayoutWindow::handleEvent(key, code, std::move(text1), std::move(text2),
                                               std::move(text3), std::move(text4), std::move(text5));
    const std::wstring& id = key.text();
    if (id == L"Copy") {
        commitIfEdited(false);
        clearFocusInTree();
        OSMainAccess::current()->setClipboardText(m_translationText->toWideString());
        focusFirstChild();
    } else if (id == L"Paste") {
        const std::wstring clipboard = OSMainAccess::current()->clipboardText();
        m_translationEditor->setText(clipboard);
        // The length is read back from the editor, not from the clipboard. With both positions at
        // the end nothing is selected, so commitIfEdited takes the pasted text for an edit.
        const int end = static_cast<int>(m_translationEditor->text().size());
        m_translationEditor->restoreEditingState(end, end);
    } else if (id == L"VKUpArrow") {
        moveSelection(-1);
    } else if (id == L"VKDownArrow") {
        moveSelection(1);
    } else if (id == L"FilterTranslation") {
        // Has to come before refreshRows, which drops the selection the commit needs.
        commitIfEdited(false);
        clearFocusInTree();
        m_filterActive = 1;
        if (m_listWindow)
            m_listWindow->resetFirstRow();
        refreshRows();
    } else if (id == L"SaveNow") {
        commitIfEdited(false);
        saveLanguageFile();
        focusFirstChild();
    } else if (id == L"TranslationDesktop") {
        commitIfEdited(false);
        saveLanguageFile();
    } else if (id == L"NoTranslationNecessary") {
        // Without a selected row there is nothing to mark.
        if (m_selectedRow < 0 || m_selectedRow >= static_cast<int>(m_rows.size()))
            return LayoutCode::kEventNotHandled;
        const std::size_t row = static_cast<std::size_t>(m_selectedRow);
        const Phrase& englishPhrase = m_rows[row];
        ZendiTextLanguagePhraseList& edited = ListOf(m_editedList);
        Phrase translation;
        // Declares the row current without a new text: an existing entry is only tied to today's
        // English text, while a missing one is made with the English text as its translation.
        if (edited.findPhrase(englishPhrase->key(), translation)) {
            translation->setEnglishPhrase(englishPhrase->text());
        } else {
            Phrase made(new ZendiTextPhrase(englishPhrase->key(), englishPhrase->text(), L""));
            made->setEnglishPhrase(englishPhrase->text());
            edited.addPhrase(made);
        }
        // The flag keeps a row already noted as current from being counted again.
        if (!m_currentRows[row]) {
            m_currentRows[row] = true;
            ++m_currentCount;
            updateCount();
        }
    } else if (id == L"ShowUntranslatedText") {
        // The two flags are set opposite to each other; refreshRows reads only this one.
        m_untranslatedOnly = 1;
        m_allRows = 0;
        refreshRows();
    } else if (id == L"ShowAllText") {
        m_untranslatedOnly = 0;
        m_allRows = 1;
        refreshRows();
    } else {
        return ZendalLayoutWindow::handleEvent(key, code, std::move(text1), std::move(text2),
                                               std::move(text3), std::move(text4), std::move(text5));
    }
    return LayoutCode::kEventNotHandled;
}

// ---- the list view

int QuorbitFormTranslation::columnWidth(int) {
    // Three equal columns in whole pixels: a page 1024 wide gives 1004 / 3, so 334 each.
    return (width() - 20) / 3;
}

std::wstring QuorbitFormTranslation::cellText(int column, int row, int) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return {};
    const std::size_t at = static_cast<std::size_t>(row);
    const Phrase& englishPhrase = m_rows[at];
    if (column == 0)
        return englishPhrase->text();
    if (column == 1)
        return englishPhrase->secondText();
    // Fetching this column also notes whether the row is current, and cellTextColour reads that
    // note. A missing or empty translation shows the English text and counts as not current.
    const Phrase translation = translationOf(row);
    if (translation && !translation->text().empty()) {
        m_currentRows[at] = translation->englishPhrase() == englishPhrase->text();
        return translation->text();
    }
    m_currentRows[at] = false;
    return englishPhrase->text();
}

int QuorbitFormTranslation::isRowSelected(int row) {
    return row >= 0 && row < static_cast<int>(m_selectedRows.size()) &&
           m_selectedRows[static_cast<std::size_t>(row)];
}

// Goes through selectRow, so clicking another row first commits an edit in the row being left.
void QuorbitFormTranslation::cellClicked(int, int row, int newState) {
    selectRow(row, newState != 0);
}

bool QuorbitFormTranslation::isHighlighted(int, int row) {
    return isRowSelected(row) != 0;
}

ListViewColour QuorbitFormTranslation::highlightColour(int, int row) {
    return isRowSelected(row) ? ListViewRgb(0, 0, 192) : ListViewRgb(255, 255, 255);
}

std::wstring QuorbitFormTranslation::columnHeader(int column) {
    if (column == 0)
        return ListOf(m_englishList).languageName();
    if (column == 1)
        return L"Comment";
    return ListOf(m_editedList).languageName();
}

// The order of the checks matters: the comment column keeps its colour even in a selected row, and
// a translation that is not current stays orange there too. Only the remaining cells turn white on
// the blue highlight.
ListViewColour QuorbitFormTranslation::cellTextColour(int column, int row) {
    const bool current = row >= 0 && row < static_cast<int>(m_currentRows.size()) &&
                         m_currentRows[static_cast<std::size_t>(row)];
    if (column == 1)
        return ListViewRgb(128, 128, 0);
    if (column == 2 && !current)
        return ListViewRgb(255, 128, 0);
    return isRowSelected(row) ? ListViewRgb(255, 255, 255) : ListViewRgb(0, 0, 0);
}
