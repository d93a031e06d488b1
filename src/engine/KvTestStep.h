#pragma once

#include "KvCoefficient.h"
#include "KvRunStatus.h"
#include "NimbralOSColor.h"
#include "NimbralOSFileForWriting.h"
#include "SmartCountedPtr.h"
#include "Timer.h"
#include "ZendalData.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class NimbralOSDeviceContext;
class NimbralOSIcon;
class XMLElement;
class ZendalLayoutEvent;
class ZendalLayoutWindow;

// The base of every test step: its parameters and products as coefficients, the editor's value slots
// and section bits, and the run state that the engine drives once per tick (doRunAction) and feeds with
// the controller's samples (handleNotify). The concrete step classes live in the steps folder above this
// one, derive from this class directly and register their makers by class name at start-up
// (RegisterStepMaker); the engine tells the kinds apart by className(). Every virtual answers here as a
// plain step does. Dereferencing an empty coefficient, value field or file throws BaseException
// "operator->() NULL PTR". GUI thread only.
class KvTestStep {
public:
    // indentsNextStep: a step inserted after a block head (If, Else, clear runs) goes two levels deeper
    // than a plain step would, after a comment one.
    static constexpr std::int32_t kPlainStep = 0;
    static constexpr std::int32_t kCommentHeader = 1;
    static constexpr std::int32_t kBlockHead = 2;
    static constexpr std::size_t kValueSlots = 20;

    using CoefficientList = std::vector<KvCoefficientPtr>;
    using Page = SmartCountedPtr<ZendalLayoutWindow>;
    using File = SmartCountedPtr<NimbralOSFileForWriting>;

    // A span of step numbers that the step brackets (a batch, a cycle, a loop), with its bracket kind and
    // colour.
    struct StepRange {
        std::int32_t from = 0;
        std::int32_t to = 0;
        std::int32_t kind = 0;
        std::uint8_t red = 0;
        std::uint8_t green = 0;
        std::uint8_t blue = 0;
    };

    KvTestStep();
    KvTestStep(const KvTestStep&) = delete;
    KvTestStep& operator=(const KvTestStep&) = delete;

    // ---- Virtual operations, in their order ----
    virtual ~KvTestStep();
    // The editor content's height in pixels: per section 5 between sections, 20 for a header, and when
    // expanded (or allExpanded) 36 a row and 5.
    virtual std::int32_t contentHeight(bool allExpanded) const;
    // The generic editor page: one control per coefficient cell of the expanded sections (check box,
    // radio button, choice button or edit box), each editable cell bound to the next value slot (cells
    // beyond the last slot are not built), frames behind runs of rows sharing a toggle key, and
    // addEditorExtras after each expanded section; the focus to the first control that takes it.
    virtual void buildEditorForm(const Page& page, std::int32_t width, std::int32_t height, std::int32_t extra);
    // What is not a control: the white panel (with `panel`, on pages above 69 pixels), separators,
    // section headers with their markers, and the labels of rows that are no check box or radio button.
    virtual void drawRow(NimbralOSDeviceContext& dc, std::int32_t width, std::int32_t height, bool panel);
    // A left-button release on a section header posts "ToggelSectionExpansion" with the section number.
    virtual void toggleSection(const Page& page, const ZendalLayoutEvent& event);
    virtual std::wstring tabName() const { return {}; }
    virtual std::wstring stepName() const { return {}; }
    virtual SmartCountedPtr<NimbralOSIcon> icon() const;
    virtual bool reservedQuery() const { return false; }
    virtual bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected) { m_selected = selected; }
    virtual bool hasSelectedCoefficient() const { return false; }
    virtual void clearSelectedCoefficient() {}
    virtual bool isExpanded() const { return m_expanded; }
    virtual void setExpanded(bool expanded) { m_expanded = expanded; }
    // The builder deletes only removable steps.
    virtual bool isRemovable() const { return false; }
    virtual bool isOncePerTest() const { return false; }
    virtual bool isCoefficientSelected() const { return false; }
    // While the step is current a joystick displacement or a jog input does not abort the test.
    virtual bool allowsManualMotion() const { return false; }
    virtual bool countsAsRunningStep() const { return true; }
    // Whether a test may start with this step; every step is, unless it says otherwise.
    virtual bool isReadyToStart() const { return true; }
    virtual std::int32_t sectionCount() const { return 0; }
    virtual std::int32_t rowCount(std::int32_t /*section*/) const { return 0; }
    virtual std::int32_t columnCount(std::int32_t /*section*/, std::int32_t /*row*/) const { return 1; }
    virtual bool hasSectionHeader(std::int32_t /*section*/) const { return false; }
    virtual std::wstring sectionTitle(std::int32_t /*section*/) const { return {}; }
    // False beyond the stored bits.
    virtual bool isSectionExpanded(std::int32_t section) const;
    // A section at or beyond the stored bits appends one bit holding the value.
    virtual void setSectionExpanded(std::int32_t section, bool expanded);
    // A section at or beyond the stored bits appends one collapsed bit.
    virtual void toggleSectionExpanded(std::int32_t section);
    virtual NimbralOSColor sectionStyle(std::int32_t /*section*/) const { return {}; }
    virtual ZendalDataGuid rowToggleKey(std::int32_t /*section*/, std::int32_t /*row*/) const { return {}; }
    virtual void addEditorExtras(std::int32_t /*section*/, const Page& /*page*/, std::int32_t /*x*/,
                                 std::int32_t /*y*/) {}
    virtual KvCoefficientPtr coefficientAt(std::int32_t /*section*/, std::int32_t /*row*/,
                                           std::int32_t /*column*/) const {
        return {};
    }
    virtual void renameReference(const std::wstring& /*oldName*/, const std::wstring& /*newName*/) {}
    virtual void applySelectedCoefficient() {}
    virtual std::wstring setValueTextAt(std::int32_t section, std::int32_t row, std::int32_t column,
                                        const std::wstring& text);
    // The text stored, validated and clamped by the coefficient, as its value field then holds it; empty
    // for an empty pointer.
    virtual std::wstring applyValueText(const KvCoefficientPtr& coefficient, const std::wstring& text);
    // The cell's value field is a choice list (control type 5).
    virtual bool isChoiceAt(std::int32_t section, std::int32_t row, std::int32_t column) const;
    virtual void refreshCoefficients();
    virtual bool coefficientsValid() const;
    virtual bool isValid() const { return true; }
    // Value slot i, when it holds a value, goes into the list's coefficient i and takes back its answer.
    virtual void applyValueSlotsToList(const CoefficientList& list);
    // The value slots, in the order the page built its cells, go into the cells of the expanded
    // sections; an empty slot leaves its cell and its place in the order.
    virtual void applyEditorValues();
    virtual void deleteSelectedItem() {}
    virtual void stepRemoved(std::int32_t /*stepNo*/) {}
    virtual void beforeRemove() {}
    // The load type into every input coefficient of unit kind load (1); setDirection also distance (2).
    virtual void setDirectionOnLoads(std::int32_t loadType);
    virtual void setDirection(std::int32_t loadType);
    virtual KvCoefficientPtr keyCoefficient(std::int32_t /*n*/) const { return {}; }
    virtual std::wstring summaryText() const { return {}; }
    virtual void addCoefficient(const KvCoefficientPtr& coefficient, std::int32_t loadType);
    virtual void addOutputCoefficient(const KvCoefficientPtr& coefficient, std::int32_t loadType);
    // The first input coefficient with the id, else the first output one; empty when neither has it.
    virtual KvCoefficientPtr findCoefficient(const ZendalDataGuid& key) const;
    // The stored step type, such as "KvPullToLoadStep".
    virtual std::wstring className() const { return L"KvTestStep"; }
    // The same type without making a string, from a class whose type never changes: such a class makes
    // both final and answers one text. A view without text when only className() tells (StepClassOf).
    virtual std::wstring_view fixedClassName() const { return {}; }
    // The "coefficientType" and "coefficient" pairs from `first` on, appended to the list; false at an
    // element of another name, an unknown class or a coefficient that fails to read, with what was read
    // before kept.
    virtual bool readCoefficient(XMLElement* first, CoefficientList& target);
    // Reads the step from its "step" element: the scalars (a missing one keeps its value, but
    // nonFatalException is cleared), the section bits up to the first child that is no "expanded", the
    // two coefficient lists in place of the held ones, then readExtraXml on what follows. False for a
    // missing element or one of another name, else what readExtraXml answers.
    virtual bool readAttributes(XMLElement* stepElement);
    // The step's own "step" element; false when a coefficient's writer or writeExtraXml fails (the
    // element is then left open) or the file reports a failed write.
    virtual bool writeXml(const File& file);
    virtual bool readExtraXml(XMLElement* /*element*/) { return true; }
    virtual bool writeExtraXml(const File& /*file*/) { return true; }
    virtual void testEvent(bool /*always*/, bool /*testFailed*/, bool /*toleranceFailed*/, bool /*stepError*/) {}
    // Back to idle without error; waitsForSamples to its default, replay from the first sample.
    virtual void reset();
    // As reset, keeping the replay index.
    virtual void resetForJump();
    // resetForJump, then replay from the first sample.
    virtual void resetForLoop();
    // True while busy. Here: a one-second step.
    virtual bool doRunAction(KvRunStatus& status);
    virtual void handleNotify(std::int32_t /*status*/, std::int32_t /*io*/) {}
    virtual void stepChanged(std::int32_t /*currentStepNo*/, std::int32_t /*ownStepNo*/) {}
    // Done at once; false refuses to be passed.
    virtual bool batchAction();
    virtual void computeResults(const ZendalDataGuid& /*runId*/, const CoefficientSampleList& /*samples*/) {}
    virtual ZendalDataGuid errorPhraseKey() const { return ZendalDataGuid(L"TestExceptionOccured"); }
    // False for a step that spans no range.
    virtual bool repeatRange(StepRange& /*range*/) const { return false; }
    virtual bool isCompression() const { return false; }
    virtual std::wstring targetLoadText() const { return {}; }
    virtual std::wstring targetDistanceText() const { return {}; }
    virtual bool coefficientCoversIndex(std::int32_t /*index*/) const { return false; }
    // "CoefCollectData" is "Yes" or "CollectNoGraph".
    virtual bool collectsData() const;
    // "CoefCollectData" is not "CollectNoGraph" and the step collects data.
    virtual bool collectsWithGraph() const;
    virtual bool acceptsPendingSamples() const { return true; }
    virtual void toggleButtonPressed(const ZendalDataGuid& /*key*/) {}
    virtual bool isPromptShowing() const { return false; }
    virtual std::wstring promptText() const { return {}; }
    virtual std::wstring defaultAnswer() const { return {}; }
    virtual bool awaitsAnswer() const { return false; }
    virtual void acceptAnswer(const std::wstring& /*answer*/) {}
    // A defined "CoefBreakPercent" among the rows of section 0 (section 1), column 0.
    virtual bool hasBreakPercent() const;
    virtual bool hasBreakPercentInSection1() const;
    virtual bool waitsForSamples() const { return m_waitsForSamples; }
    virtual void setWaitsForSamples(bool waits) { m_waitsForSamples = waits; }
    virtual void setWaitsForSamplesDefault(bool waits) { m_waitsForSamplesDefault = waits; }
    virtual bool keyValueIsPlain(std::int32_t n) const;
    // The display text of keyCoefficient n (its extraStr first when set); an empty one throws.
    virtual std::wstring keyValueText(std::int32_t n) const;
    virtual std::wstring keyValueFormatted(std::int32_t n) const;
    virtual bool snapEndSampleToTarget(CoefficientSampleList& /*samples*/, std::int32_t /*first*/,
                                       std::int32_t /*last*/) {
        return true;
    }
    // True, with the seconds left, while a timed step runs.
    virtual bool remainingTime(double& seconds) const {
        seconds = 0.0;
        return false;
    }
    virtual void addMissingCoefficients() {}
    // The step has a "CoefSpeed".
    virtual bool hasSpeed() const;
    // "CoefSpeed" when defined, else the motion settings' MaxVelocity; never above MaxVelocity (a
    // speed that is no number also gives MaxVelocity).
    virtual double getSpeed() const;
    virtual std::int32_t indentsNextStep() const { return kPlainStep; }

    // ---- Queries other folders added, not part of the step's own list ----
    // The value text of the coefficient `key` is exactly `text`; false without the coefficient.
    bool coefficientIs(std::wstring_view key, std::wstring_view text) const;
    bool isMarked() const { return m_marked; }
    void setMarked(bool marked) { m_marked = marked; }
    // The post-test step: its printing after a stop, and after a run that ends by looping its raw-data
    // and results exports when it asks for them and its run-time phase back to the start.
    virtual void printAfterRun() {}
    virtual void exportRawDataIfSet() {}
    virtual void exportResultsIfSet() {}
    virtual void resetPhase() {}
    // The data step's result coefficients; null for every other step.
    virtual CoefficientList* dataCoefficients() { return nullptr; }
    // After the data step's result coefficients changed.
    virtual void rebuildCoefficientViews() {}
    // The data step's results in evaluation order (what a result depends on first), worked out afresh
    // over the run's samples; by default the list order of dataCoefficients.
    virtual CoefficientList orderedDataCoefficients(const CoefficientSampleList& /*samples*/) {
        return dataCoefficients() ? *dataCoefficients() : CoefficientList();
    }
    // Specimen geometry (the sample step answers): name and value pairs a run stores for its specimen;
    // empty means the step's own dimensions.
    using ShapeValues = std::vector<std::pair<std::wstring, double>>;
    virtual bool hasCrossSection(const ShapeValues& /*overrides*/) const { return false; }
    virtual bool hasGaugeLength(const ShapeValues& /*overrides*/) const { return false; }
    // The gauge length and the other dimensions; false while one it needs is not set.
    virtual bool collectShapeGeometry(ShapeValues& /*geometry*/) const { return false; }
    // The cross-sectional area from the step's dimensions; false, `area` untouched, when it has none.
    virtual bool computeCrossSectionalArea(double& /*area*/) { return false; }
    // The runs measure their gauge length with an extensometer (the sample step answers).
    virtual bool usesExtensometer() const { return false; }
    // The steps list and the status card: the picture number (0 for none: the short name is shown), the
    // names, and the coefficients the row shows in its order (none shows the summary text instead).
    virtual std::int32_t imageId() const { return 0; }
    virtual std::wstring shortName() const { return tabName(); }
    virtual std::wstring fullName() const { return stepName(); }
    // By default its key coefficients 0 and 1, those it has.
    virtual CoefficientList rowCoefficients() const;
    // The step waits for the operator's answer to its prompt.
    virtual bool isPrompting() const { return false; }
    // A duration cycle's millisecond tick at which its cycle began; 0 while none is known.
    virtual std::uint32_t cycleStartTick() const { return 0; }

    // ---- The boxed row of the comment, calc, cycle-while-true, if and tell steps ----
    // The panel at the left edge, as high as the whole content whatever the indent, then drawRow
    // without its own panel.
    void drawBoxedRow(NimbralOSDeviceContext& dc, std::int32_t width, std::int32_t height);

    // ---- Non-virtual operations ----
    // Commands 1021 and 1022 with 0, 0, 0.
    static void beginCommands();
    static void endCommands();
    // 1021, 1001, 1024 with step 0, 1004 only with stopNow, 1022; every argument 0.
    static void endMotion(bool stopNow);
    // Logs a real error, sets the error flag to isError and rewrites the error text either way.
    void setError(bool isError, const std::wstring& text, const char* file, int line);
    // A non-fatal exception while the current test's exceptions are not fatal, else setError.
    void raiseException(bool isException, const std::wstring& text, const char* file, int line);
    // The step's and its coefficients' step number.
    void setStepNo(std::int32_t stepNo);
    std::int32_t stepNumber() const { return m_stepNo; }
    void clearValueSlots();
    std::int32_t indentLevel() const { return m_indentLevel; }
    void setIndentLevel(std::int32_t level) { m_indentLevel = level; }
    CoefficientList& inputCoefficients() { return m_inputCoefficients; }
    const CoefficientList& inputCoefficients() const { return m_inputCoefficients; }
    CoefficientList& outputCoefficients() { return m_outputCoefficients; }
    const CoefficientList& outputCoefficients() const { return m_outputCoefficients; }
    std::array<SmartCountedPtr<ZendalData>, kValueSlots>& valueSlots() { return m_valueSlots; }
    const std::vector<bool>& sectionExpandedBits() const { return m_sectionExpanded; }
    void setSectionExpandedBits(std::vector<bool> bits) { m_sectionExpanded = std::move(bits); }
    Vantrel::CommonData::Timer& timer() { return m_timer; }

    // ---- Run state the engine reads and writes ----
    bool m_done = false;
    bool m_started = false;
    bool m_failed = false;
    std::wstring m_errorText;
    bool m_nonFatalException = false;
    std::int32_t m_replayIndex = 0;

protected:
    // Finishing: done, no longer started.
    void finish() {
        m_done = true;
        m_started = false;
    }
    // Each (section, row, column) cell of every section, in order.
    template <typename Each> void forEachCell(Each each) const;

private:
    // Idle, no error, waitsForSamples at its default; the replay index untouched.
    void clearRunState();

    CoefficientList m_inputCoefficients;
    CoefficientList m_outputCoefficients;
    std::array<SmartCountedPtr<ZendalData>, kValueSlots> m_valueSlots;
    std::int32_t m_stepNo = -1;
    bool m_selected = false;
    bool m_expanded = false;
    bool m_waitsForSamples = false;
    bool m_waitsForSamplesDefault = false;
    std::vector<bool> m_sectionExpanded;
    Vantrel::CommonData::Timer m_timer;
    std::int32_t m_indentLevel = 0;
    bool m_marked = false;
};

using KvTestStepPtr = SmartCountedPtr<KvTestStep>;

// The speed limit in force (MaxVelocity of the motion settings, MotionManager::maxVelocity).
double CurrentMaxVelocity();
// The firmware version major.minor.build is newer than 2.0.3.
bool FirmwareSupportsLoadRate(std::uint8_t major, std::uint8_t minor, std::uint8_t build);
// The emulated stand does; no hardware does not; a board does when its application firmware does.
bool BoardFirmwareSupportsLoadRate();

// Makes a new default step of one class.
using StepMaker = KvTestStepPtr (*)();

// The 48 stored step types in the order they are compared.
const std::vector<std::wstring>& StepTypeNames();
// Installs the maker of a stored type (the steps folder does so at start-up); null empties it again.
// False for a name that is not a stored step type.
bool RegisterStepMaker(const std::wstring& typeName, StepMaker maker);
// A new step of the stored type (exact UTF-16 comparison); empty for an unknown type or one whose maker
// is not installed.
KvTestStepPtr CreateStepByTypeName(const std::wstring& typeName);

// The ask steps' answers by field name, one process-wide list in the order the names first answered.
// Exact, case-sensitive names.
bool IsAskAnswerName(const std::wstring& name);
// -1 for a name without an answer.
std::int32_t AskAnswerIndex(const std::wstring& name);
// Empty for a name without an answer.
std::wstring AskAnswerText(const std::wstring& name);
// What an ask step took from the operator; a name already answered gets the new text.
void SetAskAnswer(const std::wstring& name, const std::wstring& text);
void ClearAskAnswers();

// The step's stored type: its fixed name, else className() kept in `storage`.
std::wstring_view StepClassOf(const KvTestStep& step, std::wstring& storage);
// Whether the step's stored class is the named one.
bool IsStepOf(const KvTestStep& step, const wchar_t* typeName);
