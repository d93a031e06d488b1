/*
 * Hosts the selected step's editor form and passes painting and pointer input on to that step,
 * which is looked up afresh each time instead of being kept. Presses start a mouse capture that
 * releases end, and an open coefficient picker blocks input to the form and its children. Focus
 * events switch the test's step-pick mode on and off, so that state lives in the test and not in
 * the window.
 */
#include "KvFormExpandedStep.h"

#include "KvTest.h"
#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "MakeRgbColor.h"
#include "NimbralOSDeviceContext.h"
#include "RequestRedraw.h"
#include "ZendalEditing.h"
#include "ZendalLayoutEditBox.h"

#include <cwchar>

namespace {

bool IsBatchStepField(const std::wstring& field) {
    return field == L"CoefStartingStep" || field == L"LastBatchStep";
}

// The coefficient picker's flag on the test.
bool PickerOpen() {
    // False without a test, so a missing test does not block input.
    return gKvTestPtr && gKvTestPtr->stepFormInputBlocked();
}

// Flag and number are reset together, so a step number picked earlier cannot show up when the mode
// is next switched on.
void ClearPickMode(KvTest& test) {
    test.setStepPickMode(false);
    test.setPickedStepNo(0);
}

} // namespace

KvFormExpandedStep::KvFormExpandedStep() = default;

KvFormExpandedStep::KvFormExpandedStep(int x, int y, int width, int height)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown") {
    setBackgroundColour(MakeRgbColor(255, 255, 255));
}

SmartCountedPtr<KvFormExpandedStep> KvFormExpandedStep::make(int x, int y, int width, int height,
                                                             bool keepCoefficient) {
    // The form is built here and not in the constructor because buildEditorForm takes the window
    // as a counted pointer, which exists only once construction is done. Without a test or a
    // selected step the window is returned without a form.
    const SmartCountedPtr<KvFormExpandedStep> window(new KvFormExpandedStep(x, y, width, height));
    if (!gKvTestPtr)
        return window;
    // Done before the form is built, so a pick mode left on by an earlier page ends here.
    ClearPickMode(*gKvTestPtr);
    if (const KvTestStepPtr step = gKvTestPtr->getSelectedStep())
        step->buildEditorForm(window, width, height, keepCoefficient ? 1 : 0);
    return window;
}

KvFormExpandedStep::~KvFormExpandedStep() = default;

ZendalLayoutWindow::Window KvFormExpandedStep::createInstance() {
    return Window(new KvFormExpandedStep);
}

ZendalLayoutWindow::Window KvFormExpandedStep::self() const {
    // Returns the counted pointer the parent already holds, matched by address, and so avoids
    // starting a second count from this. Without a parent the answer is empty.
    if (const ZendalLayoutWindow* const owner = parent())
        for (const Window& child : owner->children())
            if (child.get() == this)
                return child;
    return {};
}

bool KvFormExpandedStep::isInside(const ZendalLayoutEvent& event) const {
    return hitLeft() <= event.x() && event.x() <= hitRight() && hitTop() <= event.y() &&
           event.y() <= hitBottom();
}

// ---- pointer input

bool KvFormExpandedStep::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    switch (event.kind()) {
    case ZendalLayoutEvent::kLeftDown:
        return isVisible() && isInside(event) && !PickerOpen();
    case ZendalLayoutEvent::kPointerMove:
    case ZendalLayoutEvent::kLeftUp:
        return hasMouseCapture();
    default:
        return false;
    }
}

bool KvFormExpandedStep::routePointerToChildren(ZendalLayoutEvent event, int* closeFlag) {
    // The children need their own check, as acceptsPointerEvent above covers only the form itself.
    if (PickerOpen())
        return false;
    return ZendalLayoutWindow::routePointerToChildren(event, closeFlag);
}

bool KvFormExpandedStep::handleInput(ZendalLayoutEvent event, int*) {
    if (PickerOpen())
        return false;
    const int kind = event.kind();
    // Read before the capture changes below. A move reaches the step only if the mouse was already
    // held, so mere hovering does nothing.
    const bool capturedBefore = hasMouseCapture();
    if (kind == ZendalLayoutEvent::kLeftDown)
        captureMouse();
    else if (kind == ZendalLayoutEvent::kLeftUp)
        releaseMouse();
    const bool forStep = kind == ZendalLayoutEvent::kLeftDown || kind == ZendalLayoutEvent::kLeftUp ||
                         (kind == ZendalLayoutEvent::kPointerMove && capturedBefore);
    // Capture and release are handled before this position test: letting go outside the form still
    // frees the mouse, but the step is not told.
    if (forStep && isInside(event) && gKvTestPtr)
        if (const KvTestStepPtr step = gKvTestPtr->getSelectedStep())
            step->toggleSection(self(), event);
    if (kind == ZendalLayoutEvent::kLeftUp)
        setPressed(false);
    RequestRedraw();
    return true;
}

// ---- painting

void KvFormExpandedStep::paintContent(DeviceContext dc) {
    if (!gKvTestPtr)
        return;
    if (const KvTestStepPtr step = gKvTestPtr->getSelectedStep())
        step->drawRow(*dc, width(), height(), true);
}

// ---- events

int KvFormExpandedStep::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1,
                                    std::wstring text2, std::wstring text3, std::wstring text4,
                                    std::wstring text5) {
    if (code == LayoutCode::kEvent && gKvTestPtr) {
        KvTest& test = *gKvTestPtr;
        if (key.text() == L"GotFocus") {
            // Clearing first means that moving the focus to an ordinary field ends the pick mode,
            // even if no LostFocus came before.
            ClearPickMode(test);
            if (IsBatchStepField(text1)) {
                test.setStepPickMode(true);
                const Window top = LayoutHost::current().topWindow();
                // A missing top window gives a null pointer, which the cast passes on as null, so
                // the picked number then stays 0.
                if (const auto* const box =
                        dynamic_cast<ZendalLayoutEditBox*>(top ? top->findFocused() : nullptr))
                    if (box->editor())
                        test.setPickedStepNo(static_cast<std::int32_t>(
                            std::wcstol(box->editor()->text().c_str(), nullptr, 10)));
            }
            // Runs for any field that gains focus, after the pick mode has been settled.
            test.applySelectedStepCoefficient();
        } else if (key.text() == L"LostFocus" && IsBatchStepField(text1)) {
            // Losing focus on another field leaves the mode alone.
            ClearPickMode(test);
        }
    }
    // The base class gets the event in all cases. The texts are moved only here, after the
    // comparisons above have read text1.
    return ZendalLayoutWindow::handleEvent(key, code, std::move(text1), std::move(text2), std::move(text3),
                                           std::move(text4), std::move(text5));
}
