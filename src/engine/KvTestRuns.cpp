// The test's bookkeeping of its runs: storing, numbering and dating, the limit, the halt by step, the
// loop to the next run, the archive moves, the deletions and the clearing of the list.
#include "KvTest.h"

#include "ApplicationMessagePoster.h"
#include "Cfr11SettingsManager.h"
#include "ControllerCommandCodes.h"
#include "ControllerCommandSink.h"
#include "DataFolder.h"
#include "IniSettings.h"
#include "MainLog.h"
#include "NimbralOSXPFileForReading.h"
#include "QuorbitFileManager.h"
#include "RunViewsAccess.h"
#include "StepListHost.h"
#include "StoredTime.h"
#include "StoredTimeClock.h"
#include "TestLibraryAccess.h"
#include "WideTextFormat.h"
#include "XMLElement.h"
#include "XMLFileParser.h"
#include "ZendiTextConversion.h"
#include "ZendiTextManager.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

namespace {

namespace fs = std::filesystem;

// The two files of a run share one extensionless base path and differ only in these endings, so
// both must move under the same base name to stay a pair.
const wchar_t* const kSampleExtension = L".vntrundata";
const wchar_t* const kCoefficientExtension = L".vntcoefs";

fs::path FilePath(const std::wstring& path) {
    return fs::path(Vantrel::Text::ToUtf8(path));
}

// A lookup that fails with an error counts as "not there", because the error_code overload returns
// false instead of throwing.
bool Exists(const std::wstring& path) {
    std::error_code error;
    return fs::exists(FilePath(path), error);
}

// The run id a coefficient file holds; nothing when it cannot be read.
std::optional<std::wstring> StoredRunId(const std::wstring& path) {
    if (!Exists(path))
        return std::nullopt;
    XMLFileParser parser(
        SmartCountedPtr<NimbralOSFileForReading>(new NimbralOSXPFileForReading(path, true, true)));
    // The unique_ptr owns the element that restoreOrder returns, so the tree is freed on every way
    // out. The text is returned as a separate string before that happens.
    const std::unique_ptr<XMLElement> root(parser.restoreOrder(parser.parse()));
    if (!root)
        return std::nullopt;
    // Only the top-level elements and their direct children are searched, and the first runId
    // found wins. A readable file without one gives nothing, just like a missing file, and
    // archiveRunFiles then treats the run as a different one.
    for (const XMLElement* element = root.get(); element; element = element->nextSibling())
        for (const XMLElement* child = element->firstChild(); child; child = child->nextSibling())
            if (child->nameEquals(L"runId"))
                return child->text();
    return std::nullopt;
}

// Copies over a file of the target's name through a temporary file beside it, so a failed copy never
// leaves a cut file in the archive.
bool CopyReplacing(const std::wstring& source, const std::wstring& target) {
    std::error_code error;
    const fs::path to = FilePath(target);
    // The temporary file lies in the target's own folder, so the rename stays within one file
    // system and can put the finished copy in place without copying again.
    fs::path temporary = to;
    temporary += ".part";
    // A failure to create the folder is not examined here: it shows up as a failed copy two steps
    // later. The error is cleared so that it speaks only of the copy.
    fs::create_directories(to.parent_path(), error);
    error.clear();
    if (!fs::copy_file(FilePath(source), temporary, fs::copy_options::overwrite_existing, error)) {
        fs::remove(temporary, error);
        return false;
    }
    fs::rename(temporary, to, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    return true;
}

// Moves one run file; true when it is in the archive or there was no file.
bool MoveToArchive(const std::wstring& source, const std::wstring& target) {
    // A missing source counts as success, so a run that has only one of its two files can still be
    // archived and leave the list.
    if (!Exists(source))
        return true;
    if (!CopyReplacing(source, target)) {
        WriteMainLog(L"Run file " + source + L" could not be copied to " + target +
                     L"; it stays in the runs folder");
        return false;
    }
    std::error_code error;
    // The result of the removal does not change the return value, which tells only that the copy
    // has reached the archive.
    fs::remove(FilePath(source), error);
    return true;
}

std::int64_t Now() {
    return StoredTimeClock::current().now();
}

// The settings a deletion reads, afresh each time.
struct DeletionRules {
    bool deleteMode = Cfr11SettingsManager::isDeleteRunChosen();
    bool onlyLast = Cfr11SettingsManager::isAllowDeleteOnlyLastRun();
    bool removeAllowed = deleteMode && TestLibraryAccess::current().allowRunsDelete();
    bool leaveRuns = ReadIniInt(IniFileName, L"Options", L"LeaveRunsOnDeleteAll", L"0") == 1;
};

} // namespace

// One counter serves all tests of the process and is handed out by reference, so callers advance
// it themselves. finishRunAndStartNext sends the present value and then increments: 1 the first
// time, 2 the next.
std::int32_t& KvTest::controllerTestNo() {
    static std::int32_t testNo = 1;
    return testNo;
}

std::wstring KvTest::testName() const {
    // A bare name (no folder) is the name as it stands, extension and all.
    const std::size_t slash = m_testFilePath.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return m_testFilePath;
    std::wstring name = m_testFilePath.substr(slash + 1);
    // Only the last extension is cut: "runs/foam.v2.tst" gives "foam.v2". The name goes into the
    // run file names, so a change here would separate listed runs from their files.
    const std::size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos)
        name.erase(dot);
    return name;
}

// Returns the first unused number at or after the counter and leaves the counter one past it. With
// the counter at 3 and runs 1 to 4 listed, it skips 3 and 4, returns 5 and leaves 6. Imported runs
// have negative numbers and never collide.
std::int32_t KvTest::takeNextRunNo() {
    // A test file whose counter fell behind its runs would otherwise give a listed run's number (and files)
    // to a new run.
    while (m_nextRunNo >= 1 && std::any_of(m_runs.begin(), m_runs.end(), [this](const KvRunPtr& run) {
               return run->getRunNo() == m_nextRunNo;
           }))
        ++m_nextRunNo;
    return m_nextRunNo++;
}

// ---- Storing ----

void KvTest::saveRun(std::int32_t runNo) {
    // Files m_currentRun, which must be set, under runNo. A positive number makes an ordinary run,
    // subject to the limit and written to disk; a negative one, as setRunDateTime passes, makes an
    // imported run that is only listed.
    RunViewsAccess& views = RunViewsAccess::current();
    views.deselectAllRows(*this);
    m_currentRun->setSelected(1);
    m_currentRun->setRunNo(runNo);
    // A date already present is kept, and an imported run gets none here because setRunDateTime
    // sets it after this call.
    if (runNo >= 1 && m_currentRun->runDate() == 0)
        m_currentRun->setRunDate(Now());
    m_lastRunOn = FormatStoredTime(m_currentRun->runDate());

    if (runNo > 0) {
        // A limit outside 1 to 1000 is replaced by 1000, so the excess below is always worked out
        // from a usable value.
        if (m_maxRuns < 1 || m_maxRuns > 1000)
            m_maxRuns = 1000;
        const auto imported = std::count_if(m_runs.begin(), m_runs.end(),
                                            [](const KvRunPtr& run) { return run->getRunNo() < 0; });
        // The 1 makes room for the run about to be added, and imported runs do not use up the
        // limit. With 10 runs listed, 2 of them imported, and a limit of 8, the excess is 10 - 8 +
        // 1 - 2 = 1. The signed cast keeps a short list from wrapping round to a huge number.
        std::int64_t excess = static_cast<std::int64_t>(m_runs.size()) - m_maxRuns + 1 - imported;
        if (excess >= 1) {
            // The first run's batch decides how room is made. If it has a batch name, all runs of
            // that batch leave together, however small the excess; otherwise the numbered runs
            // leave one by one from the front until the excess is used up.
            const std::wstring batch = m_runs.front()->getMaterialBatchName();
            std::vector<KvRunPtr> kept;
            for (const KvRunPtr& run : m_runs) {
                bool leaves = false;
                if (!batch.empty())
                    leaves = run->getMaterialBatchName() == batch;
                else if (run->getRunNo() >= 1 && excess > 0) {
                    leaves = true;
                    --excess;
                }
                // A run whose files could not be moved stays listed, so its files keep their owner.
                if (!leaves || !archiveRunFiles(run->getRunNo(), run->getMaterialBatchName()))
                    kept.push_back(run);
            }
            m_runs = std::move(kept);
        }
    }

    // This must precede the check below, which reads the pass flags of the coefficients. The steps
    // are then told of the tolerance result and of the run's error in two separate events, before
    // the run joins the list.
    m_currentRun->applyTolerances();
    const std::vector<KvCoefficientPtr>& coefficients = std::as_const(*m_currentRun).coefficients();
    const bool toleranceFailed =
        std::any_of(coefficients.begin(), coefficients.end(),
                    [](const KvCoefficientPtr& c) { return !c->getPassTolerances(); });
    notifyStepsTestEvent(false, false, toleranceFailed, false);
    notifyStepsTestEvent(false, m_currentRun->error(), false, false);

    m_runs.push_back(m_currentRun);
    // Numbered runs come first and imported ones after them, each group in its old order: 1, 2, -1
    // with a new 3 becomes 1, 2, 3, -1. The limit above relies on this when it takes runs from the
    // front.
    std::stable_partition(m_runs.begin(), m_runs.end(),
                          [](const KvRunPtr& run) { return run->getRunNo() >= 1; });
    views.raiseRunListChangeCounter();
    views.raiseDataViewChangeCounter();
    TestLibraryAccess::current().updateTestRecord(*this);
    // The shown rows are derived from m_runs, so they are rebuilt after the list has its final
    // order. The files come last, once number, date and tolerance results are in the run.
    rebuildShownRuns();
    if (runNo > 0)
        KvRun::saveRunFiles(PhraseTextOf(L"SavingRun"), testName(), m_currentRun);
}

void KvTest::setRunDateTime(const KvRunPtr& run, std::int32_t runNo, std::int64_t date) {
    setCurrentRun(run);
    if (m_currentRun->coefficients().empty())
        computeRunResults(run, false);
    // The number is forced negative to mark the run as imported: 5 and -5 both give -5. INT_MIN is
    // passed through as it is, because its absolute value does not fit in an int.
    saveRun(runNo == INT_MIN ? INT_MIN : -std::abs(runNo));
    run->setRunDate(date);
    if (const KvCoefficientPtr batch = run->getMaterialBatchCoefficient(false))
        batch->valueHolder()->fromWideString(L"");
    const std::wstring when = FormatStoredTime(date);
    // Both coefficients receive the same full date and time text, and either may be absent from
    // the run.
    for (const wchar_t* id : {L"CoefDate", L"CoefTime"})
        if (const KvCoefficientPtr coefficient = run->findCoefficientById(id))
            coefficient->setValueText(when);
    // The zeroed revisions and the needs-results flag must be in place before
    // updateRunCoefficients, which works on the run as left here.
    for (const KvCoefficientPtr& coefficient : run->coefficients())
        coefficient->setRevisionNo(0);
    run->setNeedsResults(true);
    updateRunCoefficients(run, true);
}

// ---- Halt by step ----

void KvTest::saveRunAtPause() {
    // Results are computed before saving because saveRun checks tolerances and writes the files
    // from them. The number taken here is given back by discardLastRun when the halted run goes
    // on.
    computeRunResults(m_currentRun, true);
    saveRun(takeNextRunNo());
    flagAllRunsChanged();
    computeDataStepOnRun(m_currentRun->runId(), std::as_const(*m_currentRun).samples());
    // The next results computation of any run recomputes every result.
    if (KvTestStep* const dataStep = findDataStep())
        if (const std::vector<KvCoefficientPtr>* const results = dataStep->dataCoefficients())
            for (const KvCoefficientPtr& coefficient : *results)
                coefficient->setRevisionNo(coefficient->getRevisionNo() + 1);
    m_graphsDirty = true;
    // At most 20 passes, so results that keep asking for another update cannot hold the program
    // here. Once the flag drops, the remaining passes do nothing, and the flag is cleared
    // afterwards in either case.
    for (int pass = 0; pass < 20; ++pass)
        if (m_currentRun->needsResults())
            updateRuns();
    m_currentRun->setNeedsResults(false);
}

void KvTest::discardLastRun() {
    if (m_runs.empty())
        return;
    const KvRunPtr last = m_runs.back();
    // The partial copy leaves the list even when its files stay: the finished run takes its number and
    // writes its files anew.
    archiveRunFiles(last->getRunNo(), last->getMaterialBatchName());
    m_runs.pop_back();
    rebuildShownRuns();
    TestLibraryAccess::current().updateTestRecord(*this);
    // Gives the number back: a partial copy saved as run 7 left the counter at 8, and it returns
    // to 7 for the finished run. When that run is archived later, its equal run id lets it replace
    // the partial copy.
    --m_nextRunNo;
}

void KvTest::finishRunAndStartNext(bool error, const std::wstring& message, const char* sourceFile,
                                   int line) {
    if (!m_running)
        return;
    ControllerCommandSink& commands = ControllerCommandSink::current();
    // The commands travel as one group, with motion stopped and the controller reset before the
    // new test number and step 0 are set.
    commands.send(cControllerCommand_beginCommandGroup, 0, 0, 0);
    commands.send(cControllerCommand_stopMotion, 0, 0, 0);
    commands.send(cControllerCommand_reset, 0, 0, 0);
    commands.send(cControllerCommand_setTestNo, static_cast<float>(controllerTestNo()++), 0, 0);
    commands.send(cControllerCommand_setStepNo, 0, 0, 0);
    commands.send(cControllerCommand_endCommandGroup, 0, 0, 0);

    m_currentRun->setError(error, FormatStoredTime(Now()), CurrentUserName(), message, sourceFile, line);
    // The post-test step acts only if it is the last of the list. It exports and prints while
    // m_currentRun is still the finished run, so this must stay ahead of the replacement below.
    if (!m_steps.empty() && m_steps.back()->className() == L"KvPostTestStep") {
        const KvTestStepPtr postTest = m_steps.back();
        postTest->exportRawDataIfSet();
        postTest->exportResultsIfSet();
        postTest->printAfterRun();
        postTest->resetPhase();
    }
    // saveRun works on m_currentRun, so the new run is created only afterwards; the finished one
    // lives on through its pointer in m_runs. The selection that saveRun gave it is cleared again.
    saveRun(takeNextRunNo());
    RunViewsAccess::current().deselectAllRows(*this);
    setCurrentRun(MakeCounted<KvRun>());
    m_flowState = FlowState();
    // With the setting at its default of 1 the new run starts with m_collect off, and
    // KvTest::addSample then stores samples as pending.
    m_collect = ReadIniInt(IniFileName, L"Options", L"SmartDataStream", L"1") != 1;
    StepListHost::current().refreshDesktopParts();
}

// ---- Archive ----

bool KvTest::archiveRunFiles(std::int32_t runNo, const std::wstring& batch) {
    // True means that the run may leave the list. Numbers below 1 pass at once, since saveRun
    // writes no files for them.
    if (runNo < 1)
        return true;
    const std::optional<std::wstring> name = BuildRunFileName(testName(), batch, runNo);
    if (!name)
        return true; // no file of the run can carry such a name
    QuorbitFileManager& folders = QuorbitFileManager::instance();
    const std::wstring source = ToAppDataPath(folders.pathInFolder(L"FMRuns", *name));
    const std::wstring archived = ToAppDataPath(folders.pathInArchivesFolder(*name));
    std::wstring target = archived;

    // An archived file of the same run (the partial copy of a halt) is replaced; one of another run (a
    // number given again, an older test of the same name) is kept and this copy goes beside it.
    const bool taken = Exists(archived + kSampleExtension) || Exists(archived + kCoefficientExtension);
    if (taken) {
        const std::optional<std::wstring> ownId = StoredRunId(source + kCoefficientExtension);
        const std::optional<std::wstring> archivedId = StoredRunId(archived + kCoefficientExtension);
        // An id that cannot be read on either side counts as a different run, so in doubt the
        // archived files are not overwritten.
        if (!ownId || !archivedId || *ownId != *archivedId) {
            // Tries "_2", "_3" and so on until neither extension is in use, so that the pair stays
            // together under one new name.
            for (std::int32_t k = 2;; ++k) {
                target = archived + FormatWideText(L"_%d", k);
                if (!Exists(target + kSampleExtension) && !Exists(target + kCoefficientExtension))
                    break;
            }
            WriteMainLog(L"Run files " + *name + L" archived as " + target +
                         L": the archive holds another run's files under that name");
        }
    }
    // Both moves are tried even if the first fails, and the run is released only when both
    // succeed.
    const bool samplesMoved = MoveToArchive(source + kSampleExtension, target + kSampleExtension);
    const bool coefficientsMoved =
        MoveToArchive(source + kCoefficientExtension, target + kCoefficientExtension);
    return samplesMoved && coefficientsMoved;
}

// ---- Deleting ----

namespace {

// The line is a parameter so that the error entry points to the deletion that asked for it and not
// to this helper.
void FlagDeleted(KvRun& run, const wchar_t* text, int line) {
    run.setError(true, FormatStoredTime(Now()), CurrentUserName(), text, __FILE__, line);
}

} // namespace

void KvTest::deleteAllRuns() {
    // When only the last run may be deleted, this shrinks to deleting that one run, selected or
    // not. Otherwise all runs are flagged, and the rules decide whether they are also marked or
    // removed.
    const DeletionRules rules;
    std::wstring note;
    if (rules.onlyLast) {
        if (m_runs.empty())
            return;
        const KvRunPtr last = m_runs.back();
        FlagDeleted(*last, L"Delete Selected Run", __LINE__);
        if (!rules.deleteMode)
            markRunDeleted(static_cast<std::int32_t>(m_runs.size() - 1), note);
        // As deleting the selected run: the run whose files went to the archive leaves the list.
        if (rules.removeAllowed && archiveRunFiles(last->getRunNo(), last->getMaterialBatchName())) {
            m_runs.pop_back();
            rebuildShownRuns();
        }
        TestLibraryAccess::current().updateTestRecord(*this);
        return;
    }

    std::vector<KvRunPtr> kept;
    for (std::size_t i = 0; i < m_runs.size(); ++i) {
        const KvRunPtr run = m_runs[i];
        FlagDeleted(*run, L"Delete All Runs Data", __LINE__);
        // With leaveRuns on, nothing is archived and nothing is put into kept, so the list is
        // emptied below while the files stay in the runs folder.
        if (rules.removeAllowed && !rules.leaveRuns) {
            if (!archiveRunFiles(run->getRunNo(), run->getMaterialBatchName()))
                kept.push_back(run);
        } else if (!rules.deleteMode) {
            markRunDeleted(static_cast<std::int32_t>(i), note);
        }
    }
    if (rules.removeAllowed)
        m_runs = std::move(kept);
    rebuildShownRuns();
    // Numbering restarts only if the files were to be archived; with files left behind, going on
    // counting keeps new runs off their names. If run 2 could not be moved and stayed listed,
    // takeNextRunNo gives 1 and then 3.
    if (!rules.leaveRuns && rules.removeAllowed)
        m_nextRunNo = 1;
    TestLibraryAccess::current().updateTestRecord(*this);
}

void KvTest::deleteSelectedRun() {
    const DeletionRules rules;
    std::wstring note;
    std::vector<KvRunPtr> kept;
    if (rules.onlyLast) {
        if (m_runs.empty())
            return;
        const KvRunPtr last = m_runs.back();
        if (!last->isSelected()) {
            ApplicationMessagePoster::instance().postMessage(
                ZendalDataGuid(L"TemporaryPopup"), ApplicationMessagePoster::kApplicationMessage,
                L"CanOnlyDeleteLastRun", L"", L"", L"", L"Pause1");
            return;
        }
        FlagDeleted(*last, L"Delete Selected Run", __LINE__);
        if (!rules.deleteMode)
            markRunDeleted(static_cast<std::int32_t>(m_runs.size() - 1), note);
        // Works on a copy of the list, which replaces m_runs only if removal is allowed. If the
        // files cannot be moved, the copy is unchanged and the run stays.
        kept = m_runs;
        if (rules.removeAllowed && archiveRunFiles(last->getRunNo(), last->getMaterialBatchName()))
            kept.pop_back();
    } else {
        const bool hasBatch = hasMaterialBatch();
        // Runs of a collapsed batch that its head row already dealt with are passed over.
        std::vector<bool> handled(m_runs.size(), false);
        // Both lists go by index into m_runs, so runs are only noted here and sorted out after the
        // loop instead of being erased inside it.
        std::vector<bool> leaves(m_runs.size(), false);
        for (std::size_t i = 0; i < m_runs.size(); ++i) {
            const KvRunPtr& run = m_runs[i];
            if (handled[i] || !run->isAnySelected())
                continue;
            FlagDeleted(*run, L"Delete Selected Run", __LINE__);
            if (!rules.deleteMode)
                markRunDeleted(static_cast<std::int32_t>(i), note);
            if (!rules.removeAllowed)
                continue;
            leaves[i] = archiveRunFiles(run->getRunNo(), run->getMaterialBatchName());
            // The rest of the batch follows only if the head row is collapsed and its own files
            // were moved; otherwise the other runs are judged by their own selection.
            if (!leaves[i] || !hasBatch || run->collapsed() != 1)
                continue;
            const std::wstring batch = run->getMaterialBatchName();
            // Only later rows are searched. With rows 0 to 2 in one batch and row 0 collapsed and
            // selected, rows 1 and 2 go too, even if unselected. One whose files cannot be moved
            // stays listed.
            for (std::size_t j = i + 1; j < m_runs.size(); ++j) {
                if (handled[j] || m_runs[j]->getMaterialBatchName() != batch)
                    continue;
                handled[j] = true;
                FlagDeleted(*m_runs[j], L"Delete Selected Run", __LINE__);
                leaves[j] = archiveRunFiles(m_runs[j]->getRunNo(), batch);
            }
        }
        for (std::size_t i = 0; i < m_runs.size(); ++i)
            if (!leaves[i])
                kept.push_back(m_runs[i]);
    }

    if (rules.removeAllowed) {
        m_runs = std::move(kept);
        rebuildShownRuns();
        // The row count is read after the rebuild, so the selection lands on the last row that is
        // still shown.
        if (!m_runs.empty())
            RunViewsAccess::current().selectRow(*this, shownRunCount() - 1);
    } else {
        rebuildShownRuns();
    }
    TestLibraryAccess::current().updateTestRecord(*this);
}

// Empties only the list and its rows: no file is moved and m_nextRunNo keeps its value.
void KvTest::clearRuns() {
    m_runs.clear();
    rebuildShownRuns();
}

// Tells whether deleteSelectedRun could reach beyond the selected rows, using the same two
// conditions that make it take a whole batch.
bool KvTest::isCollapsedBatchSelected() const {
    return std::any_of(m_runs.begin(), m_runs.end(),
                       [](const KvRunPtr& run) { return run->isAnySelected() && run->collapsed() == 1; });
}
