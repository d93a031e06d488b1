/*
 * Answers the coordinator's requests to the screens by passing each one to a callback that a
 * screen has stored, or straight to an application service such as the test manager. The callbacks
 * live in file-level slots outside any host object, so all hosts that use these base methods share
 * them and they outlast a change of host. A setter replaces the slot and records the caller's
 * location with its seam; the matching method looks at the slot on each call, so a screen may fill
 * or empty it at any time. Callers reach the host through current(), which chooses between a test
 * double, the installed host and a plain default.
 */
#include "CoordinatorHost.h"

#include "ControllerPreparation.h"
#include "FileDialogs.h"
#include "GraphKindTables.h"
#include "KvTest.h"
#include "OOP3d.h"
#include "ShellPrograms.h"
#include "TestDesktopServices.h"
#include "TestManager.h"
#include "TestsSettingsManager.h"
#include "ZendalInstanceSeam.h"
#include "ZendalLayoutWindow.h"
#include "ZendalSeamRegistry.h"

#include <map>
#include <utility>

namespace {

// Not owned and never deleted here; null means that current() falls through to its own default
// host.
CoordinatorHost* g_installed = nullptr;

// The table is a function-local static, built on first use, so a registration made from another
// file's static initialiser finds it ready whatever the order of initialisation.
std::map<std::wstring, CoordinatorHost::PartMaker>& PartTable() {
    static std::map<std::wstring, CoordinatorHost::PartMaker> table;
    return table;
}

// Returns the slot itself, by reference: the setter assigns through it, and the method and the
// seam's check read through it. A std::function that was never assigned compares equal to nullptr,
// which is how an unfilled slot is told. The accessors below work alike.
CoordinatorHost::PromptWriter& InstalledPromptWriter() {
    static CoordinatorHost::PromptWriter writer;
    return writer;
}

CoordinatorHost::OverloadPromptShower& InstalledOverloadPromptShower() {
    static CoordinatorHost::OverloadPromptShower shower;
    return shower;
}

CoordinatorHost::PromptOneFieldShower& InstalledPromptOneFieldShower() {
    static CoordinatorHost::PromptOneFieldShower shower;
    return shower;
}

CoordinatorHost::RunRowCounter& InstalledRunRowCounter() {
    static CoordinatorHost::RunRowCounter counter;
    return counter;
}

CoordinatorHost::RunRowSelector& InstalledRunRowSelector() {
    static CoordinatorHost::RunRowSelector selector;
    return selector;
}

CoordinatorHost::SettingsMenuReleaser& InstalledSettingsMenuReleaser() {
    static CoordinatorHost::SettingsMenuReleaser releaser;
    return releaser;
}

CoordinatorHost::CellEditEnder& InstalledCellEditEnder() {
    static CoordinatorHost::CellEditEnder ender;
    return ender;
}

CoordinatorHost::TemplateTestBuilder& InstalledTemplateTestBuilder() {
    static CoordinatorHost::TemplateTestBuilder builder;
    return builder;
}

// Each slot the screens fill is a seam of its own.
const ZendalSeamRegistry::Declaration kRegisterPartSeam("CoordinatorHost::registerPart",
                                                        [] { return !PartTable().empty(); });
// The lambda reads the slot when it is called, so the answer follows later installs and removals
// instead of the state at start-up.
const ZendalSeamRegistry::Declaration
    kSetTemplateTestBuilderSeam("CoordinatorHost::setTemplateTestBuilder",
                                [] { return InstalledTemplateTestBuilder() != nullptr; });
const ZendalSeamRegistry::Declaration
    kSetSettingsMenuReleaserSeam("CoordinatorHost::setSettingsMenuReleaser",
                                 [] { return InstalledSettingsMenuReleaser() != nullptr; });
const ZendalSeamRegistry::Declaration kSetCellEditEnderSeam("CoordinatorHost::setCellEditEnder", [] {
    return InstalledCellEditEnder() != nullptr;
});
const ZendalSeamRegistry::Declaration kSetRunRowCounterSeam("CoordinatorHost::setRunRowCounter", [] {
    return InstalledRunRowCounter() != nullptr;
});
const ZendalSeamRegistry::Declaration kSetRunRowSelectorSeam("CoordinatorHost::setRunRowSelector", [] {
    return InstalledRunRowSelector() != nullptr;
});
const ZendalSeamRegistry::Declaration kSetPromptWriterSeam("CoordinatorHost::setPromptWriter",
                                                           [] { return InstalledPromptWriter() != nullptr; });
const ZendalSeamRegistry::Declaration
    kSetOverloadPromptShowerSeam("CoordinatorHost::setOverloadPromptShower",
                                 [] { return InstalledOverloadPromptShower() != nullptr; });
const ZendalSeamRegistry::Declaration
    kSetPromptOneFieldShowerSeam("CoordinatorHost::setPromptOneFieldShower",
                                 [] { return InstalledPromptOneFieldShower() != nullptr; });

// Declared with Default::Real, unlike the slots above: with nothing installed, current() still
// hands out a working host.
const ZendalSeamRegistry::Declaration kCoordinatorHostSeam(
    "CoordinatorHost", [] { return g_installed != nullptr; }, ZendalSeamRegistry::Default::Real);

} // namespace

CoordinatorHost::~CoordinatorHost() = default;

// The name counts only when the chooser returns true; whatever it left in the string after a
// failure is dropped, so callers need to test only for empty.
std::wstring CoordinatorHost::chooseRunFileToImport() {
    std::wstring file;
    return ChooseRunFileToImport(file, {}) ? file : std::wstring();
}

// The two paths change places here: this method takes the coefficient file first, importRunFiles
// the data file first. Both are plain strings, so the compiler would not notice a swap.
void CoordinatorHost::importStoredRun(const std::wstring& coefficientPath, const std::wstring& dataPath) {
    if (gKvTestPtr)
        gKvTestPtr->importRunFiles(dataPath, coefficientPath);
}

void CoordinatorHost::flagSelectedRunChanged() {
    FlagSelectedRunChanged();
}

void CoordinatorHost::refreshTestList() {
    TestManager::instance().refreshList();
}

void CoordinatorHost::applySquarenessToTransforms() {
    OOP3d::instance().applySquareness();
}

void CoordinatorHost::sendStandSetupToController() {
    ResendStandSettings();
}

bool CoordinatorHost::allowLockedTestsEdited() const {
    return TestsSettingsManager::instance().allowLockedTestsEdited();
}

// Calling an empty std::function throws std::bad_function_call, so the slot is tested first. The
// other forwarding methods keep the same guard.
void CoordinatorHost::buildTemplateTest(const std::wstring& command) {
    if (InstalledTemplateTestBuilder())
        InstalledTemplateTestBuilder()(command);
}

// The default argument for the location is evaluated at the call site, so the seam records the
// screen that installed the builder and not this line. Clearing the slot with an empty builder is
// recorded too.
void CoordinatorHost::setTemplateTestBuilder(TemplateTestBuilder builder, std::source_location where) {
    InstalledTemplateTestBuilder() = std::move(builder);
    kSetTemplateTestBuilderSeam.recordInstall(where);
}

void CoordinatorHost::releaseSettingsMenuObjects() {
    if (InstalledSettingsMenuReleaser())
        InstalledSettingsMenuReleaser()();
}

void CoordinatorHost::setSettingsMenuReleaser(SettingsMenuReleaser releaser, std::source_location where) {
    InstalledSettingsMenuReleaser() = std::move(releaser);
    kSetSettingsMenuReleaserSeam.recordInstall(where);
}

// Looks the name up with find and not with operator[], which would add an empty maker for an
// unknown name; hasPart would then report it as registered and the next call would throw.
CoordinatorHost::Window CoordinatorHost::makePart(const std::wstring& className, int width, int height) {
    if (!className.empty()) {
        const auto found = PartTable().find(className);
        if (found != PartTable().end())
            return found->second(width, height);
    }
    // Reached for an empty name and for an unregistered one. A registered maker's result is
    // returned as it is, with no fallback to this window.
    return Window(new ZendalLayoutWindow(0, 0, width, height, L""));
}

void CoordinatorHost::registerPart(const std::wstring& className, PartMaker maker,
                                   std::source_location where) {
    // An empty maker removes the entry and is never stored, so every entry in the table can be
    // called. makePart relies on this and calls what it finds without a test.
    if (maker)
        PartTable()[className] = std::move(maker);
    else
        PartTable().erase(className);
    kRegisterPartSeam.recordInstall(where);
}

bool CoordinatorHost::hasPart(const std::wstring& className) {
    return PartTable().count(className) != 0;
}

void CoordinatorHost::endCellEdit() {
    if (InstalledCellEditEnder())
        InstalledCellEditEnder()();
}

void CoordinatorHost::setCellEditEnder(CellEditEnder ender, std::source_location where) {
    InstalledCellEditEnder() = std::move(ender);
    kSetCellEditEnderSeam.recordInstall(where);
}

// The first pair of parentheses fetches the slot, the second calls the counter in it. The count is
// asked for anew each time and not cached.
int CoordinatorHost::runRowCount() const {
    return InstalledRunRowCounter() ? InstalledRunRowCounter()() : 0;
}

// The row is passed on unchecked against runRowCount(), so the selector has to cope with a row
// outside the list.
void CoordinatorHost::selectRunRow(int row) {
    if (InstalledRunRowSelector())
        InstalledRunRowSelector()(row);
}

void CoordinatorHost::setRunRowCounter(RunRowCounter counter, std::source_location where) {
    InstalledRunRowCounter() = std::move(counter);
    kSetRunRowCounterSeam.recordInstall(where);
}

void CoordinatorHost::setRunRowSelector(RunRowSelector selector, std::source_location where) {
    InstalledRunRowSelector() = std::move(selector);
    kSetRunRowSelectorSeam.recordInstall(where);
}

// The text is stored before the writer runs, so a writer that reads managerPrompt() already sees
// the new text. Without a writer the text is still kept.
void CoordinatorHost::setManagerPrompt(const std::wstring& text) {
    m_managerPrompt = text;
    if (InstalledPromptWriter())
        InstalledPromptWriter()(text);
}

// A new writer is not given the text already kept; it is first called at the next
// setManagerPrompt. A screen that installs late must read managerPrompt() itself.
void CoordinatorHost::setPromptWriter(PromptWriter writer, std::source_location where) {
    InstalledPromptWriter() = std::move(writer);
    kSetPromptWriterSeam.recordInstall(where);
}

void CoordinatorHost::showOverloadPrompt() {
    if (InstalledOverloadPromptShower())
        InstalledOverloadPromptShower()();
}

void CoordinatorHost::setOverloadPromptShower(OverloadPromptShower shower, std::source_location where) {
    InstalledOverloadPromptShower() = std::move(shower);
    kSetOverloadPromptShowerSeam.recordInstall(where);
}

// Returns nothing to the caller: the operator's answer comes back through the reply event named in
// the last argument.
void CoordinatorHost::showPromptOneField(const std::wstring& promptKey, const std::wstring& secondText,
                                         const std::wstring& initialValue, int editorKind, int modal,
                                         int editChars, const std::wstring& doneKey,
                                         const std::wstring& cancelKey, const std::wstring& replyEvent) {
    if (InstalledPromptOneFieldShower())
        InstalledPromptOneFieldShower()(promptKey, secondText, initialValue, editorKind, modal, editChars,
                                        doneKey, cancelKey, replyEvent);
}

void CoordinatorHost::setPromptOneFieldShower(PromptOneFieldShower shower, std::source_location where) {
    InstalledPromptOneFieldShower() = std::move(shower);
    kSetPromptOneFieldShowerSeam.recordInstall(where);
}

void CoordinatorHost::showOnScreenKeyboard() {
    ShowOnScreenKeyboard();
}

void CoordinatorHost::stopTestByStep() {
    // The stop takes back the run that the pause saved while the flag is still set.
    if (gKvTestPtr)
        gKvTestPtr->stopTest(true, L"User manually stopped Test", __FILE__, __LINE__);
    // Done even when there is no current test, so the flag cannot stay set after this call.
    ClearTestPausedByStep();
}

// The argument is unnamed because it has no effect here: true and false do the same. An overriding
// host still receives it.
void CoordinatorHost::cancelExtensometers(bool) {
    TestDesktopServices::current().cancelExtensometers();
}

// Tries three hosts in order: the test override, the installed one, then the default. The default
// is created on the first call that gets that far and lives until the program ends. Each host
// keeps its own prompt text, so text set on one is not seen through managerPrompt() of another.
CoordinatorHost& CoordinatorHost::current() {
    if (CoordinatorHost* const fake = ZendalInstanceSeam<CoordinatorHost>::override())
        return *fake;
    if (g_installed)
        return *g_installed;
    static CoordinatorHost plain;
    return plain;
}

// Only the pointer is stored, so the owner must install null or another host before destroying
// this one. The callback slots are left as they are.
void CoordinatorHost::install(CoordinatorHost* host, std::source_location where) {
    g_installed = host;
    kCoordinatorHostSeam.recordInstall(where);
}
