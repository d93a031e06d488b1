#include "InstallSettingsPages.h"

#include "ApplicationManager.h"
#include "CatalogueSettingsPage.h"
#include "Cfr11SettingsManager.h"
#include "ContactInfoManager.h"
#include "CoordinatorHost.h"
#include "DesktopManager.h"
#include "ExportManager.h"
#include "FormDisplayFormatSettings.h"
#include "InputLineSettingsManager.h"
#include "MotionManager.h"
#include "NewExtensometerManager.h"
#include "PrintoutsManager.h"
#include "SquarenessManager.h"
#include "TestsSettingsManager.h"
#include "UserInterfaceManager.h"
#include "ExtensometerCorrectionsForm.h"
#include "FormLECSettings.h"
#include "ManagerPrompt.h"
#include "RunExportServices.h"
#include "SettingsRecordFormServices.h"
#include "UnitLabels.h"

namespace {

// The raw exports' column units: the label where the kind has one, else nothing.
// A page of the class at (0, 0) with the container's size and an empty name.
template <class Page> CoordinatorHost::PartMaker PageMaker() {
    return [](int width, int height) { return CoordinatorHost::Window(new Page(0, 0, width, height, L"")); };
}

// A catalogue page of the keys, at (0, 0) with the container's size and an empty name.
template <class T, class M> CoordinatorHost::PartMaker CataloguePageMaker(CataloguePageKeys keys) {
    return [keys](int width, int height) {
        return CoordinatorHost::Window(new CatalogueSettingsPage<T, M>(keys, 0, 0, width, height, L""));
    };
}

// The pages that are the record page itself, by the class name the setup dispatcher asks for.
void RegisterCataloguePages() {
    const struct {
        const wchar_t* name;
        CoordinatorHost::PartMaker maker;
    } pages[] = {
        {L"FormApplicationSettings",
         CataloguePageMaker<ApplicationSettings, ApplicationManager>({L"ApplicationSettings"})},
        {L"FormCfr11Settings", CataloguePageMaker<Cfr11Settings, Cfr11SettingsManager>({L"Cfr11Settings-zodi"})},
        {L"FormContactInfo", CataloguePageMaker<ContactInfoSettings, ContactInfoManager>({L"ContactInfoSettings"})},
        {L"FormDesktopSettings", CataloguePageMaker<DesktopSettings, DesktopManager>({L"DesktopSettings"})},
        {L"FormExport", CataloguePageMaker<ExportSettings, ExportManager>({L"ExportFileSettings-zodi"})},
        {L"FormInputLineSettings",
         CataloguePageMaker<InputLineSettings, InputLineSettingsManager>({L"InputLineSettings-zodi"})},
        {L"FormMotionSettings", CataloguePageMaker<MotionSettings, MotionManager>({L"MotionSettingsHeader"})},
        {L"FormNewExtensometer",
         CataloguePageMaker<Extensometer, NewExtensometerManager>({L"NewExtensometerHeader"})},
        {L"FormEditExtensometer",
         CataloguePageMaker<Extensometer, NewExtensometerManager>({L"NewExtensometerHeader"})},
        {L"FormPrintoutsSettings", CataloguePageMaker<PrintoutsSettings, PrintoutsManager>({L"PrintoutsSettings"})},
        {L"FormTestsSettings", CataloguePageMaker<TestsSettings, TestsSettingsManager>({L"TestsSettings-zodi"})},
        {L"FormUserInterfaceSettings",
         CataloguePageMaker<UserInterfaceSettings, UserInterfaceManager>({L"UserInterfaceSettings"})},
        // The squareness page names its selection but never shows the list button.
        {L"FormSquareness",
         CataloguePageMaker<SquarenessSettings, SquarenessManager>({L"Squareness-zodi", L"SelChannel", L"", false})},
    };
    for (const auto& page : pages)
        CoordinatorHost::registerPart(page.name, page.maker);
}

std::wstring ExportUnitText(std::int32_t kind) {
    std::wstring text;
    UnitTextForFieldKind(kind, text);
    return text;
}

} // namespace

void InstallSettingsPages() {
    static SettingsRecordFormServices recordForms;
    RunExportServices::setUnitLabelFunction(UnitLabelForKind);
    RunExportServices::setUnitTextFunction(ExportUnitText);
    RecordFormServices::install(&recordForms);
    // The Coordinator's prompt text is what the prompt strip shows.
    CoordinatorHost::registerPart(L"ExtensometerCorrectionsForm", PageMaker<ExtensometerCorrectionsForm>());
    CoordinatorHost::registerPart(L"FormLECSettings", PageMaker<FormLECSettings>());
    CoordinatorHost::registerPart(L"FormDisplayFormatSettings", PageMaker<FormDisplayFormatSettings>());
    RegisterCataloguePages();
    CoordinatorHost::setPromptWriter([](const std::wstring& text) { ManagerPrompt::instance()->setPrompt(text); });
}
