/*
 * Holds the specimen's material, shape and dimensions, and derives its cross-sectional area and
 * gauge length from them. The shape's name is the key to three tables: the rows the editor shows,
 * the dimensions the area needs and those the run prompt asks for. At run start doRunAction
 * resolves dimensions typed as references, then either finishes at once or shows the prompt. The
 * prompt's fields live in the shared SamplePromptFields, from which acceptAnswer writes the values
 * back. The geometry methods read the coefficients afresh at each call.
 */
#include "KvSampleStep.h"

#include "AnswerFields.h"
#include "ApplicationMessagePoster.h"
#include "FormulaText.h"
#include "KvCommentDiscoveredCoefficient.h"
#include "KvCrossSectionalAreaCoefficient.h"
#include "KvExtensometerCoefficient.h"
#include "KvMaterialCoefficient.h"
#include "KvMaterialShapeCoefficient.h"
#include "KvOuterDiameterCoefficient.h"
#include "KvPromptOnRunCoefficient.h"
#include "KvShapeAreaCoefficient.h"
#include "KvShapeDensityCoefficient.h"
#include "KvShapeDiameterCoefficient.h"
#include "KvShapeGaugeLengthCoefficient.h"
#include "KvShapeLengthCoefficient.h"
#include "KvShapeMeanDiameterCoefficient.h"
#include "KvShapeThicknessCoefficient.h"
#include "KvShapeWeightCoefficient.h"
#include "KvShapeWidthCoefficient.h"
#include "KvSignatureDiscoveredCoefficient.h"
#include "KvTest.h"
#include "KvWallThicknessCoefficient.h"
#include "OperatorPrompts.h"
#include "SamplePromptFields.h"
#include "StepServices.h"
#include "WideTextFormat.h"

#include <cmath>
#include <map>
#include <numbers>

namespace {

// A gauge length whose magnitude is not above this counts as missing.
constexpr double kSmallest = 5e-8;

constexpr const wchar_t* kWidth = L"CoefShapeWidth";
constexpr const wchar_t* kThickness = L"CoefShapeThickness";
constexpr const wchar_t* kGaugeLength = L"CoefShapeGaugeLength";
constexpr const wchar_t* kDiameter = L"CoefShapeDiameter";
constexpr const wchar_t* kLength = L"CoefShapeLength";
constexpr const wchar_t* kOuterDiameter = L"CoefOuterDiameter";
constexpr const wchar_t* kWallThickness = L"CoefWallThickness";
constexpr const wchar_t* kArea = L"CoefShapeArea";
constexpr const wchar_t* kCrossSectionalArea = L"CoefCrossSectionalArea";
constexpr const wchar_t* kPromptOnRun = L"CoefPromptOnRun";

// Compares text, not numbers, so a dimension typed as a variable's name counts as set before it
// has a value.
bool IsSet(const std::wstring& text) {
    return text != kUnsetValueText;
}

// The first override of the name; null for none.
const double* Override(const KvTestStep::ShapeValues& overrides, const wchar_t* name) {
    for (const auto& [key, value] : overrides)
        if (key == name)
            return &value;
    return nullptr;
}

// The dimensions each shape's area is worked out from; shapes not listed have no area of their own.
const std::map<std::wstring, std::vector<const wchar_t*>>& AreaDimensions() {
    static const std::map<std::wstring, std::vector<const wchar_t*>> shapes = {
        {L"ShapeRectangle", {kWidth, kThickness}},
        {L"ShapeCylindrical", {kDiameter}},
        {L"ShapeDumbBell", {kDiameter}},
        {L"ShapeRoundTubular", {kOuterDiameter, kWallThickness}},
    };
    return shapes;
}

// The dimensions the run prompt asks for.
const std::map<std::wstring, std::vector<const wchar_t*>>& PromptedDimensions() {
    static const std::map<std::wstring, std::vector<const wchar_t*>> shapes = {
        {L"ShapeRectangle", {kWidth, kThickness, kGaugeLength}},
        {L"ShapeCylindrical", {kDiameter, kGaugeLength}},
        {L"ShapeRoundTubular", {kOuterDiameter, kWallThickness, kLength}},
        {L"ShapeIrregular", {kArea, kGaugeLength}},
    };
    return shapes;
}

} // namespace

const std::vector<const wchar_t*>& KvSampleStep::DimensionRows(const std::wstring& shape) {
    static const std::map<std::wstring, std::vector<const wchar_t*>> rows = {
        {L"ShapeRectangle", {kWidth, kThickness, kGaugeLength}},
        {L"ShapeCircle", {kDiameter, kLength}},
        {L"ShapeDoubleShear", {kDiameter, kLength}},
        {L"ShapeRoundTubular", {kOuterDiameter, kWallThickness, kLength}},
        {L"ShapeCylindrical", {kDiameter, kGaugeLength}},
        {L"ShapeIrregular", {kArea, kGaugeLength}},
        {L"ShapeFiber", {L"CoefShapeDensity"}},
        {L"Shape90Peel", {kWidth}},
        {L"Shape180Peel", {kWidth}},
        {L"ShapeTPeel", {kWidth}},
        {L"ShapeTear", {kWidth, kThickness}},
        {L"ShapeFriction", {L"CoefShapeWeight"}},
        {L"ShapeSpring", {L"CoefShapeMeanDiameter", kLength, kDiameter}},
        {L"ShapeDogbone", {kWidth, kLength, kThickness}},
        {L"ShapeDumbBell", {kDiameter, kLength}},
    };
    // Static, so the reference returned for an unknown shape stays valid after the call.
    static const std::vector<const wchar_t*> none;
    const auto found = rows.find(shape);
    return found == rows.end() ? none : found->second;
}

KvSampleStep::KvSampleStep() {
    setSectionExpanded(0, true);
    setSectionExpanded(1, false);
    // Every shape's dimensions are added whatever shape is chosen; the tables only select among
    // them. A key newly named in a table needs its coefficient here too, since valueText and
    // number use the lookup's result directly.
    addCoefficient(MakeCounted<KvMaterialCoefficient>(), 0);
    addCoefficient(MakeCounted<KvMaterialShapeCoefficient>(), 0);
    addCoefficient(MakeCounted<KvShapeWidthCoefficient>(), 0);
    addCoefficient(MakeCounted<KvShapeLengthCoefficient>(), 0);
    addCoefficient(MakeCounted<KvShapeGaugeLengthCoefficient>(), 0);
    addCoefficient(MakeCounted<KvShapeThicknessCoefficient>(), 0);
    addCoefficient(MakeCounted<KvWallThicknessCoefficient>(), 0);
    addCoefficient(MakeCounted<KvShapeDiameterCoefficient>(), 0);
    addCoefficient(MakeCounted<KvOuterDiameterCoefficient>(), 0);
    addCoefficient(MakeCounted<KvShapeAreaCoefficient>(), 0);
    addCoefficient(MakeCounted<KvShapeDensityCoefficient>(), 0);
    addCoefficient(MakeCounted<KvShapeWeightCoefficient>(), 0);
    addCoefficient(MakeCounted<KvShapeMeanDiameterCoefficient>(), 0);
    addCoefficient(MakeCounted<KvCommentDiscoveredCoefficient>(), 0);
    addCoefficient(MakeCounted<KvSignatureDiscoveredCoefficient>(), 0);
    addCoefficient(MakeCounted<KvExtensometerCoefficient>(), 0);
    addCoefficient(MakeCounted<KvCrossSectionalAreaCoefficient>(), 0);
    addCoefficient(MakeCounted<KvPromptOnRunCoefficient>(), 0);
}

std::wstring KvSampleStep::tabName() const {
    return StepPhrase(L"SampleStepTabName");
}

std::wstring KvSampleStep::stepName() const {
    return StepPhrase(L"SampleStepName");
}

std::wstring KvSampleStep::valueText(const wchar_t* key) const {
    return findCoefficient(ZendalDataGuid(key))->valueHolder()->toWideString();
}

double KvSampleStep::number(const wchar_t* key) const {
    return findCoefficient(ZendalDataGuid(key))->valueHolder()->toDouble();
}

// The 3 stands for material, shape and prompt on run. ShapeRectangle has three dimensions and so
// gives 6 rows, while Shape90Peel has one and gives 4.
std::int32_t KvSampleStep::rowCount(std::int32_t section) const {
    return section == 0 ? 3 + static_cast<std::int32_t>(DimensionRows(shape()).size()) : 0;
}

KvCoefficientPtr KvSampleStep::coefficientAt(std::int32_t section, std::int32_t row, std::int32_t /*column*/) const {
    if (section != 0 || row < 0)
        return {};
    if (row == 0)
        return findCoefficient(ZendalDataGuid(L"CoefMaterial"));
    if (row == 1)
        return findCoefficient(ZendalDataGuid(L"CoefMaterialShape"));
    const std::vector<const wchar_t*>& dimensions = DimensionRows(shape());
    if (dimensions.empty())
        return {};
    // Rows 0 and 1 are taken, so row 2 is dimension 0. For ShapeRectangle rows 2 to 4 give width,
    // thickness and gauge length, and row 5 becomes index 3, equal to the table's size, which
    // selects prompt on run.
    const auto dimension = static_cast<std::size_t>(row - 2);
    if (dimension < dimensions.size())
        return findCoefficient(ZendalDataGuid(dimensions[dimension]));
    if (dimension == dimensions.size())
        return findCoefficient(ZendalDataGuid(kPromptOnRun));
    return {};
}

KvCoefficientPtr KvSampleStep::keyCoefficient(std::int32_t n) const {
    if (n == 0)
        return findCoefficient(ZendalDataGuid(L"CoefMaterial"));
    if (n == 1)
        return findCoefficient(ZendalDataGuid(L"CoefMaterialShape"));
    return {};
}

// The base class must store the edited rows first, because the area is worked out from them. An
// area that cannot be worked out is written as unset, so no number from earlier dimensions
// lingers.
void KvSampleStep::applyEditorValues() {
    KvTestStep::applyEditorValues();
    double area = kUnsetValue;
    if (!crossSectionalArea(area, {}))
        area = kUnsetValue;
    findCoefficient(ZendalDataGuid(kCrossSectionalArea))->valueHolder()->setDouble(area);
}

// Adds the coefficient only when the lookup finds none, so a second call changes nothing.
void KvSampleStep::addMissingCoefficients() {
    if (!findCoefficient(ZendalDataGuid(kPromptOnRun)))
        addCoefficient(MakeCounted<KvPromptOnRunCoefficient>(), 0);
}

// Takes the first source that applies: an override, then a typed CoefShapeArea, then the shape's
// own formula. ShapeIrregular has no formula, so its area can come only from the first two.
bool KvSampleStep::crossSectionalArea(double& area, const ShapeValues& overrides) const {
    const std::wstring shapeText = shape();
    // Every dimension is read first, so a damaged step fails alike whatever its shape.
    for (const wchar_t* key : {kDiameter, kWidth, kThickness, kArea, kOuterDiameter, kWallThickness})
        valueText(key);
    // An override that is itself unset still decides the result: area becomes unset and the answer
    // is false, with no fallback to the step's dimensions.
    if (const double* given = Override(overrides, kCrossSectionalArea)) {
        area = *given;
        return *given != kUnsetValue;
    }
    if (IsSet(valueText(kArea))) {
        area = number(kArea);
        return true;
    }
    const auto found = AreaDimensions().find(shapeText);
    if (found == AreaDimensions().end())
        return false;
    // Each dimension the formula uses must be set before any arithmetic starts, so a failure here
    // leaves area untouched.
    for (const wchar_t* key : found->second)
        if (!IsSet(valueText(key)))
            return false;
    if (shapeText == L"ShapeRectangle") {
        area = number(kWidth) * number(kThickness);
    } else if (shapeText == L"ShapeRoundTubular") {
        // The ring is the outer disc less the inner one. An outer diameter of 20 with a wall of 2
        // gives radii of 10 and 8, so 100π - 64π, about 113.1.
        const double outer = number(kOuterDiameter) * 0.5;
        const double inner = outer - number(kWallThickness);
        area = outer * std::numbers::pi * outer - inner * std::numbers::pi * inner;
    } else {
        // ShapeCylindrical and ShapeDumbBell both end here; a diameter of 10 gives a radius of 5
        // and an area of about 78.5.
        const double radius = number(kDiameter) * 0.5;
        area = radius * std::numbers::pi * radius;
    }
    return true;
}

bool KvSampleStep::hasCrossSection(const ShapeValues& overrides) const {
    double area = kUnsetValue;
    return crossSectionalArea(area, overrides);
}

// The override is applied last and so beats both stored lengths: 50 given over a stored 25 yields
// 50, and an unset override yields false even though the step has a length. The length is written
// on failure too, so check the result before using it.
bool KvSampleStep::gaugeLength(double& length, const ShapeValues& overrides) const {
    length = kUnsetValue;
    if (IsSet(valueText(kGaugeLength)))
        length = number(kGaugeLength);
    else if (IsSet(valueText(kLength)))
        length = number(kLength);
    if (const double* given = Override(overrides, kGaugeLength))
        length = *given;
    return length != kUnsetValue && std::fabs(length) > kSmallest;
}

// Follows the same precedence as gaugeLength but works from the text, so that a length still held
// as a reference can be recognised.
bool KvSampleStep::hasGaugeLength(const ShapeValues& overrides) const {
    const wchar_t* source = IsSet(valueText(kGaugeLength)) ? kGaugeLength : IsSet(valueText(kLength)) ? kLength : nullptr;
    const double* given = Override(overrides, kGaugeLength);
    if (given)
        return *given != kUnsetValue && std::fabs(*given) > kSmallest;
    if (!source)
        return false;
    // A reference has no number until the run resolves it, so its presence is enough here; a typed
    // 0 fails the magnitude test below.
    if (IsFormulaText(valueText(source)))
        return true;
    return std::fabs(number(source)) > kSmallest;
}

bool KvSampleStep::collectCrossSection(ShapeValues& dimensions) const {
    if (!hasCrossSection({}))
        return false;
    if (IsSet(valueText(kArea))) {
        dimensions.emplace_back(kArea, number(kArea));
        return true;
    }
    // The lookup with at() cannot miss: hasCrossSection succeeded without a typed area and without
    // overrides, which requires the shape to be in this table.
    for (const wchar_t* key : AreaDimensions().at(shape()))
        dimensions.emplace_back(key, number(key));
    return true;
}

// The order is fixed: a ShapeRectangle of 10 by 2 with gauge length 50 appends 50, 10, 2. The
// gauge length is already in the list when the cross-section fails, so the list is complete only
// on true.
bool KvSampleStep::collectShapeGeometry(ShapeValues& geometry) const {
    double length = kUnsetValue;
    if (!gaugeLength(length, {}))
        return false;
    geometry.emplace_back(kGaugeLength, length);
    return collectCrossSection(geometry);
}

// A step that lacks the coefficient counts as having no extensometer.
bool KvSampleStep::usesExtensometer() const {
    const KvCoefficientPtr extensometer = findCoefficient(ZendalDataGuid(L"CoefExtensometer"));
    return extensometer && extensometer->valueHolder()->toWideString() != L"ExtensometerNo";
}

void KvSampleStep::resolveDimensionReference(const wchar_t* key) {
    const KvCoefficientPtr coefficient = findCoefficient(ZendalDataGuid(key));
    const CoefficientFieldPtr field = coefficient->valueHolder();
    // The name stays in extraStr, so every run looks it up afresh.
    const std::wstring reference = field->extraStr().empty() ? field->toWideString() : field->extraStr();
    if (!IsFormulaText(reference))
        return;
    double value = 0.0;
    // A test variable takes precedence over an ask step's answer of the same name. When neither
    // knows the name, the field keeps what it held.
    if (gKvTestPtr && gKvTestPtr->getVariableValue(reference, value))
        field->setDouble(value);
    else if (AnswerFields::indexOf(reference) >= 0)
        field->fromWideString(AnswerFields::valueOf(reference));
}

bool KvSampleStep::doRunAction(KvRunStatus& /*status*/) {
    if (m_done)
        return false;
    if (m_started)
        return true;
    SamplePromptFields& fields = SamplePromptFields::instance();
    // The fields are shared, so entries from an earlier prompt go first; otherwise the new ones
    // would be appended after them.
    fields.clear();
    // Runs before the prompt decision, so the operator is shown present values rather than names,
    // and a run without a prompt gets them as well.
    for (const wchar_t* key :
         {kWidth, kThickness, kDiameter, kWallThickness, kArea, kLength, kOuterDiameter, kGaugeLength})
        resolveDimensionReference(key);
    const KvCoefficientPtr promptOnRun = findCoefficient(ZendalDataGuid(kPromptOnRun));
    // A missing coefficient is treated like No: the step is answered and done within this call,
    // and false says there is nothing to wait for.
    if (!promptOnRun || promptOnRun->valueHolder()->toWideString() == L"No") {
        m_answered = true;
        m_done = true;
        return false;
    }
    // A shape outside the table, such as ShapeTear, adds no fields, yet the prompt is still shown.
    const auto found = PromptedDimensions().find(shape());
    if (found != PromptedDimensions().end())
        for (const wchar_t* key : found->second) {
            const KvCoefficientPtr coefficient = findCoefficient(ZendalDataGuid(key));
            const CoefficientFieldPtr field = coefficient->valueHolder();
            // The four lists run in parallel: one index means one dimension in each of them, and
            // acceptAnswer relies on this to match values to keys.
            fields.keys.emplace_back(key);
            fields.labels.push_back(coefficient->label());
            fields.values.push_back(field->toWideString());
            fields.textTypes.push_back(field->textType());
        }
    OperatorPrompts::current().showSamplePrompt(L"EnterSampleInfo", fields.labels, fields.textTypes,
                                                {L"SampleCancel", L"SampleDone", L"AskCancel", L"AskDone"});
    // From here later calls return true without prompting again, until m_done is set.
    m_started = true;
    ApplicationMessagePoster::instance().postMessage(ZendalDataGuid(L"RegenToolbars"),
                                                     ApplicationMessagePoster::kApplicationMessage, {}, {}, {}, {}, {});
    return true;
}

void KvSampleStep::acceptAnswer(const std::wstring& answer) {
    m_answerText = answer;
    const SamplePromptFields& fields = SamplePromptFields::instance();
    // The keys drive the loop, so a value list that came back shorter is not read past its end:
    // with three keys and two values, the third coefficient receives empty text.
    for (std::size_t i = 0; i < fields.keys.size(); ++i)
        findCoefficient(ZendalDataGuid(fields.keys[i]))->setValueText(i < fields.values.size() ? fields.values[i] : std::wstring());
    m_answered = true;
}
