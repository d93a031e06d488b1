// The data step's open row in the test builder: its heights, its page (the list of results or the
// definition editor of the selected one), its drawing, its presses and the write-back of the edited values.
#include "KvDataStep.h"

#include "ApplicationMessagePoster.h"
#include "CreateCoefficientByClassName.h"
#include "DataStepEditorPages.h"
#include "KvTest.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "StepServices.h"
#include "UiFont.h"
#include "ZendalEditing.h"
#include "ZendalInstanceSeam.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutEvent.h"
#include "ZendalLayoutWindow.h"
#include "ZendalSeamRegistry.h"

#include <algorithm>
#include <array>

namespace {

// Rows count from 0, so the list area is the last row number times 31 plus 51: five results give 4
// * 31 + 51 = 175. The cap of 310 takes hold at ten results, where the sum would be 330.
constexpr std::int32_t kListRow = 31;
constexpr std::int32_t kListMargin = 51;
constexpr std::int32_t kListCap = 310;
constexpr std::int32_t kEmptyList = 56;
constexpr std::int32_t kScopeRow = 41;
constexpr std::int32_t kFormulaExtra = 150;
constexpr std::int32_t kBelowParts = 60;
constexpr int kCorner = 20;
constexpr double kShade = 0.97;
// A tolerance text that stands for no entry in the row (not the unset value).
constexpr const wchar_t* kNoToleranceEntry = L"1000000000.0";

using NimbralOSColors::kWhite;
using NimbralOSColors::kBlack;
constexpr NimbralOSColor kHeading{192, 192, 192, 0, false};
constexpr NimbralOSColor kHolderGrey{128, 128, 128, 0, false};

// The size buttons of the size strip: the size value of their press rectangle and the display size.
constexpr std::array<std::int32_t, 3> kButtonSizeValues{40, 16, 0};
// Runs parallel to kButtonSizeValues: the same index names the same button in both, so the two
// must change together.
constexpr std::array<std::int32_t, 3> kButtonDisplaySizes{24, 32, 64};

// Only the pointer is kept and nothing here deletes it, so the installed object must stay alive
// for as long as current() can return it.
DataStepEditorPages* g_installedPages = nullptr;

// The text a value slot holds; false for an empty slot.
bool SlotText(const std::array<SmartCountedPtr<ZendalData>, KvTestStep::kValueSlots>& slots, std::size_t slot,
              std::wstring& text) {
    // On false the text keeps whatever it held before, so callers must test the answer before
    // using it.
    if (slot >= slots.size() || !slots[slot])
        return false;
    text = slots[slot]->toWideString();
    return true;
}

// The load kind of its tolerances that the test's direction gave; 0 for none.
std::int32_t TakeTestDirection(KvCoefficient& coefficient) {
    std::int32_t loadType = 0;
    std::int32_t toleranceKind = 0;
    // Some callers ignore the returned kind and call this for its effect on the coefficient alone.
    coefficient.applyLoadDirection(loadType, toleranceKind);
    return toleranceKind;
}

KvDataStep::Page PlainWindow(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    return KvDataStep::Page(new ZendalLayoutWindow(x, y, width, height, L""));
}

const ZendalSeamRegistry::Declaration kDataStepEditorPagesSeam(
    "DataStepEditorPages", [] { return g_installedPages != nullptr; }, ZendalSeamRegistry::Default::Real);

} // namespace

// ---- The pages of the windows above ----

DataStepEditorPages::~DataStepEditorPages() = default;

// The slots are built on the first call, so another source file can fill one during static
// initialisation without depending on the order in which files are initialised.
DataStepEditorPages::Slots& DataStepEditorPages::slots() {
    static Slots installed;
    return installed;
}

namespace {

// Each slot an owner above fills is a seam of its own.
const ZendalSeamRegistry::Declaration kSlotSeams[] = {
    {"DataStepEditorPages::coefficientDefinitionView",
     ZendalSeamSlotFilled<&DataStepEditorPages::slots,
                          &DataStepEditorPages::Slots::coefficientDefinitionView>},
    {"DataStepEditorPages::dataStepHolder",
     ZendalSeamSlotFilled<&DataStepEditorPages::slots, &DataStepEditorPages::Slots::dataStepHolder>},
    {"DataStepEditorPages::dataStepPage",
     ZendalSeamSlotFilled<&DataStepEditorPages::slots, &DataStepEditorPages::Slots::dataStepPage>},
};

} // namespace

// Like the two makers below, this hands over to the installed slot when there is one and otherwise
// gives a plain window of the same rectangle. The step and the coefficient reach only the slot.
DataStepEditorPages::Page
DataStepEditorPages::makeCoefficientDefinitionView(std::int32_t x, std::int32_t y, std::int32_t width,
                                                   std::int32_t height, KvDataStep& step,
                                                   const KvCoefficientPtr& coefficient) {
    if (slots().coefficientDefinitionView)
        return slots().coefficientDefinitionView(x, y, width, height, step, coefficient);
    return PlainWindow(x, y, width, height);
}

DataStepEditorPages::Page DataStepEditorPages::makeDataStepHolder(std::int32_t x, std::int32_t y,
                                                                  std::int32_t width, std::int32_t height,
                                                                  NimbralOSColor background,
                                                                  NimbralOSColor second) {
    if (slots().dataStepHolder)
        return slots().dataStepHolder(x, y, width, height, background, second);
    Page holder = PlainWindow(x, y, width, height);
    // The plain holder has a single colour; the second one is used only by an installed slot.
    holder->setBackgroundColour(background);
    return holder;
}

DataStepEditorPages::Page DataStepEditorPages::makeDataStepPage(std::int32_t x, std::int32_t y,
                                                                std::int32_t width, std::int32_t height,
                                                                std::int32_t remainingHeight,
                                                                KvDataStep& step) {
    if (slots().dataStepPage)
        return slots().dataStepPage(x, y, width, height, remainingHeight, step);
    return PlainWindow(x, y, width, height);
}

// An override of the seam comes first, then the installed pages, then a plain default built on
// first use. The answer is looked up on each call, so a later install takes effect at the next
// form that is built.
DataStepEditorPages& DataStepEditorPages::current() {
    if (DataStepEditorPages* fake = ZendalInstanceSeam<DataStepEditorPages>::override())
        return *fake;
    if (g_installedPages)
        return *g_installedPages;
    static DataStepEditorPages plain;
    return plain;
}

void DataStepEditorPages::install(DataStepEditorPages* pages, std::source_location where) {
    g_installedPages = pages;
    kDataStepEditorPagesSeam.recordInstall(where);
}

// ---- Heights ----

KvCoefficientPtr KvDataStep::selectedCoefficient() const {
    // setSelectedIndex stores any number, so the range is checked here. hasSelectedCoefficient
    // tests only for 0 or more and can say yes where this answers empty.
    if (m_selectedIndex < 0 || m_selectedIndex >= static_cast<std::int32_t>(m_dataCoefficients.size()))
        return {};
    return m_dataCoefficients[static_cast<std::size_t>(m_selectedIndex)];
}

// Gives the running end of each part, so a part spans from the previous answer up to its own. With
// five results and a selected one of two scopes, the ends are 175, 217, 283, 390, 492 and 553 for
// parts 1 to 6. Drawing and press handling both use these numbers, so a change here moves the two
// together.
std::int32_t KvDataStep::editorPartHeight(std::int32_t part) const {
    std::int32_t list = kEmptyList;
    if (!m_dataCoefficients.empty()) {
        std::int32_t lastRow = m_dataCoefficients.front()->getRowNo();
        for (const KvCoefficientPtr& coefficient : m_dataCoefficients)
            lastRow = std::max(lastRow, coefficient->getRowNo());
        list = std::min(lastRow * kListRow + kListMargin, kListCap);
    }
    // No selection, or a selected result without scopes, still reserves the height of one scope
    // row.
    std::int32_t scopes = kScopeRow;
    if (const KvCoefficientPtr selected = selectedCoefficient(); selected && selected->scopeCount() >= 1)
        scopes = kScopeRow * selected->scopeCount();
    switch (part) {
    case 0:
        return 0;
    case 1:
        return list;
    case 2:
        return list + 42;
    case 3:
        return list + 108;
    case 4:
        return list + scopes + 133;
    case 5:
        return list + scopes + 235;
    default:
        return part < 0 ? 0 : list + scopes + 296;
    }
}

// A selected result without a format list stops at part 5, because there is no format part to
// show. With five results and nothing selected, the height is 175 + 41 + 296 + 60 = 572.
std::int32_t KvDataStep::contentHeight(bool) const {
    const KvCoefficientPtr selected = selectedCoefficient();
    if (!selected)
        return editorPartHeight(6) + kBelowParts;
    const std::int32_t extra = selected->className() == L"FormulaSuperCoefficient" ? kFormulaExtra : 0;
    if (selected->getFormatListId().empty())
        return editorPartHeight(5) + extra;
    return editorPartHeight(6) + extra + kBelowParts;
}

// ---- Page and drawing ----

void KvDataStep::buildEditorForm(const Page& page, std::int32_t width, std::int32_t height, std::int32_t) {
    // The list may have shrunk since the index was set, so it is brought back into range before it
    // decides which of the two forms is built.
    clampSelection();
    DataStepEditorPages& pages = DataStepEditorPages::current();
    // The definition view takes the place of the list. On this path m_editorPage is not replaced
    // and still refers to the last list page built.
    if (const KvCoefficientPtr selected = selectedCoefficient()) {
        page->addChild(pages.makeCoefficientDefinitionView(10, 5, width - 30, height - 25, *this, selected));
        return;
    }
    std::int32_t lastRow = 0;
    for (const KvCoefficientPtr& coefficient : m_dataCoefficients)
        lastRow = std::max(lastRow, coefficient->getRowNo());
    const std::int32_t listEnd = editorPartHeight(1);
    const Page holder = pages.makeDataStepHolder(12, 6, width - 34, listEnd - 18, kHolderGrey, kWhite);
    // Named for the window list: "Add Data" and "Add Separator" are drawn just below it.
    holder->setId(ZendalDataGuid(kResultsListId));
    // The page is as tall as its rows, while the holder stops at the capped list area. The next
    // argument is what the area has left over: 5 for an empty list, 0 for five results, and -20
    // for ten, where the rows outgrow the cap.
    m_editorPage = pages.makeDataStepPage(0, 0, holder->width(), lastRow * kListRow + kListRow,
                                          listEnd - lastRow * kListRow - kListMargin, *this);
    holder->addChild(m_editorPage);
    page->addChild(holder);
}

void KvDataStep::drawRow(NimbralOSDeviceContext& dc, std::int32_t width, std::int32_t height, bool) {
    dc.fillRoundRectGradient(7, 0, width - 14, height, kCorner, kWhite, kWhite, kShade);
    dc.drawRoundRectSmooth(7, 1, width - 19, height - 5, kCorner, kWhite, 1);
    // With a result selected, its definition view fills the row, so the list's heading and button
    // texts are left out.
    if (selectedCoefficient())
        return;
    const std::int32_t listEnd = editorPartHeight(1);
    dc.drawTextLeft(12, 0, width - 19, 20, kHeading, StepPhrase(L"DisplayDuringRun"), UiFont(16));
    const SmartCountedPtr<NimbralOSTextStyle> buttons = UiFont(28);
    // Both texts sit on the button line, the part between heights 1 and 2 that toggleSection
    // reacts to, so their place must follow that part.
    dc.drawTextLeft(12, listEnd - 5, width - 19, listEnd + 31, kBlack, StepPhrase(L"AddData"), buttons);
    dc.drawTextRight(12, listEnd - 7, width - 24, listEnd + 31, kBlack, StepPhrase(L"AddSeparator"), buttons);
}

std::wstring KvDataStep::sectionTitle(std::int32_t section) const {
    switch (section) {
    case 2:
        return StepPhrase(L"Appearance");
    case 3:
        return StepPhrase(L"Scope");
    case 4:
        return StepPhrase(L"Tolerance");
    case 5:
        return StepPhrase(L"SectionFormat");
    default:
        return {};
    }
}

NimbralOSColor KvDataStep::sectionStyle(std::int32_t section) const {
    return SharedSectionStyle(section);
}

// The right edge is passed in through right and replaced by the button's own. From an edge of 981
// the buttons span 938 to 960, 896 to 926 and 846 to 886. For another button number, left and top
// keep the caller's values.
void KvDataStep::editorRowGeometry(std::int32_t button, std::int32_t size, std::int32_t& left,
                                   std::int32_t& top, std::int32_t& right, std::int32_t& bottom) const {
    const std::int32_t edge = right;
    const std::int32_t stripEnd = editorPartHeight(3);
    switch (button) {
    case 0:
        left = edge - 43, right = edge - 21, bottom = stripEnd - 8;
        break;
    case 1:
        left = edge - 85, right = edge - 55, bottom = stripEnd - 3;
        break;
    case 2:
        left = edge - 135, right = edge - 95, bottom = stripEnd;
        break;
    default:
        right = edge - 5;
        bottom = stripEnd;
        return;
    }
    // A larger size value makes a lower rectangle: 40, 16 and 0 give heights of 24, 48 and 64.
    top = bottom + size - 64;
}

// ---- Presses ----

void KvDataStep::toggleSection(const Page& page, const ZendalLayoutEvent& event) {
    if (event.kind() != ZendalLayoutEvent::kLeftUp)
        return;
    const int x = event.x();
    const int y = event.y();
    const int width = page->width();
    // The lower bound belongs to the part and the upper one does not, so neighbouring parts never
    // both claim a press.
    if (y >= editorPartHeight(1) && y < editorPartHeight(2)) {
        KvTest::deliverSaveDataFields();
        KvTest& test = *gKvTestPtr;
        // The test is given the pointer it already holds for this step, so its list is searched
        // for this object. If the step is not in the list, an empty pointer is passed.
        const auto self = std::find_if(test.steps().begin(), test.steps().end(),
                                       [this](const KvTestStepPtr& step) { return step.get() == this; });
        test.setDataStepUnderEdit(self == test.steps().end() ? KvTestStepPtr() : *self);
        // The left two thirds open the picker and the rest adds a separator. At a width of 900, x
        // = 600 still opens the picker and 601 does not; multiplying keeps the test in whole
        // numbers.
        if (x >= 0 && 3 * x <= 2 * width) {
            PostApplicationMessage(L"SelectCoeffients");
            return;
        }
        setCustomizedDataCoefList(1);
        addResultCoefficient(CreateCoefficientByClassName(L"KvSeparatorDiscoveredCoefficient"), true);
        PostApplicationMessage(L"CloseSelectCoeffients");
        return;
    }
    const KvCoefficientPtr selected = selectedCoefficient();
    // The size strip changes the selected result, so without a selection a press there does
    // nothing.
    if (!selected || y < editorPartHeight(2) || y >= editorPartHeight(3))
        return;
    for (std::size_t button = 0; button < kButtonSizeValues.size(); ++button) {
        std::int32_t left = 0;
        std::int32_t top = 0;
        std::int32_t right = width - 19;
        std::int32_t bottom = 0;
        editorRowGeometry(static_cast<std::int32_t>(button), kButtonSizeValues[button], left, top, right,
                          bottom);
        // Only x is compared, since y is already known to lie in the strip. The zone reaches a few
        // units left of the button: for a left of 938 and a right of 960, presses from 932 to 960
        // count.
        if (x <= left - 7 || x > right)
            continue;
        KvTest::deliverSaveDataFields();
        setCustomizedDataCoefList(1);
        const std::int32_t size = kButtonDisplaySizes[button];
        // A different size is applied and also puts the result on display. Pressing the size it
        // already has toggles the display: a shown result of size 32 is hidden by the 32 button
        // and shown at 64 by the 64 button.
        if (selected->getDisplaySize() != size) {
            selected->setDisplaySize(size);
            selected->setDisplayInResults(true);
        } else {
            selected->setDisplayInResults(!selected->isModeResults());
        }
        renumberRows();
        PostApplicationMessage(L"UpdateSelectedCoef");
        return;
    }
}

// ---- Writing back ----

void KvDataStep::applyEditorValues() {
    const KvCoefficientPtr selected = selectedCoefficient();
    if (!selected)
        return;
    KvCoefficient& coefficient = *selected;
    const auto& slots = valueSlots();
    std::wstring text;
    // The slots are read by position, so this walk must match the order in which the editor fills
    // them. A label takes slot 0, and a separator has none. Each scope then takes one slot plus
    // one for each bound it has, and the two format slots follow. A labelled result with two
    // scopes of two bounds each uses 1 to 3 and 4 to 6, with the formats in 7 and 8.
    std::size_t slot = 0;
    if (!coefficient.isSeparator()) {
        if (SlotText(slots, 0, text) && text != coefficient.label()) {
            setCustomizedDataCoefList(1);
            coefficient.setLabel(text);
        }
        slot = 1;
    }

    for (std::int32_t index = 0; index < coefficient.scopeCount(); ++index) {
        KvScope& scope = *coefficient.getScope(index);
        // The bounds are fetched before the scope's field is written, so the slots counted below
        // match the bounds the scope had at that point.
        const CoefficientFieldPtr bounds[] = {scope.fromOffset(), scope.toOffset()};
        const bool given = SlotText(slots, slot++, text);
        if (given) {
            scope.field().fromWideString(text);
            TakeTestDirection(coefficient);
        }
        // Each bound keeps its slot whether or not the scope's own slot holds a value.
        for (const CoefficientFieldPtr& bound : bounds) {
            if (!bound)
                continue;
            // A bound is written only when its scope's own slot held a value.
            if (given && SlotText(slots, slot, text))
                bound->fromWideString(text);
            ++slot;
        }
    }

    for (std::int32_t index = 0; index < coefficient.toleranceCount(); ++index) {
        const auto row = static_cast<std::size_t>(index);
        // Tolerances come from their edit boxes and not from the slots, so they do not move the
        // slot position. A tolerance without a box is passed over.
        if (row >= m_toleranceRows.size() || !m_toleranceRows[row])
            continue;
        const std::wstring entry = m_toleranceRows[row]->editor()->text();
        // Both texts mean that nothing was entered, so the stored tolerance stays as it was.
        if (entry.empty() || entry == kNoToleranceEntry)
            continue;
        setCustomizedDataCoefList(1);
        coefficient.getTolerance(index)->fromWideString(entry);
    }
    // So that each row shows tension or compression load.
    for (const SmartCountedPtr<ZendalLayoutEditBox>& row : m_toleranceRows)
        if (const std::int32_t kind = TakeTestDirection(coefficient); kind != 0 && row)
            row->editor()->setKind(kind);

    // The format slots are read only for a result with a format list, and both must be filled
    // before the formats change.
    std::wstring decimals;
    if (!coefficient.getFormatListId().empty() && SlotText(slots, slot, text) &&
        SlotText(slots, slot + 1, decimals))
        coefficient.setFormats(coefficient.getFormatListId(), ZendalDataGuid().text(),
                               slots[slot + 1]->toInt());

    // The result starts as valid again, and the two checks then judge it with the values just
    // written.
    coefficient.setIsValid(true);
    coefficient.isValidFromScopes();
    coefficient.isValidWithTolerances();
}

void KvDataStep::applySelectedCoefficient() {
    const KvCoefficientPtr selected = selectedCoefficient();
    if (!selected)
        return;
    applyEditorValues();
    for (std::int32_t index = 0; index < selected->scopeCount(); ++index)
        TakeTestDirection(*selected);
}

void KvDataStep::applyLabelEdit() {
    const KvCoefficientPtr selected = selectedCoefficient();
    std::wstring text;
    if (!selected || !SlotText(valueSlots(), 0, text))
        return;
    // The variable is renamed first, while the result still carries the old label that identifies
    // it. After setLabel the old name would be gone.
    if (selected->className() == L"KvCalcDiscoveredCoefficient" && gKvTestPtr)
        gKvTestPtr->renameCalcVariable(selected->label(), text);
    selected->setLabel(text);
}
