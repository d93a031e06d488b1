// The data step page: selecting a cell by press and release (the four messages in order), dragging the
// selected cell, the scroll offset kept for the next page, the focus events and the connect-code table for
// both scopes, and the holder's clip.

#include "WindowsTestSupport.h"

#include "CreateValueEditor.h"
#include "DataStepEditorPages.h"
#include "FormDataStep.h"
#include "InstallBuilderParts.h"
#include "KvDataStep.h"
#include "KvScope.h"
#include "KvTest.h"
#include "MakeTestStep.h"
#include "NimbralOSDeviceContext.h"
#include "ZendalDataNumber4.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutEvent.h"
#include "ZendalMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The top window: it names the focused window the test sets and logs the events sent to it, with the
// number of messages posted before each.
class TopProbe : public ZendalLayoutWindow {
public:
    // Keeps a reference to the product and does not own it, so the product must outlive the probe.
    TopProbe(const RecordingProduct& product)
        : ZendalLayoutWindow(0, 0, 1024, 768, L"Top"), m_product(product) {}
    // The page learns which field is being edited from this answer. Null, the starting value,
    // means that no window has the focus.
    ZendalLayoutWindow* findFocused() override { return m_focused; }
    int handleEvent(const ZendalDataGuid& key, int, std::wstring, std::wstring, std::wstring, std::wstring,
                    std::wstring) override {
        // Sent events bypass the message queue. The count after the @ gives their place in it:
        // with two messages already posted, an event is logged as its key and "@2".
        m_sent.push_back(key.text() + L"@" + std::to_wstring(m_product.messages().size()));
        return 6200;
    }
    ZendalLayoutWindow* m_focused = nullptr;
    std::vector<std::wstring> m_sent;

private:
    const RecordingProduct& m_product;
};

// Sets up a current test with a single data step, plus helpers that add cells to it and play the
// mouse and the focus.
class DataStepPageTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        m_product.setTopWindow(m_top);
        gKvTestPtr = KvTestPtr(new KvTest);
        gKvTestPtr->steps() = {MakeTestStep(L"KvDataStep", 1, {})};
        // A plain pointer into the current test's steps. It stays good only while gKvTestPtr holds
        // this test and its step list is unchanged.
        m_step = dynamic_cast<KvDataStep*>(gKvTestPtr->findDataStep());
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so the tests may use
        // m_step without checking it.
        ASSERT_TRUE(m_step);
    }
    void TearDown() override {
        // The product would otherwise go on holding the probe, whose reference points back at that
        // same product.
        m_product.setTopWindow({});
        WindowsFixture::TearDown();
    }
    // Adds a cell at the end of the step's list. Without a scope it stands for a plain result that
    // has no bounds to edit.
    KvCoefficientPtr addCell(const std::wstring& label, bool withScope = true) {
        const KvCoefficientPtr coefficient(new KvCoefficient);
        coefficient->setLabel(label);
        coefficient->setDisplaySize(64);
        coefficient->setValueHolder(
            MakeCounted<CoefficientField>(L"CoefValue", L"1", 1, ZendalDataNumber4(20), 2, 0));
        if (!withScope)
            coefficient->clearScopes();
        m_step->dataCoefficients()->push_back(coefficient);
        // Rows are numbered from the list order, so this has to follow the push for the new cell
        // to get its own row.
        m_step->renumberRows();
        return coefficient;
    }
    std::vector<std::wstring> labels() const {
        std::vector<std::wstring> all;
        for (const KvCoefficientPtr& coefficient : *m_step->dataCoefficients())
            all.push_back(coefficient->label());
        return all;
    }
    // The middle of the cell of row `row`.
    static int rowY(int row) { return row * 31 + 14; }
    // The mouse helpers call handleInput() directly and drop the close flag, which these tests do
    // not use.
    void press(FormDataStep& page, int x, int y) {
        int flag = 0;
        page.handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kLeftDown, x, y), &flag);
    }
    void move(FormDataStep& page, int x, int y) {
        int flag = 0;
        page.handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kPointerMove, x, y), &flag);
    }
    void release(FormDataStep& page, int x, int y) {
        int flag = 0;
        page.handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kLeftUp, x, y), &flag);
    }
    // Like postedSince(), but with the texts that go along. They are numbered from 1 and empty
    // ones are left out, so a label in text(2) shows as " 3:Break".
    std::vector<std::wstring> postedWithTexts(std::size_t mark) const {
        std::vector<std::wstring> posted;
        const auto& messages = m_product.messages();
        for (std::size_t i = mark; i < messages.size(); ++i) {
            std::wstring text = messages[i]->id().text();
            for (int field = 0; field < 5; ++field)
                if (!messages[i]->text(field).empty())
                    text += L" " + std::to_wstring(field + 1) + L":" + messages[i]->text(field);
            posted.push_back(text);
        }
        return posted;
    }
    // An edit box to serve as the focused window. Its value 3 is what the page is expected to
    // remember when the field gets the focus.
    SmartCountedPtr<ZendalLayoutEditBox> scopeBox(const wchar_t* field) {
        SmartCountedPtr<ZendalData> value(new ZendalDataUnicodeString(L"3"));
        return SmartCountedPtr<ZendalLayoutEditBox>(new ZendalLayoutEditBox(
            field, 0, 0, 100, 30, value, CreateValueEditor(0, field, 0, true), L"", false));
    }
    int send(FormDataStep& page, const wchar_t* event, const std::wstring& text1 = {}) {
        return page.handleEvent(ZendalDataGuid(event), 300, text1, {}, {}, {}, {});
    }

    // The product comes from the base fixture and is therefore constructed before this probe takes
    // a reference to it.
    SmartCountedPtr<TopProbe> m_top{new TopProbe(m_product)};
    KvDataStep* m_step = nullptr;
};

// Selection happens on the release. Three of the four messages are posted and the fourth,
// SaveDataFields, is sent directly to the top window, so it is checked in the probe's log.
TEST_F(DataStepPageTest, APressAndReleaseOnAnotherCellSelectsItWithFourMessagesInOrder) {
    addCell(L"Peak");
    addCell(L"Break");
    // The second cell must not be the selected one, since a press on the selected cell begins a
    // drag instead.
    m_step->setSelectedIndex(0);
    FormDataStep page(0, 0, 500, 200);
    const std::size_t mark = postMark();
    press(page, 100, rowY(1));
    EXPECT_TRUE(postedSince(mark).empty()) << "a press on another cell does nothing yet";
    EXPECT_EQ(m_step->selectedIndex(), 0);
    release(page, 100, rowY(1));
    EXPECT_EQ(m_step->selectedIndex(), 1);
    EXPECT_EQ(postedWithTexts(mark),
              (std::vector<std::wstring>{L"PausePainting", L"UpdateSelectedCoefLeaveCoef 3:Break",
                                         L"AllowPainting 5:Pause1"}));
    // The number mark + 1 places the save between PausePainting and the change of selection, so
    // the old cell's fields are stored before it is left.
    EXPECT_EQ(m_top->m_sent, std::vector<std::wstring>{L"SaveDataFields@" + std::to_wstring(mark + 1)})
        << "sent at once, after the first post";

    // The release's x test is 10 px to the right: the first 10 px of a cell select nothing.
    const std::size_t edge = postMark();
    // x 5 lies within the first 10 pixels. The cell pressed is not the selected one, so it is the
    // x test that stops the selection.
    press(page, 5, rowY(0));
    release(page, 5, rowY(0));
    EXPECT_TRUE(postedSince(edge).empty());
}

// The list is reordered during the move and not on the release, so the order is checked before the
// button is let go.
TEST_F(DataStepPageTest, DraggingTheSelectedCellMovesItOnTheMove) {
    for (const wchar_t* label : {L"A", L"B", L"C", L"D"})
        addCell(label);
    m_step->setSelectedIndex(0);
    FormDataStep page(0, 0, 500, 200);
    press(page, 100, rowY(0));
    EXPECT_FALSE(page.scrollsContent()) << "a dragged cell stops the page's scrolling";
    // From the first row at y 14 to the third at 2 * 31 + 14 = 76. The cell is taken out and put
    // in again at index 2, so B and C each move up one; a swap would have given C, B, A, D.
    move(page, 100, rowY(2));
    EXPECT_EQ(labels(), (std::vector<std::wstring>{L"B", L"C", L"A", L"D"})) << "the others keep their order";
    // The selection goes with the dragged cell and does not stay on the old row.
    EXPECT_EQ(m_step->selectedIndex(), 2);
    EXPECT_EQ((*m_step->dataCoefficients())[2]->getRowNo(), 2) << "the cells are laid out again";
    const std::size_t mark = postMark();
    release(page, 100, rowY(2));
    EXPECT_TRUE(postedSince(mark).empty()) << "the release only ends the drag";
    // -1 means that no cell is being dragged. The state belongs to the step and not to the page,
    // so a value left here would reach the next page.
    EXPECT_EQ(DataStepPageState::of(*m_step).draggedIndex, -1);
    EXPECT_TRUE(page.scrollsContent());
}

// The offset lives in the step: a page reads it when it is made and writes its own back when it is
// destroyed.
TEST_F(DataStepPageTest, ThePageKeepsItsScrollOffsetForTheNextOne) {
    InstallBuilderParts();
    addCell(L"A");
    m_step->setPageScrollOffset(-40);
    DataStepEditorPages::Page page =
        DataStepEditorPages::current().makeDataStepPage(0, 0, 400, 100, 0, *m_step);
    ASSERT_TRUE(dynamic_cast<FormDataStep*>(page.get()));
    EXPECT_EQ(page->scrollY(), -40);
    page->setScroll(0, -12);
    // Gives up the page so that its destructor runs. The new offset is checked after this, not
    // straight after the scroll.
    page.reset();
    EXPECT_EQ(m_step->pageScrollOffset(), -12);
    const DataStepEditorPages::Page holder = DataStepEditorPages::current().makeDataStepHolder(
        1, 2, 300, 90, NimbralOSColor{1, 2, 3, 0, false}, NimbralOSColor{});
    EXPECT_TRUE(dynamic_cast<FormDataStepHolder*>(holder.get()));
    // The first of the two colours passed is the background, and 3 is its blue part.
    EXPECT_EQ(holder->backgroundColour().m_blue, 3);
    // Empties the shared makers that InstallBuilderParts() filled in, so they do not last into
    // later tests.
    DataStepEditorPages::slots() = {};
}

// The flag follows the field named in the event's first text. The focused window stays ScopeId1
// throughout, even while the events name other fields.
TEST_F(DataStepPageTest, FocusEventsSetAndClearTheScopeEditingFlag) {
    addCell(L"A");
    FormDataStep page(0, 0, 500, 200);
    const auto box = scopeBox(L"ScopeId1");
    m_top->m_focused = box.get();
    EXPECT_EQ(send(page, L"GotFocus", L"ScopeId1"), 6200);
    DataStepPageState& state = DataStepPageState::of(*m_step);
    EXPECT_TRUE(state.scopeEditing);
    // The number comes from the text "3" in the focused box.
    EXPECT_EQ(state.rememberedScopeValue, 3);
    send(page, L"GotFocus", L"CoefLabel");
    EXPECT_FALSE(state.scopeEditing) << "any field clears it first";
    send(page, L"GotFocus", L"ScopeId0");
    // Losing the focus on a field that is not a scope field leaves the flag alone. The next
    // LostFocus, from a scope field, clears it.
    send(page, L"LostFocus", L"CoefLabel");
    EXPECT_TRUE(state.scopeEditing);
    send(page, L"LostFocus", L"ScopeId0");
    EXPECT_FALSE(state.scopeEditing);
}

// One row of the connect-code table: the focused field, the offsets already there and the key go
// in, and the expected scope, focus and message come out.
struct ConnectCase {
    const char* name;
    const wchar_t* field; // without the scope number: "", "Field0Id", "Field1Id"
    int offsetsBefore;
    // Chooses how the existing offsets are made, with 8 or with 1 as the fifth argument. With one
    // offset present, this decides whether a second is accepted.
    bool cycles;
    const wchar_t* key;
    int offsetsAfter;
    const wchar_t* connectCode;  // the first code after, empty for unchanged
    const wchar_t* connectCode2; // the second code after, empty for unchanged
    const wchar_t* focusField;   // without the scope number; nullptr for unchanged
    // Whether ScopeFieldUpdated is expected. It is false for the rows where the key changes
    // nothing.
    bool updated;
};

void PrintTo(const ConnectCase& c, std::ostream* out) {
    *out << c.name;
}

// Pairs each row with a scope number, so the six rows run on both scopes and make twelve tests.
class ConnectCodeTest : public DataStepPageTest,
                        public testing::WithParamInterface<std::tuple<ConnectCase, int>> {};

TEST_P(ConnectCodeTest, TheKeyEditsTheScopeOfTheFocusedField) {
    const auto& [c, scopeIndex] = GetParam();
    const KvCoefficientPtr cell = addCell(L"A");
    // Fills up to two scopes whatever the cell starts with, so scope index 1 exists for the second
    // half of the runs.
    while (cell->scopeCount() < 2)
        cell->addScope(KvScopePtr(new KvScope(L"ToStepNo", L"2", 1, 6, 8)));
    m_step->setSelectedIndex(0);
    const KvScopePtr scope = cell->getScope(scopeIndex);
    // Each call fills the next free place, first the from offset and then the to offset.
    for (int i = 0; i < c.offsetsBefore; ++i)
        scope->setNextOffset(
            MakeCounted<CoefficientField>(L"Ofs", L"0", 1, ZendalDataNumber4(6), c.cycles ? 8 : 1, 0));
    // A marker that no field uses. Rows with a null focusField expect to find it unchanged.
    DataStepPageState::of(*m_step).focusFieldId = ZendalDataGuid(L"Before");
    // Set beforehand so that the check at the end proves the key cleared it.
    DataStepPageState::of(*m_step).scopeEditing = true;
    const std::wstring prefix = L"ScopeId" + std::to_wstring(scopeIndex);
    // The focused field's name carries the scope number: scope 1 with "Field0Id" gives
    // "ScopeId1Field0Id", and an empty suffix gives the scope field itself.
    const auto box = scopeBox((prefix + c.field).c_str());
    m_top->m_focused = box.get();

    FormDataStep page(0, 0, 500, 200);
    const std::size_t mark = postMark();
    EXPECT_EQ(send(page, c.key), 6200);
    const int offsets = (scope->fromOffset() ? 1 : 0) + (scope->toOffset() ? 1 : 0);
    EXPECT_EQ(offsets, c.offsetsAfter);
    EXPECT_EQ(scope->connectCode(), c.connectCode);
    EXPECT_EQ(scope->connectCode2(), c.connectCode2);
    EXPECT_EQ(DataStepPageState::of(*m_step).focusFieldId.text(),
              c.focusField ? prefix + c.focusField : std::wstring(L"Before"));
    EXPECT_EQ(postedSince(mark),
              c.updated ? std::vector<std::wstring>{L"ScopeFieldUpdated"} : std::vector<std::wstring>{});
    EXPECT_FALSE(DataStepPageState::of(*m_step).scopeEditing);
    // Holds also for the rows where the key has no effect, so the save does not depend on the
    // outcome.
    EXPECT_EQ(m_top->m_sent.size(), 1u) << "the fields are saved first";
    // The offsets made above have the key "Ofs", so "Ofs1" or "Ofs2" shows that the page made this
    // one. A first offset lands in the from place, a second in the to place.
    if (c.offsetsAfter > c.offsetsBefore) {
        const CoefficientFieldPtr added = c.offsetsAfter == 1 ? scope->fromOffset() : scope->toOffset();
        EXPECT_EQ(added->key().text(), c.offsetsAfter == 1 ? L"Ofs1" : L"Ofs2");
        EXPECT_EQ(added->toWideString(), L"0");
    }
}

// The focused field picks the code that changes: the scope field sets the first code and Field0Id
// the second. Field1Id takes no key. With one offset, Field0Id adds another for cycles and ignores
// the key for another bound; with two, just the code changes.
INSTANTIATE_TEST_SUITE_P(
    Table, ConnectCodeTest,
    testing::Combine(testing::Values(ConnectCase{"AtAddsTheFirstOffset", L"", 0, false, L"KbAt", 1, L"KbAt",
                                                 L"", L"Field0Id", true},
                                     ConnectCase{"AddOnAnOffsetOnlyChangesTheCode", L"", 1, false, L"KbAdd",
                                                 1, L"KbAdd", L"", L"", true},
                                     ConnectCase{"CyclesTakeASecondOffset", L"Field0Id", 1, true,
                                                 L"KbSubtract", 2, L"", L"KbSubtract", L"Field1Id", true},
                                     ConnectCase{"AnotherBoundWithOneOffsetDoesNothing", L"Field0Id", 1,
                                                 false, L"KbAdd", 1, L"", L"", nullptr, false},
                                     ConnectCase{"TwoOffsetsSetTheSecondCode", L"Field0Id", 2, false, L"KbAt",
                                                 2, L"", L"KbAt", nullptr, true},
                                     ConnectCase{"TheSecondOffsetFieldTakesNothing", L"Field1Id", 2, false,
                                                 L"KbAdd", 2, L"", L"", nullptr, false}),
                     testing::Values(0, 1)),
    [](const testing::TestParamInfo<std::tuple<ConnectCase, int>>& info) {
        // Adds the scope number to the row's name, as in "AtAddsTheFirstOffsetScope0", since test
        // names must be unique.
        return std::string(std::get<0>(info.param).name) + "Scope" + std::to_string(std::get<1>(info.param));
    });

// Two separate reasons for editing nothing. Without a focused window the key stops before the
// save, and with one it finds that the selected cell has no scopes.
TEST_F(DataStepPageTest, NoScopeToEditOrNoFocusEditsNothing) {
    const KvCoefficientPtr cell = addCell(L"Count", false);
    m_step->setSelectedIndex(0);
    FormDataStep page(0, 0, 500, 200);
    const std::size_t mark = postMark();
    send(page, L"KbAdd");
    EXPECT_TRUE(m_top->m_sent.empty()) << "no focused window: nothing saved";
    const auto box = scopeBox(L"ScopeId0");
    m_top->m_focused = box.get();
    send(page, L"KbAdd");
    EXPECT_TRUE(postedSince(mark).empty()) << "a result without scopes";
}

TEST_F(DataStepPageTest, TheHolderAlwaysClipsToItselfLessTheLastRow) {
    // Logs the clip calls as text, so their order can be compared along with the rectangle.
    struct ClipLog : NimbralOSDeviceContext {
        void saveClip() override { m_log.push_back("save"); }
        void clearClip() override { m_log.push_back("clear"); }
        void restoreClip() override { m_log.push_back("restore"); }
        void clipToRect(int left, int top, int right, int bottom) override {
            m_log.push_back("clip " + std::to_string(left) + "," + std::to_string(top) + "," +
                            std::to_string(right) + "," + std::to_string(bottom));
        }
        std::vector<std::string> m_log;
    };
    const SmartCountedPtr<ClipLog> dc(new ClipLog);
    FormDataStepHolder holder(5, 5, 300, 90);
    holder.beginClip(dc);
    holder.endClip(dc);
    // The rectangle is in the holder's own coordinates, so it starts at 0,0 and not at 5,5. The
    // height of 90 less one row gives the bottom 89. Saving comes first and restoring last, which
    // gives the surrounding clip back after the holder is painted.
    EXPECT_EQ(dc->m_log, (std::vector<std::string>{"save", "clear", "clip 0,0,300,89", "clear", "restore"}));
}

} // namespace
