/*
 * Gives the main loop default client operations that do nothing, so it can call them before a
 * product client exists. A lookup tries the test override first, then the installed pointer, then
 * one shared do-nothing object. Installing replaces the pointer without taking ownership and
 * records the place of the call.
 */
#include "MainWindowClient.h"

#include "ZendalInstanceSeam.h"
#include "ZendalSeamRegistry.h"

namespace {
MainWindowClient* gInstalledMainWindowClient = nullptr;
}

MainWindowClient::~MainWindowClient() = default;

void MainWindowClient::handleWindowMessage(const MainWindowMessage&) {}

void MainWindowClient::updateTopWindow() {}

void MainWindowClient::processMessages() {}

void MainWindowClient::animateTopWindow() {}

bool MainWindowClient::passEvent(const ZendalLayoutEvent&) {
    return false;
}

void MainWindowClient::saveCurrentTestOnPowerOff() {}

MainWindowClient& MainWindowClient::current() {
    if (MainWindowClient* const fake = ZendalInstanceSeam<MainWindowClient>::override())
        return *fake;
    if (gInstalledMainWindowClient)
        return *gInstalledMainWindowClient;
    static MainWindowClient nothing;
    return nothing;
}

namespace {

// Reads the pointer at each question, so installing null counts as not installed.
const ZendalSeamRegistry::Declaration kMainWindowClientSeam("MainWindowClient", [] {
    return gInstalledMainWindowClient != nullptr;
});

} // namespace

void MainWindowClient::install(MainWindowClient* client, std::source_location where) {
    gInstalledMainWindowClient = client;
    kMainWindowClientSeam.recordInstall(where);
}
