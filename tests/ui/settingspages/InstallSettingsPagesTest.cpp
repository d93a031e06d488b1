/*
 * Checks that InstallSettingsPages connects the settings pages to the engine: the creators of
 * choice buttons and unit displays, and the label functions of RunExportServices. The fixture
 * installs the hooks over its own DisplayFormatManager and takes hooks out again in its
 * destructor, because they are set through static calls and would outlive the test. Each test then
 * goes through the general entry points and looks at what comes back.
 */
#include "SettingsPagesTestSupport.h"

#include "CreateValueEditor.h"
#include "DisplayFormatManager.h"
#include "InstallSettingsPages.h"
#include "LayoutUnitsDisplay.h"
#include "LeftCenterRightNoManager.h"
#include "ManagerListType.h"
#include "RecordFormServices.h"
#include "RunExportServices.h"
#include "UnitLabels.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalInstanceSeam.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutKeyedListButton.h"

#include <gtest/gtest.h>

namespace {

class InstalledSettingsPages : public ListButtonTest {
protected:
    // The notation fields are filled in before InstallSettingsPages runs. By the time this body
    // starts, m_useFormats has already put m_formats in place.
    InstalledSettingsPages() {
        m_formats.currentNotation()->setFieldText(L"DistanceFlag", L"Distin");
        m_formats.currentNotation()->setFieldText(L"LoadFlag", L"LoadLBF");
        InstallSettingsPages();
    }
    ~InstalledSettingsPages() override {
        RecordFormServices::install(nullptr);
        RunExportServices::setUnitLabelFunction(nullptr);
        RunExportServices::setUnitTextFunction(nullptr);
    }

    // Declared before m_useFormats, which takes its address, so the manager is destroyed after the
    // seam object.
    DisplayFormatManager m_formats;
    ZendalInstanceSeam<DisplayFormatManager>::Scoped m_useFormats{&m_formats};
};

TEST_F(InstalledSettingsPages, TheEngineMakesKeyedChoiceButtonsAndUnitDisplays) {
    const SmartCountedPtr<ZendalData> value(new ZendalDataUnicodeString(L"PrintRight"));
    const auto placement = CreateChoiceListButton(L"ListIdLeftCenterRightNo", value, 24, L"PrintDateTime")
                               .dynamicCast<ZendalLayoutKeyedListButton<ManagerList<LeftCenterRightNoManager>>>();
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->boundValue().get(), value.get());
    EXPECT_TRUE(CreateChoiceListButton(L"ListIdFov", value, 24, L"Fov").dynamicCast<ZendalLayoutKeyedListButton<SimpleListManager>>());
    // List ids are matched with case: the same id in lower case yields an empty pointer, not a
    // button.
    EXPECT_FALSE(CreateChoiceListButton(L"listidfov", value, 24, L"Fov"));

    const SmartCountedPtr<ZendalLayoutWindow> page(new ZendalLayoutWindow(0, 0, 800, 600, L"page"));
    const RecordFormServices::EditBox box(
        new ZendalLayoutEditBox(L"Box", 10, 20, 100, 30, value, CreateValueEditor(0, L"Box", 0, true),
                                ZendalDataGuid(), false));
    CreateUnitsDisplayForFieldKind(2, box, page);
    ASSERT_EQ(page->children().size(), 1u);
    EXPECT_TRUE(page->children().front().dynamicCast<LayoutUnitsDisplay>());
}

TEST_F(InstalledSettingsPages, TheRunExportsTakeTheSettingsPagesLabels) {
    RunExportServices services;
    for (const int kind : {1, 2, 16, 24, 29, 35})
        EXPECT_EQ(services.unitLabelForKind(kind), UnitLabelForKind(kind)) << kind;
    EXPECT_EQ(services.unitTextForFieldKind(2), UnitLabelForKind(2));
    // Kind 38 has no unit text, and the answer is then an empty string.
    EXPECT_EQ(services.unitTextForFieldKind(38), L"");
}

} // namespace
