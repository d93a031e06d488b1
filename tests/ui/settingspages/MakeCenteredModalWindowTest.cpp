/*
 * Checks that content put into a modal window lands in the middle of a given area, held at 0 where
 * the content is larger than the area, and that missing content is refused. The parameterised test
 * reads position and size from the returned window, but the border from the content itself.
 */
#include "MakeCenteredModalWindow.h"

#include "BaseException.h"
#include "FrameworkTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct CentringCase {
    int contentWidth;
    int contentHeight;
    int areaWidth;
    int areaHeight;
    int x;
    int y;
};

class MakeCenteredModalWindowTest : public FrameworkTest, public ::testing::WithParamInterface<CentringCase> {};

TEST_P(MakeCenteredModalWindowTest, CentresTheFramedContentAndClampsAtTheEdge) {
    const CentringCase c = GetParam();
    SmartCountedPtr<ZendalLayoutWindow> content(
        new ZendalLayoutWindow(7, 9, c.contentWidth, c.contentHeight, L"Popup"));
    SmartCountedPtr<LayoutModalWindow> modal =
        MakeCenteredModalWindow(content, c.areaWidth, c.areaHeight, true, false);
    ASSERT_TRUE(modal);
    // The position comes from the bare content size, without the 5 px added to the modal's width
    // and height: (1024 - 400) / 2 = 312, where the framed 405 would give 309. A 1200 px content
    // would start at -88, so 0 is expected.
    EXPECT_EQ(c.x, modal->x());
    EXPECT_EQ(c.y, modal->y());
    EXPECT_EQ(c.contentWidth + 5, modal->width());
    EXPECT_EQ(c.contentHeight + 5, modal->height());
    EXPECT_TRUE(modal->isModal());
    EXPECT_FALSE(modal->closesOnOutsidePress());
    const NimbralOSColor border = content->borderColour();
    EXPECT_FALSE(border.m_none);
    EXPECT_EQ(0, border.m_red + border.m_green + border.m_blue);
}

INSTANTIATE_TEST_SUITE_P(Areas, MakeCenteredModalWindowTest,
                         ::testing::Values(CentringCase{400, 300, 1024, 768, 312, 234},
                                           // Odd differences truncate toward zero.
                                           CentringCase{401, 301, 1024, 768, 311, 233},
                                           // Wider or taller than the area: the edge.
                                           CentringCase{1200, 300, 1024, 768, 0, 234},
                                           CentringCase{400, 900, 1024, 768, 312, 0}));

TEST_F(FrameworkTest, MakeCenteredModalWindowRefusesAMissingContent) {
    EXPECT_THROW(MakeCenteredModalWindow(SmartCountedPtr<ZendalLayoutWindow>(), 800, 600, true, false),
                 BaseException);
}

} // namespace
