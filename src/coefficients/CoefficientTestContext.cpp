/*
 * Supplies the built-in answers that apply while no engine context is installed, and chooses the
 * context in effect. The defaults describe a program without a test: queries about the test, its
 * runs and its steps yield false, zero, an empty object or no value. The two evaluation methods
 * still work on plain numbers, through one shared scanning helper, and throw when it fails. An
 * engine overrides the virtual methods and passes its object to install, which keeps only the
 * pointer; current() then decides at each call which object answers.
 */
#include "CoefficientTestContext.h"

#include "BaseException.h"
#include "FormulaText.h"
#include "KvCoefficient.h"
#include "WideTextFormat.h"
#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"
#include "ZendiTextConversion.h"

namespace {

// Not owned; null means that current() falls through to the built-in context.
const CoefficientTestContext* gInstalledCoefficientTestContext = nullptr;

// A plain number text as a number, the first comma read as the point.
bool PlainNumber(const std::wstring& text, double& value) {
    // Empty and formula texts are turned away before the scan. For "1,5" the scan gets "1.5"; a
    // second comma would stay as it is.
    if (text.empty() || IsFormulaText(text))
        return false;
    return ScanWideDouble(FirstCommaToPoint(text), value);
}

// The lambda reads the pointer when it is called, so the answer follows later installs, including
// a return to null.
const ZendalSeamRegistry::Declaration kCoefficientTestContextSeam("CoefficientTestContext", [] {
    return gInstalledCoefficientTestContext != nullptr;
});

} // namespace

CoefficientTestContext::~CoefficientTestContext() = default;

bool CoefficientTestContext::hasCurrentTest() const {
    return false;
}

std::int32_t CoefficientTestContext::loadDirection() const {
    return 0;
}

std::int32_t CoefficientTestContext::stepCount() const {
    return 0;
}

std::int32_t CoefficientTestContext::dataStepNumber() const {
    return 0;
}

// Makes no attempt to scan a number, so true does not promise that lookupFormulaValueAsDouble will
// succeed on the same text.
bool CoefficientTestContext::isEvaluableText(const std::wstring& text) const {
    return !IsFormulaText(text);
}

double CoefficientTestContext::lookupFormulaValueAsDouble(const std::wstring& text) const {
    double value = 0.0;
    if (!PlainNumber(text, value))
        throw BaseException("lookupFormulaValueAsDouble - failed", __FILE__, __LINE__);
    return value;
}

double CoefficientTestContext::evaluateCoefficientValue(const KvCoefficient& coefficient) const {
    const std::wstring text = coefficient.valueHolder()->extraStr();
    double value = 0.0;
    if (!PlainNumber(text, value)) {
        // The fixed message ends with an opening quote; the closing one is added here behind the
        // text that had no value.
        const std::string named = Vantrel::Text::ToUtf8(text) + "'";
        throw BaseException("Cannot find formula / variable '", __FILE__, __LINE__, named.c_str());
    }
    return value;
}

bool CoefficientTestContext::sampleValueAt(const CoefficientSampleList&, std::int32_t, double, double&) const {
    return false;
}

bool CoefficientTestContext::findCrossing(const CoefficientSampleList&, std::int32_t, double, double& index) const {
    // The index is overwritten even though nothing was found, whereas sampleValueAt leaves its
    // output untouched; callers of either must test the result first.
    index = -1.0;
    return false;
}

double CoefficientTestContext::convertShape(ShapeConversion, double, const RunShapeParameters&) const {
    return kUnsetValue;
}

bool CoefficientTestContext::runExists(const ZendalDataGuid&) const {
    return false;
}

SmartCountedPtr<KvCoefficient> CoefficientTestContext::runCoefficientByName(const ZendalDataGuid&,
                                                                            const std::wstring&) const {
    return {};
}

ZendalDataGuid CoefficientTestContext::selectedRunId() const {
    return {};
}

std::optional<std::vector<SmartCountedPtr<KvCoefficient>>> CoefficientTestContext::dataStepCoefficientList() const {
    // No value means that there is no data step, which differs from a data step whose list is
    // empty.
    return std::nullopt;
}

bool CoefficientTestContext::dependencyWalkFails(const std::wstring&) const {
    // False is the good answer here: nothing is walked, so no failure is reported.
    return false;
}

bool CoefficientTestContext::sampleStepHasCrossSection() const {
    return false;
}

bool CoefficientTestContext::sampleStepHasGaugeLength() const {
    return false;
}

bool CoefficientTestContext::sampleStepHasShapeGeometry() const {
    return false;
}

std::optional<std::wstring> CoefficientTestContext::templateParameterText(const std::wstring&) const {
    return std::nullopt;
}

std::optional<std::wstring> CoefficientTestContext::runCoefficientText(const ZendalDataGuid&,
                                                                       const std::wstring&) const {
    return std::nullopt;
}

std::optional<double> CoefficientTestContext::variableValue(const std::wstring&) const {
    return std::nullopt;
}

std::optional<std::wstring> CoefficientTestContext::variableText(const std::wstring&) const {
    return std::nullopt;
}

bool CoefficientTestContext::isAskStep(std::int32_t) const {
    return false;
}

std::optional<std::wstring> CoefficientTestContext::askStepFieldName(std::int32_t) const {
    return std::nullopt;
}

bool CoefficientTestContext::fitLineSlope(std::int32_t, const float*, const float*, double&, double&,
                                          double&) const {
    // The slope and both means are left as the caller passed them.
    return false;
}

// The result depends on the moment of the call: a reference kept across an install still names the
// earlier context, so ask again for each use.
const CoefficientTestContext& CoefficientTestContext::current() {
    if (const CoefficientTestContext* fake = ZendalInstanceSeam<CoefficientTestContext>::override())
        return *fake;
    if (gInstalledCoefficientTestContext)
        return *gInstalledCoefficientTestContext;
    // Built on the first call that finds neither an override nor an installed context, then kept
    // for the rest of the run.
    static const CoefficientTestContext builtIn;
    return builtIn;
}

// Replaces the earlier pointer without deleting its object. A null install is recorded with its
// call site like any other.
void CoefficientTestContext::install(const CoefficientTestContext* context, std::source_location where) {
    gInstalledCoefficientTestContext = context;
    kCoefficientTestContextSeam.recordInstall(where);
}
