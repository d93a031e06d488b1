#include "KvTest.h"

#include "BoardTtlExtensometer.h"
#include "CurrentTestQuery.h"
#include "IniSettings.h"
#include "KeptRunCoefficients.h"
#include "KvAnswerDiscoveredCoefficient.h"
#include "KvCalcDiscoveredCoefficient.h"
#include "KvCrossSectionalAreaCoefficient.h"
#include "KvDateDiscoveredCoefficient.h"
#include "KvMaterialBatchCoefficient.h"
#include "KvOuterDiameterCoefficient.h"
#include "KvPassFailCoefficient.h"
#include "KvRunResultDiscovered.h"
#include "KvShapeAreaCoefficient.h"
#include "KvShapeDiameterCoefficient.h"
#include "KvShapeGaugeLengthCoefficient.h"
#include "KvShapeThicknessCoefficient.h"
#include "KvShapeWidthCoefficient.h"
#include "KvTimeDiscoveredCoefficient.h"
#include "KvUserNameDiscovered.h"
#include "KvWallThicknessCoefficient.h"
#include "RunShapeParameters.h"
#include "SampleChannelMemory.h"
#include "SampleMaker.h"
#include "StoredTime.h"
#include "StoredTimeClock.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

// A new coefficient of the source's class holding its settings and value.
KvCoefficientPtr CopyOf(const KvCoefficient& source) {
    KvCoefficientPtr copy(source.clone());
    copy->copyFrom(source);
    return copy;
}

// Puts what one computation gives into the run. A coefficient that an earlier computation of the run put
// there (same class and label, not yet taken by this one) is replaced in its place, so computing a run
// again leaves one set instead of a second one beside stale values.
class RunCoefficientPlacer {
public:
    // `kept`: copies that an earlier computation of the run made, to be brought up to date in place of
    // new ones (KeptRunCoefficients); none when the run holds coefficients of its own.
    // `madeBefore`: what the run's previous computation made anew (KeptRunCoefficients::takeMadeNew).
    RunCoefficientPlacer(KvRun& run, std::vector<KvCoefficientPtr>* kept,
                         std::vector<KvCoefficientPtr> madeBefore)
        : m_coefficients(run.coefficients()), m_taken(run.coefficients().size(), false),
          m_untaken(run.coefficients().size()), m_kept(m_untaken == 0 ? kept : nullptr),
          m_madeBefore(std::move(madeBefore)),
          m_heightMode(CurrentTestQuery::current().isCurrentTestInHeightMode()) {
        // A computation over kept copies places about as many as it placed before, one by one.
        if (m_kept)
            m_coefficients.reserve(m_kept->size());
        m_madeNew.reserve(m_madeBefore.size());
    }

    // A copy of the source: a kept coefficient of its very class that nobody else holds takes the
    // source's settings and value, as a run's held copy does when the run is computed again.
    KvCoefficientPtr copyOf(const KvCoefficient& source) {
        for (; m_kept && m_nextKept < m_kept->size(); ++m_nextKept) {
            KvCoefficientPtr& kept = (*m_kept)[m_nextKept];
            if (!kept || kept.useCount() != 1)
                continue;
            const KvCoefficient& candidate = *kept;
            if (typeid(candidate) != typeid(source) || !copiesAsNew(candidate, source))
                continue;
            KvCoefficientPtr reused = std::move(kept);
            ++m_nextKept;
            reused->copyFrom(source);
            return reused;
        }
        return CopyOf(source);
    }

    void place(const KvCoefficientPtr& coefficient) {
        // A result solved between two placings finds the list as it is then.
        KvRun::lookupChanged();
        // A run computed from an empty list, as a formula's solve does at every decision, has nothing to
        // replace.
        if (m_untaken == 0) {
            m_coefficients.push_back(coefficient);
            return;
        }
        const std::wstring className = coefficient->className();
        const std::wstring label = coefficient->label();
        for (std::size_t i = 0; i < m_taken.size(); ++i) {
            if (m_taken[i] || m_coefficients[i]->className() != className || m_coefficients[i]->label() != label)
                continue;
            m_coefficients[i] = coefficient;
            m_taken[i] = true;
            --m_untaken;
            return;
        }
        m_coefficients.push_back(coefficient);
    }

    void placeCopyOf(const KvTestStep& step, const ZendalDataGuid& key) {
        if (const KvCoefficientPtr held = step.findCoefficient(key))
            place(copyOf(*held));
    }

    template <class Coefficient> void placeNew(const std::wstring& valueText) {
        KvCoefficientPtr coefficient = keptAsNew(typeid(Coefficient));
        if (!coefficient)
            coefficient = MakeCounted<Coefficient>();
        coefficient->valueHolder()->fromWideString(valueText);
        m_madeNew.push_back(coefficient);
        place(coefficient);
    }

    // The coefficients this computation made anew; one that the update then overwrites is no longer
    // as new.
    std::vector<KvCoefficientPtr>& madeNew() { return m_madeNew; }

private:
    // What a new coefficient of a class holds before it takes a source's parts.
    struct NewParts {
        const std::type_info* type;
        std::int32_t scopes;
        std::int32_t tolerances;
        bool nominal;
    };

    // Whether the kept coefficient becomes by the copy what a new one does. The copy leaves the scopes
    // and tolerances past the source's count and a nominal the source lacks as they are: a kept one that
    // an update gave another class's parts would keep them. The kept one must hold none of these, nor
    // may a new one of the class, which is asked once a class and computation. The parts are counted as
    // the copy reads them: the coefficient's own lists, not what a class that answers for another entry
    // says.
    bool copiesAsNew(const KvCoefficient& kept, const KvCoefficient& source) {
        const NewParts held = partsOf(source);
        const NewParts keptParts = partsOf(kept);
        if (keptParts.scopes > held.scopes || keptParts.tolerances > held.tolerances ||
            (!held.nominal && keptParts.nominal))
            return false;
        const NewParts& made = newPartsOf(source);
        return made.scopes <= held.scopes && made.tolerances <= held.tolerances && (held.nominal || !made.nominal);
    }

    static NewParts partsOf(const KvCoefficient& coefficient) {
        return {&typeid(coefficient), coefficient.KvCoefficient::scopeCount(),
                coefficient.KvCoefficient::toleranceCount(),
                static_cast<bool>(coefficient.KvCoefficient::getNominal())};
    }

    const NewParts& newPartsOf(const KvCoefficient& source) {
        const std::type_info& type = typeid(source);
        for (const NewParts& parts : m_newParts)
            if (*parts.type == type)
                return parts;
        const KvCoefficientPtr made(source.clone());
        return m_newParts.emplace_back(partsOf(*made));
    }

    // A coefficient that the previous computation made anew, held by no one else than the keep, that is
    // still what a new one of its class is: with the label a new one takes now, in no step and
    // at no place of the curve. Its checks are set back as a new one has them; its value is set after.
    KvCoefficientPtr keptAsNew(const std::type_info& type) {
        if (!m_kept || m_heightMode)
            return {};
        for (KvCoefficientPtr& made : m_madeBefore) {
            // Held here and by the keep only, or here alone: the run's pruning dropped it before the keep.
            if (!made || made.useCount() > 2)
                continue;
            const KvCoefficient& candidate = *made;
            if (typeid(candidate) != type)
                continue;
            KvCoefficientPtr* const slot = made.useCount() == 2 ? keptSlotOf(candidate) : nullptr;
            if ((made.useCount() == 2 && !slot) || candidate.getStepNo() != 0 ||
                candidate.getScopeStartIndex() != -1.0 || candidate.getScopeEndIndex() != -1.0 ||
                candidate.getResultIndex() != -1.0 || candidate.getStartResultIndex() != -1.0 ||
                candidate.getEndResultIndex() != -1.0)
                continue;
            // The label as label() answers it, without a copy of it.
            const std::wstring newLabel = PhraseTextOf(candidate.getCoefficientId());
            if (!candidate.labelIsOneOf(newLabel, newLabel))
                continue;
            if (slot)
                *slot = KvCoefficientPtr();
            KvCoefficientPtr reused = std::move(made);
            made = KvCoefficientPtr();
            reused->setIsValid(true);
            reused->setPassTolerances(true);
            reused->setWarnTolerances(false);
            return reused;
        }
        return {};
    }

    // The keep's entry holding the coefficient; the keep holds the made-new ones in the order they were
    // made, so the search goes on from the entry found last.
    KvCoefficientPtr* keptSlotOf(const KvCoefficient& made) {
        std::vector<KvCoefficientPtr>& kept = *m_kept;
        const std::size_t from = std::min(m_nextMadeSlot, kept.size());
        for (const auto& [begin, end] : {std::pair{from, kept.size()}, std::pair{std::size_t{0}, from}})
            for (std::size_t at = begin; at < end; ++at)
                if (kept[at].get() == &made) {
                    m_nextMadeSlot = at + 1;
                    return &kept[at];
                }
        return nullptr;
    }

    std::vector<KvCoefficientPtr>& m_coefficients;
    // Only the coefficients held before this computation can be replaced, each once.
    std::vector<bool> m_taken;
    std::size_t m_untaken;
    std::vector<KvCoefficientPtr>* m_kept;
    std::size_t m_nextKept = 0;
    std::size_t m_nextMadeSlot = 0;
    std::vector<KvCoefficientPtr> m_madeBefore;
    std::vector<KvCoefficientPtr> m_madeNew;
    std::vector<NewParts> m_newParts;
    // A new coefficient takes another label in height mode; none is reused then.
    bool m_heightMode;
};

// The not-set mark as a text, made once: it is given to many coefficients at every computation.
const std::wstring& UnsetValueText() {
    static const std::wstring text(kUnsetValueText);
    return text;
}

// The keys the run's record is read by at every computation, each made once.
struct RunRecordKeys {
    ZendalDataGuid runNo{L"CoefRunNo"};
    ZendalDataGuid comment{L"CoefComment"};
    ZendalDataGuid samplingRate{L"CoefSamplingRate"};
    ZendalDataGuid runSuccess{L"RunSuccess"};
    ZendalDataGuid runFailure{L"RunFailure"};
    ZendalDataGuid tolerancePass{L"TolerancePass"};
    ZendalDataGuid materialBatch{L"CoefMaterialBatch"};
    ZendalDataGuid fieldName{L"CoefFieldName"};
    ZendalDataGuid gaugeLength{L"CoefShapeGaugeLength"};
    ZendalDataGuid crossSectionalArea{L"CoefCrossSectionalArea"};
    // The specimen's other dimensions, copied as they stand.
    std::array<ZendalDataGuid, 7> dimensions{L"CoefShapeWidth",       L"CoefShapeThickness", L"CoefShapeDiameter",
                                             L"CoefOuterDiameter",    L"CoefWallThickness",  L"CoefShapeArea",
                                             L"CoefShapeLength"};
};

const RunRecordKeys& RecordKeys() {
    static const RunRecordKeys keys;
    return keys;
}

void PlaceSpecimen(RunCoefficientPlacer& placer, KvTestStep* sampleStep) {
    if (!sampleStep) {
        placer.placeNew<KvShapeGaugeLengthCoefficient>(UnsetValueText());
        placer.placeNew<KvCrossSectionalAreaCoefficient>(UnsetValueText());
        placer.placeNew<KvShapeWidthCoefficient>(UnsetValueText());
        placer.placeNew<KvShapeThicknessCoefficient>(UnsetValueText());
        placer.placeNew<KvShapeDiameterCoefficient>(UnsetValueText());
        placer.placeNew<KvOuterDiameterCoefficient>(UnsetValueText());
        placer.placeNew<KvWallThicknessCoefficient>(UnsetValueText());
        placer.placeNew<KvShapeAreaCoefficient>(UnsetValueText());
        return;
    }
    const RunRecordKeys& keys = RecordKeys();
    if (const KvCoefficientPtr gauge = sampleStep->findCoefficient(keys.gaugeLength)) {
        const KvCoefficientPtr copy = placer.copyOf(*gauge);
        if (sampleStep->usesExtensometer() &&
            ReadIniInt(IniFileName, L"Test", L"AdjustGaugeLengthForRun", L"1") == 1)
            copy->valueHolder()->setDouble(ExtensometerGaugeLength(1));
        placer.place(copy);
    }
    if (const KvCoefficientPtr area = sampleStep->findCoefficient(keys.crossSectionalArea)) {
        // A failed computation leaves the area undefined in the step and in the run.
        double computed = kUnsetValue;
        sampleStep->computeCrossSectionalArea(computed);
        area->valueHolder()->setDouble(computed);
        placer.place(placer.copyOf(*area));
    }
    for (const ZendalDataGuid& key : keys.dimensions)
        placer.placeCopyOf(*sampleStep, key);
}

// The start that sample i needs when it is the first marked sample of a new step and the sample before
// ends the step before it: a copy of that sample in the new step. None when an earlier tidying already
// put that start there. `lastStep` follows the steps seen.
std::optional<StreamMessage> JoinBefore(const std::vector<StreamMessagePtr>& samples, std::size_t i,
                                        std::int32_t& lastStep) {
    const StreamMessage& sample = *samples[i];
    if (sample.m_cc == 0 || sample.m_sn == 0 || sample.m_sn == lastStep)
        return std::nullopt;
    lastStep = sample.m_sn;
    if (i == 0 || (samples[i - 1]->m_sn != 0 && samples[i - 1]->m_sn != sample.m_sn - 1))
        return std::nullopt;
    StreamMessage start = *samples[i - 1];
    start.m_sn = sample.m_sn;
    start.m_cc = 1;
    if (start == sample)
        return std::nullopt;
    return start;
}

// Whether tidying would drop or add a sample; a run without marks or step changes keeps its list.
bool TidyingChanges(const std::vector<StreamMessagePtr>& samples) {
    if (samples.size() < 2)
        return false;
    // A drop is due after a marked sample followed by an unmarked one, a join where a marked sample
    // starts a new step after its predecessor's; one read of the list looks for both.
    const std::size_t last = samples.size() - 1;
    std::int32_t lastStep = 0;
    for (std::size_t i = 0; i <= last; ++i) {
        if (i + 2 <= last && samples[i]->m_cc != 0 && samples[i + 1]->m_cc == 0)
            return true;
        if (JoinBefore(samples, i, lastStep))
            return true;
    }
    return false;
}

} // namespace

namespace {

std::int32_t gResultsComputations = 0;

// Counts one computation in progress for as long as it runs, also when it throws.
struct ResultsComputation {
    ResultsComputation() { ++gResultsComputations; }
    ~ResultsComputation() { --gResultsComputations; }
    ResultsComputation(const ResultsComputation&) = delete;
    ResultsComputation& operator=(const ResultsComputation&) = delete;
};

} // namespace

bool RunResultsBeingComputed() {
    return gResultsComputations > 0;
}

namespace {

// The run's copies of the data step's results that one computation of the run's results has just
// placed, each with the result it copies.
struct FreshRunCopies {
    using Copy = std::pair<const KvCoefficient*, const KvCoefficient*>;
    // The run's copy and the data step's result it was made from; ordered by the copy once all are in.
    std::vector<Copy> copied;
    // What the computation made anew (RunCoefficientPlacer::madeNew).
    std::vector<KvCoefficientPtr>* madeNew = nullptr;
    // The data step's results left out of the computation, as nothing reads them; ordered.
    std::vector<const KvCoefficient*> leftOut;

    bool leavesOut(const KvCoefficient& defined) const {
        return std::binary_search(leftOut.begin(), leftOut.end(), &defined, std::less<const KvCoefficient*>());
    }

    static bool byCopy(const Copy& entry, const KvCoefficient* copy) {
        return std::less<const KvCoefficient*>()(entry.first, copy);
    }
    void order() {
        std::sort(copied.begin(), copied.end(),
                  [](const Copy& a, const Copy& b) { return byCopy(a, b.first); });
    }
    // Whether the run's coefficient is a copy of this result made by this computation, of its very
    // class: no one else holds it yet, so it can compute in place of a second copy.
    bool isFreshCopyOf(const KvCoefficient& held, const KvCoefficient& defined) const {
        const auto found = std::lower_bound(copied.begin(), copied.end(), &held, byCopy);
        return found != copied.end() && found->first == &held && found->second == &defined &&
               typeid(held) == typeid(defined);
    }
};

// The fresh copies handed from a computation of a run's results to the update it runs; none for any
// other update, nested ones included. GUI thread only.
const FreshRunCopies* gFreshCopies = nullptr;

class HandedFreshCopies {
public:
    explicit HandedFreshCopies(const FreshRunCopies* fresh) : m_previous(gFreshCopies) { gFreshCopies = fresh; }
    ~HandedFreshCopies() { gFreshCopies = m_previous; }
    HandedFreshCopies(const HandedFreshCopies&) = delete;
    HandedFreshCopies& operator=(const HandedFreshCopies&) = delete;

private:
    const FreshRunCopies* m_previous;
};

// The calculated-result side of a coefficient. Whether its class is one is asked once for each class
// met in a row: a pass's results are mostly of one class.
class CalcResultCast {
public:
    KvCalcDiscoveredCoefficient* operator()(KvCoefficient& coefficient) {
        const std::type_info& type = typeid(coefficient);
        if (!m_type || *m_type != type) {
            m_type = &type;
            m_isCalc = dynamic_cast<KvCalcDiscoveredCoefficient*>(&coefficient) != nullptr;
        }
        return m_isCalc ? static_cast<KvCalcDiscoveredCoefficient*>(&coefficient) : nullptr;
    }

private:
    const std::type_info* m_type = nullptr;
    bool m_isCalc = false;
};

// A fresh copy becomes the result as it is now and computes for the run in its place; the result is
// not touched. What the kept calculation reads of the copy is taken before. A computation that throws
// leaves the copy as the result was, not half computed.
void ComputeInFreshCopy(KvCoefficient& copy, const KvCoefficient& defined, const ZendalDataGuid& runId,
                        const CoefficientSampleList& samples, CalcResultCast& asCalc) {
    KvCalcDiscoveredCoefficient* const calc = asCalc(copy);
    const bool heldUndefined = calc && copy.isUndefined();
    const std::wstring heldText = calc && !heldUndefined ? copy.valueHolder()->toWideString() : std::wstring();
    copy.copyFrom(defined);
    try {
        if (calc)
            calc->computeKeeping(runId, samples, heldUndefined, heldText);
        else if (samples.empty())
            copy.computeWithoutSamples(runId);
        else
            copy.computeResult(runId, samples);
    } catch (...) {
        copy.copyFrom(defined);
        throw;
    }
}

} // namespace

namespace {

// Whether the coefficient is the run's tolerance verdict (or a data step's column of it), drawn over all
// the run's results.
bool IsToleranceVerdict(const KvCoefficient& coefficient) {
    static const ZendalDataGuid verdict(L"CoefPassFailCoefficient");
    return coefficient.getCoefficientId() == verdict;
}

// Of the data step's results, those that a formula over these names cannot read, ordered: all but the
// results its names find in the run and those they are computed from. None unless every result computes
// alone (another may read any result, log or fail), nor when a name finds the verdict; the run holds
// what is placed before the results.
std::vector<const KvCoefficient*> ResultsNotRead(const std::vector<KvCoefficientPtr>& results,
                                                 const std::vector<std::wstring>& names, const KvRun& run) {
    if (!std::all_of(results.begin(), results.end(),
                     [](const KvCoefficientPtr& result) { return result->computesAlone(); }))
        return {};
    std::vector<bool> read(results.size(), false);
    std::vector<std::size_t> pending;
    const auto take = [&](const ColumnNameMatch& match, const std::wstring* label) {
        bool found = false;
        for (std::size_t i = 0; i < results.size(); ++i) {
            if (!match.matches(*results[i]) && !(label && EqualsNoCase(results[i]->label(), *label)))
                continue;
            found = true;
            if (!read[i]) {
                read[i] = true;
                pending.push_back(i);
            }
        }
        return found;
    };
    for (const std::wstring& name : names) {
        const ColumnNameMatch match(name);
        if (take(match, nullptr))
            continue;
        const std::vector<KvCoefficientPtr>& placed = run.coefficients();
        if (std::any_of(placed.begin(), placed.end(), [&match](const KvCoefficientPtr& coefficient) {
                return IsToleranceVerdict(*coefficient) && match.matches(*coefficient);
            }))
            return {};
    }
    // What the scopes of a result read is computed before it, as the data step orders them.
    while (!pending.empty()) {
        KvCoefficient& result = *results[pending.back()];
        pending.pop_back();
        for (std::int32_t i = 0; i < result.anchorReferenceCount(); ++i) {
            const std::wstring anchor = result.anchorReferenceName(i);
            take(ColumnNameMatch(anchor), &anchor);
        }
    }
    std::vector<const KvCoefficient*> notRead;
    for (std::size_t i = 0; i < results.size(); ++i)
        if (!read[i])
            notRead.push_back(results[i].get());
    std::sort(notRead.begin(), notRead.end(), std::less<const KvCoefficient*>());
    return notRead;
}

} // namespace

void KvTest::computeRunResults(const KvRunPtr& given, bool keepSamples) {
    computeRunResults(given, keepSamples, nullptr);
}

void KvTest::computeRunResultsRead(const std::vector<std::wstring>& names) {
    computeRunResults(KvRunPtr(), true, &names);
}

void KvTest::computeRunResults(const KvRunPtr& given, bool keepSamples, const std::vector<std::wstring>* readNames) {
    const KvRunPtr run = given ? given : m_currentRun;
    if (!run)
        return;
    const ResultsComputation computing;
    // The samples as they came; they go back to the run only when kept and the tidying changed them.
    std::vector<StreamMessagePtr> snapshot;
    // Read through the unchanging list, so that results alone leave the run's kept graphs and series.
    const KvRun& reading = *run;
    const bool tidied = TidyingChanges(reading.samples());
    if (tidied) {
        if (keepSamples)
            snapshot = reading.samples();
        tidyRunSamples(run->runId(), run->samples(), keepSamples);
    }
    // From here the samples stay as they are until the results are in.
    const SampleChannelMemory sampleReads(reading.samples());
    computeDataStepOnRun(run->runId(), reading.samples());

    RunCoefficientPlacer placer(*run, KeptRunCoefficients::of(*this, *run),
                                KeptRunCoefficients::takeMadeNew(*this, *run));
    if (hasMaterialBatch()) {
        const KvTestStepPtr preTest = findPreTestStep();
        const KvCoefficientPtr batch =
            preTest ? preTest->findCoefficient(RecordKeys().materialBatch) : KvCoefficientPtr();
        placer.place(batch ? placer.copyOf(*batch) : KvCoefficientPtr(MakeCounted<KvMaterialBatchCoefficient>()));
    }
    if (!m_steps.empty())
        placer.placeCopyOf(*m_steps.front(), RecordKeys().runNo);
    PlaceSpecimen(placer, findSampleStep().get());
    if (!m_steps.empty()) {
        placer.placeCopyOf(*m_steps.front(), RecordKeys().comment);
        placer.placeCopyOf(*m_steps.front(), RecordKeys().samplingRate);
    }
    placer.placeNew<KvUserNameDiscovered>(CurrentUserName());
    // The texts in the language of the moment, kept as they are when the language changes.
    placer.placeNew<KvRunResultDiscovered>(
        PhraseTextOf(run->error() ? RecordKeys().runFailure : RecordKeys().runSuccess));
    placer.placeNew<KvPassFailCoefficient>(PhraseTextOf(RecordKeys().tolerancePass));
    const std::wstring stamp = FormatStoredTime(StoredTimeClock::current().now());
    placer.placeNew<KvDateDiscoveredCoefficient>(stamp);
    placer.placeNew<KvTimeDiscoveredCoefficient>(stamp);

    if (KvTestStep* const dataStep = findDataStep()) {
        for (std::size_t i = 0; i < m_steps.size(); ++i) {
            if (m_steps[i]->className() != L"KvAskStep")
                continue;
            const KvCoefficientPtr fieldName = m_steps[i]->findCoefficient(RecordKeys().fieldName);
            const std::wstring name = fieldName ? fieldName->valueHolder()->toWideString() : std::wstring();
            const KvCoefficientPtr answer = MakeCounted<KvAnswerDiscoveredCoefficient>();
            answer->setStepNo(static_cast<std::int32_t>(i) + 1);
            answer->setLabel(name);
            answer->setValueText(AskAnswerText(name));
            placer.place(answer);
        }
        FreshRunCopies fresh;
        fresh.madeNew = &placer.madeNew();
        if (std::vector<KvCoefficientPtr>* results = dataStep->dataCoefficients()) {
            if (readNames)
                fresh.leftOut = ResultsNotRead(*results, *readNames, reading);
            fresh.copied.reserve(results->size());
            for (const KvCoefficientPtr& result : *results) {
                if (!fresh.leavesOut(*result)) {
                    const KvCoefficientPtr copy = placer.copyOf(*result);
                    placer.place(copy);
                    fresh.copied.emplace_back(copy.get(), result.get());
                }
                // The step does not carry a value into the next run.
                if (const CoefficientFieldPtr field = result->valueHolder(); field && field->textType() != 0)
                    result->setValueText(UnsetValueText());
            }
        }
        fresh.order();
        const HandedFreshCopies handed(&fresh);
        updateRunCoefficients(run, true);
    }
    KeptRunCoefficients::noteMadeNew(*this, *run, std::move(placer.madeNew()));
    if (keepSamples && tidied)
        run->samples() = std::move(snapshot);
}

void KvTest::tidyRunSamples(const ZendalDataGuid&, std::vector<StreamMessagePtr>& samples, bool) {
    if (samples.empty())
        return;
    // In place: a run's list is long, its joins are few.
    const std::size_t last = samples.size() - 1;
    std::size_t kept = 0;
    for (std::size_t i = 0; i <= last; ++i) {
        const bool dropsFollowing = samples[i]->m_cc != 0 && i < last && samples[i + 1]->m_cc == 0 && i + 1 < last;
        if (kept != i)
            samples[kept] = std::move(samples[i]);
        ++kept;
        if (!dropsFollowing)
            continue;
        while (i + 1 < last && samples[i + 1]->m_cc == 0)
            ++i;
    }
    samples.resize(kept);

    // Each new step's curve starts where the step before ended.
    std::vector<std::pair<std::size_t, StreamMessagePtr>> joins;
    std::int32_t lastStep = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (const std::optional<StreamMessage> start = JoinBefore(samples, i, lastStep))
            joins.emplace_back(i, MakeSample(*start));
    std::size_t shift = joins.size();
    const std::size_t count = samples.size();
    samples.resize(count + shift);
    for (std::size_t from = count; from-- > 0 && shift > 0;) {
        samples[from + shift] = std::move(samples[from]);
        if (joins[shift - 1].first == from) {
            --shift;
            samples[from + shift] = std::move(joins[shift].second);
        }
    }
}

void KvTest::updateRunCoefficients(const KvRunPtr& run, bool force) {
    const FreshRunCopies* const fresh = gFreshCopies;
    const HandedFreshCopies none(nullptr);
    KvRun& target = *run;
    KvTestStep* const dataStep = findDataStep();
    if (dataStep) {
        const std::vector<StreamMessagePtr>& samples = std::as_const(target).samples();
        RunCoefficientsByName names(target);
        CalcResultCast asCalc;
        for (const KvCoefficientPtr& defined : dataStep->orderedDataCoefficients(samples)) {
            if (fresh && fresh->leavesOut(*defined)) {
                // As when it is computed.
                m_statisticsDirty = true;
                continue;
            }
            const KvCoefficientPtr held = names.find(defined->label());
            if (held && held->getRevisionNo() == defined->getRevisionNo() && !force)
                continue;
            if (held && fresh && fresh->isFreshCopyOf(*held, *defined)) {
                ComputeInFreshCopy(*held, *defined, target.runId(), samples, asCalc);
                m_statisticsDirty = true;
                continue;
            }
            // The step's coefficient computes for the run and is left as it was.
            const KvCoefficientPtr kept = CopyOf(*defined);
            const auto calc = defined.dynamicCast<KvCalcDiscoveredCoefficient>();
            // A computation that throws still leaves the definition as it was.
            try {
                if (held && calc)
                    calc->computeKeeping(target.runId(), samples, held);
                else if (samples.empty())
                    defined->computeWithoutSamples(target.runId());
                else
                    defined->computeResult(target.runId(), samples);
            } catch (...) {
                defined->copyFrom(*kept);
                throw;
            }
            if (held && fresh && fresh->madeNew)
                std::erase(*fresh->madeNew, held);
            if (held)
                held->copyFrom(*defined);
            else
                target.coefficients().push_back(CopyOf(*defined));
            defined->copyFrom(*kept);
            m_statisticsDirty = true;
        }
        if (const std::optional<std::vector<KvCoefficientPtr>> defined = dataStepCoefficients())
            target.pruneCoefficients(*defined, m_variableNames, names);
    }
    target.applyTolerances();
}

void KvRun::applyTolerances() {
    std::int32_t failures = 0;
    for (auto it = m_coefficients.rbegin(); it != m_coefficients.rend(); ++it) {
        (*it)->checkTolerances();
        if (!(*it)->getPassTolerances())
            ++failures;
    }
    markToleranceFailures(failures);
}

bool KvRun::passesTolerances() const {
    return std::all_of(m_coefficients.begin(), m_coefficients.end(),
                       [](const KvCoefficientPtr& coefficient) { return coefficient->getPassTolerances(); });
}

void KvRun::markToleranceFailures(std::int32_t failures) {
    if (failures < 1)
        return;
    for (const KvCoefficientPtr& coefficient : m_coefficients)
        if (IsToleranceVerdict(*coefficient))
            coefficient->valueHolder()->fromWideString(PhraseTextOf(L"ToleranceFail"));
}
