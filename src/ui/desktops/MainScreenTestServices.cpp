/*
 * Passes requests on to the objects that handle the display format, frame polling, centre panel
 * and message lists, and itself keeps just two flags. The queue and popup queries look at the live
 * lists at each call and match by the beginning of the text, so a caller may give only the fixed
 * start of a message.
 */
#include "MainScreenTestServices.h"

#include "DisplayFormatManager.h"
#include "FormBigCenterPanel.h"
#include "FramePoll.h"
#include "GaugeLengthFromHardware.h"
#include "PopupMessageBox.h"
#include "TarvishProduct.h"
#include "ZendalOSServices.h"

#include <algorithm>

void MainScreenTestServices::cancelExtensometers() {
    // Without a pending pause nothing is logged, so repeated calls after one pause leave a single
    // line.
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

bool MainScreenTestServices::isMessageQueued(const std::wstring& eventId, const std::wstring& text) const {
    const auto& messages = TarvishProduct::instance().messages();
    return std::any_of(messages.begin(), messages.end(), [&](const auto& message) {
        // The id must match whole, the text only from its start; an empty text matches any message
        // of that id.
        return message->id().text() == eventId && message->text(0).starts_with(text);
    });
}

bool MainScreenTestServices::isMessageBoxOpen(const std::wstring& text) const {
    const PopupWindowList& popups = TarvishProduct::instance().popups();
    for (std::size_t index = 0; index < popups.size(); ++index)
        if (const PopupMessageBox* const box = PopupMessageBox::shownBy(*popups.at(index)))
            if (box->text().starts_with(text))
                return true;
    return false;
}

void MainScreenTestServices::reset() {
    m_extensometersPaused = false;
    m_testPausedByStep = false;
}

MainScreenTestServices& MainScreenTestServices::instance() {
    static MainScreenTestServices services;
    return services;
}
