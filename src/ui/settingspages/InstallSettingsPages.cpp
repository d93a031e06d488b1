/*
 * Connects the settings pages to the parts that open them by name. Each page name is paired with a
 * maker, a callable that builds a new page for a given width and height, and the pairs are handed
 * to CoordinatorHost. Two templates produce the makers, one for pages with a class of their own
 * and one for the generic catalogue page, which differs only by record type, manager and keys.
 * InstallSettingsPages runs the registrations and also sets the unit functions, the record form
 * services and the prompt writer.
 */
#include "InstallSettingsPages.h"

#include "ApplicationManager.h"
#include "CatalogueSettingsPage.h"
#include "Cfr11SettingsManager.h"
#include "ContactInfoManager.h"
#include "CoordinatorHost.h"
#include "DesktopManager.h"
#include "ExportManager.h"
#include "FormColor.h"
#include "FormDisplayFormatSettings.h"
#include "FormErrorCorrectionSettings.h"
#include "FormExtensometer.h"
#include "FormLoadCellCalibration.h"
#include "FormMotionSettings.h"
#include "FormSLECSettings.h"
#include "FormSystemOption.h"
#include "QuorbitFormAbout.h"
#include "QuorbitFormChannels.h"
#include "QuorbitFormDimensions.h"
#include "QuorbitFormMessage.h"
#include "QuorbitFormReadme.h"
#include "QuorbitFormSound.h"
#include "InputLineSettingsManager.h"
#include "LoadsManager.h"
#include "NLECCalManager.h"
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
    // No page exists until the maker is called, and every call makes a new one. A page class used
    // here needs the constructor taking x, y, width, height and name, or the template does not
    // compile.
    return [](int width, int height) { return CoordinatorHost::Window(new Page(0, 0, width, height, L"")); };
}

// A catalogue page of the keys, at (0, 0) with the container's size and an empty name.
template <class T, class M> CoordinatorHost::PartMaker CataloguePageMaker(CataloguePageKeys keys) {
    // The keys are captured by value because the maker is called long after this function has
    // returned, when a reference to the parameter would dangle.
    return [keys](int width, int height) {
        return CoordinatorHost::Window(new CatalogueSettingsPage<T, M>(keys, 0, 0, width, height, L""));
    };
}

// The pages that are the record page itself, by the class name the setup dispatcher asks for.
void RegisterCataloguePages() {
    // The new and the edit extensometer names have makers with identical arguments, so both open
    // the same kind of page. FormMotionSettings is the one row here that has its own class and so
    // uses PageMaker.
    const struct {
        const wchar_t* name;
        // One maker type lets rows for different page classes share an array. It has to hold a
        // callable with captured state, since the catalogue makers carry their keys, so a plain
        // function pointer would not do.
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
        {L"FormMotionSettings", PageMaker<FormMotionSettings>()},
        {L"FormNewExtensometer",
         CataloguePageMaker<Extensometer, NewExtensometerManager>({L"NewExtensometerHeader"})},
        {L"FormEditExtensometer",
         CataloguePageMaker<Extensometer, NewExtensometerManager>({L"NewExtensometerHeader"})},
        {L"FormPrintoutsSettings", CataloguePageMaker<PrintoutsSettings, PrintoutsManager>({L"PrintoutsSettings"})},
        {L"FormTestsSettings", CataloguePageMaker<TestsSettings, TestsSettingsManager>({L"TestsSettings-zodi"})},
        {L"FormUserInterfaceSettings",
         CataloguePageMaker<UserInterfaceSettings, UserInterfaceManager>({L"UserInterfaceSettings"})},
        // The squareness page names its selection but never shows the list button.
        {L"FormSquareness", CataloguePageMaker<SquarenessSettings, SquarenessManager>(
                                {L"Squareness-zodi", L"SelChannel", L"", false, L"SquarenessTeach"})},
        {L"FormLoads", CataloguePageMaker<LoadsSettings, LoadsManager>(
                           {L"LoadsSetupSettings-zodi", L"", L"", true, L"DisableOverload"})},
        {L"FormNLECCalSettings", CataloguePageMaker<NLECCalSettings, NLECCalManager>(
                                     {L"NLECCalSettings", L"", L"", true, L"NLECCalTeach"})},
    };
    for (const auto& page : pages)
        CoordinatorHost::registerPart(page.name, page.maker);
}

// The pages with classes of their own, by the class name the setup dispatcher asks for.
void RegisterOwnPages() {
    // A new page needs one row here, under a name that no other registration uses. For example,
    // asking for FormSystemOption at 800 by 600 constructs FormSystemOption(0, 0, 800, 600, L"").
    const struct {
        const wchar_t* name;
        CoordinatorHost::PartMaker maker;
    } pages[] = {
        {L"QuorbitFormChannels", PageMaker<QuorbitFormChannels>()},
        {L"QuorbitFormDimensions", PageMaker<QuorbitFormDimensions>()},
        {L"FormErrorCorrectionSettings", PageMaker<FormErrorCorrectionSettings>()},
        {L"FormSLECSettings", PageMaker<FormSLECSettings>()},
        {L"QuorbitFormAbout", PageMaker<QuorbitFormAbout>()},
        {L"FormLoadCellCalibration", PageMaker<FormLoadCellCalibration>()},
        {L"QuorbitFormReadme", PageMaker<QuorbitFormReadme>()},
        {L"FormColor", PageMaker<FormColor>()},
        {L"FormExtensometer", PageMaker<FormExtensometer>()},
        {L"FormSystemOption", PageMaker<FormSystemOption>()},
        {L"QuorbitFormMessage", PageMaker<QuorbitFormMessage>()},
        {L"QuorbitFormSound", PageMaker<QuorbitFormSound>()},
    };
    for (const auto& page : pages)
        CoordinatorHost::registerPart(page.name, page.maker);
}

// Adapts a function that writes into its second argument to one that returns the text. The string
// starts empty, so a kind for which nothing is written yields an empty unit.
std::wstring ExportUnitText(std::int32_t kind) {
    std::wstring text;
    UnitTextForFieldKind(kind, text);
    return text;
}

} // namespace

void InstallSettingsPages() {
    // Static because its address is passed to install below and must stay valid after this
    // function returns; a repeated call passes the same object again.
    static SettingsRecordFormServices recordForms;
    RunExportServices::setUnitLabelFunction(UnitLabelForKind);
    RunExportServices::setUnitTextFunction(ExportUnitText);
    RecordFormServices::install(&recordForms);
    // The Coordinator's prompt text is what the prompt strip shows.
    CoordinatorHost::registerPart(L"ExtensometerCorrectionsForm", PageMaker<ExtensometerCorrectionsForm>());
    CoordinatorHost::registerPart(L"FormLECSettings", PageMaker<FormLECSettings>());
    CoordinatorHost::registerPart(L"FormDisplayFormatSettings", PageMaker<FormDisplayFormatSettings>());
    // The names in the two tables and the three registered singly above are all different, so the
    // order of these calls does not decide which maker a name gets.
    RegisterOwnPages();
    RegisterCataloguePages();
    // The prompt instance is fetched at each write, not here. setPrompt also resets the icon and
    // heading, so a caller that wants either must set it after the prompt text.
    CoordinatorHost::setPromptWriter([](const std::wstring& text) { ManagerPrompt::instance()->setPrompt(text); });
}
