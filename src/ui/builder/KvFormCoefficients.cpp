/*
 * Shows the current test's offered coefficients and tools in a list beside a veil, and turns a tap
 * into an addition to the data step. Building a picker refills one static entry list, which the
 * row methods then read by index. Input passes through acceptsPointerEvent first, which notes a
 * press that handleInput later uses on release. Both ways out post a close event and leave the
 * removal to its receiver.
 */
#include "KvFormCoefficients.h"

#include "KvCoefficient.h"
#include "KvDataStep.h"
#include "KvTest.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSMain.h"
#include "OSMainAccess.h"
#include "RequestRedraw.h"
#include "TarvishProduct.h"
#include "ToolSetup.h"
#include "UiFont.h"
#include "ZendalLayoutListWindow.h"

#include <algorithm>
#include <string>

namespace {

using NimbralOSColors::kBlack;
constexpr NimbralOSColor kDetailGrey{192, 192, 192};
constexpr NimbralOSColor kLineGrey{128, 128, 128};
// Grey at half transparency: the editor shows through.
constexpr NimbralOSColor kVeil{128, 128, 128, 128};

// Plain pointers that own nothing: the sized constructor adds itself and the destructor takes
// itself out, so no entry outlives its picker. A default-constructed picker is not entered here,
// and its destructor finds nothing to erase.
std::vector<KvFormCoefficients*>& LivePickers() {
    static std::vector<KvFormCoefficients*> pickers;
    return pickers;
}

void PostClose() {
    TarvishProduct::instance().postMessage(ZendalDataGuid(L"CloseSelectCoeffients"), 300, {}, {}, {}, {}, {});
}

} // namespace

KvFormCoefficients::KvFormCoefficients() = default;

KvFormCoefficients::KvFormCoefficients(int x, int y, int width, int height)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown") {
    Entries& entries = pickerEntries();
    // Cleared even without a test, so entries of an earlier test cannot stay on offer.
    entries.clear();
    if (gKvTestPtr)
        gKvTestPtr->collectCoefficientPrototypes(entries);
    // The list window gets this object as its list view and starts where the veil ends, at x 400,
    // so the two do not overlap.
    m_listWindow = SmartCountedPtr<ZendalLayoutListWindow>(
        new ZendalLayoutListWindow(kVeilWidth, 0, kListWidth, height, this));
    m_listWindow->setBorderColour(NimbralOSColor{192, 192, 192});
    m_listWindow->setBackgroundColour(NimbralOSColor{255, 255, 255});
    addChild(m_listWindow);
    LivePickers().push_back(this);
}

KvFormCoefficients::~KvFormCoefficients() {
    std::vector<KvFormCoefficients*>& live = LivePickers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

KvFormCoefficients::Entries& KvFormCoefficients::pickerEntries() {
    static Entries entries;
    return entries;
}

bool KvFormCoefficients::isOpen() {
    const std::vector<KvFormCoefficients*>& live = LivePickers();
    // A picker marked for removal may still exist for a while; leaving it out lets the editor take
    // input again without waiting for its destructor.
    return std::any_of(live.begin(), live.end(),
                       [](const KvFormCoefficients* picker) { return !picker->isMarkedForRemoval(); });
}

// ---- Window

bool KvFormCoefficients::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    const int kind = event.kind();
    if (kind == ZendalLayoutEvent::kLeftDown) {
        // The edges count as inside: in a picker 600 wide, x = 600 is accepted and x = 601 is not.
        const bool inside = event.x() >= 0 && event.x() <= width() && event.y() >= 0 && event.y() <= height();
        if (!inside || !isVisible())
            return false;
        m_pressedInside = true;
        return true;
    }
    // Once the mouse is captured, position no longer matters, so a release outside the picker
    // still arrives and ends the capture.
    return (kind == ZendalLayoutEvent::kPointerMove || kind == ZendalLayoutEvent::kLeftUp) &&
           hasMouseCapture();
}

bool KvFormCoefficients::handleInput(ZendalLayoutEvent event, int*) {
    if (event.kind() == ZendalLayoutEvent::kLeftDown) {
        captureMouse();
    } else if (event.kind() == ZendalLayoutEvent::kLeftUp) {
        releaseMouse();
        // The flag was set when acceptsPointerEvent took the press, so a release without such a
        // press closes nothing. It is cleared afterwards, so that one press asks to close at most
        // once.
        if (m_pressedInside)
            PostClose();
        m_pressedInside = false;
    }
    RequestRedraw();
    return true;
}

void KvFormCoefficients::paintBackground(DeviceContext dc) {
    dc->fillRect(0, 0, kVeilWidth, height(), kVeil);
}

ZendalLayoutWindow::Window KvFormCoefficients::createInstance() {
    return Window(new KvFormCoefficients);
}

// ---- List view

int KvFormCoefficients::rowCount() {
    return static_cast<int>(pickerEntries().size());
}

void KvFormCoefficients::cellClicked(int, int row, int newState) {
    if (newState != 1 || row < 0 || row >= rowCount())
        return;
    // Held here: a tool's additions may rebuild what the test offers.
    const SmartCountedPtr<ICoefficientOrVisualTool> entry = pickerEntries()[static_cast<std::size_t>(row)];
    auto* const dataStep = dynamic_cast<KvDataStep*>(gKvTestPtr->findDataStep());
    // Without a data step nothing is added, yet the close event below is still posted.
    if (dataStep) {
        dataStep->setCustomizedDataCoefList(1);
        // A coefficient is added as a new one of its class; a tool adds its own coefficients.
        if (entry->attachToDataStep()) {
            const KvCoefficient* const coefficient = dynamic_cast<const KvCoefficient*>(entry.get());
            if (coefficient) {
                const KvCoefficientPtr copy(coefficient->clone());
                // A calculated result reads the variable its label names; a bare copy would read none.
                copy->setLabel(coefficient->label());
                AddCoefficientToDataStep(copy);
            }
        }
        // Renumbering comes after the addition, so that it takes in the new rows.
        dataStep->renumberRows();
    }
    PostClose();
}

std::wstring KvFormCoefficients::cellText(int, int row, int) {
    if (row < 0 || row >= rowCount())
        return {};
    const ICoefficientOrVisualTool& entry = *pickerEntries()[static_cast<std::size_t>(row)];
    // The same empty long name that selects the short name here also selects the one-title layout
    // in drawCell, so the two tests must stay alike.
    return entry.longName().empty() ? entry.shortName() : entry.pickerName();
}

int KvFormCoefficients::drawCell(DeviceContext dc, int, int, int, int row, int left, int top, int right,
                                 int bottom, Style, double) {
    if (row < 0 || row >= rowCount())
        return 0;
    const ICoefficientOrVisualTool& entry = *pickerEntries()[static_cast<std::size_t>(row)];
    left += 5;
    right -= 5;
    const std::wstring detail = entry.longName();
    if (detail.empty()) {
        dc->drawTextWrapped(left, top, right, bottom, kBlack, cellText(0, row, 0), UiFont(24), true);
    } else {
        // The title takes the top 28 pixels and the detail the bottom 14; in a 48-pixel row that
        // leaves 6 between them.
        dc->drawTextTwoStyles(left, top, right, top + 28, kBlack, cellText(0, row, 0), UiFont(28),
                              UiFont(20));
        dc->drawText(left, bottom - 14, right, bottom, kDetailGrey, detail, UiFont(12));
    }
    // Step number 0 counts as having none, and nothing is drawn for it.
    if (entry.getStepNo() != 0)
        dc->drawTextRight(left + 20, top, right - 5, bottom, kBlack, std::to_wstring(entry.getStepNo()),
                          UiFont(28));
    dc->drawLine(left, bottom, right, bottom, kLineGrey);
    return 0;
}
