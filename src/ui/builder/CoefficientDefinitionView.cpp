/*
 * Shows one coefficient as a vertical stack of sections and carries edits made there back to it. A
 * constructor picks the coefficient through createToolCoefficients, then buildSections turns the
 * row tables into sections with the makers in the registry. Layout, painting and hit testing walk
 * the shown sections in the same order and add up their stack heights. Mouse, key and named events
 * lead to applySectionEdits, which recomputes on the selected run and announces the result. The
 * coefficient lives in the global gEditedCoefficient, which is empty after a tool is deleted, so
 * it is tested before use.
 */
#include "CoefficientDefinitionView.h"

#include "BreakVisualToolCoefficients.h"
#include "CoefficientDefinitionAlgorithm.h"
#include "CoefficientDefinitionDivider.h"
#include "CoefficientDefinitionSectionColor.h"
#include "CoefficientDefinitionSectionFormula.h"
#include "CoefficientDefinitionSectionName.h"
#include "CoefficientDefinitionSectionScope.h"
#include "CoefficientDefinitionSectionTabs.h"
#include "CoefficientDefinitionSectionTitle.h"
#include "CoefficientDefinitionSectionTolerance.h"
#include "CoefficientDefinitionSectionWhere.h"
#include "CoefficientDefinitionSectionWindow.h"
#include "Coordinator.h"
#include "CurrentDataStep.h"
#include "EditingHelpers.h"
#include "FormulaSuperCoefficient.h"
#include "FormulaVisualToolCoefficients.h"
#include "GraphAnnotations.h"
#include "KvDataStep.h"
#include "KvTest.h"
#include "LayoutCodes.h"
#include "MarkupTextVisualToolCoefficients.h"
#include "NimbralOSDeviceContext.h"
#include "PeakValleyToolCoefficients.h"
#include "PointVisualToolCoefficients.h"
#include "RangeToolCoefficients.h"
#include "RequestRedraw.h"
#include "RunViewsAccess.h"
#include "SlopeVisualToolCoefficients.h"
#include "TarvishProduct.h"
#include "ToolSetup.h"
#include "VisualToolMakers.h"
#include "ZendalLayoutEvent.h"

#include <map>
#include <utility>

namespace {

// ---- Toolbar ids and the tool-coefficient objects they make ----

struct ToolbarEntry {
    // Compared exactly with the requested id; the first matching row wins.
    const wchar_t* toolbarId;
    // Returns a newly allocated object that the caller must own.
    KvCoefficient* (*make)(const wchar_t* toolId, const wchar_t* algorithm);
    // Null, like algorithm, in the MakeDefault rows, whose maker ignores both.
    const wchar_t* toolId;
    const wchar_t* algorithm;
    // Set on the finished object instead of passed to its constructor. Only the four point
    // variants use it, since PointVisualToolCoefficients is made here without arguments.
    const wchar_t* algorithmAfterwards;
};

// Takes two arguments it ignores so that it has the same signature as MakeWith and both fit the
// table's function pointer.
template <class T> KvCoefficient* MakeDefault(const wchar_t*, const wchar_t*) {
    return new T;
}
// Passes both strings to the constructor, so a row using it needs a non-null tool id and
// algorithm.
template <class T> KvCoefficient* MakeWith(const wchar_t* toolId, const wchar_t* algorithm) {
    return new T(toolId, algorithm);
}

// In test order. The tool id stored is the family's, not the button's ("TbAverage", "TbBreakDrop").
constexpr ToolbarEntry kToolbarIds[] = {
    {L"TbPeakOrValley", MakeDefault<SinglePeakOrValleyVisualToolCoefficients>, nullptr, nullptr, nullptr},
    {L"TbAveragePeaksOrValleys", MakeDefault<AveragePeaksOrValleysVisualToolCoefficients>, nullptr, nullptr,
     nullptr},
    {L"TbCountPeaksOrValleys", MakeDefault<CountPeaksOrValleysVisualToolCoefficients>, nullptr, nullptr,
     nullptr},
    {L"TbPeak", MakeDefault<PeakVisualToolCoefficients>, nullptr, nullptr, nullptr},
    {L"TbValley", MakeDefault<ValleyVisualToolCoefficients>, nullptr, nullptr, nullptr},
    {L"TbAverageValleys", MakeDefault<AverageValleysVisualToolCoefficients>, nullptr, nullptr, nullptr},
    {L"TbMinMax", MakeWith<MinMaxVisualToolCoefficients>, L"TbMinMax", L"MinimumAlgorithm", nullptr},
    {L"TbMinMultiRun", MakeWith<MinMaxVisualToolCoefficients>, L"TbMinMultiRun", L"MinimumMultiRunAlgorithm",
     nullptr},
    {L"TbMaxMultiRun", MakeWith<MinMaxVisualToolCoefficients>, L"TbMaxMultiRun", L"MaximumMultiRunAlgorithm",
     nullptr},
    {L"TbAvgMultiRun", MakeWith<AverageVisualToolCoefficients>, L"TbAvgMultiRun", L"AverageMultiRunAlgorithm",
     nullptr},
    {L"TbMinMaxAvg", MakeWith<AverageVisualToolCoefficients>, L"TbMinMaxAvg", L"AverageAlgorithm", nullptr},
    {L"TbAverage", MakeWith<AverageVisualToolCoefficients>, L"TbMinMaxAvg", L"AverageAlgorithm", nullptr},
    {L"TbEnvelope", MakeWith<EnvelopeVisualToolCoefficients>, L"TbEnvelope", L"EnvelopeAlgorithm", nullptr},
    {L"TbDelta", MakeWith<DeltaVisualToolCoefficients>, L"TbDelta", L"DeltaAlgorithm", nullptr},
    {L"TbDeltaMultiRun", MakeWith<DeltaVisualToolCoefficients>, L"TbDeltaMultiRun", L"DeltaMultiRunAlgorithm",
     nullptr},
    {L"TbWork", MakeDefault<WorkVisualToolCoefficients>, nullptr, nullptr, nullptr},
    {L"TbFormula", MakeDefault<FormulaVisualToolCoefficients>, nullptr, nullptr, nullptr},
    {L"TbPoint", MakeDefault<PointVisualToolCoefficients>, nullptr, nullptr, nullptr},
    {L"TbPointLimit", MakeDefault<PointVisualToolCoefficients>, nullptr, nullptr, L"LimitAlgorithm"},
    {L"TbPointSlopeIntersection", MakeDefault<PointVisualToolCoefficients>, nullptr, nullptr,
     L"SlopeIntersection"},
    {L"TbPointEnvelope", MakeDefault<PointVisualToolCoefficients>, nullptr, nullptr, L"EnvelopeAlgorithm"},
    {L"TbPointOffsetYield", MakeDefault<PointVisualToolCoefficients>, nullptr, nullptr,
     L"OffsetYieldAlgorithm"},
    {L"TbSlope", MakeDefault<SlopeVisualToolCoefficients>, nullptr, nullptr, nullptr},
    {L"TbSlopeFit", MakeDefault<SlopeVisualToolCoefficients>, nullptr, nullptr, nullptr},
    {L"TbBreakTool", MakeWith<BreakVisualToolCoefficients>, L"TbBreakTool", L"BreakDropAlgorithm", nullptr},
    {L"TbBreakDrop", MakeWith<BreakVisualToolCoefficients>, L"TbBreakTool", L"BreakDropAlgorithm", nullptr},
    {L"TbBreakRate", MakeWith<BreakVisualToolCoefficients>, L"TbBreakTool", L"BreakRateAlgorithm", nullptr},
    {L"TbMarkupText", MakeDefault<MarkupTextVisualToolCoefficients>, nullptr, nullptr, nullptr},
};

// ---- The stack ----

using Condition = bool (*)(const KvCoefficient&);

// One section of the stack: its class, its expanded-state key and the coefficient query that asks for
// it. A row without a query leaves the decision to the registered maker (the coefficient has no such
// query of its own yet).
struct StackRow {
    // The key into the registry, so it must match a registered name exactly; a row whose name is
    // not registered yields no section.
    const wchar_t* className;
    // Handed to the section as its expanded-state key. Rows with the same key share that state, as
    // the name and formula rows do.
    const wchar_t* key;
    // Null in the name and where rows, which then appear whenever a maker is registered for them.
    Condition condition;
};

// Rows are appended in table order, which is the order from top to bottom on screen. These come
// first for both kinds of coefficient.
constexpr StackRow kFirstRows[] = {
    {L"CoefficientDefinitionSectionTabs", L"SectionExpandedTabs",
     [](const KvCoefficient& c) { return c.toolCoefficientCount() > 0; }},
    {L"CoefficientDefinitionSectionTitle", L"SectionExpandedTitle",
     [](const KvCoefficient& c) { return c.hasTitleSection(); }},
    {L"CoefficientDefinitionSectionName", L"SectionExpandedName", nullptr},
};
// Used when the coefficient holds no tool coefficients. The divider stands above the tolerances
// here, but below them in the tool rows.
constexpr StackRow kPlainRows[] = {
    {L"CoefficientDefinitionDivider", L"SectionExpandedDivider",
     [](const KvCoefficient& c) { return c.hasDividerSection(); }},
    {L"CoefficientDefinitionSectionTolerance", L"SectionExpandedTolerance",
     [](const KvCoefficient& c) { return c.toleranceCount() > 0; }},
};
// The formula section shares the name section's expanded state.
constexpr StackRow kToolRows[] = {
    {L"CoefficientDefinitionSectionWhere", L"SectionExpandedWhere", nullptr},
    {L"CoefficientDefinitionSectionColor", L"SectionExpandedColor",
     [](const KvCoefficient& c) { return c.hasColorSection(); }},
    {L"CoefficientDefinitionSectionTolerance", L"SectionExpandedTolerance",
     [](const KvCoefficient& c) { return c.toleranceCount() > 0; }},
    {L"CoefficientDefinitionDivider", L"SectionExpandedDivider",
     [](const KvCoefficient& c) { return c.hasDividerSection(); }},
    {L"CoefficientDefinitionAlgorithm", L"SectionExpandedAlgorithm",
     [](const KvCoefficient& c) { return c.hasAlgorithmSection(); }},
    {L"CoefficientDefinitionSectionFormula", L"SectionExpandedName",
     [](const KvCoefficient& c) { return c.hasFormulaSection(); }},
    {L"CoefficientDefinitionSectionScope", L"SectionExpandedScope",
     [](const KvCoefficient& c) { return c.hasScopeSection(); }},
    {L"CoefficientDefinitionSectionWindow", L"SectionExpandedWindow",
     [](const KvCoefficient& c) { return c.hasWindowSection(); }},
};

// The unnamed flag only gives this maker the signature the registry expects; these section classes
// have no use for it.
template <class T>
CoefficientDefinitionSectionPtr MakeSmall(const KvCoefficientPtr& coefficient, const ZendalDataGuid& key,
                                          const ZendalDataGuid& updateEvent, bool) {
    return CoefficientDefinitionSectionPtr(new T(coefficient, key, updateEvent));
}

// The name and formula sections also take the view's start flag.
template <class T>
CoefficientDefinitionSectionPtr MakeWithStartFlag(const KvCoefficientPtr& coefficient,
                                                  const ZendalDataGuid& key,
                                                  const ZendalDataGuid& updateEvent, bool startFlag) {
    return CoefficientDefinitionSectionPtr(new T(coefficient, key, updateEvent, startFlag));
}

// The map is a local static, so it is filled on first use. A registerSection call made during
// static initialisation elsewhere therefore still finds it built, with the entries below in place.
// It is returned by reference so that registrations change the one shared map.
std::map<std::wstring, CoefficientDefinitionView::SectionMaker>& Registry() {
    static std::map<std::wstring, CoefficientDefinitionView::SectionMaker> registry = {
        {L"CoefficientDefinitionSectionTabs", MakeSmall<CoefficientDefinitionSectionTabs>},
        {L"CoefficientDefinitionSectionTitle", MakeSmall<CoefficientDefinitionSectionTitle>},
        {L"CoefficientDefinitionDivider", MakeSmall<CoefficientDefinitionDivider>},
        {L"CoefficientDefinitionSectionWindow", MakeSmall<CoefficientDefinitionSectionWindow>},
        {L"CoefficientDefinitionSectionName", MakeWithStartFlag<CoefficientDefinitionSectionName>},
        {L"CoefficientDefinitionSectionColor", MakeSmall<CoefficientDefinitionSectionColor>},
        {L"CoefficientDefinitionSectionTolerance", MakeSmall<CoefficientDefinitionSectionTolerance>},
        {L"CoefficientDefinitionAlgorithm", MakeSmall<CoefficientDefinitionAlgorithm>},
        {L"CoefficientDefinitionSectionWhere", MakeSmall<CoefficientDefinitionSectionWhere>},
        {L"CoefficientDefinitionSectionScope", MakeSmall<CoefficientDefinitionSectionScope>},
        {L"CoefficientDefinitionSectionFormula", MakeWithStartFlag<CoefficientDefinitionSectionFormula>},
    };
    return registry;
}

// The selected run when the current test has a data step and runs; empty otherwise.
KvRunPtr SelectedRunForComputing() {
    // The data step is asked for first, so the test is dereferenced only once a current data step
    // is known.
    if (!CurrentDataStep() || gKvTestPtr->runs().empty())
        return {};
    return RunViewsAccess::current().selectedRun();
}

// The run id goes along with the samples, so the result can be kept per run.
void ComputeOn(KvCoefficient& coefficient, const KvRun& run) {
    coefficient.computeResult(run.runId(), run.samples());
}

void RefreshDesktopParts() {
    Coordinator::instance().refreshDesktopParts(0);
}

} // namespace

// Walks the table for an exact match and answers an empty pointer for an unknown id, which
// createToolCoefficients takes to mean that the label is no toolbar button. For example,
// "TbBreakRate" makes a BreakVisualToolCoefficients with tool id "TbBreakTool" and
// "BreakRateAlgorithm".
KvCoefficientPtr MakeToolCoefficientsForToolbarId(const std::wstring& toolbarId) {
    for (const ToolbarEntry& entry : kToolbarIds) {
        if (toolbarId != entry.toolbarId)
            continue;
        // The raw pointer goes straight into the counted pointer, so the object is owned before
        // anything else is called on it.
        const KvCoefficientPtr made(entry.make(entry.toolId, entry.algorithm));
        // For "TbPointLimit" this replaces whatever algorithm the default constructor chose with
        // "LimitAlgorithm"; for "TbPoint" it is skipped and the default stays.
        if (entry.algorithmAfterwards)
            made->setAlgorithmName(entry.algorithmAfterwards);
        return made;
    }
    return {};
}

// ---- Construction ----

CoefficientDefinitionView::CoefficientDefinitionView(int x, int y, int width, int height,
                                                     std::wstring labelText, std::wstring toolName,
                                                     std::int32_t toolCoefficientIndex,
                                                     std::wstring firstTabLabel)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown"), m_labelText(std::move(labelText)),
      m_toolName(std::move(toolName)), m_firstTabLabel(std::move(firstTabLabel)),
      m_toolCoefficientIndex(toolCoefficientIndex) {
    // The window itself exists in any case. Each early return below leaves it without sections and
    // leaves gEditedCoefficient as it was.
    if (!gKvTestPtr)
        return;
    const KvTest& test = *gKvTestPtr;
    // A new tool can be set up only on a stopped test that has runs, one of them selected; an
    // index of -1 means no selection.
    if (test.runs().empty() || !test.stopped() || test.isRunning() ||
        RunViewsAccess::current().selectedRunIndex() == -1)
        return;
    KvDataStep* const dataStep = CurrentDataStep();
    if (!dataStep)
        return;
    // Must be set before buildSections, because makeSection hands a copy to each section as it is
    // made.
    m_updateEvent = L"UpdateResultsView";
    // The start flag is true only on this path; it reaches the name and formula sections.
    if (createToolCoefficients(*dataStep))
        buildSections(true);
}

// Opens an existing coefficient in the given data step, without asking for a stopped test or a
// selected run. The coefficient serves to choose the label: createToolCoefficients then sets
// gEditedCoefficient again from that label.
CoefficientDefinitionView::CoefficientDefinitionView(int x, int y, int width, int height,
                                                     std::wstring labelText, std::wstring toolName,
                                                     std::int32_t toolCoefficientIndex,
                                                     std::wstring firstTabLabel,
                                                     const KvCoefficientPtr& coefficient,
                                                     KvDataStep& dataStep)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown"), m_labelText(std::move(labelText)),
      m_toolName(std::move(toolName)), m_firstTabLabel(std::move(firstTabLabel)),
      m_toolCoefficientIndex(toolCoefficientIndex) {
    if (!gKvTestPtr)
        return;
    m_updateEvent = L"UpdateSelectedCoef";
    gEditedCoefficient = coefficient;
    // A group type id takes the place of the label text passed in, so a member of a tool opens the
    // whole tool. Without one, the label text passed in is used.
    if (coefficient && !coefficient->getGroupTypeId().empty())
        m_labelText = coefficient->getGroupTypeId();
    // The answer is not needed here, since buildSections does nothing when no coefficient was
    // found.
    createToolCoefficients(dataStep);
    buildSections(false);
}

CoefficientDefinitionView::~CoefficientDefinitionView() = default;

// Adds or replaces the maker for a class name; an empty maker removes the entry, and rows with
// that name are then skipped. It affects sections made afterwards, not those already in a view.
void CoefficientDefinitionView::registerSection(const std::wstring& className, SectionMaker maker) {
    if (maker)
        Registry()[className] = std::move(maker);
    else
        Registry().erase(className);
}

CoefficientDefinitionView::SectionMaker
CoefficientDefinitionView::registeredSection(const std::wstring& className) {
    // Looks up with find, because operator[] would add an empty maker for an unknown name.
    const auto found = Registry().find(className);
    return found == Registry().end() ? SectionMaker() : found->second;
}

// ---- Choosing the coefficient and building the stack ----

bool CoefficientDefinitionView::createToolCoefficients(KvDataStep& dataStep) {
    // A coefficient without a label is never matched by an empty label text.
    gEditedCoefficient = m_labelText.empty() ? KvCoefficientPtr() : dataStep.findResultByLabel(m_labelText);
    // An existing result with this label is edited as it is, without adding tool members. The one
    // exception is the discovered calculation below, which first has to be wrapped.
    if (gEditedCoefficient) {
        if (gEditedCoefficient->className() != L"KvCalcDiscoveredCoefficient")
            return true;
        // This second pointer keeps the found coefficient alive while gEditedCoefficient is
        // pointed at the new wrapper.
        const KvCoefficientPtr found = gEditedCoefficient;
        gEditedCoefficient = KvCoefficientPtr(new VariableVisualToolCoefficients);
        gEditedCoefficient->addToolCoefficient(found);
        // The wrapper's first member is the coefficient just added, so its tab is the one to show.
        m_toolCoefficientIndex = 0;
    }
    // A label that is a toolbar id starts a new tool object; any other label leaves the choice
    // made above untouched.
    if (KvCoefficientPtr made = MakeToolCoefficientsForToolbarId(m_labelText))
        gEditedCoefficient = std::move(made);
    // Neither a result nor a toolbar id: there is nothing to edit, and the caller builds no
    // sections.
    if (!gEditedCoefficient)
        return false;
    if (!m_toolName.empty()) {
        // Asks for the tool's members by number until one is missing, so they are added in number
        // order. With labels A, B, C and a first tab label of B, the index becomes 1. If two
        // members carry that label the later one wins; if none does, the earlier index stays.
        for (int n = 0;; ++n) {
            const KvCoefficientPtr member = FindToolCoefficient(dataStep, m_toolName, n);
            if (!member)
                break;
            gEditedCoefficient->addToolCoefficient(member);
            if (member->label() == m_firstTabLabel)
                m_toolCoefficientIndex = n;
        }
    }
    // Reached for new or wrapped tools only; an existing result returned earlier and leaves the
    // test's visual tool selection alone.
    if (gKvTestPtr)
        gKvTestPtr->selectVisualTool(m_toolName);
    return true;
}

// Answers an empty pointer when no maker is registered under the name, which buildSections treats
// as a row to leave out.
CoefficientDefinitionSectionPtr CoefficientDefinitionView::makeSection(const std::wstring& className,
                                                                       const wchar_t* key, bool startFlag) {
    const auto found = Registry().find(className);
    if (found == Registry().end())
        return {};
    return found->second(gEditedCoefficient, ZendalDataGuid(key), ZendalDataGuid(m_updateEvent), startFlag);
}

void CoefficientDefinitionView::buildSections(bool startFlag) {
    if (!gEditedCoefficient)
        return;
    KvCoefficient& coefficient = *gEditedCoefficient;
    // Set before the row conditions and makers run, so that they all query the coefficient with
    // the chosen tab already current.
    coefficient.setToolIndex(m_toolCoefficientIndex);
    const auto append = [&](const StackRow& row) {
        // A row must pass two gates: its condition, if it has one, and a maker in the registry.
        if (row.condition && !row.condition(coefficient))
            return;
        if (CoefficientDefinitionSectionPtr section = makeSection(row.className, row.key, startFlag))
            m_sections.push_back(std::move(section));
    };
    for (const StackRow& row : kFirstRows)
        append(row);
    // The same count decides the tabs row above, so tabs appear only together with the tool rows.
    if (coefficient.toolCoefficientCount() == 0)
        for (const StackRow& row : kPlainRows)
            append(row);
    else
        for (const StackRow& row : kToolRows)
            append(row);
    // Positions come after all sections exist. With a shown section 80 high, a hidden one and a
    // shown one 67 high, the controls start at 0 and 80 and the next would start at 147.
    std::int32_t y = 0;
    for (const CoefficientDefinitionSectionPtr& section : m_sections) {
        // Hidden sections take no height. Painting and hit testing skip them in the same way, and
        // the three walks must agree or clicks would land on the wrong section.
        if (!section->isShown())
            continue;
        const std::int32_t height = section->stackHeight();
        section->buildControls(*this, 0, y, width());
        y += height;
    }
}

// ---- Painting ----

void CoefficientDefinitionView::beginClip(DeviceContext dc) {
    // Saves the clip before narrowing it, so that endClip can bring the earlier one back. The two
    // calls must be paired.
    dc->saveClip();
    dc->clipToRect(0, 0, width(), height());
}

void CoefficientDefinitionView::endClip(DeviceContext dc) {
    // The view's own clip is dropped first, then the saved one is restored.
    dc->clearClip();
    dc->restoreClip();
}

void CoefficientDefinitionView::paintContent(DeviceContext dc) {
    if (!gEditedCoefficient)
        return;
    // The y values must follow the same rule as in buildSections, so that each section is drawn
    // behind its own controls.
    std::int32_t y = 0;
    for (const CoefficientDefinitionSectionPtr& section : m_sections) {
        if (!section->isShown())
            continue;
        section->draw(dc, 0, y, width());
        y += section->stackHeight();
    }
    // Keeps 10 units free below the last section. At height 400, sections ending at 450 give -60,
    // which becomes the scroll minimum; sections ending at 380 give 10, so the minimum is 0 and
    // nothing needs scrolling. It is worked out again on each paint, so it follows sections that
    // change height.
    const std::int32_t spare = height() - y - 10;
    m_scrollMinimum = spare < 0 ? spare : 0;
}

// ---- Input ----

bool CoefficientDefinitionView::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    // A press is claimed only while the mouse is not captured and a release only while it is, so a
    // release belonging to a press made elsewhere is not claimed here. Events not claimed are left
    // to the base class to decide.
    switch (event.kind()) {
    case ZendalLayoutEvent::kLeftDown:
        if (!hasMouseCapture())
            return true;
        break;
    case ZendalLayoutEvent::kLeftUp:
        if (hasMouseCapture())
            return true;
        break;
    case ZendalLayoutEvent::kCharacter:
        return true;
    default:
        break;
    }
    return ZendalLayoutWindow::acceptsPointerEvent(event);
}

bool CoefficientDefinitionView::offerToSections(const ZendalLayoutEvent& event) {
    // The offset is the top of the current section within the stack, grown only by the sections
    // shown above it.
    std::int32_t offset = 0;
    for (const CoefficientDefinitionSectionPtr& section : m_sections) {
        if (!section->isShown())
            continue;
        if (section->hitTitleBar(event, offset)) {
            // Captured before the click is handled and even if the click is then declined. In that
            // case the search goes on, and a later section that is hit takes over the capture.
            m_capturedSection = section;
            if (section->handleClick(event, offset))
                return true;
        }
        offset += section->stackHeight();
    }
    return false;
}

bool CoefficientDefinitionView::handleInput(ZendalLayoutEvent event, int* closeFlag) {
    const int kind = event.kind();
    // While a section is captured, it alone gets the release; other events are swallowed until
    // then.
    if (m_capturedSection) {
        if (kind == ZendalLayoutEvent::kLeftUp) {
            releaseMouse();
            // The local pointer keeps the section alive through its click, while the member is
            // already empty should that click lead back into this view.
            const CoefficientDefinitionSectionPtr captured = std::move(m_capturedSection);
            // Empties the member whether or not the move did.
            m_capturedSection.reset();
            // The section gets the release wherever the pointer is, with offset 0 instead of its
            // place in the stack.
            captured->handleClick(event, 0);
            applySectionEdits(true, 0);
        }
        return true;
    }
    if (kind == ZendalLayoutEvent::kLeftDown) {
        // A scrolling page records the press as the start of a drag; it captures and redraws alike.
        if (scrollsContent()) {
            ZendalLayoutWindow::handleInput(event, closeFlag);
        } else {
            captureMouse();
            RequestRedraw();
        }
        // Edits are applied at once only if a section took the press. One that was hit but
        // declined it may still be captured and gets the release.
        if (offerToSections(event))
            applySectionEdits(true, 0);
        return true;
    }
    if (kind == ZendalLayoutEvent::kLeftUp) {
        releaseMouse();
        // The release ended a scroll drag, not a click, so no section sees it and no edits are
        // applied.
        if (isDragged()) {
            clearDragged();
            return false;
        }
        RequestRedraw();
        const bool taken = offerToSections(event);
        // The release ends the press: no section stays captured for the next one.
        m_capturedSection.reset();
        if (taken)
            return true;
        // A click that no section took still commits pending edits, as when the user clicks on
        // empty space to leave a field.
        applySectionEdits(true, 1);
        return true;
    }
    // Tab (9) and Enter (13) commit the edits, but the answer is false, so the key is not reported
    // as used up.
    if (kind == ZendalLayoutEvent::kCharacter && (event.character() == 9 || event.character() == 13)) {
        applySectionEdits(true, 1);
        return false;
    }
    return ZendalLayoutWindow::handleInput(event, closeFlag);
}

// ---- Edits and recomputation ----

bool CoefficientDefinitionView::computeOnSelectedRun() {
    // Answers false when there is no data step, run, selected run or coefficient;
    // applySectionEdits then announces nothing.
    const KvRunPtr run = SelectedRunForComputing();
    if (!run || !gEditedCoefficient)
        return false;
    ComputeOn(*gEditedCoefficient, *run);
    return true;
}

// The common way to commit: each section writes its edits, then one recomputation covers them all,
// and only then are the tool coefficients announced as changed.
void CoefficientDefinitionView::applySectionEdits(bool clearFocus, std::int32_t) {
    if (!gEditedCoefficient)
        return;
    // Only the LostFocus event passes false; the other callers clear the focus before the sections
    // are asked for their edits.
    if (clearFocus)
        clearFocusInTree();
    bool changed = false;
    // applyEdits stands to the left of ||, so it runs for every section. The other way round, the
    // first section to report a change would keep the later ones from applying theirs.
    for (const CoefficientDefinitionSectionPtr& section : m_sections)
        changed = section->applyEdits() || changed;
    if (!changed || !computeOnSelectedRun())
        return;
    // Held locally so that the loop keeps working on the same coefficient even if a change handler
    // replaces the global.
    const KvCoefficientPtr edited = gEditedCoefficient;
    for (std::int32_t i = 0; i < edited->toolCoefficientCount(); ++i)
        CoefficientDefinitionChanged(edited->toolCoefficientAt(i));
}

// The opposite direction to applySectionEdits: the sections re-read the coefficient. A change may
// recompute the result, but it is not announced.
void CoefficientDefinitionView::recalculateSections(bool recompute) {
    if (!gEditedCoefficient)
        return;
    bool changed = false;
    // As above, the call comes first so that no section is skipped.
    for (const CoefficientDefinitionSectionPtr& section : m_sections)
        changed = section->refreshEdits() || changed;
    if (changed && recompute)
        computeOnSelectedRun();
}

// ---- Delete and lock ----

bool CoefficientDefinitionView::deleteNeedsConfirmation() {
    // Only a tool that scopes still refer to needs a question; the null and data step tests come
    // first because the last call dereferences the test.
    return gEditedCoefficient && gEditedCoefficient->isToolCoefficient() && CurrentDataStep() &&
           gKvTestPtr->toolReferencedByScopes(gEditedCoefficient);
}

void CoefficientDefinitionView::deleteSelectedCoefficient() {
    if (!gEditedCoefficient)
        return;
    clearFocusInTree();
    KvDataStep* const dataStep = CurrentDataStep();
    // Keeps the coefficient alive while the steps below take it out of the test, its columns and
    // the data step.
    const KvCoefficientPtr edited = gEditedCoefficient;
    // A plain coefficient is removed by id and label together, and the data-view columns are
    // pruned only if something was really removed.
    if (!edited->isToolCoefficient()) {
        // The coefficient has no deletion mark for the data step to honour later: it goes now.
        if (dataStep && dataStep->removeCoefficientByIdAndLabel(edited->getCoefficientId(), edited->label()))
            gKvTestPtr->pruneDataViewColumns();
        return;
    }
    if (!dataStep)
        return;
    KvTest& test = *gKvTestPtr;
    // Everything that refers to the tool goes first: scopes, columns, then its annotation. The
    // data step drops the group itself only at the end.
    test.detachScopesFromGroup(edited);
    test.removeGroupColumns(edited);
    if (GraphAnnotations* const annotations = GraphAnnotations::current())
        annotations->removeToolOfCoefficient(edited);
    RefreshDesktopParts();
    // A tool never placed has no name: an empty name would take every result of no tool with it.
    const std::wstring toolName = edited->toolName();
    if (!toolName.empty())
        dataStep->removeGroup(toolName);
    gEditedCoefficient.reset();
}

void CoefficientDefinitionView::deleteAllCoefficients() {
    KvDataStep* const dataStep = CurrentDataStep();
    if (!dataStep)
        return;
    // Clears the whole list without looking at locks, so the data-view columns are rebuilt from
    // the defaults instead of pruned.
    dataStep->dataCoefficients()->clear();
    gKvTestPtr->graphAnnotations().removeAll();
    RefreshDesktopParts();
    gKvTestPtr->buildDefaultDataViewColumns();
    gEditedCoefficient.reset();
}

void CoefficientDefinitionView::deleteUnlockedCoefficients() {
    KvDataStep* const dataStep = CurrentDataStep();
    if (!dataStep)
        return;
    // Works on annotations and coefficients separately, each side judging its own locks; the
    // columns are pruned last, once the remaining coefficients are known.
    if (GraphAnnotations* const annotations = GraphAnnotations::current())
        annotations->removeUnlocked();
    RefreshDesktopParts();
    dataStep->removeUnlockedCoefficients();
    gKvTestPtr->pruneDataViewColumns();
    gEditedCoefficient.reset();
}

void CoefficientDefinitionView::deleteTemporaryCoefficients() {
    if (!CurrentDataStep())
        return;
    // The test reads which tools are temporary before they go: multi-run tools and temporary markers.
    gKvTestPtr->removeTemporaryCoefficients();
    // Must follow the coefficient removal above, which still needs to see these tools.
    gKvTestPtr->removeTemporaryVisualTools();
    RefreshDesktopParts();
    gKvTestPtr->pruneDataViewColumns();
    gEditedCoefficient.reset();
}

void CoefficientDefinitionView::toggleSelectedLock() {
    // Pending edits are written before the lock state changes.
    applySectionEdits(true, 0);
    if (gEditedCoefficient)
        gEditedCoefficient->setLockedFromEditing(gEditedCoefficient->isLockedFromEditing() ? 0 : 1);
}

void CoefficientDefinitionView::toggleAllLocks() {
    applySectionEdits(true, 0);
    KvDataStep* const dataStep = CurrentDataStep();
    if (!gEditedCoefficient || !dataStep)
        return;
    // One value, the opposite of the edited coefficient's state, goes to every coefficient; they
    // are not flipped one by one. If the edited one is locked and the others are mixed, all end up
    // unlocked.
    const std::int32_t locked = gEditedCoefficient->isLockedFromEditing() ? 0 : 1;
    for (const KvCoefficientPtr& coefficient : *dataStep->dataCoefficients())
        if (coefficient)
            coefficient->setLockedFromEditing(locked);
}

// ---- Named events ----

void CoefficientDefinitionView::post(const wchar_t* id, const std::wstring& text1, const std::wstring& text2,
                                     const std::wstring& text3, const std::wstring& text4) const {
    TarvishProduct::instance().postMessage(ZendalDataGuid(id), LayoutCode::kEvent, text1, text2, text3, text4,
                                           {});
}

// Answers true when the id is one handled here, even if there was nothing to do, and false for any
// other id.
bool CoefficientDefinitionView::actOnEvent(const std::wstring& id, const std::wstring& text1) {
    static const wchar_t* const kApplyingEvents[] = {
        L"CoefWhereResultsShow",
        L"CoefWhereDataViewShow",
        L"CoefWhereGraphShow",
        L"CoefWhereSlopeShow",
        L"CoefWherePinShow",
        L"CoefWhereResultsHide",
        L"CoefWhereDataViewHide",
        L"CoefWhereGraphHide",
        L"CoefWhereSlopeHide",
        L"CoefWherePinHide",
        L"ColorId1",
        L"ColorId2",
        L"ColorId3",
        L"ColorId4",
        L"ColorId5",
        L"ButtonActivated",
    };
    // These ids all mean that a switch, colour or button in some section was used, so the
    // sections' edits are committed straight away.
    for (const wchar_t* applying : kApplyingEvents)
        if (id == applying) {
            applySectionEdits(true, 0);
            return true;
        }
    if (id == L"DoneCoefDefinition") {
        // Edits go in before the rows are renumbered, and the follow-up events are posted only
        // after both.
        applySectionEdits(true, 0);
        // Column 0 and row numbers by list position (the data step's renumbering).
        if (KvDataStep* const dataStep = CurrentDataStep())
            dataStep->renumberRows();
        post(L"DeselectAllAnnotations");
        post(L"DoneCoefDefinition2");
        return true;
    }
    if (id == L"LostFocus") {
        applySectionEdits(false, 0);
        return true;
    }
    if (id == L"AssignNextAnchor") {
        if (GraphAnnotations* const annotations = GraphAnnotations::current())
            annotations->assignNextAnchor(text1);
        return true;
    }
    // Both ways lead to DeleteCoefsYes: posted directly, or passed as the last text of the
    // question so that the yes answer can raise it.
    if (id == L"DeleteTestBuilder") {
        if (deleteNeedsConfirmation())
            post(L"YesNo", L"DeleteCoefsConfirmation", L"MessageYes", L"MessageNo", L"DeleteCoefsYes");
        else
            post(L"DeleteCoefsYes");
        return true;
    }
    // The deletion comes before the closing event. Once gEditedCoefficient is empty, the
    // DoneCoefDefinition branch finds no edits to apply and goes on to renumber the rows.
    if (id == L"DeleteCoefsYes") {
        deleteSelectedCoefficient();
        post(L"DoneCoefDefinition");
        return true;
    }
    if (id == L"DeleteAllCoefficients") {
        deleteAllCoefficients();
        post(L"DoneCoefDefinition");
        return true;
    }
    if (id == L"DeleteAllUnlockedCoefficients") {
        // Without the right to edit the test, the same command removes only the temporary
        // coefficients and tools.
        if (CanEditCurrentTest())
            deleteUnlockedCoefficients();
        else
            deleteTemporaryCoefficients();
        post(L"DoneCoefDefinition");
        return true;
    }
    if (id == L"ToggleCoefficientLock") {
        toggleSelectedLock();
        post(L"RegenerateCoefDefinitionFields");
        post(L"UpdateWhateverCoefficientDefinition");
        RefreshDesktopParts();
        return true;
    }
    if (id == L"ToggleAllCoefficientLocks") {
        toggleAllLocks();
        post(L"RegenerateCoefDefinitionFields");
        RefreshDesktopParts();
        return true;
    }
    // Does the same as UpdateCoefDefinitionFields below and also asks for the results view to be
    // updated.
    if (id == L"RegenerateCoefDefinitionFields") {
        if (gEditedCoefficient) {
            clearFocusInTree();
            recalculateSections(true);
            post(L"UpdateResultsView");
        }
        return true;
    }
    if (id == L"UpdateCoefDefinitionFields") {
        if (gEditedCoefficient) {
            clearFocusInTree();
            recalculateSections(true);
        }
        return true;
    }
    if (id == L"UpdateWhateverCoefficientDefinition") {
        // The id chosen by the constructor: UpdateResultsView for a new tool, UpdateSelectedCoef
        // for an existing coefficient.
        if (!m_updateEvent.empty())
            post(m_updateEvent.c_str());
        return true;
    }
    if (id == L"UpdateVisibleFields" || id == L"UpdateVisibleFieldsNoRecalc") {
        // Both ids re-read the sections without clearing the focus; only the first lets a change
        // recompute the result.
        if (gEditedCoefficient)
            recalculateSections(id == L"UpdateVisibleFields");
        return true;
    }
    if (id == L"CheckForNewAlgorithmSetting") {
        if (GraphAnnotations* const annotations = GraphAnnotations::current())
            annotations->applyAlgorithmSetting();
        return true;
    }
    if (id == L"FormulaChanged") {
        const KvRunPtr run = gKvTestPtr ? RunViewsAccess::current().selectedRun() : KvRunPtr();
        if (!run || !gEditedCoefficient)
            return true;
        const KvCoefficientPtr edited = gEditedCoefficient;
        const KvCoefficientPtr first = edited->toolCoefficientAt(0);
        // Only a formula in the first place is validated and then computed, on its own and not
        // through the whole tool. The changes below are announced for each member in either case.
        if (first && dynamic_cast<FormulaSuperCoefficient*>(first.get())) {
            first->validate();
            ComputeOn(*first, *run);
        }
        for (std::int32_t i = 0; i < edited->toolCoefficientCount(); ++i)
            CoefficientDefinitionChanged(edited->toolCoefficientAt(i));
        return true;
    }
    return false;
}

int CoefficientDefinitionView::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1,
                                           std::wstring text2, std::wstring text3, std::wstring text4,
                                           std::wstring text5) {
    // The event is acted on before the base call, since text1 is moved away there. The base class
    // gets every event, including those handled here.
    if (code == LayoutCode::kEvent)
        actOnEvent(key.text(), text1);
    return ZendalLayoutWindow::handleEvent(key, code, std::move(text1), std::move(text2), std::move(text3),
                                           std::move(text4), std::move(text5));
}
