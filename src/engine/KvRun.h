#pragma once

#include "CurvePosition.h"
#include "KvCoefficient.h"
#include "NimbralOSFileForReading.h"
#include "NimbralOSFileForWriting.h"
#include "RunGraph.h"
#include "RunNamesCount.h"
#include "RunShapeParameters.h"
#include "SampleQueue.h"
#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class XMLElement;
struct SeriesPoint;
class RunSampleColumns;
class RunCoefficientsByName;
struct RunNameEntries;
struct RunNameIndexHome;
class RunGraphSamples;

namespace Vantrel::Platform {
class NamedMutex;
}

// The colour record of a run's graphs, the same record as a result box's.
using RunColour = CoefficientColour;

// One executed run of a test: the samples streamed while it was current, the coefficients computed from
// them and the run-record values, the flags the run views and exports read, and its graphs. Held by
// counted pointers in the test's run list and in the workers' queues. GUI thread only, except the
// loaded data that the run loader hands over under the named mutex "RunLock".
class KvRun {
public:
    // A new run with a new GUID as its id; throws BaseException "operator->() NULL PTR" without an
    // operating-system main object.
    KvRun();
    KvRun(const KvRun&) = delete;
    KvRun& operator=(const KvRun&) = delete;
    virtual ~KvRun();

    // ---- Virtual operations in slot order ----
    virtual bool getTransientFlag() const { return m_transientFlag; }
    virtual void setTransientFlag(bool flag) { m_transientFlag = flag; }
    virtual std::int32_t isSelected() const { return m_selected; }
    // Sets the first selection flag and clears the second.
    virtual void setSelected(std::int32_t selected);
    virtual std::int32_t isMultiSelected() const { return m_multiSelected; }
    // Sets the second selection flag and clears the first.
    virtual void setMultiSelected(std::int32_t selected);
    virtual bool isAnySelected() const { return m_selected != 0 || m_multiSelected != 0; }
    virtual void clearSelection();
    virtual void addSample(const StreamMessagePtr& sample);
    // The run element's children from `first` on. False on a "coefficientType" the factory does not
    // know or a coefficient that fails to read; what was read before stays. Read coefficients go after
    // those already held.
    virtual bool readXml(XMLElement* first);
    // The run element's children, one a line. False when the file reports a failed write; an empty
    // coefficient entry throws.
    virtual bool writeXml(const SmartCountedPtr<NimbralOSFileForWriting>& file);
    // The run sample file body: "v", "n", then the samples, appended to those held. False, with the
    // samples read so far kept and the cause in the main log, when "n" is negative or the file ends
    // before "n" samples.
    virtual bool readBinary(const SmartCountedPtr<NimbralOSFileForReading>& file);
    // False when the file reports a failed write.
    virtual bool writeBinary(const SmartCountedPtr<NimbralOSFileForWriting>& file);

    // ---- Identity and coefficients ----
    const ZendalDataGuid& runId() const { return m_runId; }
    void setRunId(const ZendalDataGuid& id) {
        m_runId = id;
        lookupChanged();
    }
    // The last coefficient whose id is `idText`; empty when none. An empty entry throws.
    KvCoefficientPtr findCoefficientById(const std::wstring& idText) const;
    // The last coefficient whose label matches `name` (coefficientNameMatches); empty when none.
    KvCoefficientPtr findCoefficientByName(const std::wstring& name) const;
    // Equal after each built-in column id ("CoefRunNo", "CoefComment", "TolHeaderLabel",
    // "CoefMaterialBatch") is replaced by its translated phrase.
    static bool coefficientNameMatches(const std::wstring& first, const std::wstring& second);
    // The text that coefficientNameMatches compares: a built-in column id as its translated phrase.
    static std::wstring matchedName(const std::wstring& name);
    // The last coefficient whose label is `label` or the phrase text of `label`; empty when none.
    KvCoefficientPtr findCoefficientByLabel(const std::wstring& label) const;
    // The coefficient a results column of `label` shows, `phrase` being the phrase text of `label`: the
    // last whose label is `label` or `phrase`, or, for a built-in column id, whose id is `label` (a label
    // stays in the language the run was made in).
    KvCoefficientPtr findColumnCoefficient(const std::wstring& label, const std::wstring& phrase) const;
    // Its place in the list; -1 for none.
    std::int32_t columnCoefficientIndex(const std::wstring& label, const std::wstring& phrase) const;
    // One of the ids "CoefRunNo", "CoefComment", "TolHeaderLabel", "CoefMaterialBatch".
    static bool isBuiltInColumnId(const std::wstring& name);
    // The "CoefRunNo" coefficient's value as an integer; 0 without one.
    std::int32_t getRunNo() const;
    void setRunNo(std::int32_t runNo);
    // With at least one failure, the last "CoefPassFailCoefficient" shows the "ToleranceFail" text.
    void markPassFail(std::int32_t failures);
    // The "CoefMaterialBatch" coefficient; with `create` a new one is appended when there is none (and
    // the factory can make it).
    KvCoefficientPtr getMaterialBatchCoefficient(bool create);
    std::wstring getMaterialBatchName() const;
    // The list for changing: it counts as changed (coefficientStamp moves). A reference from it is used at
    // once, not kept past a paint.
    std::vector<KvCoefficientPtr>& coefficients();
    const std::vector<KvCoefficientPtr>& coefficients() const { return m_coefficients; }
    // Moves, never to a value it had or another run has, whenever the coefficient list is changed through
    // the run or handed out for changing (a label changed in place moves KvCoefficient::namingStamp).
    std::uint64_t coefficientStamp() const { return m_coefficientStamp; }
    // Moves whenever finding a run by its id, or a run's coefficient by its name, may give another
    // answer: a run's list handed out for changing, a run's id set, a test's shown, current or running run
    // changed, a test made or put in place. Process-wide and never 0 (RunNamesCount, which a renamed
    // coefficient moves too), so what a formula's operand found is kept until then.
    static std::uint64_t lookupStamp() { return RunNamesCount::stamp(); }
    static void lookupChanged() { RunNamesCount::changed(); }
    // Keeps the coefficients the current test still defines, the test variables, and the classes that
    // always stay with a run; nothing without a current test with a data step.
    void pruneCoefficients();
    // The same over a given data step and variable names.
    void pruneCoefficients(const std::vector<KvCoefficientPtr>& dataStepCoefficients,
                           const std::vector<std::wstring>& variableNames);
    // The same through a name lookup of this run already made.
    void pruneCoefficients(const std::vector<KvCoefficientPtr>& dataStepCoefficients,
                           const std::vector<std::wstring>& variableNames, RunCoefficientsByName& names);
    // Checks every result coefficient against its tolerances and gives the run its pass/fail verdict.
    void applyTolerances();
    // With at least one failure, every "CoefPassFailCoefficient" of the run shows the "ToleranceFail" text.
    void markToleranceFailures(std::int32_t failures);
    // Every result coefficient passes its tolerances (as last checked); true without results.
    bool passesTolerances() const;

    // ---- Samples ----
    void addPendingSample(const StreamMessagePtr& sample) { m_pendingSamples.push_back(sample); }
    bool hasSamples() const { return !m_samples.empty(); }
    bool isLoaded() const { return m_loading == 0; }
    // The list for changing: it counts as changed (sampleStamp moves). A reference from it is used at once,
    // not kept past a read of the run's curve.
    std::vector<StreamMessagePtr>& samples();
    const std::vector<StreamMessagePtr>& samples() const { return m_samples; }
    // Moves, never to a value it had or another run has, whenever the list is changed through the run or
    // handed out for changing; the kept curve series compare the samples only when it moved.
    std::uint64_t sampleStamp() const { return m_sampleStamp; }
    // The same, except that samples added at the end through addSample leave it: while it stays, the
    // samples held before are those still at the start of the list.
    std::uint64_t listStamp() const { return m_listStamp; }
    // The same, except that marks set in place (marksChanged) leave it too: while it stays, the samples
    // read before are those still at the start of the list, with the same fields but for their marks.
    std::uint64_t memberStamp() const { return m_memberStamp; }
    // Marks (m_cc) of samples in the list were set in place: the graphs are filled again; the list holds
    // the same samples.
    void marksChanged();
    std::vector<StreamMessagePtr>& pendingSamples() { return m_pendingSamples; }
    std::vector<RunGraphPtr>& graphs() { return m_graphs; }
    // The samples as XML for an archive's stream section: "v" 1, "n", then each sample. False when the
    // file reports a failed write.
    bool writeSamplesXml(const SmartCountedPtr<NimbralOSFileForWriting>& file) const;

    // ---- Curve values ----
    // The graph kind's series x and y at a fractional sample index; both 0 when there is none.
    void valuesAtIndex(std::int32_t graphKind, double index, double& x, double& y) const;
    // The smallest and largest y of the graph kind's series.
    bool seriesRange(std::int32_t graphKind, double& minimum, double& maximum) const;

    // ---- Graphs ----
    // A new graph of the kind (none without a graph maker), filled, its plot range from its data,
    // coloured as the run's applied colour and appended to the graphs.
    void addGraph(std::int32_t loadDirection, std::int32_t graphKind);
    void clearGraphs();
    // Refills the graph from the samples (mass graphs always pulled); true when a point lies outside its
    // plot range.
    bool fillGraph(std::int32_t loadDirection, const RunGraphPtr& graph);
    // The graph as fillGraph leaves it, with the same answer; while the list has only grown since this
    // run filled the graph (same direction, same divisors) only the samples it lacks are added.
    bool updateGraph(std::int32_t loadDirection, const RunGraphPtr& graph);
    // The colour of the run's place in the list, given to every graph; components past 255 are kept.
    void setColourByIndex(std::int32_t runIndex);
    static RunColour colourForIndex(std::int32_t runIndex);
    // The first sample at or beyond x (y) on the graph kind's curve, with the point's side of it. Needs
    // a current test (throws) once the run has samples.
    CurvePosition curvePositionAtX(double x, double y, std::int32_t graphKind) const;
    CurvePosition curvePositionAtY(double x, double y, std::int32_t graphKind) const;
    CurvePosition curvePositionAtYCopy(double x, double y, std::int32_t graphKind) const {
        return curvePositionAtY(x, y, graphKind);
    }
    // The fields of the samples that whole series read (a mask of RunSampleColumns::Field), packed and
    // brought up to date with the list.
    const RunSampleColumns& sampleColumns(unsigned fields) const;
    // Stays while the list holds the same samples in the same order; moves, never to a value it had or
    // any other list has, when they change (SampleListWatch::version of the packed copy).
    std::uint64_t sampleVersion() const;

    // ---- Flags ----
    bool needsGraphs() const { return m_needsGraphs; }
    void setNeedsGraphs(bool needs) { m_needsGraphs = needs; }
    bool needsResults() const { return m_needsResults; }
    void setNeedsResults(bool needs) { m_needsResults = needs; }
    // With `error` set, first one line "RUN ERROR: ..." to the debug log.
    void setError(bool error, const std::wstring& errorOn, const std::wstring& errorBy, const std::wstring& message,
                  const char* sourceFile, int line);
    // The debug-log line of setError.
    static std::wstring errorLogLine(std::int32_t runNo, const std::wstring& message, const char* sourceFile,
                                     int line);
    bool error() const { return m_error; }
    const std::wstring& errorOn() const { return m_errorOn; }
    const std::wstring& errorBy() const { return m_errorBy; }
    std::int32_t visible() const { return m_visible; }
    void setVisible(std::int32_t visible) { m_visible = visible; }
    std::int32_t collapsed() const { return m_collapsed; }
    void setCollapsed(std::int32_t collapsed);
    // States from this one up are those of a batch collapsing, one step a paint of the run views.
    static constexpr std::int32_t kFirstCollapsingState = 3;
    // Some run (of any test) is in a collapsing state; the paints' step looks at the runs only then.
    static bool anyCollapsing() { return s_collapsingRuns.load(std::memory_order_relaxed) != 0; }
    bool filtered() const { return m_filtered; }
    void setFiltered(bool filtered) { m_filtered = filtered; }
    std::int64_t runDate() const { return m_runDate; }
    void setRunDate(std::int64_t date) { m_runDate = date; }
    RunColour& runColour() { return m_runColour; }
    RunColour& appliedColour() { return m_appliedColour; }

    // ---- Collapsed batch row ----
    std::vector<double>& collapsedAverage() { return m_collapsedAverage; }
    std::vector<std::wstring>& collapsedText() { return m_collapsedText; }
    std::vector<bool>& collapsedIsText() { return m_collapsedIsText; }
    std::wstring& collapsedRunRange() { return m_collapsedRunRange; }
    // A summary row's entry for the column label, chosen by the index of the run's coefficient whose
    // label matches it (coefficientNameMatches): its average, true when the entry exists; its text, true
    // when the entry is a text.
    bool collapsedAverage(const std::wstring& label, double& value) const;
    bool collapsedText(const std::wstring& label, std::wstring& text) const;

    // ---- Background work ----
    // Hands a raw-data export to its worker through the parameters under "ExportRunLock"; nothing when
    // the lock cannot be had.
    static void startRawDataExport(const std::wstring& label, const std::wstring& path,
                                   const SmartCountedPtr<KvRun>& run);
    // Starts the writer of the run's ".vntrundata" and ".vntcoefs" files.
    static void saveRunFiles(const std::wstring& label, const std::wstring& testName,
                             const SmartCountedPtr<KvRun>& run);
    // Marks the run as loading and starts the run loader, which fills the loaded lists under "RunLock".
    static void requestLoad(const SmartCountedPtr<KvRun>& run, const std::wstring& testName,
                            std::int32_t loadDirection, const std::vector<std::int32_t>& graphKinds,
                            std::int32_t extra);
    // The loader's staging lists; only under "RunLock".
    std::vector<StreamMessagePtr>& loadedSamples() { return m_loadedSamples; }
    std::vector<RunGraphPtr>& loadedGraphs() { return m_loadedGraphs; }
    // Under "RunLock": the loaded samples are those before a damage of the sample file.
    void setLoadedInPart(bool inPart) { m_loadedInPart = inPart; }
    void setLoading(std::int32_t loading) { m_loading = loading; }
    // 0 never loaded in the background, 1 loading, 2 the load failed, 3 loaded.
    std::int32_t loadState() const { return m_loading; }
    // Under "RunLock": moves the loaded lists into the live ones (loaded graphs replace those a run
    // without samples held); then sets every coefficient's revision to 0 and the needs-results flag, and
    // marks every run for a refresh. Samples loaded in part are shown with a notice that says so. The
    // caller marks the test's graphs for a rebuild.
    void takeLoadedData();
    static Vantrel::Platform::NamedMutex& runLock();
    // "ExportRunLock", which guards the export handoff.
    static Vantrel::Platform::NamedMutex& exportRunLock();

private:
    // The position at the first point of the graph kind's series for which anchorAt gives an anchor
    // (not -1), else at the last point with anchorPastEnd.
    CurvePosition searchCurve(double x, double y, std::int32_t graphKind,
                              const std::function<std::int32_t(const SeriesPoint&)>& anchorAt,
                              std::int32_t anchorPastEnd) const;
    // Adds the series points of the samples from `first` on, builds the display points and keeps what
    // the graph now holds; the OR of `outside` and the points' answers.
    bool addGraphPoints(RunGraph& graph, std::int32_t direction, std::size_t first, bool outside,
                        const RunShapeParameters& shape);
    // Every stamp moves: the list changed other than by addSample.
    void listChanged();
    // The graphs that read the list keep it as it is now: it is about to change, or the run to go.
    void keepGraphSamples();

    bool m_needsGraphs = false;
    bool m_needsResults = false;
    RunColour m_runColour;
    std::vector<StreamMessagePtr> m_samples;
    std::uint64_t m_sampleStamp;
    std::uint64_t m_listStamp;
    std::uint64_t m_memberStamp;
    std::uint64_t m_coefficientStamp;
    static inline std::atomic<std::int64_t> s_collapsingRuns{0};
    std::vector<StreamMessagePtr> m_pendingSamples;
    std::vector<RunGraphPtr> m_graphs;
    // The list as the graphs filled from it read their points; made at the first fill.
    std::shared_ptr<RunGraphSamples> m_graphSamples;
    // Written by the run loader under "RunLock", read by the GUI thread without it.
    std::atomic<std::int32_t> m_loading{0};
    std::vector<StreamMessagePtr> m_loadedSamples;
    std::vector<RunGraphPtr> m_loadedGraphs;
    bool m_loadedInPart = false;
    std::vector<double> m_collapsedAverage;
    std::vector<std::wstring> m_collapsedText;
    std::vector<bool> m_collapsedIsText;
    std::wstring m_collapsedRunRange;
    RunColour m_appliedColour;
    std::int32_t m_selected = 0;
    std::int32_t m_multiSelected = 0;
    bool m_error = false;
    std::int32_t m_visible = 0;
    std::int32_t m_collapsed = 0;
    bool m_filtered = false;
    std::wstring m_errorOn;
    std::wstring m_errorBy;
    std::int64_t m_runDate = 0;
    ZendalDataGuid m_runId;
    // The changed flag: the run-file writer clears it from its own thread.
    std::atomic<bool> m_transientFlag{false};
    std::vector<KvCoefficientPtr> m_coefficients;
    // Made at the first series read through the run.
    mutable std::unique_ptr<RunSampleColumns> m_sampleColumns;
    // Where the last RunCoefficientsByName made for the run leaves its index; one that outlives the run
    // leaves nothing.
    friend class RunCoefficientsByName;
    mutable std::shared_ptr<RunNameIndexHome> m_nameIndexHome;
};

using KvRunPtr = SmartCountedPtr<KvRun>;

// The graph's plot range widened to its data range; nothing for an empty pointer.
void GraphWidenToData(const RunGraphPtr& graph);

// The base name of a run's files: "<test>_<batch>_<000007>", or "<test>_<000007>" without a batch.
// Nothing when the test or batch text would leave the runs folder (empty test, ".", "..", a separator)
// or the name does not fit 511 UTF-16 units.
std::optional<std::wstring> BuildRunFileName(const std::wstring& testName, const std::wstring& batchText,
                                             std::int32_t runNo);

// A run's coefficients by label and by built-in column id, for the many column lookups of one paint:
// answers as KvRun::findColumnCoefficient while the run's list and its labels stay as they were when the
// index was made. It copies no text: one is made for every painted run of every paint. GUI thread only.
class RunColumnIndex {
public:
    explicit RunColumnIndex(const KvRun& run);
    KvCoefficientPtr find(const std::wstring& label, const std::wstring& phrase) const;
    // The same coefficient's place in the run's list; -1 for none.
    std::int32_t indexOf(const std::wstring& label, const std::wstring& phrase) const;

private:
    // A label's or a built-in id's hash and the coefficient it is of; sorted by hash.
    struct Entry {
        std::size_t hash;
        std::size_t index;
        bool builtInId;
        bool operator<(const Entry& other) const { return hash < other.hash; }
    };
    // The last coefficient whose label (or built-in id) is the key, if it comes after `last`.
    void takeLast(std::wstring_view key, bool builtInId, std::optional<std::size_t>& last) const;

    const std::vector<KvCoefficientPtr>& m_list;
    std::vector<Entry> m_entries;
};

// Whether a coefficient's label matches a name as KvRun::coefficientNameMatches has them match, without a
// copy of the label: the name's side is worked out once, for the many labels of a lookup.
class ColumnNameMatch {
public:
    explicit ColumnNameMatch(const std::wstring& name);
    // In line: asked of every coefficient of a run at every lookup.
    bool matches(const KvCoefficient& coefficient) const {
        return (m_wantedItself && coefficient.labelIsOneOf(m_wanted, m_wanted)) ||
               (m_idCount != 0 && labelIsAnId(coefficient));
    }

private:
    bool labelIsAnId(const KvCoefficient& coefficient) const;

    std::wstring m_wanted;
    // A label that is the wanted text itself matches (it is no built-in id, or one that is its own phrase).
    bool m_wantedItself = true;
    // The built-in ids whose phrase is the wanted text.
    std::array<std::wstring_view, 4> m_ids{};
    std::size_t m_idCount = 0;
};

// A run's coefficients by matched name for many lookups: answers as KvRun::findCoefficientByName while
// the run's list only grows at its end and the labels it holds keep their matched names (a label may
// become the other form of its name, as when a result is copied onto the one found for it; what is
// appended is taken in at the next lookup; a shorter list is read again whole). The index is the run's:
// taken from it while this lives and handed back after, so that the next one made for the run reads
// again only the labels that changed (each kept label is compared with the label now) while the phrases
// stay. GUI thread only.
class RunCoefficientsByName {
public:
    explicit RunCoefficientsByName(const KvRun& run);
    RunCoefficientsByName(RunCoefficientsByName&& other) noexcept;
    RunCoefficientsByName(const RunCoefficientsByName&) = delete;
    RunCoefficientsByName& operator=(const RunCoefficientsByName&) = delete;
    RunCoefficientsByName& operator=(RunCoefficientsByName&&) = delete;
    ~RunCoefficientsByName();
    KvCoefficientPtr find(const std::wstring& name);
    // The same coefficient's place in the run's list.
    std::optional<std::size_t> placeOf(const std::wstring& name);

private:
    // The index kept in the run: its labels checked against the list at the first lookup.
    void checkKept();
    // The hash of a name that is no built-in id; the names asked are kept in the order asked, so that a
    // name asked at the same place as the last time is not hashed again.
    std::size_t askedHash(const std::wstring& name);

    std::weak_ptr<RunNameIndexHome> m_home;
    const std::vector<KvCoefficientPtr>* m_list;
    std::unique_ptr<RunNameEntries> m_index;
    bool m_checked = false;
    std::size_t m_asked = 0;
};
