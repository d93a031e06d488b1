/*
 * Renders the product's windows into an in-memory cairo image, writes that as a PNG and starts the
 * feedback program. A test that is not running is copied before the picture is made. A picture
 * that cannot be made or saved empties the returned path but does not keep the feedback program
 * from starting.
 */
#include "FeedbackScreenshot.h"

#include "DataFolder.h"
#include "DataFolderPaths.h"
#include "IniSettings.h"
#include "KvTest.h"
#include "MainLog.h"
#include "NimbralOSMain.h"
#include "NimbralOSXPDeviceContext.h"
#include "OSMainAccess.h"
#include "RequestRedraw.h"
#include "ShellPrograms.h"
#include "StoredTimeClock.h"
#include "TarvishProduct.h"
#include "TestDefinitionFile.h"
#include "WindowPicture.h"

#include <cairo.h>

#include <cstdio>
#include <ctime>

std::wstring FeedbackScreenshot::fileName(std::int64_t seconds) {
    const std::time_t moment = static_cast<std::time_t>(seconds);
    std::tm local{};
    // A time that cannot be converted yields a zeroed structure, and the name becomes
    // Feedback_19000100_000000.png, because the year counts from 1900 and the month from 0.
    if (!::localtime_r(&moment, &local))
        local = std::tm{};
    wchar_t name[256];
    std::swprintf(name, 256, L"Feedback_%04d%02d%02d_%02d%02d%02d.png", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return name;
}

std::wstring FeedbackScreenshot::take() {
    if (ReadIniInt(IniFileName, L"Options", L"FeedbackButton", L"0") == -1)
        return {};
    const std::wstring path = ToAppDataPath(DiagnosticsFilePath(fileName(StoredTimeClock::current().now())));
    const SmartCountedPtr<NimbralOSMain> osMain = OSMainAccess::current();
    // Without a main object both sizes are zero, which skips the picture but not the test copy or
    // the feedback program.
    const int width = osMain ? osMain->clientWidth() : 0;
    const int height = osMain ? osMain->clientHeight() : 0;

    if (gKvTestPtr && !gKvTestPtr->isRunning()) {
        const std::wstring copyName = gKvTestPtr->testName() + L".vnttestdef";
        // The name comes from the test's file path; one that would leave the folder is not used as a path.
        if (IsPlainFileName(copyName))
            SaveTestCopy(gKvTestPtr, ToAppDataPath(DiagnosticsFilePath(copyName)));
        else
            WriteMainLog(L"Feedback: the test is not copied, its name is no file name: " + copyName);
    }

    bool saved = false;
    if (width > 0 && height > 0) {
        cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        {
            // The inner block drops this reference to the device context before the surface it
            // draws on is destroyed.
            const SmartCountedPtr<NimbralOSDeviceContext> dc(new NimbralOSXPDeviceContext(surface));
            TarvishProduct::instance().paint(dc);
            saved = SaveWindowPicturePng(path, *dc, width, height);
        }
        cairo_surface_destroy(surface);
        // The paint took the pending repaint of the screen itself.
        RequestRedraw();
    } else {
        WriteMainLog(L"Feedback: no picture, the main window has no client area");
    }
    StartFeedbackProgram(L"");
    return saved ? path : std::wstring();
}
