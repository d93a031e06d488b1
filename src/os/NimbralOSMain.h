#pragma once

#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"

#include <cstdint>
#include <string>
#include <vector>

class NimbralOSDateTime;
class NimbralOSFileForReading;
class NimbralOSFileForWriting;
class NimbralOSIcon;
class NimbralOSImage;
class NimbralOSPrinting;
class NimbralOSTextStyle;
class RedrawRequest;
class ZendalLayoutEvent;

// The program's one door to the operating system: the main window and its loop, screen sizes, input
// helpers, the clock, the clipboard and the factories of files, images, icons, dates, fonts and printer
// jobs. Every operation has a body that does nothing and answers zero, false, empty or an empty pointer;
// an implementation overrides what it supports. Used on the GUI thread only.
class NimbralOSMain {
public:
    // Makes sure the data folder's "Diagnostics" subfolder exists.
    NimbralOSMain();
    NimbralOSMain(const NimbralOSMain&) = delete;
    NimbralOSMain& operator=(const NimbralOSMain&) = delete;
    virtual ~NimbralOSMain();

    // Power and single instance
    virtual void powerOff();
    virtual void releaseSingleInstance();

    // Splash, main window and main loop
    virtual void showSplash();
    virtual void hideSplash();
    virtual void createMainWindow(bool titleBar);
    virtual void showMainWindow();
    virtual void doMainLoop();
    virtual bool isAlreadyRunning();

    // Sizes (default 100 for the screen and usable area, 0 for the client area)
    virtual int screenWidth() const;
    virtual int screenHeight() const;
    virtual int clientWidth() const;
    virtual int clientHeight() const;
    virtual int usableWidth() const;
    virtual int usableHeight() const;

    // Placement and closing of the main window
    virtual void setPlacement(bool titleBar, int x, int y, int width, int height);
    virtual void moveMainWindow(int x, int y);
    virtual void mainWindowPosition(int& x, int& y) const;
    virtual void closeMainWindow();
    virtual void quitAndPowerOff();

    // Dates and text styles
    virtual SmartCountedPtr<NimbralOSDateTime> newDateTime();
    virtual SmartCountedPtr<NimbralOSTextStyle> newTextStyle(const std::wstring& name, int size, int flags);

    // Input and repainting
    virtual bool passEvent(const ZendalLayoutEvent& event);
    virtual void captureMouse();
    virtual void releaseMouse();
    virtual RedrawRequest* redrawRequest();

    // Files, images, icons and printing
    virtual SmartCountedPtr<NimbralOSFileForReading> newFileForReading(const std::wstring& path,
                                                                       bool decipher, bool detectPlain);
    virtual SmartCountedPtr<NimbralOSFileForWriting> newFileForWriting(const std::wstring& path,
                                                                       bool encipher, bool append);
    virtual SmartCountedPtr<NimbralOSImage> newImageFromResource(int id, int width, int height);
    virtual SmartCountedPtr<NimbralOSImage> newImageFromFile(const std::wstring& path);
    virtual SmartCountedPtr<NimbralOSIcon> newIcon(int id, int width, int height);
    virtual SmartCountedPtr<NimbralOSPrinting> newPrinting();
    virtual void noOperation();

    // Clipboard (UTF-16 text)
    virtual void setClipboardText(const std::wstring& text);
    virtual std::wstring clipboardText() const;
    // An opaque picture: `pixels` holds height rows of width 0x00RRGGBB values, top row first.
    struct ClipboardImage {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
    };
    // Takes the clipboard and leaves the picture on it; false (nothing copied) when the clipboard cannot
    // be taken.
    virtual bool setClipboardImage(const ClipboardImage& image);

    // Keys, clock and modifier keys (the left-hand keys only)
    virtual ZendalDataGuid newGuid();
    // Milliseconds since an arbitrary start, 32 bits, wrapping after about 49.7 days.
    virtual std::uint32_t milliseconds() const;
    virtual bool isShiftDown() const;
    virtual bool isControlDown() const;
    virtual bool isAltDown() const;
};
