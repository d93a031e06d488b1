/*
 * Checks which parts the centre panel lays out for each mode, how it shades the desktop and shows
 * notices, and how the border of the left row takes presses and paints. The panel tests set a
 * desktop field and the result format, send the panel a key and read its children back as strings,
 * so class, place and size are compared at once. The notice and border tests paint into a device
 * context that records texts, lines and clips. Desktop record, current test and column chooser are
 * reached globally, so a test has to set the state it depends on before it sends or presses
 * anything.
 */
#include "VerticalDesktopTestSupport.h"

#include "Coordinator.h"
#include "DesktopManager.h"
#include "FormBigCenterPanel.h"
#include "FrameworkLayoutSession.h"
#include "LayoutObscurringWindow.h"
#include "NarrowText.h"
#include "NimbralOSDeviceContext.h"
#include "QuorbitFormPanelBorder.h"

#include <gtest/gtest.h>

namespace {

// The panel's children as "Class x,y wxh".
std::vector<std::string> Parts(const ZendalLayoutWindow& panel) {
    std::vector<std::string> parts;
    // A child marked for removal can still be in the list, so it is skipped; the dump shows what
    // will remain.
    for (const auto& child : panel.children())
        if (!child->isMarkedForRemoval())
            parts.push_back(ClassOf(*child) + " " + std::to_string(child->x()) + "," +
                            std::to_string(child->y()) + " " + std::to_string(child->width()) + "x" +
                            std::to_string(child->height()));
    return parts;
}

struct PanelCase {
    const char* mode;
    bool tolerance;
    std::vector<std::string> parts;
};

// GoogleTest finds this by argument lookup and prints the case as, for example, "DataView
// tolerance" instead of its raw bytes.
void PrintTo(const PanelCase& panel, std::ostream* out) {
    *out << panel.mode << (panel.tolerance ? " tolerance" : " standard");
}

// The graph takes the full width, 1 + 981 = 982, and the button and the list stand at 982 with
// width 0. They still exist as children, so the dump has to name them.
const std::vector<std::string> kGraphOnly = {"MainViewGraphs 1,0 981x906", "LayoutMultiSelButton 982,0 0x30",
                                             "ZendalLayoutListWindow 982,30 0x877"};

// A panel of 982 x 906 with the graph view 400 high and the statistics view 191 high.
const PanelCase kPanelCases[] = {
    {"Zodi-GraphsView", false, kGraphOnly},
    {"Zodi-GraphsView", true, kGraphOnly},
    {"GraphAndSigmaView", false, kGraphOnly},
    {"GraphAndSigmaView", true, kGraphOnly},
    {"DataView", false, {"FormDataView 1,0 982x906"}},
    {"DataView", true, {"FormDataView 1,0 982x906"}},
    {"DataAndSigmaView", false, {"FormDataView 1,0 982x715", "FormSigmaDataView 1,714 982x191"}},
    {"DataAndSigmaView", true, {"FormDataView 1,0 982x906"}},
    {"GraphAndDataView", false, {"MainViewGraphs 1,0 981x400", "FormDataView 1,399 982x506"}},
    {"GraphAndDataView", true, {"MainViewGraphs 1,0 981x400", "FormDataView 1,399 982x506"}},
    {"GraphAndDataAndSigmaView",
     false,
     {"MainViewGraphs 1,0 981x400", "FormDataView 1,399 982x315", "FormSigmaDataView 1,713 982x191"}},
    {"GraphAndDataAndSigmaView", true, {"MainViewGraphs 1,0 981x400", "FormDataView 1,399 982x506"}},
};

class BigCenterPanelFixture : public VerticalDesktopFixture {
protected:
    void SetUp() override {
        VerticalDesktopFixture::SetUp();
        // The panel needs a parent because its shade is added to the host and not to the panel;
        // shades() counts there.
        m_host_ = SmartCountedPtr<ZendalLayoutWindow>(new ZendalLayoutWindow(0, 0, 1280, 1024, L"Desktop"));
        m_panel = SmartCountedPtr<FormBigCenterPanel>(new FormBigCenterPanel(299, 49, 982, 906));
        m_host_->addChild(m_panel);
    }
    // This sets the desktop's mode field and the result format; the tests ask for the layout
    // separately through send().
    void setMode(const std::string& mode, bool tolerance) {
        DesktopManager::instance().desktop()->setFieldText(L"BigCenterMode",
                                                           std::wstring(mode.begin(), mode.end()));
        m_coordinator.handleCentreContentEvent(
            ZendalDataGuid(tolerance ? L"ToleranceFormat" : L"StandardFormat"), {});
    }
    int send(const wchar_t* key) {
        return m_panel->handleEvent(ZendalDataGuid(key), 300, {}, {}, {}, {}, {});
    }
    // Shades already marked for removal are not counted, so a shade that was replaced but not yet
    // dropped does not make two.
    int shades() const {
        int count = 0;
        for (const auto& child : m_host_->children())
            count +=
                dynamic_cast<LayoutObscurringWindow*>(child.get()) && !child->isMarkedForRemoval() ? 1 : 0;
        return count;
    }

    SmartCountedPtr<ZendalLayoutWindow> m_host_;
    SmartCountedPtr<FormBigCenterPanel> m_panel;
};

class BigCenterPanelLayoutTest : public BigCenterPanelFixture,
                                 public testing::WithParamInterface<PanelCase> {};

// Heights add up to 906 and neighbours overlap by one pixel. With data and statistics, 906 - 191 =
// 715 and the lower view starts at 714. With all three, 906 - 400 - 191 = 315, starting at 399 and
// ending at 714, so the statistics start at 713. In the tolerance format the statistics view is
// left out and the data view takes its height.
TEST_P(BigCenterPanelLayoutTest, TheModeAndTheResultFormatChooseTheParts) {
    setMode(GetParam().mode, GetParam().tolerance);
    EXPECT_EQ(send(L"CoordinatorModeChange"), 6202);
    EXPECT_EQ(Parts(*m_panel), GetParam().parts);
}

INSTANTIATE_TEST_SUITE_P(Modes, BigCenterPanelLayoutTest, testing::ValuesIn(kPanelCases));

TEST_F(BigCenterPanelFixture, TheChooserNarrowsTheDataViewUnderAShadeAndToggledTwiceLeavesNoShade) {
    setMode("DataView", false);
    EXPECT_EQ(send(L"ShowAvailableDataViewColumns"), 6202);
    EXPECT_TRUE(IsDataViewColumnChooserShown());
    // The chooser is 120 wide and stands at 982 - 120 = 862, and the data view shrinks to that
    // width.
    EXPECT_EQ(Parts(*m_panel),
              (std::vector<std::string>{"LoggingPart 862,0 120x907", "FormDataView 1,0 862x906"}));
    EXPECT_EQ(shades(), 1);
    ASSERT_TRUE(m_panel->shade());
    EXPECT_EQ(m_panel->shade()->x(), 0);
    EXPECT_EQ(m_panel->shade()->y(), 49);
    // The shade ends at 1161, the chooser's left edge in host coordinates: the panel's 299 plus
    // 862.
    EXPECT_EQ(m_panel->shade()->width(), 1280 - 119);
    // A mode change while it is shown keeps one shade.
    send(L"CoordinatorModeChange");
    EXPECT_EQ(shades(), 1);
    send(L"ShowAvailableDataViewColumns");
    m_host_->updateFrame();
    EXPECT_FALSE(IsDataViewColumnChooserShown());
    EXPECT_EQ(shades(), 0);
    EXPECT_FALSE(m_panel->shade());
    EXPECT_EQ(Parts(*m_panel), std::vector<std::string>{"FormDataView 1,0 982x906"});
}

TEST_F(BigCenterPanelFixture, NoTestNoParts) {
    // The parts depend on a current test; without one, a mode change must leave the panel empty,
    // not keep the former views.
    gKvTestPtr.reset();
    send(L"CoordinatorModeChange");
    EXPECT_TRUE(Parts(*m_panel).empty());
}

// Keeps the notices' texts and the lines drawn.
class NoticeContext : public NimbralOSDeviceContext {
public:
    void drawTextCentred(int, int, int, int, NimbralOSColor, const std::wstring& text, Style) override {
        m_texts.push_back(Narrow(text));
    }
    void drawLine(int x1, int y1, int x2, int y2, NimbralOSColor colour) override {
        // A line is kept as its two ends and the red channel, as in "288,0-288,906 153"; green and
        // blue are not recorded.
        m_lines.push_back(std::to_string(x1) + "," + std::to_string(y1) + "-" + std::to_string(x2) + "," +
                          std::to_string(y2) + " " + std::to_string(colour.m_red));
    }
    void clipToRect(int left, int top, int right, int bottom) override {
        m_clips.push_back(std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) +
                          "," + std::to_string(bottom));
    }
    std::vector<std::string> m_texts;
    std::vector<std::string> m_lines;
    std::vector<std::string> m_clips;
};

TEST_F(BigCenterPanelFixture, NoticesShowOneAtATimeAndAfterTheTimerOneLeavesEachPaint) {
    // Time stands still unless the test adds to m_now, which makes the limit exact and the test
    // independent of the machine's speed.
    const SmartCountedPtr<ClockOSMain> clock(new ClockOSMain);
    OSMainAccess::Scoped useClock(clock);
    const SmartCountedPtr<NoticeContext> dc(new NoticeContext);
    const auto paint = [&] {
        // Clearing first makes the result hold the texts of this one paint.
        dc->m_texts.clear();
        m_panel->endClip(SmartCountedPtr<NimbralOSDeviceContext>(dc));
        return dc->m_texts;
    };
    ShowCenterPanelNotice(L"first");
    ShowCenterPanelNotice(L"second");
    EXPECT_EQ(paint(), std::vector<std::string>{"first"});
    // 2999 and then 1 make 3000, the point at which a notice is due to go. That paint still draws
    // "first" and then drops it; the next draws and drops "second" with the clock unchanged.
    clock->m_now += 2999;
    EXPECT_EQ(paint(), std::vector<std::string>{"first"});
    clock->m_now += 1;
    EXPECT_EQ(paint(), std::vector<std::string>{"first"}) << "drawn once more, then removed";
    EXPECT_EQ(paint(), std::vector<std::string>{"second"}) << "the timer is not restarted";
    EXPECT_TRUE(paint().empty());
    EXPECT_TRUE(CenterPanelNotices().empty());
}

// ---- The panel border of the left row ----

// The desktop record's lock, as the product's reader gives it to the window framework.
class DesktopLockReader : public FrameworkLayoutSession {
public:
    std::wstring desktopLockWindows() const override {
        // The field is read on each call, so a test can change the lock without installing the
        // reader again.
        return DesktopManager::instance().desktop()->fieldText(ZendalDataGuid(L"DesktopLockWindows"));
    }
};

class PanelBorderTest : public VerticalDesktopFixture {
protected:
    DesktopLockReader m_lock;
    // Declared after m_lock so that it is destroyed before the reader it points to, and before
    // m_border so that the reader is in place when the border is built.
    ZendalInstanceSeam<FrameworkLayoutSession>::Scoped m_useLock{&m_lock};
    SmartCountedPtr<QuorbitFormPanelBorder> m_border{new QuorbitFormPanelBorder(0, 0, 300, 906)};
    // The distance counts back from the border's width of 300, so 11 means x = 289. The result is
    // true when the press is accepted and exactly one message, the start of the layout change, is
    // posted; a refused press is false without being handled.
    bool press(int fromRight) {
        const ZendalLayoutEvent event(ZendalLayoutEvent::kLeftDown, 300 - fromRight, 100);
        if (!m_border->acceptsPointerEvent(event))
            return false;
        int closeFlag = 0;
        const std::size_t mark = postMark();
        m_border->handleInput(event, &closeFlag);
        return postedSince(mark) == std::vector<std::wstring>{L"ChangeDesktopLayoutStart"};
    }
};

TEST_F(PanelBorderTest, APressOnTheRightStripDragsUnlessLockedOrBuildingTests) {
    m_border->m_firstSideKey = ZendalDataGuid(L"DesktopLeftRowWidth");
    // The strip begins at x = 288: 11 from the right is 289 and inside, 13 is 287 and outside. A
    // press at 300, just past the last painted column, still counts.
    EXPECT_TRUE(press(11));
    EXPECT_TRUE(press(0));
    EXPECT_FALSE(press(13));
    DesktopManager::instance().desktop()->setFieldText(L"DesktopLockWindows", L"Yes");
    EXPECT_FALSE(press(11));
    // The lock is taken off again so that the refusal below comes from the test-building mode
    // alone; x = 295 lies inside the strip.
    DesktopManager::instance().desktop()->setFieldText(L"DesktopLockWindows", L"No");
    m_coordinator.setMode(ZendalDataGuid(L"TestsStepsMode"));
    EXPECT_FALSE(m_border->acceptsPointerEvent(ZendalLayoutEvent(ZendalLayoutEvent::kLeftDown, 295, 100)));
}

TEST_F(PanelBorderTest, TheStripIsShadedFrom153DownBy9AndChildrenAreClippedShortOfIt) {
    const SmartCountedPtr<NoticeContext> dc(new NoticeContext);
    m_border->paintBackground(SmartCountedPtr<NimbralOSDeviceContext>(dc));
    // Twelve lines cover x = 288 to 299, each 9 darker than the one before: 153 - 11 * 9 = 54.
    ASSERT_EQ(dc->m_lines.size(), 12u);
    EXPECT_EQ(dc->m_lines.front(), "288,0-288,906 153");
    EXPECT_EQ(dc->m_lines.back(), "299,0-299,906 54");
    m_border->paintChildren(SmartCountedPtr<NimbralOSDeviceContext>(dc));
    // The clip's right edge is 288, the first shaded column, so children cannot paint over the
    // strip.
    EXPECT_EQ(dc->m_clips, std::vector<std::string>{"0,0,288,906"});
}

} // namespace
