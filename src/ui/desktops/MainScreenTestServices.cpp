#include "MainScreenTestServices.h"

#include "DisplayFormatManager.h"
#include "FormBigCenterPanel.h"
#include "FramePoll.h"
#include "GaugeLengthFromHardware.h"
#include "ZendalOSServices.h"

void MainScreenTestServices::cancelExtensometers() {
    if (!m_extensometersPaused)
        return;
    ZendalOSServices::installed().writeDebugLog(L"cancelExtensometers\n");
    m_extensometersPaused = false;
}

void MainScreenTestServices::showTimedNotice(const std::wstring& text, double) {
    ShowCenterPanelNotice(text);
}

void MainScreenTestServices::setCurrentHeightMode(const std::wstring& mode) {
    DisplayFormatManager::instance().currentNotation()->setFieldText(ZendalDataGuid(L"CurrentHeightMode"),
                                                                     mode);
}

void MainScreenTestServices::clearLoadLimitsSent() {
    FramePoll::instance().requestTedsReload();
}

double MainScreenTestServices::extensometerGaugeLength() const {
    return HardwareExtensometerGaugeLengthFromChip(1);
}

void MainScreenTestServices::reset() {
    m_extensometersPaused = false;
    m_testPausedByStep = false;
}

MainScreenTestServices& MainScreenTestServices::instance() {
    static MainScreenTestServices services;
    return services;
}
