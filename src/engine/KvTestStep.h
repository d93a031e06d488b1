#pragma once

#include "KvCoefficient.h"
#include "NimbralOSFileForWriting.h"
#include "SmartCountedPtr.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class XMLElement;

// One step of a test program: what the test engine asks of every step. The concrete step classes live
// in the steps folder above this one and register their makers by class name at start-up
// (RegisterStepMaker); the engine tells the kinds apart by className(). The defaults here are the
// answers of a plain step. GUI thread only.
class KvTestStep {
public:
    // Block kinds: a block head owns the indented steps after it.
    static constexpr std::int32_t kPlainStep = 0;
    static constexpr std::int32_t kCommentHeader = 1;
    static constexpr std::int32_t kBlockHead = 2;

    KvTestStep() = default;
    KvTestStep(const KvTestStep&) = delete;
    KvTestStep& operator=(const KvTestStep&) = delete;
    virtual ~KvTestStep();

    // ---- Identity and place ----
    // The stored step type, such as "KvPullToLoadStep".
    virtual std::wstring className() const = 0;
    std::int32_t stepNumber() const { return m_stepNumber; }
    // The step's and its coefficients' step number.
    virtual void setStepNumber(std::int32_t stepNumber);
    std::int32_t indentLevel() const { return m_indentLevel; }
    void setIndentLevel(std::int32_t level) { m_indentLevel = level; }

    // ---- Selection and marks ----
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    bool isMarked() const { return m_marked; }
    void setMarked(bool marked) { m_marked = marked; }

    // ---- What the step list asks ----
    virtual bool isDeletable() const { return true; }
    virtual bool isOncePerTest() const { return false; }
    virtual std::int32_t blockKind() const { return kPlainStep; }
    virtual void stepRemoved(std::int32_t /*stepNo*/) {}
    virtual void aboutToBeRemoved() {}
    virtual void testEvent(bool /*always*/, bool /*testFail*/, bool /*toleranceFail*/, bool /*fourth*/) {}
    virtual void computeOnRun(const ZendalDataGuid& /*runId*/, const CoefficientSampleList& /*samples*/) {}
    virtual void clearSelectedCoefficient() {}
    virtual void removeSelectedCoefficient() {}
    // The open editor keeps its edited fields in the step.
    virtual void saveEditorFields() {}
    // Every coefficient of every section of the step is valid.
    virtual bool coefficientsValid() const { return true; }
    // The step is the post-test step: it prints the run or batch results after a stop.
    virtual void printAfterRun() {}
    // The post-test step after a run that ends by looping: its raw-data and results exports when it asks
    // for them, and its run-time phase back to the start.
    virtual void exportRawDataIfSet() {}
    virtual void exportResultsIfSet() {}
    virtual void resetPhase() {}
    // The height of the step's expanded editor in the steps list.
    virtual std::int32_t editorHeight() const { return 0; }

    // ---- Coefficients ----
    // The input and output coefficients in their order.
    std::vector<KvCoefficientPtr>& coefficients() { return m_coefficients; }
    // The coefficient whose id is `key`; empty when the step has none.
    KvCoefficientPtr findCoefficient(const std::wstring& key) const;
    // The data step's result coefficients; null for every other step.
    virtual std::vector<KvCoefficientPtr>* dataCoefficients() { return nullptr; }
    // After the data step's result coefficients changed.
    virtual void rebuildCoefficientViews() {}

    // ---- Stored form ----
    // The step's own "step" element; here only its step number and indent level. False when the file
    // reports a failed write.
    virtual bool writeXml(const SmartCountedPtr<NimbralOSFileForWriting>& file);
    // Reads the step from its "step" element; false for a missing element or one of another name.
    virtual bool readAttributes(XMLElement* stepElement);
    // After a stored step was read: adds the coefficients that older files lack.
    virtual void addMissingCoefficients() {}
    // ---- What the test's queries and the sample intake ask ----
    // A span of step numbers that the step brackets (a batch, a cycle, a loop), with its bracket kind
    // and colour.
    struct StepRange {
        std::int32_t from = 0;
        std::int32_t to = 0;
        std::int32_t kind = 0;
        std::uint8_t red = 0;
        std::uint8_t green = 0;
        std::uint8_t blue = 0;
    };
    // False for a step that spans no range.
    virtual bool stepRange(StepRange& /*range*/) const { return false; }
    // The joystick may move the stage while this step runs.
    virtual bool toleratesStageMovement() const { return false; }
    // The value text of the coefficient `key` is exactly `text`; false without the coefficient.
    bool coefficientIs(const std::wstring& key, const std::wstring& text) const;
    // ---- Specimen geometry (the sample step answers) ----
    // Name and value pairs a run stores for its specimen; empty means the step's own dimensions.
    using ShapeValues = std::vector<std::pair<std::wstring, double>>;
    virtual bool hasCrossSection(const ShapeValues& /*overrides*/) const { return false; }
    virtual bool hasGaugeLength(const ShapeValues& /*overrides*/) const { return false; }
    // The gauge length and the other dimensions; false while one it needs is not set.
    virtual bool collectShapeGeometry(ShapeValues& /*geometry*/) const { return false; }
    // ---- What the run results ask (the data and sample steps answer) ----
    // The data step's results in evaluation order (what a result depends on first), worked out afresh
    // over the run's samples; by default the list order of dataCoefficients.
    virtual std::vector<KvCoefficientPtr> orderedDataCoefficients(const CoefficientSampleList& /*samples*/) {
        return dataCoefficients() ? *dataCoefficients() : std::vector<KvCoefficientPtr>();
    }
    // The cross-sectional area from the step's dimensions; false, `area` untouched, when it has none.
    virtual bool computeCrossSectionalArea(double& /*area*/) { return false; }

    // ---- What the steps list and the status card show ----
    // The step's picture in the window framework's images; 0 for none (its short name is shown).
    virtual std::int32_t imageId() const { return 0; }
    virtual std::wstring shortName() const { return {}; }
    virtual std::wstring fullName() const { return {}; }
    // The coefficients the step shows in its row, in its order; none shows the summary text instead.
    virtual std::vector<KvCoefficientPtr> rowCoefficients() const { return {}; }
    virtual std::wstring rowSummaryText() const { return {}; }
    // The running step's progress (hold, pause and tell steps), in seconds; false for the others.
    virtual bool progressValue(double& /*seconds*/) const { return false; }
    // The step waits for the operator's answer to its prompt.
    virtual bool isPrompting() const { return false; }
    // A duration cycle's millisecond tick at which its cycle began; 0 while none is known.
    virtual std::uint32_t cycleStartTick() const { return 0; }

private:
    std::int32_t m_stepNumber = 0;
    std::int32_t m_indentLevel = 0;
    bool m_selected = false;
    bool m_marked = false;
    std::vector<KvCoefficientPtr> m_coefficients;
};

using KvTestStepPtr = SmartCountedPtr<KvTestStep>;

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
