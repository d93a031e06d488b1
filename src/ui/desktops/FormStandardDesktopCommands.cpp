// The standard desktop's commands of a running test: overload protection, pause and speeds, zeroing
// and the height-mode retract, a new batch, the prompt answers, the stops with an error, the
// extensometer-removal dialogue, scale errors and the message popups.
#include "FormStandardDesktop.h"

#include "Coordinator.h"
#include "CoordinatorHost.h"
#include "DataFolder.h"
#include "FramePoll.h"
#include "HeldNotice.h"
#include "JoystickSpeedMode.h"
#include "KvTest.h"
#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "MainLog.h"
#include "MainWindowState.h"
#include "OverloadProtection.h"
#include "ZendiTextManager.h"
#include "PopupMessageBox.h"
#include "PopupOpeners.h"
#include "PostEvent.h"
#include "RequestRedraw.h"
#include "RunPrintingNotice.h"
#include "TarvishProduct.h"
#include "TarvishProductBasicDro.h"
#include "TestControlCommands.h"
#include "TestDesktopServices.h"
#include "ZendalOSServices.h"
#include "ZendiTextManager.h"

#include <utility>

namespace {

constexpr int kMessageWidth = 400;
constexpr int kMessageHeight = 250;
constexpr int kTimedMessageWidth = 500;
constexpr int kTimedMessageHeight = 300;
// The area is larger than the boxes so that a centred box keeps a margin: a 400 by 250 message
// gets 200 at each side and 125 above and below, a 500 by 300 timed message 150 and 100. A box
// made larger than 800 by 500 would no longer fit its frame.
constexpr int kMessageAreaWidth = 800;
constexpr int kMessageAreaHeight = 500;
// The stop message's buffer held 256 wide characters with its terminating zero.
constexpr std::size_t kStopMessageUnits = 255;

using LayoutCode::kEventHandledUsual;
using LayoutCode::kEventNotHandled;

void DebugLogLine(const std::wstring& line) {
    ZendalOSServices::installed().writeDebugLog(line + L"\n");
}

// The text cut to whole characters within the UTF-16 units.
std::wstring CutToUtf16Units(const std::wstring& text, std::size_t units) {
    // Two counts run side by side: used is in UTF-16 units and is held against the limit, kept is
    // in wchar_t elements and is what substr needs. Where wchar_t has 32 bits, a limit of 3 on one
    // plain letter, one character above 0xFFFF and another letter gives used 1, then 3, then
    // stops; kept is 2.
    std::size_t used = 0;
    std::size_t kept = 0;
    for (const wchar_t character : text) {
        // A character above 0xFFFF takes a surrogate pair in UTF-16, hence two units. If only one
        // unit is left the whole character is dropped, never half of it.
        const std::size_t size = static_cast<std::uint32_t>(character) > 0xFFFF ? 2 : 1;
        if (used + size > units)
            break;
        used += size;
        ++kept;
    }
    return text.substr(0, kept);
}

// Does nothing when no test is running, so the stop commands can call it at any time and still
// show their message. The test pointer is not checked here; IsCurrentTestRunning must answer false
// when there is no current test.
void StopRunningTest(const std::wstring& reason) {
    if (IsCurrentTestRunning())
        gKvTestPtr->stopTest(true, reason, __FILE__, __LINE__);
}

// A command that needs the current test came without one: said once in the main log, nothing done.
bool NoTestFor(const wchar_t* command) {
    // True means the caller must leave. The prompt answers and PausedQuit rely on this check
    // before they use gKvTestPtr.
    if (gKvTestPtr)
        return false;
    WriteMainLog(std::wstring(L"\"") + command + L"\" came with no current test; nothing was done.");
    return true;
}

// The flags go to two places: style and exitOnDismiss to the message box itself,
// closesOnOutsideInput to the frame around it. Both openers therefore need the same kind for the
// box and for OpenMessagePopup.
struct MessageKind {
    int style;
    bool exitOnDismiss;
    bool closesOnOutsideInput;
};

// A message popup at (0, 0) in its modal frame, centred in the 800 by 500 area.
SmartCountedPtr<ZendalLayoutWindow> OpenMessagePopup(SmartCountedPtr<ZendalLayoutWindow> box,
                                                     const MessageKind& kind) {
    return OpenContentPopup(std::move(box), kMessageAreaWidth, kMessageAreaHeight, true, kind.closesOnOutsideInput);
}

// Takes a phrase key, unlike OpenTextMessage, which takes text ready for display. The popup is
// returned because some callers have to keep hold of it.
SmartCountedPtr<ZendalLayoutWindow> OpenPhraseMessage(const std::wstring& key, const std::wstring& pendingEvent,
                                                      const MessageKind& kind) {
    return OpenMessagePopup(SmartCountedPtr<ZendalLayoutWindow>(
                                new PopupMessageBox(0, 0, kMessageWidth, kMessageHeight, ZendalDataGuid(key),
                                                    pendingEvent, kind.style, kind.exitOnDismiss)),
                            kind);
}

void OpenTextMessage(const std::wstring& text, const std::wstring& pendingEvent, const MessageKind& kind, int width,
                     int height) {
    OpenMessagePopup(SmartCountedPtr<ZendalLayoutWindow>(
                         new PopupMessageBox(0, 0, width, height, text, pendingEvent, kind.style, kind.exitOnDismiss)),
                     kind);
}

constexpr MessageKind kError{PopupMessageBox::kStyleError, false, true};
// Same style as kError but with both flags turned round: it is the one kind that exits on
// dismissal and the one that input outside the box does not close.
constexpr MessageKind kFatal{PopupMessageBox::kStyleError, true, false};
constexpr MessageKind kTemporary{PopupMessageBox::kStyleTemporary, false, true};
constexpr MessageKind kNotice{PopupMessageBox::kStyleNotice, false, true};
constexpr MessageKind kTimed{PopupMessageBox::kStyleTimedMessage, false, true};

} // namespace

// ---- test control

int FormStandardDesktop::disableOverloadPasswordEntered(const Texts& texts) {
    // A wrong code gives no message and changes nothing, yet it counts as handled, so the children
    // are not offered the command.
    if (!IsOverloadServiceCode(texts.t1))
        return kEventHandledUsual;
    DisableOverloadProtection();
    PostEvent(L"QuickError", PhraseTextOf(L"OverloadProtectionDisabled"), {}, {}, {}, L"Pause1");
    return kEventHandledUsual;
}

int FormStandardDesktop::allowPainting(const Texts&) {
    SetPaintingEnabled(true);
    return kEventHandledUsual;
}

int FormStandardDesktop::pausePainting(const Texts&) {
    SetPaintingEnabled(false);
    return kEventHandledUsual;
}

int FormStandardDesktop::retractToStartOfHeightModeMove(const Texts&) {
    RetractToStartOfHeightModeMove();
    return kEventHandledUsual;
}

int FormStandardDesktop::emzNow(const Texts&) {
    PostStartupZeroIfConfigured();
    return kEventHandledUsual;
}

int FormStandardDesktop::lowSpeed(const Texts&) {
    SetJoystickSpeedLow();
    return kEventHandledUsual;
}

int FormStandardDesktop::highSpeed(const Texts&) {
    SetJoystickSpeedHigh();
    return kEventHandledUsual;
}

int FormStandardDesktop::pauseTest(const Texts&) {
    // Pausing the test here means pausing its extensometers; resumeTest is the counterpart with
    // the same argument.
    PauseExtensometers(true);
    return refresh();
}

int FormStandardDesktop::resumeTest(const Texts&) {
    ResumeExtensometers(true);
    return refresh();
}

int FormStandardDesktop::resumeTestByStep(const Texts&) {
    ResumeTestByStep();
    return refresh();
}

int FormStandardDesktop::yesNo(const Texts& texts) {
    ShowYesNoMessage(texts.t1, texts.t2, texts.t3, texts.t4, texts.t5);
    return kEventHandledUsual;
}

int FormStandardDesktop::removePopups(const Texts&) {
    // Closes one popup per command, the topmost, so a stack of popups needs one RemovePopups for
    // each. The answer is not handled, which leaves the command open to others.
    CloseTopPopup();
    return kEventNotHandled;
}

int FormStandardDesktop::newBatchHasBeenSet(const Texts& texts) {
    DebugLogLine(L"NewBatchHasBeenSet");
    // The batch name is part of the file names of its runs: one that cannot be would lose them all.
    if (!texts.t1.empty() && !IsPlainFileName(texts.t1)) {
        // Leaves before anything is changed: the test keeps its batch and run number, no
        // RemovePopups is posted and no new test is started. An empty name skips this check and is
        // set as it stands.
        PostEvent(L"PermanentError", PhraseTextOf(L"BatchNameNotAFileName"));
        return kEventHandledUsual;
    }
    if (gKvTestPtr) {
        DebugLogLine(L"collapseCurrentBatch");
        DebugLogLine(L"setBatch = \"" + texts.t1 + L"\"");
        DebugLogLine(L"setNextRunNo");
        KvTest& test = *gKvTestPtr;
        // The collapse comes before the new name is set, so it works while the test still carries
        // the old batch. Run numbers then start again at 1 for the new one.
        test.collapseCurrentBatch();
        test.setMaterialBatchText(texts.t1);
        test.setNextRunNo(1);
    }
    DebugLogLine(L"RemovePopups");
    // These events are posted even without a current test. RemovePopups goes first so that the
    // popup is dealt with before the start of the new batch is asked for.
    PostEvent(L"RemovePopups");
    PostEvent(L"StartTest2NewBatch");
    DebugLogLine(L"StartTest2");
    return kEventNotHandled;
}

// ---- prompt answers

int FormStandardDesktop::answerCurrentStep(const std::wstring& answer) {
    // Callers must have made sure there is a current test. Focus and popup are cleared before the
    // answer is passed on: CloseTopPopup takes whatever is on top, so closing afterwards could hit
    // a popup that the next step has opened.
    clearFocusInTree();
    CloseTopPopup();
    gKvTestPtr->passAnswerToCurrentStep(answer);
    return kEventNotHandled;
}

int FormStandardDesktop::askDone(const Texts& texts) {
    return NoTestFor(L"AskDone") ? kEventNotHandled : answerCurrentStep(texts.t1);
}

int FormStandardDesktop::askYes(const Texts&) {
    // Yes and No reach the step as the texts "1" and "0", while AskDone passes its own first text
    // unchanged.
    return NoTestFor(L"AskYes") ? kEventNotHandled : answerCurrentStep(L"1");
}

int FormStandardDesktop::askNo(const Texts&) {
    return NoTestFor(L"AskNo") ? kEventNotHandled : answerCurrentStep(L"0");
}

int FormStandardDesktop::cancelPrompt(const wchar_t* reason) {
    // Needs a current test, like answerCurrentStep, but closes the popup through a posted event
    // instead of directly. The stop is not tied to the test running, unlike in StopRunningTest.
    PostEvent(L"RemovePopups");
    gKvTestPtr->stopTest(true, reason, __FILE__, __LINE__);
    return kEventNotHandled;
}

int FormStandardDesktop::askCancel(const Texts&) {
    return NoTestFor(L"AskCancel") ? kEventNotHandled : cancelPrompt(L"Ask prompt canceled");
}

int FormStandardDesktop::sampleCancel(const Texts&) {
    return NoTestFor(L"SampleCancel") ? kEventNotHandled : cancelPrompt(L"Sample prompt canceled");
}

// ---- stops with an error

int FormStandardDesktop::stopTestWithError(const Texts& texts) {
    std::wstring message = PhraseTextOf(L"StopTestWithErrorMsg");
    // The limit applies only when a code is added. " Code: " takes 7 units, so with a two-digit
    // code a phrase of up to 246 units fits whole (246 + 9 = 255); one unit more and the last
    // digit is cut off.
    if (!texts.t1.empty())
        message = CutToUtf16Units(message + L" Code: " + texts.t1, kStopMessageUnits);
    // Without a code the stop reason is just the first sentence, while the popup still shows the
    // phrase.
    StopRunningTest(L"The Test was stopped. " + (texts.t1.empty() ? std::wstring() : message));
    PostEvent(L"PermanentError", message);
    return kEventNotHandled;
}

int FormStandardDesktop::stopTestWithOverloadError(const Texts&) {
    StopRunningTest(L"Load cell overload caused Test to stop");
    PostEvent(L"PermanentError", PhraseTextOf(L"StopTestWithOverloadErrorMsg"));
    return kEventNotHandled;
}

int FormStandardDesktop::stopTestWithFullStream(const Texts&) {
    StopRunningTest(L"Data point limit reached.");
    PostEvent(L"PermanentError", PhraseTextOf(L"AtMaxStream"));
    return kEventNotHandled;
}

// ---- the extensometer-removal dialogue

int FormStandardDesktop::systemPausedRemoveExtensometer(const Texts&) {
    // The last two texts are commands of this same dialogue: one removes the extensometer, the
    // other goes straight to the resume-or-quit question. Renaming either command means changing
    // it here too.
    PostEvent(L"YesNo", L"RemoveXtmConfirmation", L"RemoveXtmYes", L"RemoveXtmNo", L"RemoveXtmAndFakeIt",
              L"SystemPausedResumeOrQuit");
    return kEventNotHandled;
}

int FormStandardDesktop::systemPausedResumeOrQuit(const Texts&) {
    // Second question of the dialogue, reached from both answers to the first. Its last two texts
    // lead to pausedResume and pausedQuit.
    PostEvent(L"YesNo", L"RemoveXtmResumeOrQuit", L"RemoveXtmResume", L"RemoveXtmQuit", L"PausedResume",
              L"PausedQuit");
    return kEventNotHandled;
}

int FormStandardDesktop::removeXtmAndFakeIt(const Texts& texts) {
    RemoveExtensometerCommand();
    // Calls the next question directly instead of posting its command, so it is asked after the
    // removal command has been given.
    return systemPausedResumeOrQuit(texts);
}

int FormStandardDesktop::pausedResume(const Texts&) {
    // The same resume as resumeTest, but without the refresh and answered as not handled.
    ResumeExtensometers(true);
    return kEventNotHandled;
}

int FormStandardDesktop::pausedQuit(const Texts&) {
    if (NoTestFor(L"PausedQuit"))
        return kEventNotHandled;
    gKvTestPtr->stopTest(true, L"User quit from Extensometer pause", __FILE__, __LINE__);
    return kEventNotHandled;
}

// ---- scale errors

int FormStandardDesktop::scaleErrorOccured(const Texts&) {
    static constexpr const wchar_t* kForm = L"FormScaleError";
    // The form is made by the Coordinator's host, so its presence is tested before makePart is
    // called; otherwise the error goes to the main log only. The size in the log text is written
    // out by hand and has to follow kMessageWidth and kMessageHeight.
    if (!CoordinatorHost::hasPart(kForm)) {
        WriteMainLog(L"ScaleErrorOccured: FormScaleError 400 x 250 is not available; not shown.");
        return kEventNotHandled;
    }
    OpenContentPopup(CoordinatorHost::current().makePart(kForm, kMessageWidth, kMessageHeight), kMessageAreaWidth,
                     kMessageAreaHeight, true, true);
    return kEventNotHandled;
}

int FormStandardDesktop::seOk(const Texts&) {
    // FramePoll is told first and the popup closed by a posted event; seDisable differs only in
    // having the errors ignored instead of acknowledged.
    FramePoll::instance().acknowledgeScaleErrors();
    PostEvent(L"RemovePopups");
    return kEventNotHandled;
}

int FormStandardDesktop::seDisable(const Texts&) {
    FramePoll::instance().ignoreScaleErrors();
    PostEvent(L"RemovePopups");
    return kEventNotHandled;
}

// ---- message popups

int FormStandardDesktop::measuringFailed(const Texts& texts) {
    // An empty first text falls back to the general measuring phrase, so the popup always has a
    // key.
    OpenPhraseMessage(texts.t1.empty() ? L"ErrM001_MeasFail" : texts.t1, texts.t2, kError);
    return kEventNotHandled;
}

int FormStandardDesktop::temporaryPopup(const Texts& texts) {
    // Only the run-printing phrase has its popup registered with RunPrintingNotice; other
    // temporary popups are not kept here.
    const SmartCountedPtr<ZendalLayoutWindow> popup = OpenPhraseMessage(texts.t1, texts.t2, kTemporary);
    if (texts.t1 == RunPrintingNotice::kPhrase)
        RunPrintingNotice::set(popup);
    return kEventNotHandled;
}

int FormStandardDesktop::alwaysTemporaryPopup(const Texts& texts) {
    // The second text serves twice: as the popup's pending event and as the key under which
    // HeldNotice keeps the popup.
    HeldNotice::remember(texts.t2, OpenPhraseMessage(texts.t1, texts.t2, kNotice));
    RequestRedraw();
    return kEventNotHandled;
}

int FormStandardDesktop::quickError(const Texts& texts) {
    OpenTextMessage(texts.t1, texts.t2, kError, kMessageWidth, kMessageHeight);
    return kEventNotHandled;
}

int FormStandardDesktop::fatalError(const Texts& texts) {
    // Also shows the messages of the three error stops and of a refused batch name, which all post
    // "PermanentError" and so get the kFatal behaviour.
    OpenTextMessage(texts.t1, texts.t2, kFatal, kMessageWidth, kMessageHeight);
    return kEventNotHandled;
}

int FormStandardDesktop::timedMessage(const Texts& texts) {
    OpenTextMessage(texts.t1, texts.t2, kTimed, kTimedMessageWidth, kTimedMessageHeight);
    return kEventNotHandled;
}
