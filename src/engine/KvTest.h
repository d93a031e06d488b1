#pragma once

#include "CurrentTestOfRuns.h"
#include "DataViewColInfo.h"
#include "KeptRunCoefficients.h"
#include "AnnotationList.h"
#include "KvGraphView.h"
#include "KvRun.h"
#include "KvTestStep.h"
#include "Timer.h"
#include "Point2.h"
#include "SmartCountedPtr.h"
#include "XmlTemplateBlock.h"
#include "ZendalListView.h"

#include <functional>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

class KvStats;

// A test program: its ordered steps, which the steps list shows as rows. The step list is kept in shape
// here: after every operation the step at index i has step number i + 1; index 0 holds the pre-test
// step and the last two steps (three with a loop step) are the fixed tail that new steps go before.
// GUI thread only.
class KvTest : public ZendalListView, public CurrentTestOfRuns {
public:
    // dataStepIndex() without a data step.
    static constexpr std::int32_t kNoDataStep = 1000000;
    // insertStep's list height that stands for the last height of the steps list.
    static constexpr std::int32_t kLastListHeight = 1000;

    KvTest();
    ~KvTest() override;

    // ---- List view ----
    int rowCount() override { return static_cast<int>(m_steps.size()); }
    // Entry k of the shown runs' indexes in runs; -1 out of range.
    virtual std::int32_t shownRunIndex(std::int32_t k) const;
    virtual bool allStepsValid() const;

    // ---- What the runs ask of the current test ----
    bool hasCurrentTest() const override { return true; }
    std::optional<std::vector<KvCoefficientPtr>> dataStepCoefficients() const override;
    std::vector<std::wstring> variableNames() const override { return m_variableNames; }
    void flagAllRunsChanged() override;

    // ---- Own virtual operations ----
    virtual void selectStep(std::int32_t index);
    // Scrolls so that the first selected step's editor fits below its row and asks the steps list to
    // open it; answers the new top row (topRow without a selected step).
    virtual std::int32_t expandSelectedStep(std::int32_t topRow, std::int32_t viewHeight, std::int32_t width,
                                            bool keepCoefficient);

    // ---- Steps ----
    std::vector<KvTestStepPtr>& steps() { return m_steps; }
    const std::vector<KvTestStepPtr>& steps() const { return m_steps; }
    // A new step of a stored type; empty for a type no step class has.
    KvTestStepPtr createStep(const std::wstring& typeName) const { return CreateStepByTypeName(typeName); }
    // Inserts a new step where the selection points; its index, or -1 (with the error "OnlyOneStepPerTest"
    // posted) when a once-per-test step is already there.
    std::int32_t insertStep(const KvTestStepPtr& step, std::int32_t listHeight, bool onlyOnce, bool expand,
                            bool atStart);
    std::int32_t insertionIndex(const KvTestStepPtr& step, bool onlyOnce, std::int32_t& indent) const;
    // Removes every marked step that may be removed, with the bodies of removed blocks.
    void removeMarkedSteps();
    bool elseAllowedAt(std::int32_t index) const;
    void precedingBlockHead(std::int32_t index, bool& isComment, bool& adjacent) const;

    // ---- Selection and expansion ----
    void collapseSteps(bool reselect);
    void clearSelectedCoefficients();
    void removeSelectedCoefficient();
    // Deselects every step row and collapses an expanded step.
    virtual void clearRowSelection();
    bool stepExpanded() const { return m_stepExpanded; }
    bool stepEditorOpen() const { return m_stepEditorOpen; }
    void setStepEditorOpen(bool open) { m_stepEditorOpen = open; }

    // ---- Lookups and broadcasts ----
    KvTestStepPtr getSelectedStep() const;
    KvTestStep* findDataStep() const;
    std::int32_t dataStepIndex() const;
    void notifyStepsTestEvent(bool always, bool testFail, bool toleranceFail, bool fourth);
    void computeDataStepOnRun(const ZendalDataGuid& runId, const CoefficientSampleList& samples);

    // ---- Test-wide state ----
    bool isRunning() const { return m_running; }
    void setRunning(bool running) {
        m_running = running;
        KvRun::lookupChanged();
    }
    bool statisticsDirty() const { return m_statisticsDirty; }
    void setStatisticsDirty(bool dirty) { m_statisticsDirty = dirty; }
    bool graphsDirty() const { return m_graphsDirty; }
    void setGraphsDirty(bool dirty) { m_graphsDirty = dirty; }
    std::vector<KvRunPtr>& runs() { return m_runs; }
    const KvRunPtr& currentRun() const { return m_currentRun; }
    void setCurrentRun(const KvRunPtr& run) {
        m_currentRun = run;
        KvRun::lookupChanged();
    }
    // The shown runs and their indexes in runs, set together.
    void setShownRuns(std::vector<KvRunPtr> runs, std::vector<std::int32_t> indexes);
    const std::vector<KvRunPtr>& shownRuns() const { return m_shownRuns; }

    // A data-step group none of whose members is shown in the results, the data view or the graph.
    bool hasHiddenCoefficientGroup() const;
    // Throws BaseException "operator->() NULL PTR" without a current run.
    void clearCurrentRunCoefficients();

    // ---- Variables ----
    // By the name without surrounding blanks; a new "MassPreS" (any case) sets the hardware's mass scale.
    void setVariableValue(const std::wstring& name, double value);
    void setVariableText(const std::wstring& name, const std::wstring& text);
    const std::vector<std::wstring>& variableNameList() const { return m_variableNames; }
    const std::vector<double>& variableValues() const { return m_variableValues; }
    const std::vector<std::wstring>& variableTexts() const { return m_variableTexts; }
    // The names that may not sign this test's signature steps; empty when the test object is made (the
    // signature popup adds the session's user when it finds it empty).
    std::vector<std::wstring>& excludedSigners() { return m_excludedSigners; }

    // ---- After a stop ----
    // Two idle frames, the refresh, two idle frames, then the post-test step's printing.
    void queueStopActions();

    // ---- Test definition body ----
    // Reads the body into a new test from its "steps" element on; steps, template steps, columns and runs
    // go after those held, the variables replace them. False, with what was read before kept, on a
    // malformed step list or column list, or a step or run that fails to read; an unknown stored step
    // type throws BaseException "operator->() NULL PTR". A missing counter keeps its value.
    virtual bool readXml(XMLElement* first);
    // The whole body with all runs, after raising the version by one. False when a step or run writer
    // fails or the file reports a failed write.
    virtual bool writeXml(const SmartCountedPtr<NimbralOSFileForWriting>& file);
    // runIndex -1 is writeXml; another index writes only that run and keeps the version. False for an
    // index that names no run, with nothing written.
    bool writeXmlBody(const SmartCountedPtr<NimbralOSFileForWriting>& file, std::int32_t runIndex);
    // A test made from a template: its template steps become its steps, the template flag takes the
    // former one, the runs go and numbering starts at 1. Nothing without template steps or under
    // [Options] DisplayConvertedTestSteps 1.
    void convertFromTemplate();
    std::vector<KvTestStepPtr>& templateSteps() { return m_templateSteps; }
    std::vector<DataViewColInfo>& dataViewColInfos() { return m_dataViewColInfos; }
    std::int32_t version() const { return m_version; }
    std::int32_t nextRunNo() const { return m_nextRunNo; }
    void setNextRunNo(std::int32_t runNo) { m_nextRunNo = runNo; }
    std::int32_t maxRuns() const { return m_maxRuns; }
    void setMaxRuns(std::int32_t maxRuns) { m_maxRuns = maxRuns; }
    const std::wstring& lastRunOn() const { return m_lastRunOn; }
    void setLastRunOn(const std::wstring& when) { m_lastRunOn = when; }
    std::int32_t graphType() const { return m_graphType; }
    void setGraphType(std::int32_t graphType) { m_graphType = graphType; }
    std::int32_t isTemplate() const { return m_isTemplate; }
    std::int32_t oldIsTemplate() const { return m_oldIsTemplate; }
    void setTemplateFlags(std::int32_t isTemplate, std::int32_t oldIsTemplate) {
        m_isTemplate = isTemplate;
        m_oldIsTemplate = oldIsTemplate;
    }
    bool stopped() const { return m_stopped; }

    // ---- Data step groups and the sample step ----
    // Removes the data-view column of every data-step coefficient in the group of `coefficient` (the first
    // column labelled with the member's id). A coefficient without a group removes nothing.
    void removeGroupColumns(const KvCoefficientPtr& coefficient);
    // Before a start: true unless the sample step asks for the exact extensometer and its gauge length
    // differs from extensometer 1's; then `out` gets the step's gauge length as a distance text. False,
    // `out` untouched, without a sample step or with the exact extensometer and no gauge length set.
    bool extensometerGaugeLengthMatches(std::wstring& out) const;
    // ---- Queries (computed afresh from the steps and runs at every call) ----
    // Empty out of range or when none has the number.
    KvRunPtr getRun(std::int32_t index) const;
    KvRunPtr findRunByNumber(std::int32_t runNo) const;
    // Brings the run's copies of the data step's coefficients up to date (all of them with force), then
    // draws its tolerance verdict.
    void updateRunCoefficients(const KvRunPtr& run, bool force);
    // Fills the run (the current run when empty) with the run-describing coefficients and the data step's
    // results, computed in the data step's order.
    void computeRunResults(const KvRunPtr& run, bool keepSamples);
    // The same over the current run, keeping its samples, for a formula solved at once over it whose
    // coefficient operands have these names: when every result of the data step computes alone
    // (KvCoefficient::computesAlone), those the names cannot read are left out (they are dropped with the
    // others after the solve).
    void computeRunResultsRead(const std::vector<std::wstring>& names);
    // Drops the unmarked samples between two marked ones and starts each new step's curve at the last
    // sample of the step before; the id and the flag are not looked at.
    static void tidyRunSamples(const ZendalDataGuid& runId, std::vector<StreamMessagePtr>& samples, bool keepSamples);
    // +1 the test pulls (tension), -1 it pushes (compression).
    std::int32_t loadDirection() const;
    // The first step of that kind; empty for none.
    KvTestStepPtr findPreTestStep() const;
    KvTestStepPtr findSampleStep() const;
    bool hasMaterialBatch() const;
    // Gives every run without a material-batch coefficient an empty one.
    bool isBatchComplete();
    bool hasSampleStep() const { return static_cast<bool>(findSampleStep()); }
    bool isHeightMode() const;
    bool isLocked() const;
    bool areExceptionsNonFatal() const;
    bool returnsHome() const;
    // Whether the step at `stepIndex` lies within a cycle at or after it; `cycles` its count, -1 for none.
    bool findEnclosingCycle(std::int32_t stepIndex, std::int32_t& cycles) const;
    // "Var<n>" not yet taken by a calculation step; empty without a data step. Asks the current test.
    std::wstring nextVariableName() const;
    // Every step valid and the step ranges nested without touching.
    virtual bool validateOverall() const;
    // The run index the tick is at, and its step while the test runs.
    std::int32_t runStepIndex() const { return m_runStepIndex; }
    void setRunStepIndex(std::int32_t index) { m_runStepIndex = index; }
    KvTestStepPtr currentStep() const;

    // ---- Run operations ----
    void hideSelectedRuns();
    // Every run the operator hid is shown again (batch rows keep their state); the shown runs are rebuilt
    // when one was hidden.
    void showHiddenRuns();
    // `text` gets the deletion note, which also goes into run `index`'s "CoefComment" when it has one.
    void markRunDeleted(std::int32_t index, std::wstring& text);

    // ---- Run bookkeeping ----
    const std::vector<KvRunPtr>& runs() const { return m_runs; }
    // Stores the current run as a run of the test: numbered (runNo >= 1, with its files and the limit of
    // maxRuns) or installed from outside (0 or below).
    void saveRun(std::int32_t runNo);
    // Installs a run read from outside as the current run and stores it unnumbered, dated `date`.
    void setRunDateTime(const KvRunPtr& run, std::int32_t runNo, std::int64_t date);
    // The halt by step: the run so far is stored under the next number; discardLastRun takes it back.
    void saveRunAtPause();
    void discardLastRun();
    // The program loops: the current run is stored and a new one begins. Only while running.
    void finishRunAndStartNext(bool error, const std::wstring& message, const char* sourceFile, int line);
    void deleteAllRuns();
    void deleteSelectedRun();
    // Every run leaves the list; files and nextRunNo stay.
    void clearRuns();
    bool isCollapsedBatchSelected() const;
    // Moves the two files of a numbered run to the archive folder; false (main log) when a file that
    // exists could not be moved, which then stays in the runs folder. Nothing to do below 1.
    bool archiveRunFiles(std::int32_t runNo, const std::wstring& batch);
    // The number the next stored run gets, raised by one; a number a listed run holds is passed over.
    std::int32_t takeNextRunNo();
    // The file path's last part without its extension; a path without a folder as it stands.
    std::wstring testName() const;
    void setTestFilePath(const std::wstring& path) { m_testFilePath = path; }
    // Sent to the controller (command 1023) each time a run begins, then raised; 1 at program start.
    static std::int32_t& controllerTestNo();

    // ---- Shown runs, run updates, statistics ----
    virtual void rebuildShownRuns();
    // The number of shown runs; an empty list is rebuilt first.
    virtual std::int32_t shownRunCount();
    // One frame: tools on the selected run, at most one stale run recomputed, stored runs queued to load.
    void updateRuns();
    void buildStatistics();
    const std::vector<SmartCountedPtr<KvStats>>& statistics() const { return m_statistics; }
    // The statistics records as buildStatistics makes them, over only the runs the filter takes (a
    // printout's rows); the test's own records and counters are left alone.
    std::vector<SmartCountedPtr<KvStats>> statisticsOfRuns(const std::function<bool(const KvRun&)>& takesPart);
    struct StatisticsCounters {
        std::int32_t passedRuns = 0;
        std::int32_t failedRuns = 0;
        std::int32_t erroredRuns = 0;
        std::int32_t fourth = 0;
        bool operator==(const StatisticsCounters&) const = default;
    };
    const StatisticsCounters& statisticsCounters() const { return m_statisticsCounters; }
    // A shown run with exactly this id, else the running current run with it; empty otherwise.
    KvRunPtr findRunById(const ZendalDataGuid& id) const;
    // The data view's cells of the selected runs, tab-separated, rows joined by CR LF.
    std::wstring selectedRunsText() const;
    void copySelectedRunsToClipboard() const;
    bool toggleCurrentBatchRow();
    // The same, but only ever into the summary row: a batch already collapsed stays so.
    bool collapseCurrentBatch();
    // The coefficient that stands for `label` in the run: the run's own, else the first of the steps
    // (data step skipped); empty when none.
    KvCoefficientPtr findStatisticsCoefficient(const KvRunPtr& run, const std::wstring& label) const;

    // ---- Data-view columns ----
    void buildDefaultDataViewColumns();
    // Drops repeated columns and those whose coefficient the data step no longer holds.
    void pruneDataViewColumns();
    bool hasDataViewColumnFor(const KvCoefficientPtr& coefficient) const;
    // The coefficient's value column at the end of the columns. A test that has none yet (none saved) gets
    // its default set first, so that the run number leads the view and the statistics' row names stand
    // over it; the set may already hold the coefficient's column.
    void appendDataViewColumn(const KvCoefficient& coefficient);
    // The fixed run-number column ("CoefRunNo") that the default columns and the templates begin with.
    static DataViewColInfo runNumberColumn();

    // ---- Pull or push: 1 tension, 2 compression, into every step's coefficients, first step to last ----
    // Those whose value is a load or a distance.
    void setTensionOrCompression(std::int32_t direction);
    // Those whose value is a load only.
    void setTensionOrCompressionOnLoads(std::int32_t direction);

    // ---- Variables: lookups and substitution ----
    // The trimmed name, exact; false for a text variable. "LastRunError" is 1 after a run in error.
    bool getVariableValue(const std::wstring& name, double& value) const;
    bool getVariableText(const std::wstring& name, std::wstring& text) const;
    // Bracketed variable and answer names replaced; an unknown "$" name is created with 0.
    std::wstring substituteVariables(const std::wstring& text);
    // Some ask step stores its answer under exactly this field name.
    bool isAskFieldName(const std::wstring& text) const;
    // The n-th calculation step (from 0); empty when there are fewer.
    KvTestStepPtr calcStepAt(std::int32_t n) const;

    // ---- Sample intake ----
    static constexpr std::size_t kMaxRunSamples = 5000000;
    // The current run's next sample (kept or pending by `collect`); dropped without a run or when full.
    void addSample(const StreamMessagePtr& sample);
    bool collect() const { return m_collect; }
    void setCollect(bool collect) { m_collect = collect; }

    // ---- Cycle progress and the flow of a run ----
    // What the running test keeps about the cycle it is in.
    struct FlowState {
        std::int32_t cycleNumber = 0;
        // The millisecond tick at which the running duration cycle began; 0 while none is known.
        std::uint32_t durationCycleStart = 0;
        double durationSeconds = 0.0;
        std::int32_t loopNumber = 0;
    };
    FlowState& flowState() { return m_flowState; }
    void setStopped(bool stopped) { m_stopped = stopped; }
    bool error() const { return m_error; }
    void setError(bool error) { m_error = error; }
    // The status card's cycle line: the time left of a duration cycle, or "C n of m"; empty when the
    // test is not running, is in no cycle or its step waits for the operator. Takes over a duration
    // cycle's start tick and duration when it finds them.
    std::wstring cycleProgressText();

    // ---- The coefficient picker and the group clean-up ----
    // Appends one prototype of each visual tool, then one calculation result per variable (after
    // dropping the variables without "$" and adding those of the calculation steps).
    void collectCoefficientPrototypes(std::vector<SmartCountedPtr<ICoefficientOrVisualTool>>& list);
    // Drops every variable whose name does not begin with "$" from all three lists.
    void clearNonDollarVariables();
    // Every undefined coefficient of every step gets its curve indexes reset.
    void clearUndefinedCoefficientIndexes();
    // Before `coefficient`'s group is deleted: every data-step scope turns "KbAt" into "KbAdd", and those
    // that name a member of the group go back to the first (start) or last (end) step. Nothing without a
    // data step; an empty pointer throws BaseException "operator->() NULL PTR".
    void detachScopesFromGroup(const KvCoefficientPtr& coefficient);

    // ---- Steps list and status card ----
    struct ScreenRect {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };
    // The step editor's choice: while open, the row of that step number shows as chosen.
    struct StepEditorState {
        bool open = false;
        std::int32_t stepNumber = 0;
    };
    static constexpr int kStepRowHeight = 74;
    int stepCount() const { return static_cast<int>(m_steps.size()); }
    int stepRowHeight() const { return kStepRowHeight; }
    int rowHeight() override { return stepRowHeight(); }
    // One column across the whole list: a row is one step's card.
    int columnCount() override { return 1; }
    int columnWidth(int) override { return -1; }
    // False out of range.
    bool isRowMarked(int row) const;
    // The brackets of the steps' ranges in the 18 pixels left of the list; none when a range is empty.
    void drawRangeBrackets(NimbralOSDeviceContext& dc, const ScreenRect& list, int firstRow) const;
    // The step's card in its row; answers 1.
    int drawCell(NimbralOSDeviceContext& dc, int row, const ScreenRect& cell) const;
    int drawCell(DeviceContext dc, int columnCount, int column, int pixelOffset, int row, int left, int top,
                 int right, int bottom, Style style, double scale) override;
    // The lower-left status card: the cycle line, the running step's progress or the finished run or
    // batch, and the card of the step that runs, sliding to the next while the test advances.
    int drawStatusPanel(NimbralOSDeviceContext& dc, const ScreenRect& panel);
    StepEditorState& stepEditorState() { return m_stepEditorState; }
    bool advance() const { return m_advance; }
    void setAdvance(bool advance) { m_advance = advance; }
    // The inter-step timer runs from this millisecond tick.
    void setInterStepTimerStart(std::uint32_t tick) { m_interStepTimer.reset(tick); }
    const Vantrel::CommonData::Timer& interStepTimer() const { return m_interStepTimer; }

    // ---- Exports and imports of runs ----
    // One line per run with the data view's columns, comma- or tab-separated, in the exports folder (or
    // where fileText says). Without a data step, or without a run unless allRuns, no file.
    void exportResults(bool overwrite, bool numbered, bool append, bool allRuns, bool selectedOnly,
                       const KvRunPtr& run, const std::wstring& fileText);
    // The selected runs through the template's blocks, as UTF-8 text.
    void exportResultsXml(bool overwrite, bool numbered, bool append, bool allRuns, bool selectedOnly,
                          const KvRunPtr& run, const std::wstring& fileText,
                          const std::vector<XmlTemplateBlock>& blocks);
    // Makes sure the file can be made, then hands a snapshot of the run's samples to the export worker.
    void exportRawData(bool overwrite, bool numbered, const KvRunPtr& run, std::int32_t number);
    // The export's first line after the byte-order mark, as the worker writes it.
    void writeRawDataHeader(const SmartCountedPtr<NimbralOSFileForWriting>& file) const;
    // One sample's line; null file or sample throws BaseException "operator->() NULL PTR". Runs on the
    // export worker.
    void writeRawDataRows(const SmartCountedPtr<NimbralOSFileForWriting>& file, const StreamMessagePtr& sample,
                          std::int32_t startTime, bool withStressStrain, void* bookkeeping) const;
    // Byte-order mark, header and every sample with a non-zero cc, oldest first: the worker's body.
    void writeRawData(const SmartCountedPtr<NimbralOSFileForWriting>& file,
                      const std::vector<StreamMessagePtr>& samples) const;
    // The operator picks text files of samples; each becomes a new run.
    void importCsvRun();
    // One text file of samples as a new run, computed and saved; false when the file cannot be opened
    // (no run then) or a line does not parse (the run keeps what was read and is not saved).
    bool importRunFromCsv(const std::wstring& path);
    // A stored run of another test: its sample file and its coefficient file.
    void importRunFiles(const std::wstring& dataPath, const std::wstring& coefficientPath);

    // ---- Stored file: path, review, column rebuild ----
    // The path the test was loaded from or last saved to; empty while the test is in no file.
    const std::wstring& filePath() const { return m_testFilePath; }
    void setFilePath(const std::wstring& path) { m_testFilePath = path; }
    // Opened from an archive for review: it is never written over a file.
    bool isReview() const { return m_review; }
    void setReview(bool review) { m_review = review; }
    // The data-view columns are rebuilt from the defaults before the next save.
    bool dataViewColumnsNeedRebuild() const { return m_dataViewColumnsNeedRebuild; }
    void setDataViewColumnsNeedRebuild(bool rebuild) { m_dataViewColumnsNeedRebuild = rebuild; }

    // ---- Renaming with the files ----
    // Moves the definition file to the new name and then, for every run without its error flag, the
    // run's sample and coefficient files and its exports, and the test's results and raw-data exports;
    // answers the former file name without its folder. A file that is missing or whose new name is
    // taken stays. A name that is not a plain file name, or a definition file that does not move,
    // changes nothing. A path without a folder answers itself, a file name without a dot itself.
    std::wstring renameWithFiles(const std::wstring& newName);

private:
    bool m_review = false;
    bool m_dataViewColumnsNeedRebuild = false;

public:
private:
    // Writes the open step editor's fields into its step and marks the editor closed.
    void saveOpenStepEditor();
    // The variable of the trimmed name, appended when missing; true when appended.
    bool variableSlot(const std::wstring& name, std::size_t& slot);
    bool hasStepOfType(const wchar_t* typeName) const;
    // Step numbers from index `from` on.
    void renumber(std::size_t from);
    // Moves the pre-test step's "LastBatchStep" by `by` when it is set and not below `index`.
    void shiftLastBatchStep(std::int32_t index, std::int32_t by);
    // Calls each(name, member) for the stored counters in their order.
    template <typename Each> void forEachStoredCounter(Each each);

    std::int32_t m_isTemplate = 0;
    std::int32_t m_version = 1;
    bool m_statisticsDirty = true;
    bool m_graphsDirty = true;
    std::int32_t m_graphType = 2;
    KvRunPtr m_currentRun;
    // The copies a solve over the current run took out of it, for the next solve.
    friend class KeptRunCoefficients;
    mutable RunCoefficientKeep m_runCoefficientKeep;
    std::vector<std::wstring> m_variableNames;
    std::vector<double> m_variableValues;
    std::vector<std::wstring> m_variableTexts;
    std::vector<std::wstring> m_excludedSigners;
    std::int32_t m_nextRunNo = 1;
    std::vector<KvRunPtr> m_runs;
    std::int32_t m_maxRuns = 25;
    std::wstring m_lastRunOn;
    std::wstring m_testFilePath;
    std::vector<KvTestStepPtr> m_steps;
    bool m_stopped = false;
    bool m_running = false;
    bool m_error = false;
    bool m_collect = false;
    std::vector<KvRunPtr> m_shownRuns;
    std::vector<std::int32_t> m_shownRunIndexes;
    bool m_stepExpanded = false;
    bool m_stepEditorOpen = false;
    // The stored body's own members.
    std::int32_t m_oldIsTemplate = 0;
    std::vector<KvTestStepPtr> m_templateSteps;
    std::vector<DataViewColInfo> m_dataViewColInfos;
    std::int32_t m_runStepIndex = 0;
    // Statistics over runs, rebuilt while statisticsDirty.
    std::vector<SmartCountedPtr<KvStats>> m_statistics;
    StatisticsCounters m_statisticsCounters;
    FlowState m_flowState;
    StepEditorState m_stepEditorState;
    bool m_advance = false;
    Vantrel::CommonData::Timer m_interStepTimer;

    // ---- Running a test: the tick, the start and stop, the home position ----
public:
    // One tick of the running test: advance, replay the step's samples, its run action and the flow
    // control it asks for. Nothing unless running and without error; a tick that throws stops the test
    // with an error.
    void performRunAction();
    // Stores the error flag; a set one first goes to the debug log with the test's name.
    void reportError(bool error, const std::wstring& text, const char* sourceFile, int line);
    // A new current run, every step reset and the controller set up for the test.
    void startTest();
    // Nothing unless running: the controller back to idle, the run recorded, computed and saved, the
    // views refreshed, the sound, and the post-test step's work.
    void stopTest(bool error, const std::wstring& text, const char* sourceFile, int line);
    // The stand's present position becomes home.
    void setHome();
    // Drives to home, or tells the operator there is none.
    void returnHome();
    bool homeSet() const { return m_homeSet; }
    double homeDistance() const { return m_homeDistance; }
    bool batchStepsDone() const { return m_batchStepsDone; }
    void setBatchStepsDone(bool done) { m_batchStepsDone = done; }
    void setResultsExportName(const std::wstring& name) { m_resultsExportName = name; }
    void setArchiveName(const std::wstring& name) { m_archiveName = name; }
    // The names the export steps gave the next results export and archive.
    const std::wstring& resultsExportName() const { return m_resultsExportName; }
    const std::wstring& archiveName() const { return m_archiveName; }

private:
    // The run's results; with names, only those a formula over them can read when that can be told.
    void computeRunResults(const KvRunPtr& run, bool keepSamples, const std::vector<std::wstring>* readNames);
    // The parts of a tick; those that answer a bool answer false when the tick ends there.
    bool advanceToNextStep();
    void replaySamples(KvTestStep& step);
    bool handleStepError(KvTestStep& step);
    void waitForFirstSamples(KvTestStep& step);
    // The run action; true when flow control follows.
    bool runStepAction(KvTestStep& step, KvRunStatus& status);
    void followFlowControl(const KvRunStatus& status);
    // An error stop with the engine's source position, the streaming rate back to 20 and the message.
    void stopOnStepError(const std::wstring& text, const ZendalDataGuid& phraseKey);
    void logTrace(const std::wstring& text) const;
    void logProgress(std::int32_t stepNo, const std::wstring& text) const;

    bool m_batchStepsDone = false;
    bool m_homeSet = false;
    double m_homeDistance = 0.0;
    std::wstring m_resultsExportName;
    std::wstring m_archiveName;

    // ---- The start's material batch, as the once-per-batch questions read it ----
public:
    // The present start began a new material batch ("StartTest2NewBatch" sets it, "StartTest2" clears
    // it). Set until a start says otherwise, so a once-per-batch question asks rather than being skipped.
    bool isNewBatch() const { return m_newBatch; }
    void setNewBatch(bool newBatch) { m_newBatch = newBatch; }

private:
    bool m_newBatch = true;

    // ---- Test builder: presses on the steps list, indents, lookups and test-wide edits ----
public:
    // A press from this x on picks the step's number or toggles its expansion.
    static constexpr int kPickColumnX = 500;

    // The list window's row slots go to the builder's operations.
    int rowClicked(int column, int row, int newState, int x, int listHeight, int firstRow) override {
        return rowPressed(column, row, newState, x, listHeight, firstRow);
    }
    void cellClicked(int column, int row, int newState) override { setRowExpanded(column, row, newState); }
    void clearChecks() override { collapseAllRows(); }
    // A row is checked while its step is expanded, so a press asks to expand a collapsed step.
    int cellCheckState(int column, int row) override;
    // The step at `row` expanded when `expand` is non-zero; the column is not used.
    void setRowExpanded(int column, int row, int expand);
    // Picks the step number into the focused edit box, selects the step, or toggles its expansion;
    // answers the first visible row. `passOn` is not used. A row without a step throws.
    int rowPressed(int column, int row, int expand, int x, int passOn, int firstRow);
    void collapseAllRows();
    // The first, the last and the data step never move; a step below a comment step indents to 1.
    void outdentStep(std::int32_t index);
    void indentStep(std::int32_t index);
    // Scanning back from index - 1: true when a comment step comes before any If or Else step.
    bool findEnclosingBranch(std::int32_t index) const;
    // Every step's coefficients valid (allStepsValid asks the steps' own isValid).
    bool stepCoefficientsValid() const;
    KvTestStepPtr findExpandedStep() const;
    // The first step's "CoefAutoHome" is "Yes".
    bool autoHomeRequested() const;
    std::wstring versionText() const;
    void passAnswerToCurrentStep(const std::wstring& answer);
    // With `saveFields` the top window first hears "SaveDataFields"; then the selected step takes its
    // editor's values.
    void commitStepEdits(bool saveFields);
    void applySelectedStepCoefficient();
    void setStepFormInputBlocked(bool blocked) { m_stepFormInputBlocked = blocked; }
    bool stepFormInputBlocked() const { return m_stepFormInputBlocked; }
    // Switching it off drops the data step's first unfinished definition.
    void setShowAllResults(bool show);
    bool showAllResults() const { return m_showAllResults; }
    void prepareForSave();
    // The data step's temporary results (over several runs, or of a tool over several runs or made as a
    // temporary marker); whether one was removed. False without a data step.
    bool removeTemporaryCoefficients();
    // The tools over several runs and those made as temporary markers leave the graph; whether one went.
    bool removeTemporaryVisualTools();
    void refreshStepCoefficients();
    void selectVisualTool(const std::wstring& name);
    // Into the pre-test step's "CoefMaterialBatch" while the current test has a material batch.
    void setMaterialBatchText(const std::wstring& text);
    // The name changes in every step, every data-step result, the tolerance view's rows and the data-view
    // columns of that label.
    void renameVariable(const std::wstring& oldName, const std::wstring& newName);
    // Every calculation step whose "CoefVariableName" is `oldText` gets `newText`.
    void renameCalcVariable(const std::wstring& oldText, const std::wstring& newText);
    // After the coefficient's data-view setting was switched: adds, relabels or removes its column (or
    // those of a tool's coefficients). Nothing without a data step.
    void syncDataViewColumn(const KvCoefficientPtr& coefficient, const std::wstring& label);
    // A tool none of whose coefficients shows anywhere shows them all in the results.
    void showToolsWithoutDisplay();
    // Whether a data-step scope names a label of the coefficient's tool; every anchored "KbAt" scope
    // met on the way becomes "KbAdd" with offset 0.
    bool toolReferencedByScopes(const KvCoefficientPtr& coefficient);
    // Shows again the hidden runs between the run list's two range marks.
    void unhideRunsBetweenSelections();
    // After the test was made current; without a current test it throws.
    void prepareAfterLoad();
    // Rebuilds the graph's tools from the data step's coefficients: one tool per tool name.
    void createVisualToolForToolId();
    AnnotationList& graphAnnotations() { return *m_graphAnnotations; }
    // The step-number pick mode is the step editor's choice above: one state that the steps list draws
    // and a press on a row fills.
    bool stepPickMode() const { return m_stepEditorState.open; }
    void setStepPickMode(bool pickMode) { m_stepEditorState.open = pickMode; }
    std::int32_t pickedStepNo() const { return m_stepEditorState.stepNumber; }
    void setPickedStepNo(std::int32_t stepNo) { m_stepEditorState.stepNumber = stepNo; }
    bool batchIncomplete() const { return m_batchIncomplete; }
    void setBatchIncomplete(bool incomplete) { m_batchIncomplete = incomplete; }
    // The data step whose list the builder edits (results added by the picker go there).
    const KvTestStepPtr& dataStepUnderEdit() const { return m_dataStepUnderEdit; }
    void setDataStepUnderEdit(const KvTestStepPtr& step) { m_dataStepUnderEdit = step; }

    // "SaveDataFields" straight to the top window, so that an open form stores its fields.
    static void deliverSaveDataFields();
    // The value column a result gets in the data view.
    static DataViewColInfo valueColumnFor(const KvCoefficient& coefficient);

private:
    // The first run of the pre-test step's material batch (each run passed gets an empty batch
    // coefficient when it has none); empty without a material batch or such a run.
    KvRunPtr currentBatchRun();
    // The tool names none of whose data-step coefficients shows in the results, data view or graph.
    std::set<std::wstring> hiddenCoefficientGroups() const;

    bool m_stepFormInputBlocked = false;
    bool m_batchIncomplete = false;
    bool m_showAllResults = false;
    std::unique_ptr<AnnotationList> m_graphAnnotations = AnnotationList::make();
    KvTestStepPtr m_dataStepUnderEdit;

    // ---- The main screen's start chain: the flags and answers it reads and sets ----
public:
    // The operator confirmed the height mode of this test; asked again once it is cleared.
    bool heightModeConfirmed() const { return m_heightModeConfirmed; }
    void setHeightModeConfirmed(bool confirmed) { m_heightModeConfirmed = confirmed; }
    // The crosshead was sent back to where this test's height-mode move began.
    bool heightModeRetract() const { return m_heightModeRetract; }
    void setHeightModeRetract(bool retract) { m_heightModeRetract = retract; }
    // The start flag a start clears first.
    void prepareStartFlag(bool flag) { m_startFlag = flag; }
    bool startFlag() const { return m_startFlag; }
    // Every step is ready to start.
    bool allStepsReady() const;
    // The last step drives home at the end ("CoefAutoReturn" "Yes"); the first at the beginning.
    bool usesAutoReturn() const;
    bool usesAutoHome() const { return autoHomeRequested(); }
    // The overall validation before a start.
    bool validateForRun() const { return validateOverall(); }
    // The run a test loaded with its template's stored run starts from, and where the test came from
    // (kRunSourceFile, or kRunSourceTemplate with such a run).
    static constexpr std::int32_t kRunSourceFile = 1;
    static constexpr std::int32_t kRunSourceTemplate = 2;
    const KvRunPtr& runTemplate() const { return m_runTemplate; }
    void setRunTemplate(const KvRunPtr& run) { m_runTemplate = run; }
    std::int32_t runSource() const { return m_runSource; }
    void setRunSource(std::int32_t source) { m_runSource = source; }

private:
    bool m_heightModeConfirmed = false;
    bool m_heightModeRetract = false;
    bool m_startFlag = false;
    KvRunPtr m_runTemplate;
    std::int32_t m_runSource = kRunSourceFile;

    // ---- The graph pane's views; graphsDirty is its rebuild flag, statisticsDirty the statistics' ----
public:
    std::vector<KvGraphView>& graphViews() { return m_graphViews; }
    const std::vector<KvGraphView>& graphViews() const { return m_graphViews; }

private:
    std::vector<KvGraphView> m_graphViews;
};

using KvTestPtr = SmartCountedPtr<KvTest>;

// The holder of the current test. Putting a test in its place, or none, moves KvRun::lookupStamp: a name
// found in the test before may find something else now, even in a test that is still alive.
class CurrentTestPtr : public KvTestPtr {
public:
    CurrentTestPtr() = default;
    CurrentTestPtr(const CurrentTestPtr&) = delete;
    CurrentTestPtr& operator=(const CurrentTestPtr&) = delete;
    CurrentTestPtr& operator=(const KvTestPtr& test) noexcept {
        KvTestPtr::operator=(test);
        KvRun::lookupChanged();
        return *this;
    }
    CurrentTestPtr& operator=(KvTestPtr&& test) noexcept {
        KvTestPtr::operator=(std::move(test));
        KvRun::lookupChanged();
        return *this;
    }
    void reset() noexcept {
        KvTestPtr::reset();
        KvRun::lookupChanged();
    }
};

// The current test; empty when none is loaded.
extern CurrentTestPtr gKvTestPtr;

// A current test that is running.
bool IsCurrentTestRunning();
// The current test's load direction; 0 when no test is loaded.
std::int32_t CurrentTestLoadDirection();
// The curve of the current test's selected run in the graph kind, built with the test's load direction
// and the run's shape; false, the points untouched, without such a run with samples or when the series
// cannot be built.
bool SelectedRunCurvePoints(std::int32_t graphKind, std::vector<Vantrel::Geometry::Point2>& points);
// The current test's first run with its selection mark; empty without a test or such a run.
KvRunPtr CurrentTestSelectedRun();

// One line of a text file of samples into the sample; false when the line lacks a field. With
// `extraPair`, the pair after the extensometer (the mass or second extensometer of an export) is skipped.
bool ParseRawDataLine(const std::wstring& line, const StreamMessagePtr& sample, bool extraPair = false);
// The run number in a stored run's file name: the digits after the last "_" up to the next "."; 1 without
// a "_".
std::int32_t RunNumberFromDataPath(const std::wstring& dataPath);

class LoadsSettings;

// The "UserDisplayName" of the logged-in user.
std::wstring CurrentUserName();
// The record's "GripLoad" as a number; a record without it throws BaseException "operator->() NULL PTR".
double GripLoadOf(LoadsSettings& settings);
// Without leading and trailing blanks, tabs, CR and LF.
std::wstring TrimWhitespace(const std::wstring& text);
// Controller command 1032 with 0, 0, 0.
void SendHeartbeat();
// Controller command 1052 with 0, 0, 0: the joystick off.
void SendJoystickDisable();

// While some test computes a run's results: a value evaluated then reads what is computed so far instead
// of starting the computation again.
bool RunResultsBeingComputed();
