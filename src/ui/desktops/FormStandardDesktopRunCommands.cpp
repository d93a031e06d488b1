// The standard desktop's commands on the current test's runs and files: archives, the ask step's table
// file, the clipboard, the exports, deleting, hiding, showing and importing runs, and the run report.
#include "FormStandardDesktop.h"

#include "ArchiveFile.h"
#include "Coordinator.h"
#include "DataFolder.h"
#include "DesktopManager.h"
#include "FileDialogs.h"
#include "HeldNotice.h"
#include "KvAskStep.h"
#include "KvTest.h"
#include "LayoutCodes.h"
#include "LoadXmlTemplate.h"
#include "MainViewGraphs.h"
#include "MainWindowProcedure.h"
#include "OSMainAccess.h"
#include "PostEvent.h"
#include "QuorbitFileManager.h"
#include "RequestRedraw.h"
#include "RunPrintingNotice.h"
#include "RunReportPrinter.h"
#include "RunViewsAccess.h"
#include "TarvishProduct.h"
#include "TestsFolderFilePath.h"
#include "ZendiTextConversion.h"
#include "ZendiTextManager.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace {

using LayoutCode::kEventHandledUsual;
using LayoutCode::kEventNotHandled;
// The notices' least time on the screen.
constexpr std::uint32_t kCopyNoticeMs = 2000;
constexpr std::uint32_t kPrintNoticeMs = 1000;

// The question whose left button only closes it.
void AskYesNo(const wchar_t* question, const wchar_t* yesEvent) {
    PostEvent(L"YesNo", question, L"MessageYes", L"MessageNo", yesEvent, {});
}

void PostNotice(const wchar_t* phrase, const wchar_t* secondCommand) {
    PostEvent(L"AlwaysTemporaryPopup", phrase, secondCommand);
}

// The bare name of a picked table file when it is a file of the tests folder, else empty.
std::wstring TablePickedInTestsFolder(const std::wstring& picked) {
    const std::size_t slash = picked.rfind(L'/');
    const std::wstring name = slash == std::wstring::npos ? picked : picked.substr(slash + 1);
    if (name.empty() || !IsBareFileName(name))
        return {};
    std::error_code error;
    const bool same = std::filesystem::equivalent(Vantrel::Text::ToUtf8(picked),
                                                  Vantrel::Text::ToUtf8(TestsFolderFilePath(name)), error);
    return same && !error ? name : std::wstring();
}

bool BigCenterModeIsOneOf(std::initializer_list<const wchar_t*> modes) {
    const std::wstring current = DesktopManager::instance().desktop()->fieldText(ZendalDataGuid(L"BigCenterMode"));
    for (const wchar_t* mode : modes)
        if (current == mode)
            return true;
    return false;
}

} // namespace

// ---- archives and the table file

int FormStandardDesktop::openArchivePrompt(const Texts&) {
    PostEvent(L"YesNo", L"PromptArchive", L"ReviewArchive", L"RestoreArchive", L"ReviewArchive",
              L"RestoreArchive");
    return kEventHandledUsual;
}

int FormStandardDesktop::restoreArchive(const Texts&) {
    openArchive(ChosenArchiveFileName(), false);
    return kEventHandledUsual;
}

int FormStandardDesktop::reviewArchive(const Texts&) {
    openArchive(ChosenArchiveFileName(), true);
    return kEventHandledUsual;
}

int FormStandardDesktop::archiveTestAndRun(const Texts&) {
    WriteTestArchive(std::wstring());
    return kEventHandledUsual;
}

int FormStandardDesktop::browseTable(const Texts&) {
    std::wstring file;
    const std::wstring folder =
        ToAppDataPath(QuorbitFileManager::instance().pathInTestsFolder(std::wstring()));
    if (!ChooseTableFile(file, folder))
        return refresh();
    // The ask step opens its table by name in the tests folder; a file elsewhere could not be run.
    const std::wstring name = TablePickedInTestsFolder(file);
    if (name.empty()) {
        PostEvent(L"QuickError",
                  ZendiTextManager::instance().phraseText(ZendalDataGuid(L"TableNotInTestsFolder")));
        return refresh();
    }
    // A test closed while the dialog was open has nothing to take the file.
    if (gKvTestPtr) {
        if (auto* const ask = dynamic_cast<KvAskStep*>(gKvTestPtr->getSelectedStep().get()))
            ask->setTableFileName(name);
    }
    return refresh();
}

// ---- the clipboard and the exports

int FormStandardDesktop::exportImageFileTypeBitmap(const Texts&) {
    if (gKvTestPtr)
        CopyGraphToClipboard();
    return refresh();
}

int FormStandardDesktop::tbCopy(const Texts&) {
    if (gKvTestPtr)
        PostNotice(L"CopyingData", L"TbCopy2");
    return refresh();
}

// The notice stays its two seconds by the frame's clock, not by a wait that would halt the stand's
// poll and the sample intake; it is closed as itself.
int FormStandardDesktop::tbCopy2(const Texts&) {
    const std::uint32_t start = OSMainAccess::milliseconds();
    const SmartCountedPtr<ZendalLayoutWindow> notice = HeldNotice::take(L"TbCopy2");
    if (gKvTestPtr)
        gKvTestPtr->copySelectedRunsToClipboard();
    if (notice && gKvTestPtr)
        HeldNotice::holdUntil(notice, start + kCopyNoticeMs);
    else
        ClosePopupByIdentity(notice);
    return refresh();
}

int FormStandardDesktop::tbExportRawData(const Texts&) {
    if (gKvTestPtr)
        PostNotice(L"ExportingData-zodi", L"TbExportRawData2");
    return refresh();
}

int FormStandardDesktop::tbExportRawData2(const Texts&) {
    if (gKvTestPtr) {
        if (const KvRunPtr run = RunViewsAccess::current().selectedRun()) {
            gKvTestPtr->exportRawData(false, true, run, run->getRunNo());
            Coordinator::instance().clearOutputChoice();
        }
    }
    ClosePopupByIdentity(HeldNotice::take(L"TbExportRawData2"));
    return refresh();
}

int FormStandardDesktop::tbExportRun(const Texts&) {
    if (gKvTestPtr)
        PostNotice(L"ExportingData-zodi", L"TbExportRun2");
    return refresh();
}

int FormStandardDesktop::tbXml(const Texts&) {
    if (gKvTestPtr)
        PostNotice(L"ExportingData-zodi", L"TbExportRun2Xml");
    return refresh();
}

int FormStandardDesktop::tbExportRun2(const Texts&) {
    if (gKvTestPtr) {
        gKvTestPtr->exportResults(false, true, false, true, RunViewsAccess::current().markersFlag(), {}, {});
        Coordinator::instance().clearOutputChoice();
        ClosePopupByIdentity(HeldNotice::take(L"TbExportRun2"));
    }
    return refresh();
}

int FormStandardDesktop::tbExportRun2Xml(const Texts&) {
    if (gKvTestPtr) {
        const XmlTemplate blocks = LoadXmlTemplate(L"template.txt");
        gKvTestPtr->exportResultsXml(false, true, false, true, false, {}, {}, *blocks);
        Coordinator::instance().clearOutputChoice();
        ClosePopupByIdentity(HeldNotice::take(L"TbExportRun2Xml"));
    }
    return refresh();
}

// Nothing acts on the second commands of these three; their notice stays until it is dismissed.
int FormStandardDesktop::exportExcel(const Texts&) {
    PostEvent(L"TemporaryPopup", L"ExportingData-zodi", {}, {}, {}, L"Pause1");
    PostEvent(L"ExportExcel2", {}, {}, {}, {}, L"Pause1");
    return kEventNotHandled;
}

namespace {

int PostTextExport(const wchar_t* secondCommand) {
    if (!Coordinator::instance().inProgrammingDialog())
        PostEvent(L"AlwaysTemporaryPopup", L"ExportingData-zodi", {}, {}, {}, L"Pause1");
    PostEvent(secondCommand, {}, {}, {}, {}, L"Pause5");
    RequestRedraw();
    return kEventNotHandled;
}

} // namespace

int FormStandardDesktop::exportCsv(const Texts&) {
    return PostTextExport(L"ExportCSV2");
}

int FormStandardDesktop::exportAscii(const Texts&) {
    return PostTextExport(L"ExportAscii2");
}

// ---- runs

int FormStandardDesktop::deleteRun(const Texts& texts) {
    const std::int32_t selected = RunViewsAccess::current().countSelectedRuns();
    if (selected < 1 || !gKvTestPtr)
        return refresh();
    if (gKvTestPtr->isCollapsedBatchSelected()) {
        AskYesNo(L"DeleteBatchsConfirmation", L"DeleteRunNoQuestions");
        return kEventHandledUsual;
    }
    if (selected > 1) {
        AskYesNo(L"DeleteSelRunsWarning", L"DeleteRunNoQuestions");
        return kEventHandledUsual;
    }
    return deleteRunNoQuestions(texts);
}

int FormStandardDesktop::deleteRunNoQuestions(const Texts&) {
    if (gKvTestPtr)
        gKvTestPtr->deleteSelectedRun();
    return refresh();
}

int FormStandardDesktop::hideRun(const Texts&) {
    if (gKvTestPtr)
        gKvTestPtr->hideSelectedRuns();
    return refresh();
}

int FormStandardDesktop::showRuns(const Texts&) {
    if (gKvTestPtr)
        gKvTestPtr->showHiddenRuns();
    return refresh();
}

int FormStandardDesktop::addRuns(const Texts&) {
    if (gKvTestPtr)
        gKvTestPtr->importCsvRun();
    return refresh();
}

int FormStandardDesktop::deleteAllRuns(const Texts&) {
    // Without a test there is nothing to delete (the command needed one).
    if (gKvTestPtr && !gKvTestPtr->runs().empty())
        AskYesNo(L"DeleteAllRunsWarning", L"DeleteAllRuns2");
    return refresh();
}

int FormStandardDesktop::deleteAllRuns2(const Texts&) {
    if (gKvTestPtr)
        gKvTestPtr->deleteAllRuns();
    return refresh();
}

// ---- printing

int FormStandardDesktop::print(const Texts&) {
    if (!Coordinator::instance().inProgrammingDialog())
        PostEvent(L"TemporaryPopup", RunPrintingNotice::kPhrase, RunPrintingNotice::kPhrase);
    PostEvent(L"Print2", {}, {}, {}, {}, L"Pause1");
    return kEventNotHandled;
}

// The "Printing" notice stays a second after the report by the frame's clock, and is closed as itself.
int FormStandardDesktop::print2(const Texts&) {
    RepaintNow();
    const bool graph = BigCenterModeIsOneOf(
        {L"Zodi-GraphsView", L"GraphAndSigmaView", L"GraphAndDataView", L"GraphAndDataAndSigmaView"});
    const bool data = BigCenterModeIsOneOf(
        {L"GraphAndDataView", L"DataView", L"DataAndSigmaView", L"GraphAndDataAndSigmaView"});
    const bool statistics = BigCenterModeIsOneOf({L"DataAndSigmaView", L"GraphAndDataAndSigmaView"});
    const SmartCountedPtr<ZendalLayoutWindow> notice = RunPrintingNotice::take();
    PrintRunReport(graph, data, statistics, std::wstring());
    HeldNotice::holdUntil(notice, OSMainAccess::milliseconds() + kPrintNoticeMs);
    return kEventNotHandled;
}
