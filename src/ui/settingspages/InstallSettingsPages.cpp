#include "InstallSettingsPages.h"

#include "CoordinatorHost.h"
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
    CoordinatorHost::setPromptWriter([](const std::wstring& text) { ManagerPrompt::instance()->setPrompt(text); });
}
