/*
 * Turns the fields of a record into rows of labels and controls, and carries texts between those
 * rows and a record. buildRows() walks the record, addFieldRow() picks the list or settings
 * layout, and addSettingsRow() makes the label, the value and its button or edit box. m_anchor is
 * the window the next row hangs on. m_keys and m_values run in parallel, entry i of one belonging
 * to entry i of the other. Loading, storing, applying and validating work on these pairs alone, so
 * they have nothing to do before a build or after clear().
 */
#include "RecordFormFields.h"

#include "ColorCatalogSource.h"
#include "NimbralOSMain.h"
#include "NimbralOSTextStyle.h"
#include "OSMainAccess.h"
#include "SettingsRecordFormServices.h"
#include "UiFont.h"
#include "UnitLabels.h"
#include "ZendalDataUnicodeStringWithValidation.h"
#include "ZendalEditing.h"
#include "ZendalEditingAngle.h"
#include "ZendalEditingArea.h"
#include "ZendalEditingDistanceOrFormula.h"
#include "ZendalEditingDistancePerTime.h"
#include "ZendalEditingFileName.h"
#include "ZendalEditingFormula.h"
#include "ZendalEditingGeneral.h"
#include "ZendalEditingHighResLinear.h"
#include "ZendalEditingIdentifier.h"
#include "ZendalEditingLinear.h"
#include "ZendalEditingLoad.h"
#include "ZendalEditingLoadOrFormula.h"
#include "ZendalEditingLoadPerDistance.h"
#include "ZendalEditingLoadPerTime.h"
#include "ZendalEditingMassPerDistance.h"
#include "ZendalEditingMassPerTime.h"
#include "ZendalEditingNumber4.h"
#include "ZendalEditingPercent.h"
#include "ZendalEditingScalar.h"
#include "ZendalEditingSigned.h"
#include "ZendalEditingStrainPerTime.h"
#include "ZendalEditingStress.h"
#include "ZendalEditingStressPerStrain.h"
#include "ZendalEditingStressPerTime.h"
#include "ZendalEditingThickness.h"
#include "ZendalEditingTime.h"
#include "ZendalEditingTimeOrFormula.h"
#include "ZendalEditingVelocity.h"
#include "ZendalEditingWeight.h"
#include "ZendalEditingWholeOrFormula.h"
#include "ZendalEditingWork.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutEditBoxMultiLine.h"
#include "ZendalLayoutLabel.h"
#include "ZendalLayoutListWindow.h"
#include "ZendalLayoutSeparatorLine.h"
#include "ZendalLayoutWindow.h"
#include "ZendalSecurityUser.h"
#include "ZendiTextConversion.h"
#include "ZendiTextManager.h"
#include "ZendiTextMisses.h"

#include <algorithm>

namespace {

using Window = SmartCountedPtr<ZendalLayoutWindow>;
using Editor = SmartCountedPtr<ZendalEditing>;

constexpr int kControlFontSize = 20;
constexpr int kFirstFieldFontSize = 32;
constexpr int kMinimumLabelWidth = 300;
constexpr int kPageMargins = 20;
constexpr int kSeparatorRowMargins = 160;
constexpr int kBoxSpaceMargin = 49;
constexpr int kChoiceButtonHeight = 30;
constexpr int kMostFormulaLines = 3;
constexpr double kLowerLimit = -100000.0;
constexpr double kUpperLimit = 100000.0;
using NimbralOSColors::kWhite;
using NimbralOSColors::kBlack;
constexpr NimbralOSColor kRuleGrey{128, 128, 128, 0, false};
const ZendalDataGuid kPasswordKey(L"UserPassword");

// A user account's password row: it starts blank, a load leaves it blank, and its check takes an empty
// text or one a password can be (the stored form is longer and never comes here).
class TypedPasswordValue : public ZendalDataUnicodeStringWithValidation {
public:
    TypedPasswordValue() : ZendalDataUnicodeStringWithValidation(std::wstring(), true, false, false, kLowerLimit, kUpperLimit) {}
    // The limit applies to the UTF-16 form of the text, not to the count of wide characters, whose
    // size differs between platforms.
    bool validate() override {
        return Vantrel::Text::ToUtf16(toWideString()).size() <=
               static_cast<std::size_t>(ZendalSecurityUser::kMaxTypedPasswordLength);
    }
};

SmartCountedPtr<NimbralOSTextStyle> TextStyle(int size) {
    return UiFont(size);
}

// The position is the field's index in the record, not the count of rows shown. If the first field
// is skipped, the first visible row has position 1 and gets the small font.
int LabelFontSize(int position) {
    return position == 0 ? kFirstFieldFontSize : kControlFontSize;
}

// Text types whose box is 9/16 of the full width.
bool IsNarrowTextType(std::int32_t textType) {
    // Codes not listed here, such as 10, 11, 33, 34 and 38 to 40, keep the full width of one font
    // size per character.
    static constexpr std::int32_t kNarrow[] = {0,  1,  2,  3,  4,  6,  7,  8,  9,  12, 13, 14, 15, 16, 17, 18,
                                               19, 21, 22, 23, 24, 26, 28, 29, 30, 31, 32, 35, 36, 37, 41};
    return std::find(std::begin(kNarrow), std::end(kNarrow), textType) != std::end(kNarrow);
}

// These are the codes for which editorForTextType() makes a load editor, with or without formula.
// A new load code has to be added in both places, or its editor never receives the sign mode.
bool TakesLoadType(std::int32_t textType) {
    return textType == 1 || textType == 21 || textType == 22 || textType == 23 || textType == 34;
}

template <class E> Editor Make(const ZendalDataGuid& key) {
    return Editor(new E(key));
}

void Place(ZendalLayoutWindow& window, ZendalLayoutWindow* anchor, int mode) {
    window.setAnchor(anchor, mode);
}

} // namespace

// Every call makes a new editor, and an unknown code gets the plain ZendalEditing, so the caller
// need not test for an empty pointer. Several codes share one class; addSettingsRow() therefore
// also hands the code itself to the editor with setKind().
Editor RecordFormFields::editorForTextType(std::int32_t textType, const ZendalDataGuid& key) {
    switch (textType) {
    case 0:
    case 18:
    case 19:
        return Make<ZendalEditingGeneral>(key);
    case 1:
    case 21:
    case 22:
    case 23:
        return Make<ZendalEditingLoad>(key);
    case 2:
        return Make<ZendalEditingLinear>(key);
    case 3:
        return Make<ZendalEditingTime>(key);
    case 4:
        return Make<ZendalEditingStress>(key);
    case 6:
    case 7:
        return Make<ZendalEditingAngle>(key);
    case 8:
        return Make<ZendalEditingNumber4>(key);
    case 9:
        return Make<ZendalEditingFormula>(key);
    case 10:
        return Make<ZendalEditingIdentifier>(key);
    case 11:
        return Make<ZendalEditingFileName>(key);
    case 12:
        return Make<ZendalEditingHighResLinear>(key);
    case 13:
        return Make<ZendalEditingScalar>(key);
    case 14:
        return Make<ZendalEditingPercent>(key);
    case 15:
        return Make<ZendalEditingWork>(key);
    case 16:
        return Make<ZendalEditingVelocity>(key);
    case 17:
        return Make<ZendalEditingArea>(key);
    case 24:
        return Make<ZendalEditingLoadPerDistance>(key);
    case 26:
    case 35:
    case 39:
        return Make<ZendalEditingWeight>(key);
    case 28:
        return Make<ZendalEditingStressPerStrain>(key);
    case 29:
        return Make<ZendalEditingLoadPerTime>(key);
    case 30:
        return Make<ZendalEditingDistancePerTime>(key);
    case 31:
        return Make<ZendalEditingStressPerTime>(key);
    case 32:
        return Make<ZendalEditingStrainPerTime>(key);
    case 33:
        return Make<ZendalEditingDistanceOrFormula>(key);
    case 34:
        return Make<ZendalEditingLoadOrFormula>(key);
    case 36:
        return Make<ZendalEditingMassPerTime>(key);
    case 37:
        return Make<ZendalEditingMassPerDistance>(key);
    case 38:
        return Make<ZendalEditingTimeOrFormula>(key);
    case 40:
        return Make<ZendalEditingWholeOrFormula>(key);
    case 41:
        return Make<ZendalEditingThickness>(key);
    default:
        return Editor(new ZendalEditing(key, false));
    }
}

// A title key, if given, becomes row 0 ahead of the record's fields. With titleInRows, row 0 is
// only a heading and holds no value; without a title key this applies to the first field shown.
// The pairs are appended to those already held, so a rebuild needs clear() first.
void RecordFormFields::buildRows(ZendalLayoutWindow& page, Record& record, int layoutStyle,
                                 const ZendalDataGuid& titleKey, bool titleInRows) {
    m_anchor = &page;
    int rowCount = 0;
    if (!titleKey.isEmpty())
        addFieldRow(page, layoutStyle, 0, rowCount, titleKey, 2, ZendalDataGuid(), 0, 0, 0, std::wstring(),
                    ZendalDataGuid(), ZendalDataGuid(), titleInRows);
    const bool account = dynamic_cast<ZendalSecurityUser*>(&record) != nullptr;
    for (std::int32_t i = 0; i < record.size(); ++i) {
        const SmartCountedPtr<ZendalDataUnicodeStringByCoalition> field = record.at(i);
        const std::int32_t controlType = field->controlType();
        const ZendalDataGuid key = field->key();
        // Skipped fields do not raise rowCount, so the next field can still become row 0, while
        // its position goes on counting.
        if (controlType == 0 || key.text() == L"Z" || key.text() == L"Z1" || key.text() == L"Z2")
            continue;
        // addSettingsRow() reads this flag from the member. The text is blanked here, so the
        // stored form of a password does not reach a control.
        m_passwordRow = account && key == kPasswordKey;
        const std::wstring text = m_passwordRow ? std::wstring() : field->toWideString();
        // The flag must fall on both ways out. A later build adds its title row before the flag is
        // set again, and would otherwise treat that row as a password.
        try {
            addFieldRow(page, layoutStyle, i, rowCount, key, controlType, field->listId(), field->maxLen(),
                        field->textType(), field->coefficientLoadType(), text, key, field->enabled(), titleInRows);
        } catch (...) {
            m_passwordRow = false;
            throw;
        }
        m_passwordRow = false;
    }
}

void RecordFormFields::buildRowsWithList(ZendalLayoutWindow& page, Record& record, int layoutStyle,
                                         const ZendalDataGuid& titleKey, ZendalListView* listView) {
    buildRows(page, record, layoutStyle, titleKey, true);
    const int width = page.width() - kPageMargins;
    Window list;
    // With fields present the list starts under the last anchor, normally the heading's separator
    // line. An empty record offers no such heading, so the list takes the page height less the
    // margin.
    if (record.size() > 0) {
        const ZendalLayoutWindow& anchor = *m_anchor;
        // y + height - 1 is the anchor's last pixel row. For a page 600 high and an anchor at 50
        // with height 2 this gives 600 - 51 - 20 = 529.
        const int height = page.height() - (anchor.y() + anchor.height() - 1) - kPageMargins;
        list = Window(new ZendalLayoutListWindow(0, 0, width, height, listView));
        Place(*list, m_anchor, ZendalLayoutWindow::kPlaceBelow);
    } else {
        list = Window(new ZendalLayoutListWindow(0, 0, width, page.height() - kPageMargins, listView));
        Place(*list, &page, ZendalLayoutWindow::kPlaceBottomLeft);
    }
    list->setTextStyle(TextStyle(kControlFontSize));
    list->setTextColour(kBlack);
    page.addChild(list);
}

void RecordFormFields::addFieldRow(ZendalLayoutWindow& page, int layoutStyle, int position, int& rowCount,
                                   const ZendalDataGuid& key, std::int32_t controlType, const ZendalDataGuid& listId,
                                   std::int32_t maxLen, std::int32_t textType, std::int32_t coefficientLoadType,
                                   const std::wstring& text, const ZendalDataGuid& editorKey,
                                   const ZendalDataGuid& enabledKey, bool titleInRows) {
    // The phrase definition supplies the font size and the label's measures, so a row's size
    // follows the translated text.
    const SmartCountedPtr<ZendiTextPhraseDefinition> definition = ZendiTextManager::instance().phraseDefinition(key);
    // The row still raises without it; the run's list of misses names the key.
    if (!definition)
        NoteMissedDefinition(key);
    const int fontSize = definition->fontSize();
    const int labelWidth = definition->displayWidthForFontSize();
    const int height = definition->displayHeightForFontSize();
    if (layoutStyle == kListStyle || layoutStyle == kListStyleWhite) {
        // Only the heading of a list page is laid out; its later rows are not shown.
        if (rowCount == 0 && titleInRows)
            addListHeading(page, layoutStyle, position, key, labelWidth, height);
    } else {
        addSettingsRow(page, position, rowCount, key, controlType, listId, maxLen, textType, coefficientLoadType, text,
                       editorKey, enabledKey, titleInRows, fontSize, labelWidth, height);
    }
    // Counted even when a list page lays out nothing, which keeps later fields from becoming a
    // second heading.
    ++rowCount;
}

// The control type decides how far a row gets. Type 3 is only a separator line, and type 6 only a
// label. Types 17, 18 and 19 end with a label and a value but no control, type 5 gets a choice
// button, and the others get an edit box. The value is registered before any control is made, so
// rows without a control are loaded and stored as well.
void RecordFormFields::addSettingsRow(ZendalLayoutWindow& page, int position, int& rowCount, const ZendalDataGuid& key,
                                      std::int32_t controlType, const ZendalDataGuid& listId, std::int32_t maxLen,
                                      std::int32_t textType, std::int32_t coefficientLoadType, const std::wstring& text,
                                      const ZendalDataGuid& editorKey, const ZendalDataGuid& enabledKey,
                                      bool titleInRows, int fontSize, int labelWidth, int height) {
    if (rowCount > 0 && controlType == 6) {
        const Window heading(new ZendalLayoutLabel(0, 0, page.width() - kPageMargins, height, key, true, false));
        heading->setTextStyle(TextStyle(LabelFontSize(position)));
        // This one heading is pinned to the bottom left of the page instead of following the row
        // above it.
        if (key.text() == L"InitialSetupIsComplete")
            Place(*heading, &page, ZendalLayoutWindow::kPlaceBottomLeft);
        else
            Place(*heading, m_anchor, ZendalLayoutWindow::kPlaceBelow);
        page.addChild(heading);
        m_anchor = heading.get();
        return;
    }
    if (controlType == 3) {
        addSeparatorBelowAnchor(page, page.width() - kSeparatorRowMargins);
        return;
    }
    // The minimum width lines up the controls of neighbouring rows: labels of 120 and 280 both
    // become 300 wide, while one of 340 keeps its width.
    const Window label(new ZendalLayoutLabel(0, 0, std::max(labelWidth, kMinimumLabelWidth), height, key, false, false));
    label->setTextStyle(TextStyle(LabelFontSize(position)));
    if (rowCount == 0)
        Place(*label, &page, ZendalLayoutWindow::kPlaceTopLeft);
    else
        Place(*label, m_anchor, ZendalLayoutWindow::kPlaceBelow);
    page.addChild(label);
    m_anchor = label.get();
    // A heading returns before the value is made, so its key is not among the pairs and its field
    // is neither loaded nor stored.
    if (rowCount == 0 && titleInRows) {
        addSeparatorBelowAnchor(page, page.width() - kPageMargins);
        return;
    }
    if (controlType == 6)
        return;

    Value value;
    if (m_passwordRow)
        value = Value(new TypedPasswordValue);
    else
        value = Value(new ZendalDataUnicodeStringWithValidation(text, controlType == 7 || controlType == 16, false,
                                                                true, kLowerLimit, kUpperLimit));
    // Both lists grow together here and nowhere else; a return or throw between the two lines
    // would shift every later pair. The control below gets the same counted value, which is how an
    // edited text reaches storeIntoRecord().
    m_values.push_back(value);
    m_keys.push_back(editorKey);
    if (controlType == 17 || controlType == 18)
        return;
    if (controlType == 5) {
        static SettingsRecordFormServices choices;
        const Window button = choices.createChoiceListButton(listId, value, kChoiceButtonHeight, ZendalDataGuid(L"cId"));
        // Without a button the row keeps its label and its value, so the field still survives a
        // load and store.
        if (button) {
            // Every row's button presses as "cId"; the window list names it by its row.
            if (button->id().text() == L"cId")
                button->setId(key);
            button->setTextStyle(TextStyle(kControlFontSize));
            Place(*button, m_anchor, ZendalLayoutWindow::kPlaceRight);
            page.addChild(button);
            if (!enabledKey.isEmpty())
                button->setFeatureId(enabledKey);
        }
        return;
    }
    if (controlType == 19)
        return;

    const Editor editor = editorForTextType(textType, editorKey);
    editor->setKind(textType);
    editor->setMaxLength(maxLen);
    editor->setMasked(m_passwordRow);
    // The code alone is not enough: the cast makes sure that the editor knows a sign mode, and
    // leaves it alone if it does not.
    if (TakesLoadType(textType)) {
        if (auto* const load = dynamic_cast<ZendalEditingSigned*>(editor.get()))
            load->setSignMode(coefficientLoadType);
    }

    // Multiplying before dividing keeps the rounding loss below one pixel for the whole box. At
    // font size 20 and 16 characters the full width is 320 and the narrow one 180; rounding each
    // character to 11 first would give 176.
    const int characters = fontSize * maxLen;
    int width = IsNarrowTextType(textType) ? characters * 9 / 16 : characters;
    int boxHeight = height;
    bool multiLine = false;
    const ZendalLayoutWindow& labelWindow = *label;
    // Room to the right of the label. A page 800 wide with a label at 10 and 300 wide leaves 800 -
    // 10 - 300 - 49 = 441.
    const int space = page.width() - labelWindow.x() - labelWindow.width() - kBoxSpaceMargin;
    if (space <= 0) {
        // A page too narrow for the box: one character wide, on one line.
        width = IsNarrowTextType(textType) ? fontSize * 9 / 16 : fontSize;
    } else if (width > space) {
        // Only text type 9 grows in height; other boxes are just cut to the space. The division
        // rounds up: a width of 1000 in a space of 441 needs 1440 / 441 = 3 lines, and 1400 needs
        // 4, which the limit brings back to 3.
        if (textType == 9) {
            multiLine = true;
            const int lines = (space - 1 + width) / space;
            boxHeight = std::min(lines * height, kMostFormulaLines * height);
        }
        width = space;
    }

    SmartCountedPtr<ZendalLayoutEditBox> box;
    // Type 7 is tested first, so it gets the ordinary box class on the settings background even if
    // multiLine was set above.
    if (controlType == 7) {
        box = SmartCountedPtr<ZendalLayoutEditBox>(
            new ZendalLayoutEditBox(editorKey, 0, 0, width, boxHeight, value, editor, key, true));
        box->setBackgroundColour(ColorCatalogSource::current().colourOf(L"AppSettingsBackground"));
    } else if (multiLine) {
        editor->setMultiLine(true);
        box = SmartCountedPtr<ZendalLayoutEditBox>(
            new ZendalLayoutEditBoxMultiLine(editorKey, 0, 0, width, boxHeight, value, editor, key));
        box->setBackgroundColour(kWhite);
    } else {
        box = SmartCountedPtr<ZendalLayoutEditBox>(
            new ZendalLayoutEditBox(editorKey, 0, 0, width, boxHeight, value, editor, key, false));
        box->setBackgroundColour(kWhite);
    }
    // The anchor is still the label and stays so, which puts the box beside it and the next label
    // in the same column below.
    Place(*box, m_anchor, ZendalLayoutWindow::kPlaceRight);
    box->setTextStyle(TextStyle(kControlFontSize));
    page.addChild(Window(box));
    if (controlType != 7 && !enabledKey.isEmpty())
        box->setFeatureId(enabledKey);
    if (!multiLine)
        CreateUnitsDisplayForFieldKind(textType, Window(box), page);
}

// Unlike a settings row, the heading keeps the measured width without a minimum. The white style
// changes only the label's text colour, not the line below it.
void RecordFormFields::addListHeading(ZendalLayoutWindow& page, int layoutStyle, int position,
                                      const ZendalDataGuid& key, int labelWidth, int height) {
    const Window label(new ZendalLayoutLabel(0, 0, labelWidth, height, key, false, false));
    label->setTextStyle(TextStyle(LabelFontSize(position)));
    if (position == 0)
        Place(*label, &page, ZendalLayoutWindow::kPlaceTopLeft);
    else
        Place(*label, m_anchor, ZendalLayoutWindow::kPlaceBelow);
    if (layoutStyle == kListStyleWhite)
        label->setTextColour(kWhite);
    page.addChild(label);
    m_anchor = label.get();
    addSeparatorBelowAnchor(page, page.width() - kPageMargins);
}

void RecordFormFields::addSeparatorBelowAnchor(ZendalLayoutWindow& page, int width) {
    const Window line(new ZendalLayoutSeparatorLine(0, 0, width));
    Place(*line, m_anchor, ZendalLayoutWindow::kPlaceBelow);
    line->setBorderColour(kRuleGrey);
    line->setTextStyle(TextStyle(kControlFontSize));
    page.addChild(line);
    // The line becomes the anchor, so whatever follows is placed under the line and not over it.
    m_anchor = line.get();
}

// Copies the current texts into a record, but only where that record's own field carries
// kApplyToAllFlag. Keys the record does not have are passed over, so records with different fields
// can be given the same rows.
void RecordFormFields::applyToRecord(Record& record) {
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        // A password typed for one account is never given to another.
        if (!record.containsKey(m_keys[i]) || dynamic_cast<TypedPasswordValue*>(m_values[i].get()))
            continue;
        const SmartCountedPtr<ZendalDataUnicodeStringByCoalition>& field = record.atKey(m_keys[i]);
        if (!field || (field->flags() & kApplyToAllFlag) == 0)
            continue;
        field->fromWideString(m_values[i]->toWideString());
    }
}

// A row whose key the record lacks keeps its previous text. Password rows are blanked on every
// load, so a text typed for one account does not stay when another is shown.
void RecordFormFields::loadFromRecord(Record& record) {
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        ZendalData& value = *m_values[i].operator->();
        if (dynamic_cast<TypedPasswordValue*>(&value)) {
            value.fromWideString(std::wstring());
            continue;
        }
        if (record.containsKey(m_keys[i]))
            value.fromWideString(record.atKey(m_keys[i])->toWideString());
    }
}

// Writes every row whose key the record has, without checking the texts; validate() is a separate
// call and has to come first where bad input must be refused.
void RecordFormFields::storeIntoRecord(Record& record) {
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        ZendalData& value = *m_values[i].operator->();
        if (!record.containsKey(m_keys[i]))
            continue;
        if (dynamic_cast<TypedPasswordValue*>(&value)) {
            // Only a typed text changes the password; the stored form is never written from a row.
            auto* const account = dynamic_cast<ZendalSecurityUser*>(&record);
            // The row is blanked only once the account has accepted the password. An empty text
            // changes nothing, and a refused one stays in the row.
            const std::wstring typed = value.toWideString();
            if (account && !typed.empty() && account->setPasswordFromTyped(typed))
                value.fromWideString(std::wstring());
            continue;
        }
        record.atKey(m_keys[i])->fromWideString(value.toWideString());
    }
}

// Stops at the first value that fails and does not tell which one it was. Without rows the result
// is true.
bool RecordFormFields::validate() {
    for (const Value& value : m_values) {
        if (!value->validate())
            return false;
    }
    return true;
}

// Forgets the pairs only. Controls already on the page stay there, but loads and stores no longer
// reach their values. The anchor needs no reset, since buildRows() sets it anew.
void RecordFormFields::clear() {
    m_keys.clear();
    m_values.clear();
}

// An unknown key gives the same empty text as a blank row, so the result cannot tell the two
// apart. If a key occurs twice, the first row counts.
std::wstring RecordFormFields::textOf(const ZendalDataGuid& key) const {
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i] == key)
            return m_values[i]->toWideString();
    }
    return std::wstring();
}

// Changes the row's value and not the record, which gets the text with the next storeIntoRecord().
// An unknown key is ignored.
void RecordFormFields::setTextOf(const ZendalDataGuid& key, const std::wstring& text) {
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i] == key) {
            m_values[i]->fromWideString(text);
            return;
        }
    }
}
