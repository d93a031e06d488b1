#include "InstallSettingsPages.h"

#include "CoordinatorHost.h"
#include "ManagerPrompt.h"
#include "RunExportServices.h"
#include "SettingsRecordFormServices.h"
#include "UnitLabels.h"

namespace {

// The raw exports' column units: the label where the kind has one, else nothing.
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
    CoordinatorHost::setPromptWriter([](const std::wstring& text) { ManagerPrompt::instance()->setPrompt(text); });
}
