/*
 * Checks when a repaint is due: at once while a request is pending, otherwise when the interval
 * since the timer's last restart has passed. FakeClock supplies the time, so the limits can be
 * tested to the millisecond, and the interval is read from the ini file, which must be written
 * before the RedrawRequest is made. The last test covers the defaults of the main object and the
 * byte order mark.
 */
#include "RedrawRequest.h"
#include "FakeOSMain.h"
#include "IniSettings.h"
#include "NimbralOSFileForWriting.h"
#include "NimbralOSMain.h"
#include "TempDataFolder.h"
#include "ZendalInstanceSeam.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

class RedrawRequestTest : public TempDataFolder {};

TEST_F(RedrawRequestTest, StartsPendingThenPacesByTheDefaultInterval) {
    // The clock starts 20 ms short of its 32-bit limit and wraps to 0 at the 21st, so the 50 ms
    // interval is measured across the overflow.
    FakeClock clock(0xFFFFFFFFu - 20u);
    RedrawRequest request;
    EXPECT_TRUE(request.isPending());
    EXPECT_TRUE(request.isDue());

    // What the main loop does after a repaint.
    request.clearPending();
    request.restartTimer();
    EXPECT_FALSE(request.isDue());
    clock.advance(49);
    EXPECT_FALSE(request.isDue());
    clock.advance(1);
    EXPECT_TRUE(request.isDue());
    EXPECT_FALSE(request.isPending());

    request.restartTimer();
    // A pending request is due at once, even though the timer has only just restarted.
    request.setPending();
    EXPECT_TRUE(request.isDue());
}

TEST_F(RedrawRequestTest, IntervalComesFromTheIniFile) {
    WriteIniString(IniFileName, L"Main", L"UpdateSpeed", L"1");
    FakeClock clock(500);
    RedrawRequest request;
    request.clearPending();
    clock.advance(999);
    EXPECT_FALSE(request.isDue());
    clock.advance(1);
    EXPECT_TRUE(request.isDue());
    EXPECT_DOUBLE_EQ(request.timer().duration(), 1.0);
}

// An interval of 0 or less, or no number, would repaint at every turn of the loop: the default paces.
TEST_F(RedrawRequestTest, AnIntervalOutsideItsRangeTakesTheDefault) {
    for (const wchar_t* value : {L"0", L"-0.5", L"nan", L"abc", L"3600"}) {
        WriteIniString(IniFileName, L"Main", L"UpdateSpeed", value);
        const RedrawRequest request;
        EXPECT_DOUBLE_EQ(request.timer().duration(), 0.05) << std::wstring(value);
    }
}

TEST_F(RedrawRequestTest, InstanceCanBeReplacedForATest) {
    FakeClock clock;
    RedrawRequest own;
    own.clearPending();
    // The replacement must outlive the seam, so it is declared first.
    ZendalInstanceSeam<RedrawRequest>::Scoped use(&own);
    EXPECT_EQ(&RedrawRequest::instance(), &own);
    EXPECT_FALSE(RedrawRequest::instance().isPending());
}

namespace {

// Collects the bytes in memory, so what the base class writes by itself can be compared.
class CountingFile : public NimbralOSFileForWriting {
public:
    bool writeBytes(const void* data, int count) override {
        m_written.append(static_cast<const char*>(data), static_cast<std::size_t>(count));
        return true;
    }
    std::string m_written;
};

} // namespace

TEST_F(RedrawRequestTest, MainObjectDefaultsAndItsDiagnosticsFolder) {
    NimbralOSMain defaults;
    // Making the main object is expected to leave a Diagnostics folder in the data folder.
    struct stat info {};
    EXPECT_EQ(::stat((dataDir() + "/Diagnostics").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(defaults.redrawRequest(), nullptr);
    EXPECT_FALSE(defaults.newFileForReading(L"x", false, false));
    EXPECT_EQ(defaults.screenWidth(), 100);
    EXPECT_EQ(defaults.clientWidth(), 0);
    EXPECT_TRUE(defaults.newGuid().isEmpty());

    // The byte order mark is the one write the abstract file makes itself.
    CountingFile file;
    file.writeByteOrderMark();
    EXPECT_EQ(file.m_written, "\xff\xfe");
}
