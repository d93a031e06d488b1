#pragma once

#include "KvCoefficient.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The coefficient a test definition holds for a visual tool. It computes nothing itself: it wraps the
// curve-analysis coefficients that do the work (shared with the tool) and an index into them. Questions
// are answered by the entry at the index, settings go to every entry, computing computes them all. With
// an empty list it is a plain coefficient with its own fields. An index outside a non-empty list makes
// every forwarded operation throw "operator->() NULL PTR". GUI thread only.
class VisualToolCoefficients : public KvCoefficient {
public:
    VisualToolCoefficients();
    ~VisualToolCoefficients() override;

    // ---- The wrapped list ----
    std::int32_t toolIndex() const override { return m_index; }
    // No bounds check: a later forwarded operation throws instead.
    void setToolIndex(std::int32_t index) override {
        m_index = index;
        namingChanged();
    }
    std::int32_t toolCoefficientCount() const override { return static_cast<std::int32_t>(m_wrapped.size()); }
    void addToolCoefficient(const KvCoefficientPtr& coefficient) override {
        m_wrapped.push_back(coefficient);
        namingChanged();
    }
    // Empty outside the list.
    KvCoefficientPtr toolCoefficientAt(std::int32_t index) const override;
    bool isToolCoefficient() const override { return true; }
    bool isUnwrappedOrMulti() const { return m_wrapped.size() != 1; }

    // ---- Its own ----
    // A plain tool coefficient, for every subclass alike.
    VisualToolCoefficients* clone() const override;
    std::wstring className() const override { return L"VisualToolCoefficients"; }
    void computeResult(const ZendalDataGuid& runId, const CoefficientSampleList& samples) override;
    // Each entry's label change is carried into the test.
    void setInputAxisType(std::int32_t type) override;
    void applyDefaultLabel();
    void refreshResultLabels() override { applyDefaultLabel(); }

    // ---- Questions to the entry at the index ----
    std::int32_t getInfoBoxDisplayRectanglePinned() const override;
    std::wstring getSlopeId() const override;
    std::wstring getSlopeId2() const override;
    std::int32_t getLegLengthSamples() const override;
    std::int32_t getMarkupTextHeightRows() const override;
    std::int32_t isLockedFromEditing() const override;
    CoefficientColour colour() const override;
    std::wstring note() const override;
    double getScopeStartIndex() const override;
    double getScopeEndIndex() const override;
    bool isReadOnly() const override;
    std::wstring label() const override;
    bool labelIsOneOf(std::wstring_view first, std::wstring_view second) const override;
    std::size_t labelHash() const override;
    std::wstring fullName() const override;
    std::int32_t getDisplaySize() const override;
    std::int32_t scopeCount() const override;
    bool hasScopeSection() const override;
    KvScopePtr getScope(std::int32_t index) const override;
    KvScopePtr findScope(const ZendalDataGuid& key) const override;
    std::int32_t toleranceCount() const override;
    CoefficientFieldPtr getTolerance(std::int32_t index) const override;
    CoefficientFieldPtr getNominal() const override;
    std::wstring getFormatListId() const override;
    std::wstring getCurrentFormatId() const override;
    std::int32_t getFormatDecimals() const override;
    std::wstring getModeResults() const override;
    std::wstring getModeDataView() const override;
    std::wstring getModeGraph() const override;
    std::wstring getModeSlope() const override;
    std::wstring getCurrentAlgorithmId() const override;
    std::vector<std::wstring> algorithmNames() const override;
    std::int32_t getInputAxisType() const override;
    std::vector<std::wstring> inputAxisNames() const override;
    double getSensitivity() const override;
    std::int32_t getIndexConstraint() const override;
    std::wstring indexConstraintLabel() const override;
    double getPercentDrop() const override;
    double getDropRate() const override;
    double getPercentOffsetYield() const override;
    double getResultIndex() const override;
    bool getPassTolerances() const override;
    std::wstring getGroupId() const override;
    CoefficientFieldPtr valueHolder() const override;

    // ---- Actions on the entry at the index ----
    void setLabel(const std::wstring& label) override;
    void setFullNameId(const ZendalDataGuid& id) override;
    void setDisplaySize(std::int32_t size) override;
    void clearScopes() override;
    void addScope(const KvScopePtr& scope) override;
    void clearTolerances() override;
    void addTolerance(const CoefficientFieldPtr& tolerance) override;
    void setNominal(const CoefficientFieldPtr& nominal) override;
    void setFormats(const std::wstring& listId, const std::wstring& formatId, std::int32_t decimals) override;
    void setDisplayModes(const std::wstring& results, const std::wstring& dataView, const std::wstring& graph,
                         const std::wstring& slope) override;
    void applyLoadDirection(std::int32_t& loadType, std::int32_t& toleranceKind) override;

    // ---- Settings for every entry ----
    void setInfoBoxDisplayRectanglePinned(std::int32_t pinned) override;
    void setSlopeId(const std::wstring& id) override;
    void setSlopeId2(const std::wstring& id) override;
    void setLegLengthSamples(std::int32_t samples) override;
    void setMarkupTextHeightRows(std::int32_t rows) override;
    void setLockedFromEditing(std::int32_t locked) override;
    void setColour(const CoefficientColour& colour) override;
    void setNote(const std::wstring& note) override;
    void setAlgorithmName(const std::wstring& name) override;
    // The editor's choice reaches every entry as the first setter does.
    void setAlgorithmNameFromEditor(const std::wstring& name) override { setAlgorithmName(name); }
    void setSensitivity(double sensitivity) override;
    void setIndexConstraint(std::int32_t constraint) override;
    void setPercentDrop(double percent) override;
    void setDropRate(double rate) override;
    void setPercentOffsetYield(double percent) override;
    void applyToolId(const std::wstring& toolId) override;
    // Every entry, then the own flag.
    void setReadOnly(bool readOnly) override;

    // ---- Yes/no questions: the entry's answer, else a fixed one ----
    bool hasInputAxis() const override;
    bool isPeakValleyOrPointResult() const override;
    bool offersLoadDistanceOrStressStrainAxes() const override;
    bool isOfToolKind() const override;
    bool offersLoadPerDistanceAxis() const override;
    bool offersStressPerStrainAxes() const override;
    bool offersRateAxes() const override;
    bool showsInBodyPasses(std::int32_t graphKind) const override;
    bool showsInMarkerPasses(std::int32_t graphKind) const override;
    bool showsInBoxPasses(std::int32_t graphKind) const override;
    bool isToolResult() const override;
    bool isSelectableEntry() const override;
    bool isSpecialEntry() const override;
    bool hasFormat() const override;
    bool hasNumericValue() const override;
    bool isListedInDataView() const override;
    bool isListedInResults() const override;
    bool hasAlgorithmSection() const override;
    // The definition editor offers a tool coefficient's input axes; the kinds that offer none say so.
    bool hasInputAxisChoice() const override { return true; }
    // A tool coefficient offers the sensitivity and the peak number; the kinds that have none say so.
    bool hasSensitivitySection() const override { return true; }
    bool hasIndexConstraintSection() const override { return true; }

protected:
    // The coefficient id, the full-name id (the key with "FullName") and an unset value field of that key.
    void setKeyPhrase(const std::wstring& key);
    // Gives every entry whose algorithm differs the name, through `setter`; without entries this
    // coefficient takes it itself. True when an entry changed.
    bool setEntriesAlgorithm(const std::wstring& name, void (KvCoefficient::*setter)(const std::wstring&));

private:
    bool unwrapped() const { return m_wrapped.empty(); }
    // The entry at the index; throws "operator->() NULL PTR" when the index is outside the list.
    KvCoefficient& entry() const;
    // The setting to every entry; false while there is none.
    template <class... Params, class... Args> bool passToWrapped(void (KvCoefficient::*setter)(Params...), Args&&... args);
    // Runs the change on every entry and carries each changed label into the test.
    template <class Change> void changeLabels(Change change);

    std::int32_t m_index = 0;
    std::vector<KvCoefficientPtr> m_wrapped;
};

// What one kind of tool coefficient is made with: its class name, its key phrase (the full-name phrase
// is the key with "FullName"), the text type of its unset value field, the fixed-offset scopes it
// starts with (kind and count; none for a count below 0) and the value field's maximum length.
struct ToolCoefficientKind {
    // The scope kind of a scope along the distance.
    static constexpr std::int32_t kDistanceScope = 2;

    // A kind whose scopes lie along the distance (two unless told), its value a number unless told.
    static constexpr ToolCoefficientKind alongDistance(const wchar_t* className, const wchar_t* keyPhrase,
                                                       std::int32_t valueTextType = 1,
                                                       std::int32_t scopeCount = 2) {
        return {className, keyPhrase, valueTextType, kDistanceScope, scopeCount};
    }

    const wchar_t* className;
    const wchar_t* keyPhrase;
    std::int32_t valueTextType;
    std::int32_t scopeKind;
    std::int32_t scopeCount;
    std::int32_t valueMaxLength = 10;
};

// The tool coefficient of one kind: the base, then the kind's key phrase, value field (the kind's
// maximum length, load type 0), scopes, and no tolerance. Each class of a tool keeps only its own answers.
class ToolCoefficientsOfKind : public VisualToolCoefficients {
public:
    explicit ToolCoefficientsOfKind(const ToolCoefficientKind& kind);
    std::wstring className() const override { return m_kind.className; }

private:
    const ToolCoefficientKind& m_kind;
};

// The input axes of the peak, valley and minimum-maximum tools: load and distance, then stress while the
// current test's sample step defines a cross-section and strain while it defines a gauge length.
std::vector<std::wstring> PeakToolInputAxisNames();
