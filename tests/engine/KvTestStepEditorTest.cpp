#include "ApplicationMessagePoster.h"
#include "EngineTestSupport.h"
#include "FrameworkTestSupport.h"
#include "KvTestStep.h"
#include "NimbralOSXPDeviceContext.h"
#include "NimbralOSXPTextStyle.h"
#include "RecordFormServices.h"
#include "TestDesktopServices.h"
#include "ZendalEditing.h"
#include "ZendalLayoutBackgroundButton.h"
#include "ZendalLayoutCheckBox.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutRadioButton.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The expected right edges below, such as 595 for the shadow and 583 for header texts, are
// measured against this width.
constexpr int kPageWidth = 600;

// Makes one field. In these tests kind 16 gives an edit box, 18 a check box, 17 a radio button and
// 5 a choice button. A filled extra is what the edit box shows instead of value, and listId
// decides the key of a choice button.
KvCoefficientPtr Cell(const wchar_t* id, std::int32_t kind, std::int32_t unitKind = 2,
                      const wchar_t* value = L"1", const wchar_t* extra = L"", const wchar_t* listId = L"") {
    const KvCoefficientPtr coefficient(new FakeRecordCoefficient(L"KvFakeCoefficient", id, false, false));
    const CoefficientFieldPtr field = coefficient->valueHolder();
    field->fromWideString(value);
    field->setControlType(kind);
    field->setTextType(unitKind);
    field->setMaxLen(10);
    field->setExtraStr(extra);
    field->setListId(listId);
    return coefficient;
}

KvCoefficientPtr Edit(const wchar_t* id = L"CoefTargetLoad") {
    return Cell(id, 16);
}

// The cases fill this by position: header, expanded, rows, toggleKeys. An empty pointer in a row
// is a column without a field, and toggleKeys may be shorter than rows.
struct Section {
    bool header = false;
    bool expanded = true;
    std::vector<std::vector<KvCoefficientPtr>> rows;
    std::vector<const wchar_t*> toggleKeys;
};

// A step whose sections, rows, cells and row frames the test lays out; it records its extras calls.
class PageStep : public KvTestStep {
public:
    // The base class keeps its own expanded state, so the flags of the layout are copied into it
    // here. The loop reads the member, because the parameter has already been moved from.
    explicit PageStep(std::vector<Section> layout) : sections(std::move(layout)) {
        for (std::size_t s = 0; s < sections.size(); ++s)
            setSectionExpanded(static_cast<std::int32_t>(s), sections[s].expanded);
    }
    std::int32_t sectionCount() const override { return static_cast<std::int32_t>(sections.size()); }
    std::int32_t rowCount(std::int32_t s) const override {
        return static_cast<std::int32_t>(at(s).rows.size());
    }
    std::int32_t columnCount(std::int32_t s, std::int32_t r) const override {
        return static_cast<std::int32_t>(at(s).rows[static_cast<std::size_t>(r)].size());
    }
    bool hasSectionHeader(std::int32_t s) const override { return at(s).header; }
    std::wstring sectionTitle(std::int32_t s) const override { return L"Section " + std::to_wstring(s); }
    // Section 1 alone gets a colour, so a header drawn in another section's colour shows up both
    // in the drawing log and in the painted pixels.
    NimbralOSColor sectionStyle(std::int32_t s) const override {
        return s == 1 ? NimbralOSColor{255, 0, 0, 0, false} : NimbralOSColor{};
    }
    // Rows beyond the listed keys get an empty id, which means the row has no frame.
    ZendalDataGuid rowToggleKey(std::int32_t s, std::int32_t r) const override {
        const auto& keys = at(s).toggleKeys;
        return static_cast<std::size_t>(r) < keys.size() ? ZendalDataGuid(keys[static_cast<std::size_t>(r)])
                                                         : ZendalDataGuid();
    }
    // The checks go from section to row to column because rowCount() and columnCount() index
    // without checking. A place past the end gives an empty pointer, just like an empty cell.
    KvCoefficientPtr coefficientAt(std::int32_t s, std::int32_t r, std::int32_t c) const override {
        if (s >= sectionCount() || r >= rowCount(s) || c >= columnCount(s, r))
            return {};
        return at(s).rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    }
    // Keeps the section and the position handed over, so a test can see for which sections the
    // call came and how far down the rows had reached.
    void addEditorExtras(std::int32_t s, const Page&, std::int32_t x, std::int32_t y) override {
        extras.push_back({s, x, y});
    }

    std::vector<Section> sections;
    std::vector<std::vector<int>> extras;

private:
    const Section& at(std::int32_t s) const { return sections[static_cast<std::size_t>(s)]; }
};

// Counts the unit displays and hands out plain choice buttons whose place the test can read.
class RecordingForms : public RecordFormServices {
public:
    // Notes the key of the edit box and the unit kind as one text, for example CoefSpeed:16. No
    // display is created, so the page's children are the step's own controls.
    void createUnitsDisplayForFieldKind(int unitKind, const EditBox& box, const Window&) override {
        unitDisplays.push_back(box->key().text() + L":" + std::to_wstring(unitKind));
    }
    std::vector<std::wstring> unitDisplays;
};

class RecordingPoster : public ApplicationMessagePoster {
public:
    // Keeps the id, the code and the first text, for example "ToggelSectionExpansion 300 0"; the
    // remaining texts are dropped.
    void postMessage(const ZendalDataGuid& id, int code, const std::wstring& text1, const std::wstring&,
                     const std::wstring&, const std::wstring&, const std::wstring&) override {
        posted.push_back(id.text() + L" " + std::to_wstring(code) + L" " + text1);
    }
    std::vector<std::wstring> posted;
};

class GaugeDesktop : public TestDesktopServices {
public:
    double extensometerGaugeLength() const override { return gaugeLength; }
    // 0 stands for no extensometer: the field then keeps its stored length.
    double gaugeLength = 0.0;
};

class CairoOSMain : public FrameworkOSMain {
public:
    // Hands out the text style that belongs with the NimbralOSXP device context, which the
    // painting test uses to draw real text.
    SmartCountedPtr<NimbralOSTextStyle> newTextStyle(const std::wstring& name, int size, int flags) override {
        return SmartCountedPtr<NimbralOSTextStyle>(new NimbralOSXPTextStyle(name, size, flags));
    }
};

// The drawing calls of drawRow, one text each.
class DrawLog : public NimbralOSDeviceContext {
public:
    // Colours are left out of the log, except that drawText() marks text with a red part. Panel
    // and shadow colours are checked on pixels instead.
    void drawLine(int x1, int y1, int x2, int y2, NimbralOSColor) override { add("line", {x1, y1, x2, y2}); }
    void fillRoundRectSmooth(int l, int t, int r, int b, int d, NimbralOSColor) override {
        add("panel", {l, t, r, b, d});
    }
    void fillRoundRectGradient(int l, int t, int r, int b, int d, NimbralOSColor, NimbralOSColor,
                               double) override {
        add("shadow", {l, t, r, b, d});
    }
    void drawText(int l, int t, int r, int b, NimbralOSColor colour, const std::wstring& text,
                  Style) override {
        // Copying character by character is enough because the texts drawn in these tests are
        // plain ASCII.
        add("text " + std::string(text.begin(), text.end()) + (colour.m_red ? " red" : ""), {l, t, r, b});
    }
    std::vector<std::string> calls;

private:
    void add(const std::string& what, std::initializer_list<int> values) {
        std::string line = what;
        for (const int value : values)
            line += " " + std::to_string(value);
        calls.push_back(line);
    }
};

class StepEditorTest : public ::testing::Test {
protected:
    // Builds on a fresh page, so the children found there come from this one call. The step itself
    // keeps its value slots from build to build.
    KvTestStep::Page build(PageStep& step) {
        const KvTestStep::Page page(new ZendalLayoutWindow(0, 0, kPageWidth, 400, L"page"));
        step.buildEditorForm(page, kPageWidth, 400, 0);
        return page;
    }
    // Gives each child as "x,y widthxheight" in the order the step added them, so a changed order
    // fails the comparison too.
    static std::vector<std::string> Places(const KvTestStep::Page& page) {
        std::vector<std::string> places;
        for (const auto& child : page->children())
            places.push_back(std::to_string(child->x()) + "," + std::to_string(child->y()) + " " +
                             std::to_string(child->width()) + "x" + std::to_string(child->height()));
        return places;
    }
    // Draws with the same width and height as build(), which lets the logged places be set beside
    // those of the controls.
    std::vector<std::string> draw(PageStep& step, bool panel = true) {
        DrawLog log;
        step.drawRow(log, kPageWidth, 400, panel);
        return log.calls;
    }

    // Each object is declared before the Scoped that installs it. Members are destroyed in
    // reverse, so a seam is released before the object behind it is gone; keep the pairs in this
    // order.
    SmartCountedPtr<CairoOSMain> m_osMain{new CairoOSMain};
    OSMainAccess::Scoped m_useOSMain{m_osMain};
    DefaultColorCatalog m_colours;
    ZendalInstanceSeam<ColorCatalogSource>::Scoped m_useColours{&m_colours};
    RecordingHost m_host;
    ZendalInstanceSeam<LayoutHost>::Scoped m_useHost{&m_host};
    RecordingForms m_forms;
    ZendalInstanceSeam<RecordFormServices>::Scoped m_useForms{&m_forms};
    RecordingPoster m_poster;
    ZendalInstanceSeam<ApplicationMessagePoster>::Scoped m_usePoster{&m_poster};
    GaugeDesktop m_desktop;
    ZendalInstanceSeam<TestDesktopServices>::Scoped m_useDesktop{&m_desktop};
};

// ---- The walk ----

TEST_F(StepEditorTest, PagesFollowTheWalkAndSmallPagesHaveNoPanel) {
    struct Case {
        const char* name;
        std::vector<Section> sections;
        std::vector<std::string> places;
        std::vector<std::vector<int>> extras;
        std::vector<std::string> drawn;
    };
    // Rows are 36 apart and start at 10, or at 30 below a header. In the last case the edits sit
    // at 30 and 66, so the extras come at 66 + 36 = 102 and the separator at 107. A page too small
    // for a panel moves everything down by 4: the edit goes from 10 to 14 and the header text from
    // 5 to 9.
    const Case cases[] = {
        {"no sections", {}, {}, {}, {}},
        {"one collapsed section with a header (H 25)",
         {{true, false, {{Edit()}}, {}}},
         {},
         {},
         {"text Section 0 37 9 583 29", "text + 12 9 37 29"}},
        {"one small expanded section (H 46) sits 4 lower",
         {{false, true, {{Edit()}}, {}}},
         {"177,14 130x36"},
         {{0, 7, 54}},
         {"text Text Not Found 12 17 167 48"}},
        {"a panel above 69 pixels, a header, a separator and a collapsed second section",
         {{true, true, {{Edit()}, {Edit()}}, {}}, {true, false, {{Edit()}}, {}}},
         {"177,30 130x36", "177,66 130x36"},
         {{0, 7, 102}},
         {"shadow 7 0 595 132 40", "panel 7 1 590 128 40", "text Section 0 37 5 583 25", "text - 12 5 37 25",
          "text Text Not Found 12 33 167 64", "text Text Not Found 12 69 167 100", "line 12 107 578 107",
          "text Section 1 red 37 107 583 127", "text + red 12 107 37 127"}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The step takes a copy of the sections, so the expected places are compared against an
        // untouched case.
        PageStep step(entry.sections);
        const KvTestStep::Page page = build(step);
        EXPECT_EQ(Places(page), entry.places);
        EXPECT_EQ(step.extras, entry.extras);
        EXPECT_EQ(draw(step), entry.drawn);
    }

    PageStep indented({{false, true, {{Edit()}, {Edit()}}, {}}});
    indented.setIndentLevel(2);
    // Two levels move the panel from 7 to 37, 15 for each level, while the labels stay at 12.
    EXPECT_EQ(draw(indented)[0], "shadow 37 0 625 87 40") << "the panel moves with the indent";
    // Without the panel the shadow and panel calls drop out, but the labels keep their places. The
    // 4 pixel shift depends on the height of the page and not on this flag.
    EXPECT_EQ(draw(indented, false), (std::vector<std::string>{"text Text Not Found 12 13 167 44",
                                                               "text Text Not Found 12 49 167 80"}));
    DrawLog boxed;
    indented.drawBoxedRow(boxed, kPageWidth, 400);
    // The two rows end at 10 + 2 * 36 = 82, where the boxed shadow stops; drawRow() above lets it
    // reach 87.
    EXPECT_EQ(boxed.calls[0], "shadow 7 0 595 82 40") << "the boxed row ignores the indent";
    EXPECT_EQ(boxed.calls.size(), 4u);
}

// ---- Controls ----

TEST_F(StepEditorTest, EachFieldKindGetsItsControlBoundToTheNextValueSlot) {
    m_desktop.gaugeLength = 50.8;
    // One cell for each way a field can be shown. Slots are handed out in reading order, so the
    // first cell has slot 0, the two radio buttons have 3 and 4, and the gauge length has 8.
    PageStep step({{false,
                    true,
                    {{Cell(L"CoefSpeed", 16, 16, L"12.5")},
                     {Cell(L"CoefPrompt", 16, 0, L"Hello")},
                     {Cell(L"CoefZeroLoad", 18, 0, L"1")},
                     {Cell(L"CoefDatum", 17, 0, L"0"), Cell(L"CoefDatum", 17, 0, L"0")},
                     {Cell(L"CoefDirection", 5, 0, L"Tension", L"", L"ListIdNegativeLoad")},
                     {Cell(L"CoefTargetLoad", 16, 34, L"1", L"Peak * 2")},
                     {Cell(L"CoefMaterialBatch", 16, 11, L"L-7")},
                     {Cell(L"CoefShapeGaugeLength", 16, 2, L"25.4")},
                     {Cell(L"CoefShapeLength", 18, 0, L"0"), {}}},
                    {}}});
    const KvTestStep::Page page = build(step);
    // The last check box sits at 107 like the first radio button, because the empty cell beside it
    // still counts as a column. The second column is 200 further right.
    EXPECT_EQ(Places(page),
              (std::vector<std::string>{"177,10 130x36", "177,46 364x36", "17,82 200x36", "107,118 200x36",
                                        "307,118 200x36", "177,154 200x36", "177,190 130x36",
                                        "177,226 372x36", "177,262 130x36", "107,298 200x36"}));
    const auto& slots = step.valueSlots();
    // Slot 6 holds "Peak * 2", the extra text of the target load, and not its value 1.
    const std::vector<std::wstring> texts = {L"12.5", L"Hello",   L"1",        L"0",
                                             L"0",    L"Tension", L"Peak * 2", L"L-7"};
    for (std::size_t k = 0; k < texts.size(); ++k) {
        ASSERT_TRUE(slots[k]) << k;
        EXPECT_EQ(slots[k]->toWideString(), texts[k]) << k;
    }
    // The extensometer's length takes the place of the stored 25.4 in the slot, and the box
    // becomes read-only further down.
    EXPECT_DOUBLE_EQ(slots[8]->toDouble(), 50.8) << "the attached extensometer's gauge length";
    EXPECT_EQ(slots[3].get(), slots[4].get()) << "a radio row shares one value";
    EXPECT_FALSE(slots[10]) << "an empty cell takes no slot";
    EXPECT_EQ(m_forms.unitDisplays,
              (std::vector<std::wstring>{L"CoefSpeed:16", L"CoefPrompt:0", L"CoefMaterialBatch:11",
                                         L"CoefShapeGaugeLength:2"}))
        << "no unit display beside an edit of extraStr";

    // Gives null when the child is another kind of control. In this layout a child and its slot
    // have the same index, since the empty cell comes last and adds neither.
    const auto box = [&](std::size_t child) {
        return dynamic_cast<ZendalLayoutEditBox*>(page->children()[child].get());
    };
    ASSERT_TRUE(box(7));
    // The length of 10 that Cell() sets is overruled for this field, while the speed field keeps
    // it.
    EXPECT_EQ(box(7)->editor()->maxLength(), 32) << "the material batch takes 32 characters";
    EXPECT_EQ(box(0)->editor()->maxLength(), 10);
    EXPECT_TRUE(box(8)->isReadOnly());
    EXPECT_FALSE(box(0)->isReadOnly());
    EXPECT_TRUE(dynamic_cast<ZendalLayoutCheckBox*>(page->children()[2].get()));
    EXPECT_TRUE(page->children()[0]->isFocused()) << "the first control takes the focus";

    auto* const second = dynamic_cast<ZendalLayoutRadioButton*>(page->children()[4].get());
    ASSERT_TRUE(second);
    m_host.clearMessages();
    int closeFlag = 0;
    // Press and release both go in, at a point inside the button; the two clicks together are
    // expected to send two messages.
    const auto click = [&] {
        second->handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kLeftDown, 5, 5), &closeFlag);
        second->handleInput(ZendalLayoutEvent(ZendalLayoutEvent::kLeftUp, 5, 5), &closeFlag);
    };
    click();
    // Writes the value that both radio buttons share, which makes the second one the chosen one.
    // The first click sent 1, its place in the row; the next one sends 0 to clear the choice.
    slots[3]->fromInt(1);
    click();
    ASSERT_EQ(m_host.messages().size(), 2u);
    EXPECT_EQ(m_host.messages()[0].id.text(), L"CoefDatum");
    EXPECT_EQ(m_host.messages()[0].code, 300);
    EXPECT_EQ(m_host.messages()[0].texts[0], L"1");
    EXPECT_EQ(m_host.messages()[1].texts[0], L"0") << "choosing it again asks for none";

    m_desktop.gaugeLength = 0.0;
    // The stored 25.4 comes back, which shows that the first build put 50.8 into the slot and left
    // the coefficient alone.
    build(step);
    EXPECT_EQ(step.valueSlots()[8]->toWideString(), L"25.4") << "no extensometer keeps the stored length";
}

TEST_F(StepEditorTest, ChoiceButtonsTakeTheTensionKeyOnlyForTheNegativeLoadList) {
    PageStep step({{false,
                    true,
                    {{Cell(L"CoefA", 5, 0, L"Yes", L"", L"ListYesNo")},
                     {Cell(L"CoefB", 5, 0, L"Tension", L"", L"ListIdNegativeLoad")}},
                    {}}});
    const KvTestStep::Page page = build(step);
    ASSERT_EQ(page->children().size(), 2u);
    // The choice buttons are reached as edit boxes. An ordinary list leaves the key empty,
    // although both cells have the same control kind.
    EXPECT_EQ(dynamic_cast<ZendalLayoutEditBox*>(page->children()[0].get())->key().text(), L"");
    EXPECT_EQ(dynamic_cast<ZendalLayoutEditBox*>(page->children()[1].get())->key().text(),
              L"CoefTensionOrCompression");
}

TEST_F(StepEditorTest, RowsSharingAToggleKeyAreFramedTogether) {
    PageStep step({{false,
                    true,
                    {{Edit()}, {Edit()}, {Edit()}, {Edit()}, {Edit()}},
                    {L"LoadDistanceToggle", L"LoadDistanceToggle", L"", L"LoadDistanceToggle",
                     L"PreloadToggleLoadDistance"}}});
    const KvTestStep::Page page = build(step);
    std::vector<std::string> frames;
    for (const auto& child : page->children())
        if (auto* const frame = dynamic_cast<ZendalLayoutBackgroundButton*>(child.get())) {
            const std::wstring key = frame->eventId().text();
            frames.push_back(std::string(key.begin(), key.end()) + " " + std::to_string(frame->x()) + "," +
                             std::to_string(frame->y()) + " " + std::to_string(frame->width()) + "x" +
                             std::to_string(frame->height()));
        }
    // Rows 0 and 1 share one frame of 36 + 31 = 67. Row 3 has the same key but starts a new frame
    // at 10 + 3 * 36 = 118, because row 2 without a key lies between them.
    EXPECT_EQ(frames,
              (std::vector<std::string>{"LoadDistanceToggle 12,10 160x67", "LoadDistanceToggle 12,118 160x31",
                                        "PreloadToggleLoadDistance 12,154 160x31"}));
    EXPECT_EQ(step.extras, (std::vector<std::vector<int>>{{0, 7, 190}}));
}

TEST_F(StepEditorTest, APageBuildsNoMoreEditableCellsThanItHasSlots) {
    std::vector<std::vector<KvCoefficientPtr>> rows;
    // The number of rows has to stay above kValueSlots, or the limit would not be reached and the
    // test would show nothing.
    for (int i = 0; i < 21; ++i)
        rows.push_back({Edit()});
    PageStep step({{false, true, rows, {}}});
    // An older value in slot 0 shows whether building really replaces it or keeps what it finds.
    step.valueSlots()[0] = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString(L"old"));
    EXPECT_EQ(build(step)->children().size(), KvTestStep::kValueSlots);
    EXPECT_EQ(step.valueSlots()[0]->toWideString(), L"1") << "building replaces the slots it reaches";
}

// ---- Section headers ----

TEST_F(StepEditorTest, AReleaseOnASectionHeaderAsksForItsToggle) {
    PageStep step({{true, true, {{Edit()}, {Edit()}}, {}},
                   {true, false, {{Edit()}}, {}},
                   {false, true, {{Edit()}}, {}}});
    struct Case {
        int kind;
        int y;
        const wchar_t* posted;
    };
    // The first header answers from 2 to 28, both included. The two rows below it push the second
    // header down by 30 + 2 * 36 = 102, so it answers from 104 to 130. The third section has no
    // header, so 140 posts nothing, and a press is ignored even on a header.
    const Case cases[] = {
        {ZendalLayoutEvent::kLeftUp, 2, L"0"},       {ZendalLayoutEvent::kLeftUp, 28, L"0"},
        {ZendalLayoutEvent::kLeftUp, 1, nullptr},    {ZendalLayoutEvent::kLeftUp, 29, nullptr},
        {ZendalLayoutEvent::kLeftDown, 10, nullptr}, {ZendalLayoutEvent::kLeftUp, 104, L"1"},
        {ZendalLayoutEvent::kLeftUp, 130, L"1"},     {ZendalLayoutEvent::kLeftUp, 131, nullptr},
        {ZendalLayoutEvent::kLeftUp, 140, nullptr},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(std::to_string(entry.kind) + " at " + std::to_string(entry.y));
        // The poster collects over the whole test, so it is emptied to leave just the message of
        // this case.
        m_poster.posted.clear();
        // The cases share one step and count on a release posting a request without opening or
        // closing the section itself; otherwise the headers would move between cases.
        step.toggleSection({}, ZendalLayoutEvent(entry.kind, 50, entry.y));
        const std::vector<std::wstring> wanted =
            entry.posted
                ? std::vector<std::wstring>{std::wstring(L"ToggelSectionExpansion 300 ") + entry.posted}
                : std::vector<std::wstring>{};
        EXPECT_EQ(m_poster.posted, wanted);
    }
}

// ---- Painted panel ----

class Surface {
public:
    Surface(int width, int height)
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)), m_dc(m_surface) {
        // Middle grey lies between the white panel and the dark shadow, so a pixel tells which of
        // them was painted or that neither was.
        m_dc.fillRect(0, 0, width, height, {128, 128, 128, 0, false});
    }
    ~Surface() { cairo_surface_destroy(m_surface); }
    // The flush makes finished drawing visible in the memory read below. Rows are stride bytes
    // apart, which may be more than 4 * width, and the mask removes the byte that RGB24 leaves
    // unused. Coordinates are not checked.
    std::uint32_t rgb(int x, int y) const {
        cairo_surface_flush(m_surface);
        const unsigned char* row =
            cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
        return *reinterpret_cast<const std::uint32_t*>(row + 4 * x) & 0xFFFFFF;
    }
    // Whether some pixel of the rectangle passes the test.
    template <typename Test> bool any(int left, int top, int right, int bottom, Test test) const {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (test(rgb(x, y)))
                    return true;
        return false;
    }
    NimbralOSXPDeviceContext& dc() { return m_dc; }

private:
    cairo_surface_t* m_surface;
    NimbralOSXPDeviceContext m_dc;
};

TEST_F(StepEditorTest, ThePanelIsPaintedWithItsShadowSeparatorAndMarkers) {
    // The same layout as the last case of the walk test, so the places logged there tell where to
    // look here.
    PageStep step({{true, true, {{Edit()}, {Edit()}}, {}}, {true, false, {{Edit()}}, {}}});
    Surface surface(kPageWidth, 200);
    step.drawRow(surface.dc(), kPageWidth, 200, true);
    const auto red = [](std::uint32_t c) {
        return (c >> 16) > 200 && ((c >> 8) & 0xFF) < 80 && (c & 0xFF) < 80;
    };
    const auto dark = [](std::uint32_t c) {
        return (c >> 16) < 100 && ((c >> 8) & 0xFF) < 100 && (c & 0xFF) < 100;
    };
    EXPECT_EQ(surface.rgb(400, 60), 0xFFFFFFu) << "inside the white panel";
    EXPECT_EQ(surface.rgb(598, 60), 0x808080u) << "beyond the shadow";
    // The panel ends at 590 and the shadow at 595, so 592 is shadow alone; below, 130 lies between
    // 128 and 132 in the same way.
    EXPECT_LT(surface.rgb(592, 60) & 0xFF, 0x80u) << "the shadow past the panel's right edge";
    EXPECT_LT(surface.rgb(300, 130) & 0xFF, 0x80u) << "the shadow below the panel";
    EXPECT_TRUE(surface.any(299, 105, 301, 110, [](std::uint32_t c) { return (c & 0xFF) < 0x90; }))
        << "the separator";
    // These rectangles are the ones logged for the "-" and "+" texts. The last check makes sure
    // that the red of section 1 does not reach the header of section 0.
    EXPECT_TRUE(surface.any(12, 5, 37, 25, dark)) << "the expanded marker";
    EXPECT_TRUE(surface.any(12, 107, 37, 127, red)) << "the collapsed marker in its section's colour";
    EXPECT_FALSE(surface.any(12, 5, 37, 25, red));
}

} // namespace
