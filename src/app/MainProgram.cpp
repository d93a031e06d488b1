#include "MainProgram.h"

#include "MainLog.h"
#include "MainWindowClient.h"
#include "MainWindowProcedure.h"
#include "NimbralOSXPDeviceContext.h"
#include "NimbralOSXPMain.h"
#include "SeamCheck.h"
#include "TarvishProduct.h"
#include "WindowProcedureAccess.h"
#include "ZendiTextMisses.h"

namespace {

// The procedure is the window's only while the program runs, whichever way it ends.
class InstalledProcedure {
public:
    explicit InstalledProcedure(MainWindowProcedure& procedure) {
        MainWindowClient::install(&procedure);
        WindowProcedureAccess::install(&procedure);
    }
    ~InstalledProcedure() {
        WindowProcedureAccess::install(nullptr);
        MainWindowClient::install(nullptr);
    }
    InstalledProcedure(const InstalledProcedure&) = delete;
    InstalledProcedure& operator=(const InstalledProcedure&) = delete;
};

// Each key the run showed as "Text Not Found" or sized without a definition, once, so a run on screen
// names what the delivered phrase files lack.
void LogMissedPhrases() {
    for (const std::wstring& key : MissedPhraseKeys())
        WriteMainLog(L"MISSING PHRASE " + key);
    for (const std::wstring& key : MissedDefinitionKeys())
        WriteMainLog(L"MISSING PHRASE DEFINITION " + key);
}

} // namespace

int RunMainProgram(const SmartCountedPtr<NimbralOSXPMain>& osMain) {
    MainWindowProcedure procedure(*osMain);
    const InstalledProcedure installed(procedure);
    TarvishProduct& product = TarvishProduct::instance();
    product.prepareStart();
    product.init(osMain);
    product.performFinalSettings(
        SmartCountedPtr<NimbralOSDeviceContext>(new NimbralOSXPDeviceContext(osMain->window(), nullptr)));
    if (product.showsSplash())
        product.osMain()->hideSplash();
    LogSeamsLeftAtDefaults();
    product.run();
    LogMissedPhrases();
    product.done();
    product.afterDone();
    product.powerOffIfConfigured();
    return 0;
}
