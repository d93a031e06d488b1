#pragma once

#include "KvTestStep.h"
#include "StepRoles.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ZendalLayoutEditBox;

// The test's one data step: it owns the result coefficients in display order, has the run's results
// computed when it is reached, and works out the order in which the results must be evaluated so that a
// result positioned on another one comes after it. GUI thread only.
class KvDataStep : public KvTestStep, public DataStepDependencies, public DataStepRemovals {
public:
    // The window-list id of the editor's list of results.
    static constexpr const wchar_t* kResultsListId = L"DataStepResults";

    KvDataStep();

    static constexpr std::wstring_view kClassName = L"KvDataStep";
    std::wstring className() const final { return std::wstring(kClassName); }
    std::wstring_view fixedClassName() const final { return kClassName; }
    std::wstring stepName() const override;
    std::wstring tabName() const override;
    std::int32_t imageId() const override { return 436; }

    // ---- Run ----
    bool doRunAction(KvRunStatus& status) override;
    // Once started: stops collecting and has the current test compute its current run's results.
    void handleNotify(std::int32_t status, std::int32_t io) override;
    bool collectsData() const override { return false; }
    bool acceptsPendingSamples() const override { return false; }

    // ---- Results and their order ----
    void clearOrder() { m_evaluationOrder.clear(); }
    std::int32_t orderedCoefficientCount();
    KvCoefficientPtr orderedCoefficientAt(std::int32_t index);
    // Empty, with one log line, when the dependencies cannot be ordered.
    void orderCoefficients();
    std::vector<std::wstring> collectDependencies(const std::wstring& label, bool& failed) override;
    CoefficientList orderedDataCoefficients(const CoefficientSampleList& samples) override;
    void computeResults(const ZendalDataGuid& runId, const CoefficientSampleList& samples) override;
    bool coefficientCoversIndex(std::int32_t stepNo) const override;
    bool coefficientsValid() const override;
    void refreshCoefficients() override;
    std::wstring summaryText() const override;
    // The first result with exactly that label.
    KvCoefficientPtr findResultByLabel(const std::wstring& label) const;

    // ---- The list ----
    CoefficientList* dataCoefficients() override { return &m_dataCoefficients; }
    std::int32_t selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(std::int32_t index) { m_selectedIndex = index; }
    bool hasSelectedCoefficient() const override { return m_selectedIndex >= 0; }
    bool isCoefficientSelected() const override { return hasSelectedCoefficient(); }
    void clearSelectedCoefficient() override { m_selectedIndex = -1; }
    std::int32_t hasCustomizedDataCoefList() const { return m_hasCustomizedDataCoefList; }
    void setCustomizedDataCoefList(std::int32_t customized) { m_hasCustomizedDataCoefList = customized; }
    std::int32_t pageScrollOffset() const { return m_pageScrollOffset; }
    // The label of the result whose tab the definition view of the selected result opens on.
    const std::wstring& coefficientViewName() const { return m_coefficientViewName; }
    void setCoefficientViewName(std::wstring name) { m_coefficientViewName = std::move(name); }
    void setPageScrollOffset(std::int32_t offset) { m_pageScrollOffset = offset; }

    virtual void renumberRows();
    // The candidate, else the candidate followed by 2, 3, ... that no result has as its label.
    virtual std::wstring uniqueLabel(const std::wstring& candidate, const std::wstring& unchanged) const;
    // A new result from a tool or the picker, taken over the step before this one when `atThisStep`.
    virtual void addResultCoefficient(const KvCoefficientPtr& coefficient, bool atThisStep);
    virtual void appendResultCoefficient(const KvCoefficientPtr& coefficient, bool select);
    virtual bool removeGroup(const std::wstring& groupId);
    bool removeFirstPendingDefinition() override;
    virtual bool removeUnlockedCoefficients();
    bool removeMultiRunCoefficients() override;
    // Every group none of whose members is shown anywhere.
    virtual void removeHiddenGroups();
    void deleteSelectedItem() override;
    void stepRemoved(std::int32_t stepNo) override;
    bool removeCoefficientByIdAndLabel(const ZendalDataGuid& coefficientId, const std::wstring& label);

    // ---- Stored form ----
    bool writeExtraXml(const File& file) override;
    bool readExtraXml(XMLElement* element) override;

    // ---- Editor: the open row in the test builder ----
    // The end of each part of the open row from its top: 0, the list area, the button line, the size
    // strip, then three parts that grow with the selected result's scopes.
    std::int32_t editorPartHeight(std::int32_t part) const;
    std::int32_t contentHeight(bool allExpanded) const override;
    // The selected result's definition editor, else the scrolling list of results.
    void buildEditorForm(const Page& page, std::int32_t width, std::int32_t height, std::int32_t extra) override;
    void drawRow(NimbralOSDeviceContext& dc, std::int32_t width, std::int32_t height, bool panel) override;
    // A released press on the button line (picker, separator) or the size strip (display size).
    void toggleSection(const Page& page, const ZendalLayoutEvent& event) override;
    std::wstring sectionTitle(std::int32_t section) const override;
    NimbralOSColor sectionStyle(std::int32_t section) const override;
    // The selected result takes the page's values; nothing without a selection.
    void applyEditorValues() override;
    void applySelectedCoefficient() override;
    // The label row's text becomes the selected result's label (a calculation result renames its
    // variable in the test first).
    void applyLabelEdit();
    // The rectangle of size button `button` (0, 1, 2) of the size strip, from the right edge `right`.
    void editorRowGeometry(std::int32_t button, std::int32_t size, std::int32_t& left, std::int32_t& top,
                           std::int32_t& right, std::int32_t& bottom) const;
    // The edit boxes of the selected result's tolerance rows, in tolerance order, as its definition
    // editor builds them.
    void setToleranceRows(std::vector<SmartCountedPtr<ZendalLayoutEditBox>> rows) { m_toleranceRows = std::move(rows); }
    // The last page built; kept when the page goes.
    const Page& editorPage() const { return m_editorPage; }

private:
    // Removes the first result that `matches`; false when none does.
    template <typename Matches> bool removeFirst(Matches matches);
    // Removes every result that `matches`, searching from the start after each.
    template <typename Matches> bool removeAll(Matches matches);
    void clampSelection();
    // The result at selectedIndex; empty without one.
    KvCoefficientPtr selectedCoefficient() const;

    std::int32_t m_selectedIndex = -1;
    std::wstring m_coefficientViewName;
    CoefficientList m_dataCoefficients;
    CoefficientList m_evaluationOrder;
    std::int32_t m_pageScrollOffset = 0;
    std::int32_t m_hasCustomizedDataCoefList = 0;
    Page m_editorPage;
    std::vector<SmartCountedPtr<ZendalLayoutEditBox>> m_toleranceRows;
};
