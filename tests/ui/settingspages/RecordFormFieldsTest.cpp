/*
 * Builds form rows from a record's fields onto a page window and checks the windows, editors and
 * values that come out. A test first registers a phrase definition for each field it adds, then
 * builds the rows, then looks the resulting children up by exact type or by key. The phrase and
 * format managers are fixture members installed as the current instances, so the row builder finds
 * them without being handed them. Later tests move text between record and rows, and a second
 * fixture does the same with a security user, whose password row has rules of its own.
 */
#include "SettingsPagesTestSupport.h"

#include "DisplayFormatManager.h"
#include "LayoutUnitsDisplay.h"
#include "RecordFormFields.h"
#include "SettingsRecord.h"
#include "ZendalDataUnicodeStringWithValidation.h"
#include "ZendalEditing.h"
#include "ZendalEditingFormula.h"
#include "ZendalEditingGeneral.h"
#include "ZendalEditingLinear.h"
#include "ZendalEditingLoad.h"
#include "ZendalEditingWeight.h"
#include "ZendalInstanceSeam.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutEditBoxMultiLine.h"
#include "ZendalLayoutKeyedListButton.h"
#include "ZendalLayoutLabel.h"
#include "ZendalLayoutSeparatorLine.h"
#include "ZendalSecurityUser.h"
#include "ZendiTextManager.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace {

using Window = SmartCountedPtr<ZendalLayoutWindow>;

// A record of plain fields, each with its own phrase definition (F 20, W 150, H 30 unless given).
class RecordFormFieldsTest : public ListButtonTest {
protected:
    static constexpr int kPageWidth = 800;
    // Page width - label x (10) - label width (300) - 49.
    static constexpr int kSpace = kPageWidth - 10 - 300 - 49;

    RecordFormFieldsTest() : m_page(new ZendalLayoutWindow(0, 0, kPageWidth, 600, L"page")) {}

    // Row building needs this definition for its font size and line height, so it must exist
    // before build() runs; the order relative to adding the field does not matter.
    void define(const std::wstring& key, int fontSize = 20, int width = 150, int height = 30) {
        m_phrases.addDefinition(SmartCountedPtr<ZendiTextPhraseDefinition>(
            new ZendiTextPhraseDefinition(ZendalDataGuid(key), fontSize, width, height, 1)));
    }
    // The trailing 0 is the field's sign mode, which a load editor takes over; tests that need
    // another value call addField themselves.
    SettingsFieldPtr field(const std::wstring& key, const std::wstring& text, int controlType, int maxLen = 500,
                           int textType = 2) {
        define(key);
        return m_record.addField(key, text, controlType, maxLen, textType, 0);
    }
    void build(bool titleInRows = false, const ZendalDataGuid& titleKey = ZendalDataGuid()) {
        m_fields.buildRows(*m_page, m_record, RecordFormFields::kSettingsStyle, titleKey, titleInRows);
    }
    // The dynamic cast also accepts derived classes, so the typeid comparison narrows the result
    // to exactly W: a multi-line edit box is not counted among the plain edit boxes. The result
    // keeps the order in which the children stand on the page.
    template <class W> std::vector<SmartCountedPtr<W>> windows() const {
        std::vector<SmartCountedPtr<W>> found;
        for (const Window& child : m_page->children())
            if (SmartCountedPtr<W> window = child.dynamicCast<W>())
                if (typeid(*window) == typeid(W))
                    found.push_back(window);
        return found;
    }
    // Derived boxes match here too, unlike in windows(). The first child with the key wins, and an
    // empty pointer means the field has no edit box, which some tests expect.
    SmartCountedPtr<ZendalLayoutEditBox> box(const std::wstring& key) const {
        for (const Window& child : m_page->children())
            if (auto edit = child.dynamicCast<ZendalLayoutEditBox>())
                if (edit->key() == ZendalDataGuid(key))
                    return edit;
        return {};
    }
    // Lists the rows that hold a value, in row order; headings and separators are missing from it.
    std::vector<std::wstring> keys() const {
        std::vector<std::wstring> texts;
        for (const ZendalDataGuid& key : m_fields.keys())
            texts.push_back(key.text());
        return texts;
    }

    // Each manager is declared before the seam that points to it. Members are destroyed in reverse
    // order, so the seam ends while its manager still exists.
    ZendiTextManager m_phrases;
    ZendalInstanceSeam<ZendiTextManager>::Scoped m_usePhrases{&m_phrases};
    DisplayFormatManager m_formats;
    ZendalInstanceSeam<DisplayFormatManager>::Scoped m_useFormats{&m_formats};
    Window m_page;
    SettingsRecord m_record;
    RecordFormFields m_fields;
};

TEST_F(RecordFormFieldsTest, BoxWidthsFollowTheFontTheLengthAndTheSpaceLeft) {
    field(L"Distance", L"1", 1, 10, 2);
    field(L"Name", L"n", 1, 10, 10);
    field(L"Long", L"l", 1, 500, 2);
    build();
    // Text type 2 counts 9/16 of the font size per character: 10 * 20 * 9 / 16 = 112.5, cut to
    // 112. Text type 10 counts the full size, 10 * 20 = 200. The third field would need 500 * 20 *
    // 9 / 16 = 5625, so the remaining space of 441 caps it.
    EXPECT_EQ(box(L"Distance")->width(), 112);
    EXPECT_EQ(box(L"Name")->width(), 200);
    EXPECT_EQ(box(L"Long")->width(), kSpace);
    // Rows stack below each other; the box sits right of its label, the unit display right of the box.
    const auto labels = windows<ZendalLayoutLabel>();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0]->x(), 10);
    EXPECT_EQ(labels[0]->y(), 10);
    // The next row starts 9 below the end of the previous one, at 10 + 30 + 9 = 49. The same gap
    // of 9 separates label and box.
    EXPECT_EQ(labels[1]->y(), 10 + 30 + 9);
    EXPECT_EQ(box(L"Name")->x(), 10 + 300 + 9);
    EXPECT_EQ(box(L"Name")->y(), labels[1]->y());
    // Distance rows have a unit display, the identifier row none.
    EXPECT_EQ(windows<LayoutUnitsDisplay>().size(), 2u);
    EXPECT_EQ(keys(), (std::vector<std::wstring>{L"Distance", L"Name", L"Long"}));
}

TEST_F(RecordFormFieldsTest, ALongFormulaIsAMultiLineBoxUnlessReadOnly) {
    // 180 characters of F 20 at 9/16: 2025 px, five lines of the space, cut to three.
    field(L"Formula", L"a+b", 1, 180, 9);
    // Control type 7 makes the same formula read-only.
    field(L"Shown", L"a+b", 7, 180, 9);
    build();
    const auto formula = box(L"Formula");
    ASSERT_TRUE(formula.dynamicCast<ZendalLayoutEditBoxMultiLine>());
    EXPECT_EQ(formula->width(), kSpace);
    EXPECT_EQ(formula->height(), 3 * 30);
    EXPECT_TRUE(formula->editor()->isMultiLine());
    EXPECT_FALSE(formula->isReadOnly());

    const auto shown = box(L"Shown");
    // Read-only changes the class of the box but not its size: the area of three lines stays, and
    // so does the formula editor.
    EXPECT_FALSE(shown.dynamicCast<ZendalLayoutEditBoxMultiLine>());
    EXPECT_TRUE(shown->isReadOnly());
    EXPECT_FALSE(shown->editor()->isMultiLine());
    EXPECT_EQ(shown->width(), kSpace);
    EXPECT_EQ(shown->height(), 3 * 30);
    EXPECT_TRUE(shown->editor().dynamicCast<ZendalEditingFormula>());
}

TEST_F(RecordFormFieldsTest, APageWithoutRoomGetsAOneCharacterBox) {
    // With a width of 300 the space is 300 - 10 - 300 - 49 = -59. The width must be set before
    // build(), which computes the boxes from it.
    m_page->setWidth(300);
    field(L"Formula", L"a+b", 1, 180, 9);
    field(L"Identifier", L"x", 1, 10, 10);
    build();
    const auto formula = box(L"Formula");
    EXPECT_FALSE(formula.dynamicCast<ZendalLayoutEditBoxMultiLine>());
    // One character at 9/16 of F 20 is 11 after integer division, while text type 10 takes the
    // full 20. The formula also falls back to a single line.
    EXPECT_EQ(formula->width(), 20 * 9 / 16);
    EXPECT_EQ(formula->height(), 30);
    EXPECT_EQ(box(L"Identifier")->width(), 20);
}

TEST_F(RecordFormFieldsTest, HiddenFieldsGetNoRowAndTheTitleMakesTheFirstRowAHeading) {
    // These three have the same control type as the shown fields, so it is their keys that hide
    // them; the field after them is hidden by control type 0.
    field(L"Z", L"z", 1);
    field(L"Z1", L"z", 1);
    field(L"Z2", L"z", 1);
    field(L"Hidden", L"h", 0);
    field(L"First", L"f", 1);
    field(L"Second", L"s", 1);
    build(true);
    // The first shown field is a heading with a rule under it, and edits nothing.
    EXPECT_EQ(keys(), std::vector<std::wstring>{L"Second"});
    const auto rules = windows<ZendalLayoutSeparatorLine>();
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0]->width(), kPageWidth - 20);
    // The rule takes the place where the next row would start, 10 + 30 + 9 = 49, and spans the
    // page less 10 on either side.
    EXPECT_EQ(rules[0]->y(), 10 + 30 + 9);
    EXPECT_FALSE(box(L"First"));
    ASSERT_TRUE(box(L"Second"));
}

TEST_F(RecordFormFieldsTest, AFieldWithoutAPhraseStopsTheRowsWhereItStands) {
    field(L"First", L"f", 1);
    // Added directly, not through field(), so that no phrase definition exists for the key.
    m_record.addField(L"NoPhrase", L"x", 1, 10, 2, 0);
    field(L"Third", L"t", 1);
    try {
        build();
        FAIL() << "no exception";
    } catch (const BaseException& error) {
        EXPECT_STREQ(error.message(), "operator->() NULL PTR");
    }
    // The row before the failure stays in the form and the one after it is not built, so a caller
    // that catches the exception is left with a partial form.
    EXPECT_EQ(keys(), std::vector<std::wstring>{L"First"});
}

TEST_F(RecordFormFieldsTest, ControlTypesShapeTheRows) {
    field(L"Separator", L"", 3);
    field(L"Label17", L"a", 17);
    field(L"Label19", L"b", 19);
    field(L"Heading", L"", 6);
    // Same control type as the heading before it, but this key is placed at the bottom of the
    // page: y = 600 - 10 - 30 = 560.
    field(L"InitialSetupIsComplete", L"", 6);
    m_record.addField(L"Choice", L"No", 5, L"ListIdFov");
    define(L"Choice");
    // A list that cannot be found still gives the row a label and a value, but no button, which is
    // why one button is expected for two choices.
    m_record.addField(L"NoList", L"Yes", 5, L"NoSuchList");
    define(L"NoList");
    build();
    // Labels keep their values; headings and separators edit nothing.
    EXPECT_EQ(keys(), (std::vector<std::wstring>{L"Label17", L"Label19", L"Choice", L"NoList"}));
    EXPECT_EQ(windows<ZendalLayoutSeparatorLine>().at(0)->width(), kPageWidth - 160);
    const auto labels = windows<ZendalLayoutLabel>();
    // The separator row has no label: two labels, two headings, two choice labels.
    ASSERT_EQ(labels.size(), 6u);
    EXPECT_EQ(labels[2]->width(), kPageWidth - 20);
    EXPECT_EQ(labels[3]->x(), 10);
    EXPECT_EQ(labels[3]->y(), 600 - 10 - 30);
    EXPECT_EQ(windows<ZendalLayoutEditBox>().size(), 0u);
    const auto buttons = windows<ZendalLayoutKeyedListButton<SimpleListManager>>();
    ASSERT_EQ(buttons.size(), 1u);
    // Value 2 belongs to the first choice, after the two label rows. Comparing the pointers proves
    // that button and form share one value object, so a choice made on the button is seen by the
    // form without copying.
    EXPECT_EQ(buttons[0]->boundValue().get(), m_fields.values()[2].get());
    EXPECT_EQ(buttons[0]->x(), labels[4]->x() + 300 + 9);
}

TEST_F(RecordFormFieldsTest, EditorsFollowTheRowsOwnTable) {
    struct Case {
        int textType;
        const std::type_info& editor;
    };
    const Case cases[] = {{0, typeid(ZendalEditingGeneral)},  {18, typeid(ZendalEditingGeneral)},
                          {2, typeid(ZendalEditingLinear)},   {23, typeid(ZendalEditingLoad)},
                          {9, typeid(ZendalEditingFormula)},  {25, typeid(ZendalEditing)},
                          {5, typeid(ZendalEditing)},         {35, typeid(ZendalEditingWeight)},
                          {39, typeid(ZendalEditingWeight)},  {42, typeid(ZendalEditing)}};
    for (const Case& c : cases) {
        const auto editor = RecordFormFields::editorForTextType(c.textType, L"K");
        // Binding the object to a reference first keeps the typeid operand a plain name; typeid
        // then still reports the dynamic type behind it.
        const auto& made = *editor;
        EXPECT_EQ(typeid(made), c.editor) << c.textType;
    }
    // The last two arguments are the text type and the sign mode; both, and the length of 10, must
    // arrive in the editor.
    const auto load = m_record.addField(L"Load", L"1", 1, 10, 22, 5);
    define(L"Load");
    build();
    const auto editor = box(L"Load")->editor();
    EXPECT_EQ(editor->kind(), 22);
    EXPECT_EQ(editor->maxLength(), 10);
    EXPECT_EQ(editor.dynamicCast<ZendalEditingLoad>()->signMode(), 5);
}

TEST_F(RecordFormFieldsTest, LoadStoreAndValidateGoRowByRow) {
    field(L"Plain", L"plain", 1);
    field(L"Shown", L"", 7);
    field(L"Optional", L"", 16);
    field(L"Label", L"x", 17);
    build();
    // The rows took their text when they were built, so a later change of the record shows only
    // after loadFromRecord().
    m_record.setFieldText(L"Plain", L"changed");
    m_fields.loadFromRecord(m_record);
    EXPECT_EQ(m_fields.textOf(L"Plain"), L"changed");
    m_fields.storeIntoRecord(m_record);
    EXPECT_EQ(m_record.fieldText(L"Plain"), L"changed");
    EXPECT_EQ(m_record.fieldText(L"Label"), L"x");
    EXPECT_TRUE(m_fields.validate());

    // Blank text fails a plain row and a label-only row, not a read-only or optional one.
    struct Case {
        const wchar_t* key;
        const wchar_t* text;
        bool valid;
    };
    for (const Case& c : {Case{L"Plain", L" \t", false}, Case{L"Shown", L"", true}, Case{L"Optional", L"", true},
                          Case{L"Label", L"", false}}) {
        // Reloading undoes the blank text of the previous case. Without it the blank plain row
        // would make the following valid cases fail as well.
        m_fields.loadFromRecord(m_record);
        m_fields.setTextOf(c.key, c.text);
        EXPECT_EQ(m_fields.validate(), c.valid) << Vantrel::Text::ToUtf8(c.key);
    }
    m_fields.setTextOf(L"Label", L"  12.5\t");
    EXPECT_TRUE(m_fields.validate());
    // The surrounding spaces and the tab are gone after validation, so 12.5 is what a store would
    // write.
    EXPECT_EQ(m_fields.textOf(L"Label"), L"12.5");
}

TEST_F(RecordFormFieldsTest, RowsBuiltTwiceStoreTheNewerTextAndClearEmptiesThem) {
    field(L"Plain", L"a", 1);
    build();
    build();
    EXPECT_EQ(keys(), (std::vector<std::wstring>{L"Plain", L"Plain"}));
    // Both rows have the same key, so the second is reached by index. Storing goes through the
    // rows in order: the first writes "a", then the second overwrites it with "newer".
    m_fields.values()[1]->fromWideString(L"newer");
    m_fields.storeIntoRecord(m_record);
    EXPECT_EQ(m_record.fieldText(L"Plain"), L"newer");
    m_fields.clear();
    EXPECT_TRUE(m_fields.values().empty());
    EXPECT_TRUE(m_fields.validate());
}

TEST_F(RecordFormFieldsTest, AListPageShowsOnlyItsHeading) {
    field(L"ReadmeDiagnostics", L"", 1);
    m_fields.buildRowsWithList(*m_page, m_record, RecordFormFields::kListStyleWhite, ZendalDataGuid(), nullptr);
    EXPECT_TRUE(m_fields.values().empty());
    const auto labels = windows<ZendalLayoutLabel>();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->textColour().m_red, 255);
    const auto rule = windows<ZendalLayoutSeparatorLine>().at(0);
    // The list window is the last child added to the page.
    const Window list = m_page->children().back();
    EXPECT_EQ(list->y(), rule->y() + 1 + 9);
    // With the rule at y = r the list starts at r + 10 and is 600 - r - 20 high, so it ends at
    // 590, 10 above the page bottom, wherever the rule lies.
    EXPECT_EQ(list->height(), 600 - (rule->y() + 1 - 1) - 20);
    EXPECT_EQ(list->width(), kPageWidth - 20);
}

// The users page: the password row never shows the stored form.
class PasswordRowTest : public RecordFormFieldsTest {
protected:
    PasswordRowTest() : m_user(L"User1", L"Ann", L"secret", L"Yes", L"0", L"No") {
        // Every field of the user needs a phrase, because one without it would stop the rows
        // before the password row might be reached.
        for (std::int32_t i = 0; i < m_user.size(); ++i)
            define(m_user.at(i)->key().text());
        // Keeps the stored form from before any store, to show later that a blank row leaves it
        // unchanged.
        m_stored = m_user.password();
        m_fields.buildRows(*m_page, m_user, RecordFormFields::kSettingsStyle, ZendalDataGuid(), false);
    }
    ZendalSecurityUser m_user;
    std::wstring m_stored;
};

TEST_F(PasswordRowTest, ThePasswordRowIsMaskedBlankAndOnlyATypedTextChangesIt) {
    const auto password = box(L"UserPassword");
    ASSERT_TRUE(password);
    EXPECT_TRUE(password->editor()->isMasked());
    EXPECT_EQ(m_fields.textOf(L"UserPassword"), L"");
    m_fields.loadFromRecord(m_user);
    EXPECT_EQ(m_fields.textOf(L"UserPassword"), L"");
    // A blank password row is valid, unlike a blank plain row, since blank here means that the
    // password stays as it is.
    EXPECT_TRUE(m_fields.validate());

    m_fields.storeIntoRecord(m_user);
    EXPECT_EQ(m_user.password(), m_stored);
    EXPECT_TRUE(m_user.checkPassword(L"secret"));

    // 17 characters are refused; the 7 of the next text are accepted.
    m_fields.setTextOf(L"UserPassword", L"0123456789abcdefg");
    EXPECT_FALSE(m_fields.validate());
    m_fields.setTextOf(L"UserPassword", L"new one");
    EXPECT_TRUE(m_fields.validate());
    m_fields.storeIntoRecord(m_user);
    EXPECT_TRUE(m_user.checkPassword(L"new one"));
    EXPECT_FALSE(m_user.checkPassword(L"secret"));
    // Storing also empties the row, so the typed password does not stay in the form.
    EXPECT_EQ(m_fields.textOf(L"UserPassword"), L"");
}

} // namespace
