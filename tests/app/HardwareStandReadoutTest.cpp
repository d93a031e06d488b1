/*
 * Checks that the unit text of a layout field follows the rate setting of the current notation, by
 * reading it before and after the setting is switched from minutes to seconds.
 */
#include "HardwareStandReadout.h"
#include "AppTestSupport.h"
#include "DisplayFormatManager.h"
#include "LayoutUnitsDisplay.h"
#include "TempDataFolder.h"
#include "TestPhrases.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

namespace {

class HardwareStandReadoutTest : public TempDataFolder {
protected:
    // Makes a new display for each call, so the text reflects the notation in force at that
    // moment.
    std::wstring unitText(const wchar_t* quantity) {
        return LayoutUnitsDisplay(ZendalDataGuid(quantity), 0, 0, 100, 30).unitText();
    }
    void setRate(const wchar_t* flag) {
        m_formats.currentNotation()->atKey(ZendalDataGuid(L"RateFlag"))->fromWideString(flag);
    }

    SmartCountedPtr<NimbralOSMain> m_osMain{new PlainOSMain};
    OSMainAccess::Scoped m_useOSMain{m_osMain};
    DisplayFormatManager m_formats;
    ZendalInstanceSeam<DisplayFormatManager>::Scoped m_useFormats{&m_formats};
    TestPhrases m_phrases;
    HardwareStandReadout m_readout;
    ZendalInstanceSeam<FrameworkStandReadout>::Scoped m_useReadout{&m_readout};
};

} // namespace

// A speed field's unit is the one its typed value is held in: per minute unless the notation says seconds.
TEST_F(HardwareStandReadoutTest, UnitDisplaysFollowTheCurrentNotation) {
    // The units' texts come from phrases, which the test has to supply before it asks for any
    // unit.
    m_phrases.addGerman(L"Distmm", L"mm");
    m_phrases.addGerman(L"LoadN", L"N");
    EXPECT_EQ(m_readout.displaySetting(L"RateFlag"), L"RateMinutes");
    EXPECT_EQ(unitText(L"VelocityFlag"), L"mm/min");
    EXPECT_EQ(unitText(L"LoadPerTime"), L"N/min");
    setRate(L"RateSeconds");
    EXPECT_EQ(unitText(L"VelocityFlag"), L"mm/s");
    // A plain load has no time part, so the switch to seconds leaves it as "N".
    EXPECT_EQ(unitText(L"LoadFlag"), L"N");
}
