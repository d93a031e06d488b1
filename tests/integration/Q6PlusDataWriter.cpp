// Makes the data folder of a run of q6plus that is driven from outside through the display: a settings
// file in which nobody logs in automatically and the administrator has the password given, and the
// fixture test in the tests folder.
//
//   q6plus_data_writer DATA_FOLDER PASSWORD
#include "FilesOSMain.h"
#include "FixtureTest.h"
#include "NimbralOSDataServices.h"
#include "OSMainAccess.h"
#include "TarvishProductBasicDro.h"
#include "TestDefinitionFile.h"
#include "ZendalSecurityManager.h"
#include "ZendalSecurityUser.h"
#include "ZendalSettingsManager.h"
#include "ZendiTextConversion.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER PASSWORD\n", argv[0]);
        return 2;
    }
    const std::string dataDir = argv[1];
    setenv("VANTREL_DATA_DIR", dataDir.c_str(), 1);
    std::filesystem::create_directories(dataDir + "/Settings");
    std::filesystem::create_directories(dataDir + "/Tests");
    OSMainAccess::setCurrent(SmartCountedPtr<NimbralOSMain>(new FilesOSMain));
    InstallDataServices();
    // The built-in accounts are named by their phrases, as at the program's start.
    TarvishProductBasicDro::loadPhrases();

    // Only the users' section: the program keeps its defaults for the sections a file lacks.
    ZendalSecurityManager& users = ZendalSecurityManager::instance();
    for (const ZendalSecurityManager::UserPtr& user : {users.findUser(ZendalDataGuid(L"UserDistributor")),
                                                       users.findUser(ZendalDataGuid(L"UserAdministrator"))})
        user->setFieldText(ZendalDataGuid(L"AutoLogin"), L"No");
    if (!users.findUser(ZendalDataGuid(L"UserAdministrator"))->setPasswordFromTyped(Vantrel::Text::FromUtf8(argv[2]))) {
        std::fprintf(stderr, "%s: the password is not one a user could type\n", argv[0]);
        return 1;
    }
    ZendalSettingsManager& settings = ZendalSettingsManager::instance();
    settings.append(&users);
    if (!settings.save(TarvishProductBasicDro::kSettingsFileName)) {
        std::fprintf(stderr, "%s: the settings file was not written\n", argv[0]);
        return 1;
    }

    const KvTestPtr test = MakeFixtureTest();
    const bool saved = SaveCurrentTest(test, std::wstring(kFixture) + L".vnttestdef", true);
    gKvTestPtr.reset();
    if (!saved) {
        std::fprintf(stderr, "%s: the fixture test was not written\n", argv[0]);
        return 1;
    }
    return 0;
}
