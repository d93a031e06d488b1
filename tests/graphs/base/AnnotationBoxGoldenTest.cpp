#include "AnnotationTestSupport.h"
#include "DeviceContextWin32GDIPlus.h"
#include "GoldenImage.h"

#include <gtest/gtest.h>

// A box of three results with its leader, and the value label of a position just released, drawn on
// cairo as the graph window's screen passes draw them.
TEST_F(AnnotationTest, BoxWithThreeLinesAndAValueLabelMatchesItsReferenceImage) {
    TestSurface surface(320, 200);
    Vantrel::OSIndependence::XP2::DeviceContextWin32GDIPlus device(surface.context());
    m_mapping = WorldMapping({0, 0, 64, 40}, {0, 0, 320, 200});
    Vantrel::GraphicalObjects::DrawingContext context(device, m_mapping);

    TestAnnotation annotation;
    annotation.addCoefficient(Coefficient(L"Fmax", true, L"1234.5"));
    annotation.addCoefficient(Coefficient(L"dL", true, L"12.25"));
    annotation.addCoefficient(Coefficient(L"Work", true, L"0.5"));
    annotation.m_infoBoxPinned = GraphAnnotation::kPinnedByDrag;
    annotation.placeBox(48, 28, m_mapping, annotation.shownCoefficientCount());
    annotation.m_startLabelTimer.start(2.0);
    m_osMain->m_now += 500;

    const GraphAnnotation::Point marker = m_mapping.planarPointToScreen(4, 4);
    for (std::int32_t pass : {10, 20, 30}) {
        annotation.setDrawPass(pass);
        annotation.drawCoefficientBox(context, 20, 36, {0, 128, 255, 0});
        annotation.drawValueLabel(context, 4, 4, marker, L"Load", L"250.0", annotation.m_startLabelTimer);
    }
    EXPECT_EQ(CompareWithGolden(surface, "annotation_box_with_value_label"), "");
}
