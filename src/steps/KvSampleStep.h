#pragma once

#include "OperatorAnswerStep.h"

#include <cstdint>
#include <string>
#include <vector>

// The specimen of a test: material, shape, the dimensions the shape needs, comment and signature, and
// whether the operator confirms the dimensions at every run. Its cross-sectional area and gauge length
// turn load into stress and distance into strain everywhere. Values are in base units (mm, mm²).
// GUI thread only.
class KvSampleStep : public OperatorAnswerStep {
public:
    KvSampleStep();

    static constexpr std::wstring_view kClassName = L"KvSampleStep";
    std::wstring className() const final { return std::wstring(kClassName); }
    std::wstring_view fixedClassName() const final { return kClassName; }
    std::wstring tabName() const override;
    std::wstring stepName() const override;
    std::int32_t imageId() const override { return 589; }
    bool isRemovable() const override { return true; }
    std::int32_t sectionCount() const override { return 1; }
    // Material, shape, the shape's dimension rows, prompt on run.
    std::int32_t rowCount(std::int32_t section) const override;
    KvCoefficientPtr coefficientAt(std::int32_t section, std::int32_t row, std::int32_t column) const override;
    KvCoefficientPtr keyCoefficient(std::int32_t n) const override;
    // The generic rows, then "CoefCrossSectionalArea" rewritten from the edited dimensions.
    void applyEditorValues() override;
    void addMissingCoefficients() override;
    bool collectsData() const override { return false; }
    bool acceptsPendingSamples() const override { return false; }

    bool doRunAction(KvRunStatus& status) override;
    // The prompt's edited values into the prompted coefficients.
    void acceptAnswer(const std::wstring& answer) override;

    // ---- Geometry; overrides are a run's own specimen values, empty for the step's ----
    // False, `area` as it came (but for an unset override), while the shape lacks a dimension.
    bool crossSectionalArea(double& area, const ShapeValues& overrides) const;
    bool hasCrossSection(const ShapeValues& overrides) const override;
    // False while not set, and for a gauge length of 0.
    bool gaugeLength(double& length, const ShapeValues& overrides) const;
    bool hasGaugeLength(const ShapeValues& overrides) const override;
    bool computeCrossSectionalArea(double& area) override { return crossSectionalArea(area, {}); }
    // The dimensions the area comes from ("CoefShapeArea" when set, else the shape's), appended as
    // name and value; false while the area cannot be worked out.
    bool collectCrossSection(ShapeValues& dimensions) const;
    // The gauge length ("CoefShapeGaugeLength", else "CoefShapeLength") as "CoefShapeGaugeLength", then
    // the cross-section's dimensions; false while either is missing.
    bool collectShapeGeometry(ShapeValues& geometry) const override;
    // The runs measure their gauge length with an extensometer: "CoefExtensometer" chooses one. With
    // "ExtensometerNo" (every new step) the typed gauge length holds, rather than a stand without an
    // extensometer giving every run a gauge length of 0.
    bool usesExtensometer() const override;

    // A dimension typed as the name of a test variable or of an ask step's answer takes its present
    // value; a number or the not-set text stays.
    void resolveDimensionReference(const wchar_t* key);

    // The dimension rows of a shape, in order; none for an unknown shape.
    static const std::vector<const wchar_t*>& DimensionRows(const std::wstring& shape);

private:
    std::wstring valueText(const wchar_t* key) const;
    double number(const wchar_t* key) const;
    std::wstring shape() const { return valueText(L"CoefMaterialShape"); }
};
