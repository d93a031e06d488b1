/*
 * Fills the middle of the desktop according to the BigCenterMode setting and paints queued notices
 * on top. build drops the old shade, reads the mode and pane heights, and hands over to
 * buildGraphOnly or buildDataModes, which add their panes through addPart. A mode change or a
 * chooser toggle comes in through handleEvent and goes back to build by way of rebuild. The notice
 * queue and its timer belong to the program and not to one panel, so waiting notices outlive a
 * panel that is replaced.
 */
#include "FormBigCenterPanel.h"

#include "Coordinator.h"
#include "CoordinatorHost.h"
#include "DesktopInteger.h"
#include "DesktopListManager.h"
#include "DesktopManager.h"
#include "FormDataView.h"
#include "FormSigmaDataView.h"
#include "KvTest.h"
#include "LayoutCodes.h"
#include "LayoutMultiSelButton.h"
#include "LayoutObscurringWindow.h"
#include "MainViewGraphs.h"
#include "MainWindowState.h"
#include "NimbralOSDeviceContext.h"
#include "OSMainAccess.h"
#include "ResultsShowTolerances.h"
#include "RunViewsAccess.h"
#include "Timer.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalLayoutButton.h"
#include "ZendalLayoutListWindow.h"

namespace {

using NimbralOSColors::kWhite;
using NimbralOSColors::kBlack;


// A static local is created on first use, so the queue exists whenever a caller asks for it,
// whatever the order in which globals are initialised.
std::vector<std::wstring>& Notices() {
    static std::vector<std::wstring> notices;
    return notices;
}

Vantrel::CommonData::Timer& NoticeTimer() {
    static Vantrel::CommonData::Timer timer;
    return timer;
}

// The width of the run list: the sum of its columns' widths.
int RunListWidth(ZendalListView& runList) {
    int width = 0;
    for (int column = 0; column < runList.columnCount(); ++column)
        width += runList.columnWidth(column);
    return width;
}

} // namespace

void ShowCenterPanelNotice(const std::wstring& text) {
    Notices().push_back(text);
    // One timer serves the whole queue. With A queued at 0 s and B at 2 s, A stays until the first
    // paint at or after 5 s, and B is then shown on the next paint.
    NoticeTimer().start(FormBigCenterPanel::kNoticeSeconds);
}

const std::vector<std::wstring>& CenterPanelNotices() {
    return Notices();
}

void ResetCenterPanelState() {
    Notices().clear();
    NoticeTimer().expire();
    SetDataViewColumnChooserShown(false);
}

FormBigCenterPanel::FormBigCenterPanel(int x, int y, int width, int height)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown") {
    SetDataViewColumnChooserShown(false);
}

FormBigCenterPanel::~FormBigCenterPanel() = default;

void FormBigCenterPanel::build() {
    // A rebuild makes its own shade; the old one would stay behind over the desktop.
    releaseShade();
    // Tested after the shade is released, so a panel that builds nothing leaves no shade over the
    // desktop either.
    if (IsMainWindowMinimized() || !gKvTestPtr)
        return;
    setBackgroundColour(kWhite);
    const int graphHeight = DesktopInteger(L"DesktopGraphViewHeight");
    const bool tolerance = ResultsShowTolerances();
    // A height of 0 gives the room of the missing statistics to the data view instead of leaving a
    // gap.
    const int sigmaHeight = tolerance ? 0 : DesktopInteger(L"DesktopSigmaViewHeight");
    const std::wstring mode =
        DesktopManager::instance().desktop()->fieldText(ZendalDataGuid(L"BigCenterMode"));
    // Other modes go to buildDataModes, which adds no pane for a mode it does not know.
    if (mode == L"Zodi-GraphsView" || mode == L"GraphAndSigmaView")
        buildGraphOnly();
    else
        buildDataModes(mode, graphHeight, sigmaHeight);
}

void FormBigCenterPanel::addPart(const Window& part, bool whiteBackground) {
    // The run list passes false, because white would replace the grey it has just been given.
    if (whiteBackground)
        part->setBackgroundColour(kWhite);
    part->setTextStyle(OSMainAccess::current()->newTextStyle(
        L"Segoe UI Semibold", DesktopListManager::instance().listTextSize(), 0));
    part->build();
    addChild(part);
}

void FormBigCenterPanel::buildGraphOnly() {
    ZendalListView& runList = RunViewsAccess::current().runListView();
    const int listWidth = RunListWidth(runList);
    // The list keeps the full width of its columns and the graph gets the rest: at width 1000 with
    // columns adding up to 300, the list starts at 700 and the graph covers 1 to 700.
    const int listX = width() - listWidth;
    addPart(Window(new MainViewGraphs(1, 0, listX - 1, height())));
    const SmartCountedPtr<LayoutMultiSelButton> multiSelection(
        new LayoutMultiSelButton(ZendalDataGuid(L"ToggleMultiSel"), listX, 0, listWidth, 30));
    multiSelection->setLongPress(ZendalDataGuid(L"GroupSel"), LongPressWaitSecs());
    addPart(multiSelection);
    // Starts under the button, which is 30 high, and reaches one pixel past the panel's bottom
    // edge: 30 + height - 29.
    const Window list(new ZendalLayoutListWindow(listX, 30, listWidth, height() - 29, &runList));
    list->setBackgroundColour(NimbralOSColor{192, 192, 192});
    addPart(list, false);
}

void FormBigCenterPanel::buildDataModes(const std::wstring& mode, int graphHeight, int sigmaHeight) {
    int shownWidth = width();
    if (IsDataViewColumnChooserShown()) {
        const Window chooser = CoordinatorHost::current().makePart(L"BuildAvailableDataViewColumns",
                                                                   kChooserWidth, height() + 1);
        chooser->setPosition(width() - kChooserWidth, 0);
        chooser->build();
        addChild(chooser);
        // The panes give up the chooser's width: a panel 1000 wide with a chooser of 120 leaves
        // them 880.
        shownWidth -= chooser->width();
    }
    const bool withGraph = mode == L"GraphAndDataView" || mode == L"GraphAndDataAndSigmaView";
    const bool withSigma = mode == L"DataAndSigmaView" || mode == L"GraphAndDataAndSigmaView";
    if (withGraph || withSigma || mode == L"DataView") {
        // Neighbouring panes overlap by one pixel. With height 800, graph 300 and statistics 150,
        // the data view starts at 299 with height 350 and the statistics view starts at 648.
        const int top = withGraph ? graphHeight - 1 : 0;
        const int below = withGraph ? graphHeight : 0;
        if (withGraph)
            addPart(Window(new MainViewGraphs(1, 0, shownWidth - 1, graphHeight)));
        const Window data(
            new FormDataView(1, top, shownWidth, height() - below - (withSigma ? sigmaHeight : 0)));
        addPart(data);
        // The tolerance format has no statistics.
        if (withSigma && !ResultsShowTolerances())
            addPart(
                Window(new FormSigmaDataView(1, data->y() + data->height() - 1, shownWidth, sigmaHeight)));
    }
    if (!IsDataViewColumnChooserShown() || !parent())
        return;
    // The shade becomes a child of the parent, so this panel's markChildrenForRemoval does not
    // reach it; m_shade is kept so that releaseShade can remove it.
    m_shade = SmartCountedPtr<LayoutObscurringWindow>(
        new LayoutObscurringWindow(0, 49, parent()->width() - 119, height() + 1));
    m_shade->build();
    parent()->addChild(m_shade);
}

void FormBigCenterPanel::releaseShade() {
    if (!m_shade)
        return;
    m_shade->markForRemoval();
    m_shade.reset();
}

void FormBigCenterPanel::rebuild() {
    // The old children are marked before build runs, otherwise the new ones would be marked along
    // with them.
    markChildrenForRemoval();
    updateFrame();
    build();
}

void FormBigCenterPanel::endClip(DeviceContext dc) {
    std::vector<std::wstring>& notices = Notices();
    if (!notices.empty()) {
        // The notice is drawn before its time is checked, so even an expired one is seen for one
        // paint. The box is 200 x 64, 10 pixels in from the right and bottom edges.
        dc->fillRoundRectSmooth(width() - 210, height() - 74, width() - 10, height() - 10, 20, kBlack);
        dc->drawTextCentred(width() - 200, height() - 74, width() - 20, height() - 10, kWhite,
                            notices.front(),
                            OSMainAccess::current()->newTextStyle(L"Segoe UI Semibold", 24, 0));
        // One a paint; the timer is not restarted, so the later ones follow on the next paints.
        if (NoticeTimer().elapsed() >= NoticeTimer().duration())
            notices.erase(notices.begin());
    }
    ZendalLayoutWindow::endClip(dc);
}

void FormBigCenterPanel::paintContent(DeviceContext dc) {
    dc->drawLine(0, 0, 0, height(), kBlack);
    if (!gKvTestPtr)
        dc->drawPhraseWrapped(0, 0, width() - 1, height() - 1, kBlack, ZendalDataGuid(L"NoTestSelected"),
                              textStyle(), false);
}

int FormBigCenterPanel::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1,
                                    std::wstring text2, std::wstring text3, std::wstring text4,
                                    std::wstring text5) {
    if (code == LayoutCode::kEvent && key.text() == L"ShowAvailableDataViewColumns") {
        // Flipped before rebuild, because build reads the flag to decide on the chooser, the pane
        // widths and the shade.
        SetDataViewColumnChooserShown(!IsDataViewColumnChooserShown());
        rebuild();
        Coordinator::instance().refreshDesktopParts(0);
        return LayoutCode::kEventHandledUsual;
    }
    if (code == LayoutCode::kEvent && key.text() == L"CoordinatorModeChange") {
        rebuild();
        return LayoutCode::kEventHandledUsual;
    }
    return ZendalLayoutWindow::handleEvent(key, code, text1, text2, text3, text4, text5);
}
