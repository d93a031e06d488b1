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

#include <map>
#include <utility>

namespace {

CoordinatorHost* g_installed = nullptr;

std::map<std::wstring, CoordinatorHost::PartMaker>& PartTable() {
    static std::map<std::wstring, CoordinatorHost::PartMaker> table;
    return table;
}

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

CoordinatorHost::TemplateTestBuilder& InstalledTemplateTestBuilder() {
    static CoordinatorHost::TemplateTestBuilder builder;
    return builder;
}

} // namespace

CoordinatorHost::~CoordinatorHost() = default;

std::wstring CoordinatorHost::chooseRunFileToImport() {
    std::wstring file;
    return ChooseRunFileToImport(file, {}) ? file : std::wstring();
}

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

void CoordinatorHost::buildTemplateTest(const std::wstring& command) {
    if (InstalledTemplateTestBuilder())
        InstalledTemplateTestBuilder()(command);
}

void CoordinatorHost::setTemplateTestBuilder(TemplateTestBuilder builder) {
    InstalledTemplateTestBuilder() = std::move(builder);
}

void CoordinatorHost::releaseSettingsMenuObjects() {
    if (InstalledSettingsMenuReleaser())
        InstalledSettingsMenuReleaser()();
}

void CoordinatorHost::setSettingsMenuReleaser(SettingsMenuReleaser releaser) {
    InstalledSettingsMenuReleaser() = std::move(releaser);
}

CoordinatorHost::Window CoordinatorHost::makePart(const std::wstring& className, int width, int height) {
    if (!className.empty()) {
        const auto found = PartTable().find(className);
        if (found != PartTable().end())
            return found->second(width, height);
    }
    return Window(new ZendalLayoutWindow(0, 0, width, height, L""));
}

void CoordinatorHost::registerPart(const std::wstring& className, PartMaker maker) {
    if (maker)
        PartTable()[className] = std::move(maker);
    else
        PartTable().erase(className);
}

bool CoordinatorHost::hasPart(const std::wstring& className) {
    return PartTable().count(className) != 0;
}

int CoordinatorHost::runRowCount() const {
    return InstalledRunRowCounter() ? InstalledRunRowCounter()() : 0;
}

void CoordinatorHost::selectRunRow(int row) {
    if (InstalledRunRowSelector())
        InstalledRunRowSelector()(row);
}

void CoordinatorHost::setRunRowCounter(RunRowCounter counter) {
    InstalledRunRowCounter() = std::move(counter);
}

void CoordinatorHost::setRunRowSelector(RunRowSelector selector) {
    InstalledRunRowSelector() = std::move(selector);
}

void CoordinatorHost::setManagerPrompt(const std::wstring& text) {
    m_managerPrompt = text;
    if (InstalledPromptWriter())
        InstalledPromptWriter()(text);
}

void CoordinatorHost::setPromptWriter(PromptWriter writer) {
    InstalledPromptWriter() = std::move(writer);
}

void CoordinatorHost::showOverloadPrompt() {
    if (InstalledOverloadPromptShower())
        InstalledOverloadPromptShower()();
}

void CoordinatorHost::setOverloadPromptShower(OverloadPromptShower shower) {
    InstalledOverloadPromptShower() = std::move(shower);
}

void CoordinatorHost::showPromptOneField(const std::wstring& promptKey, const std::wstring& secondText,
                                         const std::wstring& initialValue, int editorKind, int modal,
                                         int editChars, const std::wstring& doneKey,
                                         const std::wstring& cancelKey, const std::wstring& replyEvent) {
    if (InstalledPromptOneFieldShower())
        InstalledPromptOneFieldShower()(promptKey, secondText, initialValue, editorKind, modal, editChars,
                                        doneKey, cancelKey, replyEvent);
}

void CoordinatorHost::setPromptOneFieldShower(PromptOneFieldShower shower) {
    InstalledPromptOneFieldShower() = std::move(shower);
}

void CoordinatorHost::showOnScreenKeyboard() {
    ShowOnScreenKeyboard();
}

void CoordinatorHost::stopTestByStep() {
    // The stop takes back the run that the pause saved while the flag is still set.
    if (gKvTestPtr)
        gKvTestPtr->stopTest(true, L"User manually stopped Test", __FILE__, __LINE__);
    ClearTestPausedByStep();
}

void CoordinatorHost::cancelExtensometers(bool) {
    TestDesktopServices::current().cancelExtensometers();
}

CoordinatorHost& CoordinatorHost::current() {
    if (CoordinatorHost* const fake = ZendalInstanceSeam<CoordinatorHost>::override())
        return *fake;
    if (g_installed)
        return *g_installed;
    static CoordinatorHost plain;
    return plain;
}

void CoordinatorHost::install(CoordinatorHost* host) {
    g_installed = host;
}
