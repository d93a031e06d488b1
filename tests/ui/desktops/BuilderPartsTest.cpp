// The test template list's kept position, the formula button's focus message, the where button's
// substitute icon, and the display-format page's threshold checks and record loading.

#include "WindowsTestSupport.h"

#include "Coordinator.h"
#include "CoordinatorHost.h"
#include "DisplayFormatPageChecks.h"
#include "DisplayFormatThresholdChecks.h"
#include "EditedCoefficient.h"
#include "FormTestTemplate.h"
#include "InstallBuilderParts.h"
#include "LayoutFormulaButton.h"
#include "LayoutHost.h"
#include "LayoutWhereButton.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSIcon.h"
#include "ZendalDataDecimal8.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalLayoutEvent.h"
#include "ZendalLayoutListWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lets the tests read what the parts under test post. The seam member is a scoped override, so it
// lasts as long as one test's fixture object.
class BuilderPartsTest : public WindowsFixture {
protected:
    // Points the LayoutHost seam at the fixture's recording product. postedSince() reads that
    // product's messages, so a part that posts through LayoutHost can be checked.
    ZendalInstanceSeam<LayoutHost>::Scoped m_useLayoutHost{&m_product};
};

// The kept position is static and outlives the forms. One form writes it, is destroyed at the end
// of the inner block, and a second form then starts from it.
TEST_F(BuilderPartsTest, TheTemplateListReopensWhereItWasLeft) {
    // Zeroed here and again at the end, because a static left at -64 would shift the list in later
    // tests of the same process.
    FormTestTemplate::savedScrollPosition() = 0;
    InstallBuilderParts();
    {
        // The registry's maker, not the fixture's recording host.
        CoordinatorHost registry;
        const CoordinatorHost::Window form = registry.makePart(L"FormTestTemplate", 400, 300);
        ASSERT_TRUE(dynamic_cast<FormTestTemplate*>(form.get()));
        // A second build on purpose: the part comes from the registry already built, and the child
        // count below would be 2 if build() added another list.
        form->build();
        ASSERT_EQ(form->children().size(), 1u) << "built again once placed: still one list";
        auto& list = dynamic_cast<ZendalLayoutListWindow&>(*form->children().front());
        EXPECT_EQ(list.width(), 400);
        EXPECT_EQ(list.textColour().m_red, 255);
        EXPECT_EQ(list.backgroundColour().m_red, 0);
        // Scrolling the list is what records the position. Nothing else in this block hands -64 to
        // the second form.
        list.setScrollPosition(-64);
    }
    // Made directly with a size and with no build() call, yet it has its list. The constructor
    // that takes a size therefore builds, while the default one used for cloning leaves the form
    // empty.
    const FormTestTemplate again(0, 0, 400, 300, L"");
    EXPECT_EQ(dynamic_cast<ZendalLayoutListWindow&>(*again.children().front()).pixelOffset(), -64);
    EXPECT_TRUE(FormTestTemplate().createInstance()->children().empty()) << "a clone is not built";
    FormTestTemplate::savedScrollPosition() = 0;
}

// Order matters here: the focus request has to be in the queue ahead of the button's own id, so
// the vector is compared whole rather than searched.
TEST_F(BuilderPartsTest, TheFormulaButtonAsksForTheFocusBeforeItsOwnEvent) {
    LayoutFormulaButton button(ZendalDataGuid(L"CoefFormulaButton"), 0, 0, 100, 40, {});
    const std::size_t mark = postMark();
    int closeFlag = 0;
    button.activate(ZendalLayoutEvent(ZendalLayoutEvent::kLeftUp, 5, 5), &closeFlag);
    EXPECT_EQ(postedSince(mark), (std::vector<std::wstring>{L"SetFormulaFocus", L"CoefFormulaButton"}));
}

// Icons that load whatever their number, counting how many were made.
class IconOSMain : public KeysOSMain {
public:
    class LoadedIcon : public NimbralOSIcon {
    public:
        // Takes on the requested size and, with the non-zero handle below, passes for an icon that
        // was really loaded, so no resource is needed.
        LoadedIcon(int width, int height) {
            m_width = width;
            m_height = height;
        }
        std::uintptr_t handle() const override { return 1; }
    };
    // Logs the number of each icon asked for. A caller that keeps its icon leaves one entry
    // however often it paints.
    SmartCountedPtr<NimbralOSIcon> newIcon(int id, int width, int height) override {
        m_made.push_back(id);
        return SmartCountedPtr<NimbralOSIcon>(new LoadedIcon(width, height));
    }
    std::vector<int> m_made;
};

// Stands in for the screen and keeps the place and size of each icon drawn, in drawing order. The
// icon itself is ignored.
class IconRecorder : public NimbralOSDeviceContext {
public:
    void drawIcon(const SmartCountedPtr<NimbralOSIcon>&, int x, int y, int width, int height) override {
        m_icons.push_back({x, y, width, height});
    }
    std::vector<std::vector<int>> m_icons;
};

// One row of the table: the mode and the presence of an edited coefficient go in, and whether the
// substitute icon is expected comes out.
struct WhereCase {
    const char* name;
    const wchar_t* mode;
    bool edited;
    bool substitute;
};

// Adds the icon-counting OS layer to the builder fixture.
class WhereButtonTest : public BuilderPartsTest, public testing::WithParamInterface<WhereCase> {
protected:
    void TearDown() override {
        // The provider is global and its lambda holds a reference to the coefficient, so it is
        // emptied before the base fixture is taken down.
        InstallEditedCoefficient({});
        BuilderPartsTest::TearDown();
    }
    SmartCountedPtr<IconOSMain> m_icons{new IconOSMain};
    // Must stay declared after m_icons: members are initialised in declaration order, and this one
    // takes m_icons as its argument.
    OSMainAccess::Scoped m_useIcons{m_icons};
};

TEST_P(WhereButtonTest, TheSubstituteIconShowsOnlyForAnEditedCoefficientWithoutAGraphTool) {
    const WhereCase& c = GetParam();
    m_coordinator.setMode(ZendalDataGuid(c.mode));
    const KvCoefficientPtr coefficient(new KvCoefficient);
    // With no edited coefficient nothing is installed, so the button finds the provider empty.
    if (c.edited)
        InstallEditedCoefficient([coefficient] { return coefficient; });
    const SmartCountedPtr<ZendalData> shown(new ZendalDataUnicodeString(L"CoefWhereGraphShow"));
    LayoutWhereButton button(ZendalDataGuid(L"CoefWhereGraph"), 0, 0, 60, 50, {}, shown);
    const SmartCountedPtr<IconRecorder> dc(new IconRecorder);
    button.paintContent(dc);
    // The second paint tells loading from drawing: two draws are expected but a single icon made.
    button.paintContent(dc);
    if (!c.substitute) {
        EXPECT_TRUE(dc->m_icons.empty());
        EXPECT_TRUE(m_icons->m_made.empty());
        return;
    }
    EXPECT_EQ(m_icons->m_made, std::vector<int>{616}) << "made once and kept";
    ASSERT_EQ(dc->m_icons.size(), 2u);
    // A 48 by 48 icon in a 60 by 50 button leaves 12 and 2 pixels over, so it starts at 12 / 2 = 6
    // and 2 / 2 = 1.
    EXPECT_EQ(dc->m_icons.front(), (std::vector<int>{6, 1, 48, 48})) << "centred, halves rounded down";
}

// The last row is the one that shows the icon. The first differs from it in the mode alone and the
// second in the coefficient alone, so each condition is tested by itself.
INSTANTIATE_TEST_SUITE_P(
    Modes, WhereButtonTest,
    testing::Values(WhereCase{"TestStepsModeShowsTheFace", L"TestsStepsMode", true, false},
                    WhereCase{"NoEditedCoefficient", L"DominantModeNormal", false, false},
                    WhereCase{"NoGraphTool", L"DominantModeNormal", true, true}),
    [](const testing::TestParamInfo<WhereCase>& info) { return std::string(info.param.name); });

// The two values typed in and the two values expected to be in the same items after the check.
struct ThresholdCase {
    double minimum;
    double maximum;
    double storedMinimum;
    double storedMaximum;
};

TEST_F(BuilderPartsTest, TheThresholdsAreHeldToTheirRangesAndTheCheckNeverRefuses) {
    InstallBuilderParts();
    DisplayFormatPageChecks& checks = DisplayFormatPageChecks::current();
    for (const ThresholdCase& c :
         {ThresholdCase{-0.5, 999, 0.001, 1000}, ThresholdCase{0.0005, -5000, 0.0005, 5000},
          ThresholdCase{-0.0002, 1000, 0.0002, 1000}, ThresholdCase{0.001, 1e6, 0.001, 1e6}}) {
        // Keys and values are parallel lists. The maximum stands before the minimum and an
        // unrelated item comes first, so the check has to find its items by key and not by place.
        const std::vector<ZendalDataGuid> keys = {ZendalDataGuid(L"Other"),
                                                  ZendalDataGuid(L"MaxEngineeringThreshold"),
                                                  ZendalDataGuid(L"MinEngineeringThreshold")};
        const std::vector<SmartCountedPtr<ZendalData>> values = {
            SmartCountedPtr<ZendalData>(new ZendalDataDecimal8(-7)),
            SmartCountedPtr<ZendalData>(new ZendalDataDecimal8(c.maximum)),
            SmartCountedPtr<ZendalData>(new ZendalDataDecimal8(c.minimum))};
        // The check answers true even when it changes a value. Corrections are made in place, so
        // they are read back through the same pointers.
        EXPECT_TRUE(checks.checkValues(keys, values));
        EXPECT_DOUBLE_EQ(values[2]->toDouble(), c.storedMinimum) << c.minimum;
        EXPECT_DOUBLE_EQ(values[1]->toDouble(), c.storedMaximum) << c.maximum;
        EXPECT_EQ(values[0]->toDouble(), -7) << "other items stay";
    }
    EXPECT_TRUE(checks.checkValues({}, {})) << "missing items are passed over";
    // InstallBuilderParts() set the shared checks object, so it is taken out again before the next
    // test.
    DisplayFormatPageChecks::install(nullptr);
}

// Position 0 gives metric units, and positions 1 and 2 both give English ones. Going from 1 to 2
// leaves the units as they were but still posts the reload, and the last row shows that metric can
// come back.
TEST_F(BuilderPartsTest, LoadingARecordSetsTheSystemOfUnitsByPositionAndLoadsTheFormAgain) {
    DisplayFormatThresholdChecks checks;
    for (const auto& [position, units] :
         {std::pair{0, L"MetricSIUnits"}, std::pair{1, L"EnglishImperialUnits"},
          std::pair{2, L"EnglishImperialUnits"}, std::pair{0, L"MetricSIUnits"}}) {
        const std::size_t mark = postMark();
        checks.recordLoaded(position);
        EXPECT_EQ(DisplayFormatManager::instance().currentNotation()->fieldText(L"SystemOfUnits"), units)
            << position;
        EXPECT_EQ(postedSince(mark), std::vector<std::wstring>{L"LoadFormAgain"});
    }
}

} // namespace
