/*
 * Holds the machinery that curve analyses share: identity set-up, XML fields, default labels,
 * result lookup and the search for peaks or valleys. An analysis clears its old result, takes the
 * run and its shape, resolves the scope to sample indices and then asks a shared cache for the
 * input-axis series. Set-up from a picked point stores a sensitivity and a peak number, which the
 * span search later reads back to decide how far to look and from which end. The result type runs
 * through all of this, choosing the sample channel, the conversion to stress or strain and the
 * words of the label.
 */
#include "KvSuperCoefficient.h"

#include "CoefficientLabelLength.h"
#include "CoefficientTestContext.h"
#include "IniSettings.h"
#include "KvTest.h"
#include "PeakValleyFinding.h"
#include "RunAxisSeriesCache.h"
#include "ToolSetup.h"
#include "TqhReadableXMLFile.h"
#include "XMLElementWriters.h"
#include "XMLReadFunctions.h"
#include "ZendiTextConversion.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

struct InputAxisName {
    std::int32_t kind;
    const wchar_t* name;
};

// Kinds to names in this order; the first row of a name is the kind it reads back as.
constexpr std::array<InputAxisName, 13> kInputAxisNames{{
    {0, L"AnyInputAxis"},
    {1, L"LoadInputAxis"},
    {2, L"DistanceInputAxis"},
    {4, L"StressInputAxis"},
    {5, L"StrainInputAxis"},
    {24, L"LperDInputAxis"},
    {28, L"SperSInputAxis"},
    {29, L"LperTInputAxis"},
    {30, L"DperTInputAxis"},
    {31, L"StressperTInputAxis"},
    {32, L"StrainperTInputAxis"},
    {33, L"DistanceInputAxis"},
    {34, L"LoadInputAxis"},
}};

// The sample channel of a result type's quantity: 1 distance, 2 load, 3 time, 7 mass; 0 for none.
std::int32_t ChannelOfResultType(std::int32_t type) {
    // Stress (4) and strain (5) have no channel of their own: they map to load and distance, and
    // valueAtResultIndex converts the sample after reading it.
    switch (type) {
    case 1:
    case 4:
    case 34:
        return 2;
    case 2:
    case 5:
    case 33:
        return 1;
    case 3:
        return 3;
    case 35:
        return 7;
    default:
        return 0;
    }
}

} // namespace

// An unknown name gives 0, the same kind as "AnyInputAxis", so a caller cannot tell the two apart.
std::int32_t InputAxisKindFromName(const std::wstring& name) {
    for (const InputAxisName& row : kInputAxisNames)
        if (name == row.name)
            return row.kind;
    return 0;
}

// Kinds 33 and 34 do not survive a round trip: 33 is written as "DistanceInputAxis", which reads
// back as 2, and 34 comes back as 1.
std::wstring InputAxisNameFromKind(std::int32_t kind) {
    for (const InputAxisName& row : kInputAxisNames)
        if (row.kind == kind)
            return row.name;
    return L"?";
}

// On false the caller's value is left as it was. Mass (35) is among the types refused here,
// although it has a sample channel.
bool QuantityOfResultType(std::int32_t resultType, double load, double distance, double time,
                          const RunShapeParameters& shape, double& value) {
    switch (resultType) {
    case 1:
    case 34:
        value = load;
        return true;
    case 2:
    case 33:
        value = distance;
        return true;
    case 3:
        value = time;
        return true;
    case 4:
        value = LoadToStress(load, shape);
        return true;
    case 5:
        value = DistanceToStrain(distance, shape);
        return true;
    default:
        return false;
    }
}

// The raw pointers take no share in the runs, so use them at once and do not keep them past a
// change to the test's run list.
std::vector<KvRun*> KvSuperCoefficient::selectedRuns() {
    std::vector<KvRun*> selected;
    if (!gKvTestPtr)
        return selected;
    for (const KvRunPtr& run : gKvTestPtr->runs())
        if (run && run->isAnySelected())
            selected.push_back(run.get());
    return selected;
}

// The order matters. The result type has to be in place before any field is made, because
// makeResultField builds it into the field.
void KvSuperCoefficient::applyIdentity(const std::wstring& toolKind, const std::wstring& algorithm,
                                       std::int32_t resultType, const wchar_t* firstId,
                                       const wchar_t* firstFullNameId, const CurveAnalysisIdentity& identity,
                                       std::int32_t inputAxisType) {
    setGroupTypeId(toolKind);
    setAlgorithmName(algorithm);
    setResultType(resultType);
    setCoefficientId(ZendalDataGuid(firstId));
    setFullNameId(ZendalDataGuid(firstFullNameId));
    // The scopes are added while the first ids are still set; the ids of the identity replace
    // those just afterwards.
    addFixedOffsetScopes(2, 2);
    setCoefficientId(ZendalDataGuid(identity.coefficientId));
    setFullNameId(ZendalDataGuid(identity.fullNameId));
    setValueHolder(makeResultField(identity.valueKey));
    // Clearing first keeps a repeated set-up from piling up limits, and leaves none when the
    // identity asks for none.
    clearTolerances();
    if (identity.limits) {
        addTolerance(makeResultField(L"LowLimit"));
        addTolerance(makeResultField(L"HighLimit"));
    }
    if (identity.label)
        applyDefaultLabel();
    setUnitsForKind(m_resultType);
    setInputAxisType(inputAxisType);
}

bool KvSuperCoefficient::startScopedSearch(const ZendalDataGuid& runId, const CoefficientSampleList& samples,
                                           RunShapeParameters& shape, std::int32_t& start,
                                           std::int32_t& end) {
    // Clearing also empties the run id, so the new id has to be set after it. When the scope then
    // fails, the coefficient keeps this run with an unset value.
    clearResult();
    setRunId(runId);
    shape = shapeOfRun(runId);
    return getScopeIndexRange(samples, start, end, shape, runId);
}

const CurveSeries* KvSuperCoefficient::inputAxisSeries(const CoefficientSampleList& samples,
                                                       const RunShapeParameters& shape) const {
    return RunAxisSeriesCache::instance().axisSeries(getInputAxisType(), samples, testLoadDirection(), shape);
}

// The caller's shape is filled even when null comes back; start and end are meaningful only with a
// series.
const CurveSeries* KvSuperCoefficient::startCurveSearch(const ZendalDataGuid& runId,
                                                        const CoefficientSampleList& samples,
                                                        RunShapeParameters& shape, std::int32_t& start,
                                                        std::int32_t& end) {
    return startScopedSearch(runId, samples, shape, start, end) ? inputAxisSeries(samples, shape) : nullptr;
}

std::int32_t KvSuperCoefficient::testLoadDirection() {
    return CoefficientTestContext::current().loadDirection();
}

// Finished runs are looked up first. The current run counts only while the test is running, which
// covers a run that is not in the list yet; an id found in neither place gives default parameters.
RunShapeParameters KvSuperCoefficient::shapeOfRun(const ZendalDataGuid& runId) {
    if (!gKvTestPtr)
        return {};
    for (const KvRunPtr& run : gKvTestPtr->runs())
        if (run && run->runId() == runId)
            return CollectRunShapeParameters(runId, run.get());
    const KvRunPtr& current = gKvTestPtr->currentRun();
    if (gKvTestPtr->isRunning() && current && current->runId() == runId)
        return CollectRunShapeParameters(runId, current.get());
    return {};
}

KvSuperCoefficient::KvSuperCoefficient() : KvSuperCoefficient(0) {}

// The result type is initialised before the body runs, so the first value field already carries
// it. The field's key is the text of the coefficient's id until a set-up replaces the field.
KvSuperCoefficient::KvSuperCoefficient(std::int32_t resultType) : m_resultType(resultType) {
    setValueHolder(makeResultField(getCoefficientId().text()));
}

// Takes the result type as it stands now; a later setResultType does not touch fields already
// made.
CoefficientFieldPtr KvSuperCoefficient::makeResultField(const std::wstring& key) const {
    return MakeCounted<CoefficientField>(key, kUnsetValueText, 1, ZendalDataNumber4(10), m_resultType, 0);
}

// Both fields are zeroed before reading so that values from an earlier use of the object cannot
// survive a missing tag.
bool KvSuperCoefficient::readExtraXml(XMLElement* element) {
    XMLElement* cursor = element;
    m_resultType = 0;
    m_overallResult = 0;
    XMLReadInt(cursor, L"resultType", m_resultType);
    XMLReadInt(cursor, L"overallResult", m_overallResult);
    return true;
}

// Keep this order: readSubclassXmlStream looks for resultType first and would leave it unread if
// it came after overallResult.
bool KvSuperCoefficient::writeExtraXml(const SmartCountedPtr<NimbralOSFileForWriting>& file) {
    XMLWriteInt(file, L"resultType", m_resultType);
    XMLWriteInt(file, L"overallResult", m_overallResult);
    return true;
}

void KvSuperCoefficient::readSubclassXmlStream(TqhReadableXMLFile& reader) {
    // A repeated tag overwrites the one before, so the last wins. Unlike readExtraXml nothing is
    // zeroed first: a missing tag keeps the field's present value.
    while (reader.readNextTag() == L"resultType")
        m_resultType = reader.readIntValue(L"resultType");
    while (reader.readNextTag() == L"overallResult")
        m_overallResult = reader.readIntValue(L"overallResult");
}

void KvSuperCoefficient::copyFrom(const KvCoefficient& source) {
    KvCoefficient::copyFrom(source);
    if (const auto* other = dynamic_cast<const KvSuperCoefficient*>(&source))
        m_resultType = other->m_resultType;
}

std::wstring KvSuperCoefficient::resultTypeLabel() const {
    switch (m_resultType) {
    case 1:
    case 34:
        return PhraseTextOf(L"SuperL");
    case 2:
    case 33:
        return PhraseTextOf(L"SuperD");
    case 3:
        return PhraseTextOf(L"SuperT");
    case 4:
        return PhraseTextOf(L"SuperStress");
    case 5:
        return PhraseTextOf(L"SuperStrain");
    case 35:
        return PhraseTextOf(L"SuperMass");
    default:
        return {};
    }
}

// With an empty algorithm the quantity is returned whatever its length, since there is no shorter
// word to fall back on.
std::wstring DefaultLabelInWords(const std::wstring& algorithm, const std::wstring& quantity) {
    std::wstring label = algorithm;
    if (!label.empty() && !quantity.empty())
        label += L' ';
    label += quantity;
    // A label past the editor's length could not be typed back; the algorithm's word alone says it.
    if (Vantrel::Text::Utf16Length(label) > static_cast<std::size_t>(kCoefficientLabelMaxLength) &&
        !algorithm.empty())
        return algorithm;
    return label;
}

std::wstring KvSuperCoefficient::composeDefaultLabel(const wchar_t* algorithmPhrase,
                                                     bool withInputAxis) const {
    const std::wstring quantity = resultTypeLabel();
    const std::wstring algorithm = algorithmPhrase ? PhraseTextOf(algorithmPhrase) : std::wstring();
    // Input axis 1 with result type 2 reads "Distance at Peak", while 1 with 1 falls through to
    // "Peak Load". An "at" label that is too long falls through as well.
    if (withInputAxis && getInputAxisType() != m_resultType && !quantity.empty() && !algorithm.empty()) {
        const std::wstring at = quantity + L' ' + PhraseTextOf(L"SuperAt") + L' ' + algorithm;
        if (Vantrel::Text::Utf16Length(at) <= static_cast<std::size_t>(kCoefficientLabelMaxLength))
            return at;
    }
    return DefaultLabelInWords(algorithm, quantity);
}

void KvSuperCoefficient::setDefaultLabel(const std::wstring& label) {
    // The old label has to be read before setLabel overwrites it, because the search for a unique
    // label takes it too. The plain label stands when there is no test or no result list.
    const std::wstring previous = this->label();
    setLabel(label);
    if (!gKvTestPtr)
        return;
    const std::optional<std::vector<KvCoefficientPtr>> results = gKvTestPtr->dataStepCoefficients();
    if (results)
        setLabel(UniqueResultLabel(*results, this, label, previous));
}

void KvSuperCoefficient::clearResult() {
    valueHolder()->fromWideString(kUnsetValueText);
    setWorkingLists({}, {});
    setRunId(ZendalDataGuid());
}

double KvSuperCoefficient::valueAtResultIndex(const CoefficientSampleList& samples,
                                              const RunShapeParameters& shape) {
    double value = kUnsetValue;
    const std::int32_t channel = ChannelOfResultType(m_resultType);
    // The sample goes into its own variable, so a failed read or a type without a channel leaves
    // the unset value in place.
    double read = 0.0;
    if (channel != 0 && RunSampleValueAt(samples, channel, getResultIndex(), read))
        value = read;
    if (m_resultType == 4)
        value = LoadToStress(value, shape);
    else if (m_resultType == 5)
        value = DistanceToStrain(value, shape);
    return value;
}

bool KvSuperCoefficient::autoSetupPeak(const ZendalDataGuid& runId, double, double y,
                                       std::int32_t sampleIndex, std::int32_t graphKind,
                                       const CoefficientSampleList& samples) {
    return autoSetup(runId, y, sampleIndex, graphKind, samples, false);
}

bool KvSuperCoefficient::autoSetupValley(const ZendalDataGuid& runId, double, double y,
                                         std::int32_t sampleIndex, std::int32_t graphKind,
                                         const CoefficientSampleList& samples) {
    return autoSetup(runId, y, sampleIndex, graphKind, samples, true);
}

// Turns a picked point into the two settings that find it again: a sensitivity that separates it
// from noise, and its number among the peaks or valleys. Every early return comes before the
// setters, so a refused pick changes nothing.
bool KvSuperCoefficient::autoSetup(const ZendalDataGuid& runId, double y, std::int32_t sampleIndex,
                                   std::int32_t graphKind, const CoefficientSampleList& samples,
                                   bool valleys) {
    const RunShapeParameters shape = shapeOfRun(runId);
    const std::int32_t direction = testLoadDirection();
    CurveSeries points;
    // Valleys are looked for on the coefficient's input-axis series, peaks on the curve of the
    // graph that was clicked.
    const bool built = valleys ? BuildAxisSeries(getInputAxisType(), samples, points, direction, shape)
                               : BuildSeriesByIndex(graphKind, samples, points, direction, shape);
    if (!built)
        return false;
    const std::int32_t count = static_cast<std::int32_t>(points.size());
    if (count < 3 || sampleIndex < 0 || sampleIndex >= count)
        return false;
    const double curveY = points[static_cast<std::size_t>(sampleIndex)].y;
    // A peak must be picked on or above the curve and a valley on or below it. With the curve at
    // 50, a peak pick at 48 is refused and one at 52 is taken; for a valley it is the reverse.
    if (valleys ? curveY < y : curveY > y)
        return false;

    // The noise floor is a factor times the load threshold: factor 10 and threshold 0.02 give 0.2.
    // It is converted for a stress axis and dropped for distance, strain and mass axes, where a
    // load figure has no meaning.
    double noise = ReadIniInt(IniFileName, L"PeaksValleys", L"noiseFactor", L"10") *
                   RunCurveSources::current().noiseThreshold();
    const std::int32_t axis = getInputAxisType();
    if (axis == 4)
        noise = LoadToStress(noise, shape);
    else if (axis == 2 || axis == 5 || axis == 33 || axis == 35)
        noise = 0.0;

    std::int32_t left = 0;
    std::int32_t right = count;
    std::int32_t picked = sampleIndex;
    const double sensitivity = valleys
                                   ? SuggestValleySensitivity(points, sampleIndex, noise, left, right, picked)
                                   : SuggestPeakSensitivity(points, sampleIndex, noise, left, right, picked);
    // Counting needs the sensitivity just suggested, since that decides what counts as a peak. It
    // uses picked rather than sampleIndex, so a pick shifted by the suggestion is counted where it
    // ended up.
    const std::int32_t number =
        valleys ? CountValleys(points, picked, sensitivity) : CountPeaks(points, picked, sensitivity);
    setSensitivity(sensitivity);
    // Peak numbers start at 1. A stored 0 would make collectSpans work out -1 peaks before the
    // selected one.
    setIndexConstraint(number == 0 ? 1 : number);
    return true;
}

void KvSuperCoefficient::collectPeakSpans(const ZendalDataGuid& runId, const CoefficientSampleList& samples,
                                          std::vector<std::pair<double, double>>& spans, bool upToSelected) {
    collectSpans(runId, samples, spans, upToSelected, false);
}

void KvSuperCoefficient::collectValleySpans(const ZendalDataGuid& runId, const CoefficientSampleList& samples,
                                            std::vector<std::pair<double, double>>& spans,
                                            bool upToSelected) {
    collectSpans(runId, samples, spans, upToSelected, true);
}

// One peak search serves all four cases: valleys are peaks of the negated curve, and a negative
// index constraint counts from the far end on the reversed curve. Spans are turned back to run
// order before they are stored.
void KvSuperCoefficient::collectSpans(const ZendalDataGuid& runId, const CoefficientSampleList& samples,
                                      std::vector<std::pair<double, double>>& spans, bool upToSelected,
                                      bool valleys) {
    spans.clear();
    const std::int32_t constraint = getIndexConstraint();
    // The number of peaks ahead of the selected one, from either end: 3 and -3 both give 2, while
    // 1 and -1 give 0.
    const std::int32_t before = constraint < 0 ? -1 - constraint : constraint - 1;
    const auto store = [this, &spans] {
        // Sorting is needed because a reversed search finds the last span first, and the current
        // result's span was put in front. The caller's list ends up sorted too.
        std::sort(spans.begin(), spans.end(),
                  [](const auto& first, const auto& second) { return first.first < second.first; });
        std::vector<double> starts;
        std::vector<double> ends;
        for (const auto& [first, last] : spans) {
            starts.push_back(first);
            ends.push_back(last);
        }
        setWorkingLists(std::move(starts), std::move(ends));
    };
    if (upToSelected) {
        // The selected span comes from the stored result, not from a new search; fractional
        // indices are cut to whole ones, 12.7 to 12. The first peak has nothing before it, so the
        // search is skipped.
        spans.emplace_back(std::trunc(getStartResultIndex()), std::trunc(getEndResultIndex()));
        if (before == 0)
            return store();
    }

    const RunShapeParameters shape = shapeOfRun(runId);
    std::int32_t start = 0;
    std::int32_t end = 0;
    // Returning here or at the series check below leaves the working lists untouched; the caller's
    // list then holds at most the current result's span.
    if (!getScopeIndexRange(samples, start, end, shape, runId))
        return;
    const CurveSeries* series =
        RunAxisSeriesCache::instance().axisSeries(getInputAxisType(), samples, testLoadDirection(), shape);
    if (!series || series->size() <= 2)
        return;

    const std::int32_t count = static_cast<std::int32_t>(series->size());
    const bool reversed = constraint < 0;
    CurveView points(*series);
    if (reversed)
        points = points.reversed();
    if (valleys)
        points = points.negated();
    // The sensitivity is a percentage of the curve's height: 5 on a range of 200 gives a level of
    // 10. Reversing or negating the curve does not change that range.
    const double level = getSensitivity() / 100.0 * YRange(points);
    // From the far end the scope is searched mirrored, so that it stays the same stretch of the run.
    const std::int32_t low = reversed ? count - 1 - end : start;
    // With 100 points and a scope of 10 to 30, the mirrored scope is 69 to 89.
    const std::int32_t high = reversed ? count - 1 - start : end;

    std::int32_t position = low;
    std::int32_t peak = 0;
    std::int32_t found = 0;
    while (FindNextPeak(points, level, position, peak) && peak <= high) {
        ++found;
        // With two peaks before the selected one, the third found is the selected peak itself,
        // whose span is already in the list, so the search ends there.
        if (upToSelected && found > before)
            break;
        // The span is the stretch around the peak that stays within one level of its top. For a
        // peak of 50 and a level of 10 the band starts at 40; walking left, a point of 35 at index
        // 7 makes the span start at 8.
        const double bandLevel = points.y(peak) - level;
        std::int32_t left = 0;
        for (std::int32_t i = peak; i >= low; --i) {
            if (points.y(i) < bandLevel) {
                left = i + 1;
                break;
            }
        }
        std::int32_t right = high - 1;
        for (std::int32_t j = peak; j < high; ++j) {
            if (points.y(j) < bandLevel) {
                right = j - 1;
                break;
            }
        }
        if (reversed)
            spans.emplace_back(count - right - 1, count - left - 1);
        else
            spans.emplace_back(left, right);
        // Moves position to the valley after this peak, so the next round looks for a new peak
        // instead of finding this one again. No further valley, or one past the scope, ends the
        // search.
        if (!FindNextPeak(points.negated(), level, peak, position) || position > high)
            break;
    }
    // Reached with no peaks found as well, in which case the old spans are replaced by whatever
    // the list holds, possibly nothing.
    store();
}
