#pragma once

#include "CoefficientText.h"
#include "ICoefficientOrVisualTool.h"
#include "KvScope.h"
#include "RunNamesCount.h"
#include "RunShapeParameters.h"
#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class NimbralOSFileForWriting;
class StreamMessage;
class XMLElement;

using CoefficientSampleList = std::vector<SmartCountedPtr<StreamMessage>>;

// The plain settings of a coefficient, which a copy takes as they are: kept together, a copy takes them
// in one go.
struct KvCoefficientPlainParts {
    double m_scopeStartIndex = -1.0;
    double m_scopeEndIndex = -1.0;
    double m_resultIndex = -1.0;
    double m_startResultIndex = -1.0;
    double m_endResultIndex = -1.0;
    double m_pinnedInfoBoxLeftIndentPercent = 0.0;
    double m_pinnedInfoBoxTopIndentPercent = 0.0;
    double m_pinnedTextBoxLeftIndentPercent = 0.0;
    double m_pinnedTextBoxTopIndentPercent = 0.0;
    double m_sensitivity = 25.0;
    double m_percentDrop = 20.0;
    double m_dropRate = 10.0;
    double m_dropAmount = 0.0;
    double m_percentOffsetYield = 0.2;
    CoefficientPoint m_resultPosition{kUnsetValue, kUnsetValue, kUnsetValue};
    std::int32_t m_infoBoxDisplayRectanglePinned = 0;
    std::int32_t m_inputAxisType = 0;
    std::int32_t m_isLockedFromEditing = 0;
    std::int32_t m_loadType = 0;
    std::int32_t m_displaySize = 64;
    std::int32_t m_colNo = -1;
    std::int32_t m_rowNo = -1;
    std::int32_t m_stepNo = 0;
    std::int32_t m_revisionNo = 0;
    std::int32_t m_dataViewColNo = 0;
    std::int32_t m_formatDecimals = 0;
    std::int32_t m_indexConstraint = 1;
    std::int32_t m_legLengthSamples = 19;
    std::int32_t m_markupTextHeightRows = 1;
    CoefficientColour m_colour;
    bool m_isValid = true;
    bool m_passTolerances = true;
    bool m_warnTolerances = false;
    bool m_displayInResults = true;
};

// One named value of a test: a step parameter, a display format or a result of a run. The value is a
// text in base units held in a record field; "1000000000000.0" or an empty text means not set. Besides
// identity and value a coefficient holds where on the run curve it is taken (its scopes), its nominal
// and tolerances, how it is shown, and the parameters of the curve analyses. Derived classes answer
// the virtual operations below otherwise; they keep their slot order. Owned through SmartCountedPtr by
// the step, test, run or tool that holds it. GUI thread, and the run-file workers on their own copies.
class KvCoefficient : public ICoefficientOrVisualTool, private KvCoefficientPlainParts {
public:
    // One "ForStepNo" = "0" scope, no tolerances, no nominal and no value field yet.
    KvCoefficient();
    // The same with the step scope or without any scope, for a class that starts with scopes of its own.
    explicit KvCoefficient(bool withStepScope);
    KvCoefficient(const KvCoefficient&) = delete;
    KvCoefficient& operator=(const KvCoefficient&) = delete;

    // ---- The interface's operations, answered from the members ----
    ~KvCoefficient() override;
    std::int32_t getStepNo() const override { return m_stepNo; }
    std::wstring shortName() const override { return label(); }
    std::wstring longName() const override { return fullName(); }
    bool attachToDataStep() override { return true; }
    KvCoefficient* clone() const override;

    std::int32_t getInfoBoxDisplayRectanglePinned() const override { return m_infoBoxDisplayRectanglePinned; }
    void setInfoBoxDisplayRectanglePinned(std::int32_t pinned) override {
        m_infoBoxDisplayRectanglePinned = pinned;
    }
    double getPinnedInfoBoxLeftIndentPercent() const override { return m_pinnedInfoBoxLeftIndentPercent; }
    void setPinnedInfoBoxLeftIndentPercent(double percent) override {
        m_pinnedInfoBoxLeftIndentPercent = percent;
    }
    double getPinnedInfoBoxTopIndentPercent() const override { return m_pinnedInfoBoxTopIndentPercent; }
    void setPinnedInfoBoxTopIndentPercent(double percent) override {
        m_pinnedInfoBoxTopIndentPercent = percent;
    }
    double getPinnedTextBoxLeftIndentPercent() const override { return m_pinnedTextBoxLeftIndentPercent; }
    void setPinnedTextBoxLeftIndentPercent(double percent) override {
        m_pinnedTextBoxLeftIndentPercent = percent;
    }
    double getPinnedTextBoxTopIndentPercent() const override { return m_pinnedTextBoxTopIndentPercent; }
    void setPinnedTextBoxTopIndentPercent(double percent) override {
        m_pinnedTextBoxTopIndentPercent = percent;
    }

    std::wstring getSlopeId() const override { return m_slopeId; }
    void setSlopeId(const std::wstring& id) override { m_slopeId = id; }
    std::wstring getSlopeId2() const override { return m_slopeId2; }
    void setSlopeId2(const std::wstring& id) override { m_slopeId2 = id; }
    std::int32_t getLegLengthSamples() const override { return m_legLengthSamples; }
    void setLegLengthSamples(std::int32_t samples) override { m_legLengthSamples = samples; }
    std::int32_t getMarkupTextHeightRows() const override { return m_markupTextHeightRows; }
    void setMarkupTextHeightRows(std::int32_t rows) override { m_markupTextHeightRows = rows; }

    // A value field of controlType 0 always counts as set; a missing one throws.
    bool isValueSet() const override;
    void setStateWord(std::int32_t word) override { m_stateWord = word; }
    std::int32_t getStateWord() const override { return m_stateWord; }
    void setLockedFromEditing(std::int32_t locked) override { m_isLockedFromEditing = locked; }
    std::int32_t isLockedFromEditing() const override { return m_isLockedFromEditing; }
    void setColour(const CoefficientColour& colour) override { m_colour = colour; }
    CoefficientColour colour() const override { return m_colour; }
    void setNote(const std::wstring& note) override { m_note = note; }
    std::wstring note() const override { return m_note; }

    double getScopeStartIndex() const override { return m_scopeStartIndex; }
    double getScopeEndIndex() const override { return m_scopeEndIndex; }

    CoefficientValuePair firstValuePair() const override { return m_firstValuePair; }
    CoefficientValuePair secondValuePair() const override { return m_secondValuePair; }
    CoefficientPoint firstPoint() const override { return m_firstPoint; }
    CoefficientPoint secondPoint() const override { return m_secondPoint; }

    // ---- Identity and names ----
    virtual KvCoefficient* duplicate() const { return clone(); }
    virtual bool computesFromCurve() const { return false; }
    virtual bool canShowOnGraph() const { return true; }
    virtual bool isSeparator() const { return false; }
    virtual std::wstring label() const { return m_label; }
    // The label is one of the two texts, as `label()` answers it, without a copy (run lookups ask it of
    // every coefficient of every run).
    virtual bool labelIsOneOf(std::wstring_view first, std::wstring_view second) const {
        return m_label == first || m_label == second;
    }
    // std::hash of the label as a std::wstring_view, without a copy.
    virtual std::size_t labelHash() const { return std::hash<std::wstring_view>()(m_label); }
    // The phrase of the id in the current language.
    virtual std::wstring heightModeLabel() const;
    virtual void setLabel(const std::wstring& label);
    // Moves whenever a coefficient's label or id may have changed (or, for a tool's coefficients, the
    // entry that answers for them): lookups by label kept across paints hold while it stays.
    static std::uint64_t namingStamp() { return s_namingStamp.load(std::memory_order_relaxed); }
    virtual bool isSlopeResult() const { return false; }
    // heightModeFullName in height mode of the current test, else the phrase of fullNameId.
    virtual std::wstring fullName() const;
    virtual std::wstring fullNameKeyText() const { return m_fullNameId.text(); }
    virtual std::wstring heightModeFullName() const;
    virtual void setFullNameId(const ZendalDataGuid& id) { m_fullNameId = id; }
    virtual bool acceptsFormula() const { return false; }
    virtual CoefficientFieldPtr valueHolder() const { return m_valueHolder; }

    // ---- Data view and run record ----
    virtual std::int32_t dataViewColumnWidth() const { return 100; }
    virtual std::int32_t dataViewAlignment() const { return 1; }
    virtual bool canBeDataViewColumn() const { return true; }
    virtual bool belongsToRunRecord() const { return false; }
    virtual bool isDataViewTextColumn() const { return false; }
    virtual bool isRunDerived() const { return true; }

    // ---- Value, units and load mode ----
    virtual std::wstring getDesiredUnits() const { return m_desiredUnits; }
    virtual void setDesiredUnits(const std::wstring& units) { m_desiredUnits = units; }
    // A formula-capable value keeps a formula text in extraStr as well; a missing value field throws.
    virtual void setValueText(const std::wstring& text);
    virtual std::int32_t getLoadType() const { return m_loadType; }
    virtual void setLoadType(std::int32_t loadType) { m_loadType = loadType; }
    virtual std::int32_t getDisplaySize() const { return m_displaySize; }
    virtual void setDisplaySize(std::int32_t size) { m_displaySize = size; }
    virtual bool isToolCoefficient() const { return false; }
    // The name of the graph tool the coefficient belongs to (its "groupId"; a tool's own object answers for
    // its current tool coefficient); empty for a coefficient of no tool.
    std::wstring toolName() const;

    // ---- Scopes ----
    virtual std::int32_t scopeCount() const { return static_cast<std::int32_t>(m_scopes.size()); }
    virtual void clearScopes() { m_scopes.clear(); }
    virtual void addScope(const KvScopePtr& scope) { m_scopes.push_back(scope); }
    virtual void applyToolId(const std::wstring&) {}
    // "BeginAtFixedOfs" for count >= 1 and "EndAtFixedOfs" for count >= 2, each at "KbAt" with an unset
    // offset of the given kind; count 0 only drops the scopes.
    virtual void addFixedOffsetScopes(std::int32_t offsetKind, std::int32_t count);
    virtual void setUnitsForKind(std::int32_t valueKind);
    virtual void afterReadXml() {}
    virtual KvScopePtr getScope(std::int32_t index) const;
    // The first scope of that key; an empty entry on the way throws.
    virtual KvScopePtr findScope(const ZendalDataGuid& key) const;
    // Takes the current test's load direction into the load type and the load tolerances' kinds.
    virtual void applyLoadDirection(std::int32_t& loadType, std::int32_t& toleranceKind);
    // A missing scope throws "operator->() NULL PTR".
    virtual void setScopeStepNo(std::int32_t index, std::int32_t stepNo);

    // ---- Tolerances and nominal ----
    virtual std::int32_t toleranceCount() const { return static_cast<std::int32_t>(m_tolerances.size()); }
    virtual void clearTolerances();
    // The first tolerance also makes an unset nominal of its kind.
    virtual void addTolerance(const CoefficientFieldPtr& tolerance);
    virtual CoefficientFieldPtr getTolerance(std::int32_t index) const;
    virtual CoefficientFieldPtr getNominal() const { return m_nominal; }
    virtual void setNominal(const CoefficientFieldPtr& nominal) { m_nominal = nominal; }
    virtual std::wstring className() const { return L"KvCoefficient"; }
    // Scopes that name `oldText` as their anchor, and the slope ids, take `newText`.
    virtual void renameReference(const std::wstring& oldText, const std::wstring& newText);

    // ---- Tool coefficients and editor entries ----
    virtual bool isVariableTool() const { return false; }
    virtual bool isSelectableEntry() const { return true; }
    virtual bool hasMarkupText() const { return false; }
    virtual bool isToolResult() const { return false; }
    virtual bool isSpecialEntry() const { return false; }
    virtual bool hasColorSection() const { return false; }
    virtual bool hasFormulaSection() const { return false; }
    virtual std::int32_t toolCoefficientCount() const { return 0; }
    virtual void setToolIndex(std::int32_t) {}
    virtual std::int32_t toolIndex() const { return 0; }
    virtual void addToolCoefficient(const SmartCountedPtr<KvCoefficient>&) {}
    virtual SmartCountedPtr<KvCoefficient> toolCoefficientAt(std::int32_t) const { return {}; }

    // ---- Display format and modes ----
    virtual bool hasFormat() const { return !m_formatListId.empty(); }
    virtual bool hasNumericValue() const { return true; }
    virtual void setFormats(const std::wstring& listId, const std::wstring& formatId, std::int32_t decimals);
    virtual std::wstring getFormatListId() const { return m_formatListId; }
    virtual std::wstring getCurrentFormatId() const { return m_currentFormatId; }
    virtual std::int32_t getFormatDecimals() const { return m_formatDecimals; }
    virtual bool isListedInDataView() const { return true; }
    virtual bool isListedInResults() const { return true; }
    virtual void setDisplayModes(const std::wstring& results, const std::wstring& dataView,
                                 const std::wstring& graph, const std::wstring& slope);
    // No, No, Yes, Yes for a multi-run tool's coefficient; Yes four times for every other.
    virtual void setDefaultModes();
    virtual std::wstring getModeResults() const { return m_modeResults; }
    virtual std::wstring getModeDataView() const { return m_modeDataView; }
    virtual std::wstring getModeGraph() const { return m_modeGraph; }
    virtual std::wstring getModeSlope() const { return m_modeSlope; }

    // ---- Curve-analysis algorithm and input axis ----
    virtual bool isCurveAnalysisResult() const { return false; }
    virtual void setAlgorithmName(const std::wstring& name) { m_currentAlgorithmId = name; }
    virtual std::wstring getCurrentAlgorithmId() const { return m_currentAlgorithmId; }
    // The definition editor's entry; tool coefficients pass the choice on to their coefficient.
    virtual void setAlgorithmNameFromEditor(const std::wstring& name) { m_currentAlgorithmId = name; }
    virtual std::vector<std::wstring> algorithmNames() const { return {}; }
    virtual bool hasAlgorithmSection() const { return false; }
    virtual bool hasInputAxisChoice() const { return false; }
    virtual std::int32_t getInputAxisType() const { return m_inputAxisType; }
    virtual void setInputAxisType(std::int32_t type);
    // The input-axis key phrases a curve-analysis result offers, by the sample geometry of the test.
    virtual std::vector<std::wstring> inputAxisNames() const;
    virtual void refreshResultLabels() {}
    virtual std::wstring resultText() const { return {}; }

    // ---- Analysis parameters and the editor sections that show them ----
    virtual bool hasSensitivitySection() const { return false; }
    virtual bool hasSensitivityChoice() const { return false; }
    virtual double getSensitivity() const { return m_sensitivity; }
    virtual void setSensitivity(double sensitivity) { m_sensitivity = sensitivity; }
    virtual std::wstring indexConstraintLabel() const { return L"SectionFormatIndexConstraint"; }
    virtual bool hasIndexConstraintSection() const { return false; }
    virtual std::int32_t getIndexConstraint() const { return m_indexConstraint; }
    virtual void setIndexConstraint(std::int32_t constraint) { m_indexConstraint = constraint; }
    virtual bool hasSlopeIdSection() const { return false; }
    virtual bool hasSlopeId2Section() const { return false; }
    virtual bool hasScopeSection() const { return scopeCount() > 0; }
    virtual bool hasPercentDropSection() const { return false; }
    virtual bool hasDropRateSection() const { return false; }
    virtual bool hasDropAmountSection() const { return false; }
    virtual double getPercentDrop() const { return m_percentDrop; }
    virtual void setPercentDrop(double percent) { m_percentDrop = percent; }
    virtual double getDropRate() const { return m_dropRate; }
    virtual void setDropRate(double rate) { m_dropRate = rate; }
    virtual bool hasOffsetYieldSection() const { return false; }
    virtual double getPercentOffsetYield() const { return m_percentOffsetYield; }
    virtual void setPercentOffsetYield(double percent) { m_percentOffsetYield = percent; }
    // The percent offset yield whose offset line passes through the point (x, y) of the run's curve;
    // only the point analysis has such a line.
    virtual double offsetPercentForPoint(const ZendalDataGuid&, const CoefficientSampleList&,
                                         const CoefficientValuePair&) {
        return 0.0;
    }
    virtual bool hasLegLengthSection() const { return false; }

    // ---- Result place on the curve ----
    // The slope result named by slopeId in the run, once computed; empty otherwise. Without a current
    // test it throws BaseException "operator->() NULL PTR".
    virtual SmartCountedPtr<KvCoefficient> yieldPointSlope(const ZendalDataGuid& runId) const;
    virtual double getResultIndex() const { return m_resultIndex; }
    virtual bool usesResultPosition() const { return false; }
    virtual CoefficientPoint getResultPosition() const { return m_resultPosition; }

    // ---- Stored form ----
    // Fills the coefficient from its "coefficient" element. False when a scope or tolerance cannot be
    // read, or the element ends before its scopes or tolerances; what was read before stays.
    virtual bool readXml(XMLElement* element);
    // The "coefficient" element, one element a line. False when the file reports a failed write; a
    // missing value field, an empty scope or tolerance entry, or an empty file pointer throws.
    virtual bool writeXml(const SmartCountedPtr<NimbralOSFileForWriting>& file);
    // The forward-only stream reader has no caller.
    virtual bool readXmlWithScopes() { return false; }
    // The class tail: the element after "nominal" (or null), and the writer after "</nominal>".
    virtual bool readExtraXml(XMLElement*) { return true; }
    virtual bool writeExtraXml(const SmartCountedPtr<NimbralOSFileForWriting>&) { return true; }
    virtual bool readExtraXmlStream() { return true; }

    // ---- Computation ----
    virtual void compute(SmartCountedPtr<ZendalDataGuid> runId,
                         SmartCountedPtr<CoefficientSampleList> samples);
    virtual void computeResult(const ZendalDataGuid&, const CoefficientSampleList&) {}
    virtual void computeWithoutSamples(const ZendalDataGuid&) {}
    // Whether computing it reads nothing of the run but its samples, the test's variables and the results
    // its scopes name, and does nothing beyond setting itself (no log line, no error): a solve that reads
    // none of it may leave it out. Not known of most classes.
    virtual bool computesAlone() const { return false; }
    virtual double valueAtKey(const ZendalDataGuid&) const { return 0.0; }
    virtual CoefficientFieldPtr valueField() const { return valueHolder(); }
    virtual CoefficientFieldPtr valueRecordField() const { return valueHolder(); }
    virtual void copyFrom(const KvCoefficient& source);

    // ---- Validation and limits ----
    virtual bool validate();
    virtual bool isValidFromScopes();
    virtual bool isValidWithTolerances() const { return m_isValid; }
    virtual bool hasLimits() const { return false; }
    virtual bool mayBeUnset() const { return false; }
    virtual double lowerLimit() const { return 0.0; }
    virtual double upperLimit() const { return 0.0; }
    virtual bool getPassTolerances() const { return m_passTolerances; }
    virtual bool getWarnTolerances() const { return m_warnTolerances; }

    // ---- Result kinds by key phrase ----
    virtual bool isDistanceResult() const;
    virtual bool isSpecimenDimension() const { return false; }
    virtual bool isLoadResult() const;
    virtual bool isSpringRateResult() const;
    virtual bool isPlainValue() const { return true; }

    // ---- Value texts ----
    virtual std::wstring valueDisplayText() const { return valueHolder()->toWideString(); }
    // The evaluated number as "%f" when the value is set and evaluable, else the value text.
    virtual std::wstring valueAsNumberText();
    virtual bool marksCurvePoint() const { return false; }
    virtual bool isAggregateResult() const { return false; }
    virtual bool hasWindowSection() const { return false; }
    virtual bool hasTitleSection() const { return false; }
    virtual bool hasDividerSection() const { return false; }

    // ---- Tool group ----
    virtual std::wstring getGroupTypeId() const { return m_groupTypeId; }
    virtual void setGroupTypeId(const std::wstring& id) { m_groupTypeId = id; }
    virtual std::wstring getGroupId() const { return m_groupId; }
    virtual void setGroupId(const std::wstring& id) { m_groupId = id; }

    // ---- Evaluation and anchors ----
    // A formula-capable value with a formula evaluates it and keeps the number; a missing field throws.
    virtual double numericValue();
    // Scopes whose text names another coefficient; each first takes its at-to-add switch.
    virtual std::int32_t anchorReferenceCount();
    virtual std::wstring anchorReferenceName(std::int32_t index);
    virtual ZendalDataGuid getRunId() const { return m_runId; }
    virtual void setRunId(const ZendalDataGuid& id) { m_runId = id; }

    // ---- Non-virtual operations ----
    const ZendalDataGuid& getCoefficientId() const { return m_coefficientId; }
    // Sets the id and fills an empty label from it (the height wording in height mode).
    void setCoefficientId(const ZendalDataGuid& id);
    void setValueHolder(const CoefficientFieldPtr& field) { m_valueHolder = field; }
    // Not set: no value field, an empty text, or the number 1e12. Resets the three curve indexes then.
    bool isUndefined();
    bool isModeResults() const { return m_modeResults == L"Yes"; }
    bool isModeDataView() const { return m_modeDataView == L"Yes"; }
    bool isModeGraph() const { return m_modeGraph == L"Yes"; }
    bool isValid() const { return m_isValid; }
    void setIsValid(bool valid) { m_isValid = valid; }
    bool isDefinitionDone() const { return m_definitionDone; }
    void setDefinitionDone(bool done) { m_definitionDone = done; }
    std::int32_t getColNo() const { return m_colNo; }
    std::int32_t getRowNo() const { return m_rowNo; }
    void setColRow(std::int32_t col, std::int32_t row) {
        m_colNo = col;
        m_rowNo = row;
    }
    std::int32_t getRevisionNo() const { return m_revisionNo; }
    void setRevisionNo(std::int32_t revision) { m_revisionNo = revision; }
    // Sets the step number and, for a single "ForStepNo" scope, that scope's value.
    void setStepNo(std::int32_t stepNo);
    void setDisplayInResults(bool shown);
    bool getDisplayInResults() const { return m_displayInResults; }
    void setYesNo(bool graph) { m_modeGraph = graph ? L"Yes" : L"No"; }
    // 156 for display size 24, 234 for 32, 468 for 64, else 0.
    std::int32_t cellWidth() const;
    std::int32_t getDataViewColNo() const { return m_dataViewColNo; }
    void setDataViewColNo(std::int32_t col) { m_dataViewColNo = col; }
    double getStartResultIndex() const { return m_startResultIndex; }
    double getEndResultIndex() const { return m_endResultIndex; }
    void setScopeIndexes(double start, double end, double result) {
        m_scopeStartIndex = start;
        m_scopeEndIndex = end;
        m_resultIndex = result;
    }
    void setResultIndex(double index) { m_resultIndex = index; }
    void setResultIndexes(double start, double end) {
        m_startResultIndex = start;
        m_endResultIndex = end;
    }
    void setResultPosition(const CoefficientPoint& position) { m_resultPosition = position; }
    double getDropAmount() const { return m_dropAmount; }
    void setDropAmount(double amount) { m_dropAmount = amount; }
    void setPassTolerances(bool pass) { m_passTolerances = pass; }
    void setWarnTolerances(bool warn) { m_warnTolerances = warn; }
    const std::vector<double>& firstWorkingList() const { return m_firstWorkingList; }
    const std::vector<double>& secondWorkingList() const { return m_secondWorkingList; }
    // The spans the curve analyses found (first and last sample index of each), kept for the tools.
    void setWorkingLists(std::vector<double> starts, std::vector<double> ends) {
        m_firstWorkingList = std::move(starts);
        m_secondWorkingList = std::move(ends);
    }

    // ---- Scope resolution on the run curve ----
    // Where a scope lies on a run: the fractional sample index (-1 unresolved; the copy is what the
    // ranges read of an end scope), the offset kind as converted, the target value of that kind, and
    // the curve values there (seconds since the first sample).
    struct ScopeCurveInfo {
        double index = -1.0;
        double indexCopy = -1.0;
        std::int32_t offsetKind = 0;
        double target = 0.0;
        double load = 0.0;
        double distance = 0.0;
        double time = 0.0;
        double mass = 0.0;
    };
    // "ForStepNo", else "FromStepNo", else "BeginAtFixedOfs"; empty when none.
    KvScopePtr getStartScope() const;
    // "ForStepNo", else "ToStepNo", else "EndAtFixedOfs"; empty when none.
    KvScopePtr getEndScope() const;
    // The start (end) scope's plain step number; -1 otherwise.
    std::int32_t startStepNo() const;
    std::int32_t endStepNo() const;
    // Resolves a scope on the run's samples; `startOrEnd` 0 for a start, 1 for an end scope. An empty
    // run id stands for the selected run. False, the index -1, when the scope cannot be resolved.
    bool getScopeInfoLDT(const KvScopePtr& scope, const CoefficientSampleList& samples, ScopeCurveInfo& info,
                         std::int32_t startOrEnd, const RunShapeParameters& shape, const ZendalDataGuid& runId);
    // The value of kind `offsetKind` (converted from stress or strain, back to them at the end) the scope
    // aims at, the offset applied in the test's load direction.
    bool getTargetForScopeAnyType(const KvScopePtr& scope, const CoefficientSampleList& samples,
                                  std::int32_t& offsetKind, double& target, std::int32_t startOrEnd,
                                  const RunShapeParameters& shape, const ZendalDataGuid& runId);
    // The position of a scope on the selected run for drawing it; the mass is always 0.
    bool getScopePosition(const KvScopePtr& scope, const CoefficientSampleList& samples, double& index,
                          double& load, double& distance, double& time, double& mass, std::int32_t startOrEnd,
                          const RunShapeParameters& shape);
    // Whole sample indexes between the start and end scope: the start rounds up unless within 5e-8 of a
    // sample. Without a current test they throw BaseException "operator->() NULL PTR".
    bool getScopeIndexRange(const CoefficientSampleList& samples, std::int32_t& start, std::int32_t& end,
                            const RunShapeParameters& shape, const ZendalDataGuid& runId);
    bool getScopeIndexForRun(const KvScopePtr& scope, const CoefficientSampleList& samples, std::int32_t& start,
                             std::int32_t& end, const RunShapeParameters& shape, const ZendalDataGuid& runId);
    // As getScopeIndexRange with a missing end taken as the first or last sample.
    bool samplesInScope(const CoefficientSampleList& samples, std::int32_t& start, std::int32_t& end,
                        const RunShapeParameters& shape, const ZendalDataGuid& runId);
    // The value a point result takes at its start scope; a missing start scope throws.
    bool startScopeValue(const CoefficientSampleList& samples, double& value, std::int32_t& offsetKind,
                         const RunShapeParameters& shape);
    // ---- Display values ----
    // A value in base units in this coefficient's display unit, rounded half away from zero to its
    // kind's resolution (a resolution that is not positive and finite leaves it unrounded); beyond
    // +-1e12 it is +-1e12. A unit the units table does not know gives NaN and a main-log line.
    double displayValue(double baseValue) const;
    // The display value of the value field's number.
    double displayValue() const;

    // ---- Tolerances and pass or fail ----
    // Sets passTolerances and warnTolerances from the two limits, compared on display values. A limit
    // that is unset or does not evaluate is undefined; a single limit only passes a value on it.
    void checkTolerances();
    // Exactly two tolerances, neither text unset; the texts are not evaluated.
    bool hasBothTolerancesDefined() const;
    static bool isFailOnUndefined();
    // Where the value sits in the upper or lower half of the band: 1.0 on the limit, above 1.0 outside,
    // 1e-4 in the middle; 0.0 without two defined limits.
    double upperGaugeFraction() const;
    double lowerGaugeFraction() const;

    // ---- Editing ----
    // The result named by slopeId2 in the run of that id; empty (and a debug-log line) when there is
    // none or it has no value yet. Without a current test it throws "operator->() NULL PTR".
    SmartCountedPtr<KvCoefficient> slopeId2Coefficient(const ZendalDataGuid& runId) const;

protected:
    // A run's coefficient found by its name may be another now.
    static void namingChanged() {
        s_namingStamp.fetch_add(1, std::memory_order_relaxed);
        RunNamesCount::changed();
    }

private:
    static inline std::atomic<std::uint64_t> s_namingStamp{0};

    // The place of the value in one half of the band of its two defined limits.
    double gaugeFraction(bool upperHalf) const;

    // The named fields of the stored form in their order: 1-6 before the value element, 7-55 after it.
    // The visitor is called with each element name and the member it holds.
    template <class Visitor> void visitHeadFields(Visitor&& visit);
    template <class Visitor> void visitTailFields(Visitor&& visit);

    CoefficientValuePair m_firstValuePair;
    CoefficientValuePair m_secondValuePair;
    CoefficientPoint m_firstPoint;
    CoefficientPoint m_secondPoint;
    std::vector<double> m_firstWorkingList;
    std::vector<double> m_secondWorkingList;
    std::int32_t m_stateWord = 0;
    ZendalDataGuid m_coefficientId;
    std::wstring m_label;
    ZendalDataGuid m_fullNameId;
    CoefficientFieldPtr m_valueHolder;
    std::wstring m_desiredUnits;
    std::wstring m_formatListId;
    std::wstring m_currentFormatId;
    std::wstring m_currentAlgorithmId = L"CoefAlgorithm1";
    std::wstring m_slopeId;
    std::wstring m_slopeId2;
    bool m_definitionDone = false;
    std::wstring m_modeResults = L"Yes";
    std::wstring m_modeDataView = L"Yes";
    std::wstring m_modeGraph = L"No";
    std::wstring m_modeSlope = L"Yes";
    std::wstring m_groupTypeId;
    std::wstring m_groupId;
    std::wstring m_note;
    ZendalDataGuid m_runId;
    std::vector<KvScopePtr> m_scopes;
    CoefficientFieldPtr m_nominal;
    std::vector<CoefficientFieldPtr> m_tolerances;
};

using KvCoefficientPtr = SmartCountedPtr<KvCoefficient>;
