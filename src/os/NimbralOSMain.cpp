/*
 * Neutral defaults for the main object through which the program reaches windows, input, files,
 * pictures and the clipboard. Apart from the constructor, which asks for a data subfolder, these
 * bodies touch nothing outside the object: actions do nothing, questions get fixed answers and the
 * factories return empty pointers. An implementation overrides what its platform offers.
 */
#include "NimbralOSMain.h"

#include "DataFolder.h"
#include "NimbralOSDateTime.h"
#include "NimbralOSFileForReading.h"
#include "NimbralOSFileForWriting.h"
#include "NimbralOSIcon.h"
#include "NimbralOSImage.h"
#include "NimbralOSPrinting.h"
#include "NimbralOSTextStyle.h"

NimbralOSMain::NimbralOSMain() {
    // Base constructors run first, so this request is made before a derived class sets up its own
    // members.
    CreateDataSubfolder(L"Diagnostics");
}

NimbralOSMain::~NimbralOSMain() = default;

void NimbralOSMain::powerOff() {}

void NimbralOSMain::releaseSingleInstance() {}

void NimbralOSMain::showSplash() {}

void NimbralOSMain::hideSplash() {}

void NimbralOSMain::createMainWindow(bool) {}

void NimbralOSMain::showMainWindow() {}

void NimbralOSMain::doMainLoop() {}

bool NimbralOSMain::isAlreadyRunning() {
    return false;
}

int NimbralOSMain::screenWidth() const {
    return 100;
}

int NimbralOSMain::screenHeight() const {
    return 100;
}

int NimbralOSMain::clientWidth() const {
    // 0 here, unlike the 100 of the screen and usable sizes, so check before dividing by it.
    return 0;
}

int NimbralOSMain::clientHeight() const {
    return 0;
}

int NimbralOSMain::usableWidth() const {
    return 100;
}

int NimbralOSMain::usableHeight() const {
    return 100;
}

void NimbralOSMain::setPlacement(bool, int, int, int, int) {}

void NimbralOSMain::moveMainWindow(int, int) {}

// Writes neither reference, so callers should initialise both beforehand.
void NimbralOSMain::mainWindowPosition(int&, int&) const {}

void NimbralOSMain::closeMainWindow() {}

void NimbralOSMain::quitAndPowerOff() {}

SmartCountedPtr<NimbralOSDateTime> NimbralOSMain::newDateTime() {
    // Empty pointer, as from the other factories below; test it before use.
    return {};
}

SmartCountedPtr<NimbralOSTextStyle> NimbralOSMain::newTextStyle(const std::wstring&, int, int) {
    return {};
}

bool NimbralOSMain::passEvent(const ZendalLayoutEvent&) {
    return false;
}

void NimbralOSMain::captureMouse() {}

void NimbralOSMain::releaseMouse() {}

RedrawRequest* NimbralOSMain::redrawRequest() {
    // Null means there is no request object to fill in.
    return nullptr;
}

SmartCountedPtr<NimbralOSFileForReading> NimbralOSMain::newFileForReading(const std::wstring&, bool, bool) {
    return {};
}

SmartCountedPtr<NimbralOSFileForWriting> NimbralOSMain::newFileForWriting(const std::wstring&, bool, bool) {
    return {};
}

SmartCountedPtr<NimbralOSImage> NimbralOSMain::newImageFromResource(int, int, int) {
    return {};
}

SmartCountedPtr<NimbralOSImage> NimbralOSMain::newImageFromFile(const std::wstring&) {
    return {};
}

SmartCountedPtr<NimbralOSIcon> NimbralOSMain::newIcon(int, int, int) {
    return {};
}

SmartCountedPtr<NimbralOSPrinting> NimbralOSMain::newPrinting() {
    return {};
}

void NimbralOSMain::noOperation() {}

void NimbralOSMain::setClipboardText(const std::wstring&) {}

std::wstring NimbralOSMain::clipboardText() const {
    return {};
}

bool NimbralOSMain::setClipboardImage(const ClipboardImage&) {
    return false;
}

ZendalDataGuid NimbralOSMain::newGuid() {
    return {};
}

std::uint32_t NimbralOSMain::milliseconds() const {
    // An override's 32-bit count wraps after 2^32 ms, about 49.7 days; unsigned subtraction still
    // works, as 5 - 4294967290 gives 11.
    return 0;
}

bool NimbralOSMain::isShiftDown() const {
    return false;
}

bool NimbralOSMain::isControlDown() const {
    return false;
}

bool NimbralOSMain::isAltDown() const {
    return false;
}
