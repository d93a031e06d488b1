/*
 * Draws the coefficients of the current data step as a grid and lets the user select, reorder and
 * edit them. The step is looked up again on each call, and the drag and focus state lives in
 * DataStepPageState and not in the window, so it survives a page that is built anew. Pointer
 * events go from handleInput to reorderCoefficient, which changes the list that paintContent
 * draws. Key events go from handleEvent to connectCodeKey, which edits a scope of the selected
 * coefficient.
 */
#include "FormDataStep.h"

#include "KvDataStep.h"
#include "KvScope.h"
#include "KvTest.h"
#include "LayoutCodes.h"
#include "NimbralOSDeviceContext.h"
#include "OSMainAccess.h"
#include "PostEvent.h"
#include "RequestRedraw.h"
#include "TarvishProduct.h"
#include "UiFont.h"
#include "UnitLabels.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutEvent.h"
#include "ZendalOSServices.h"

#include <algorithm>

namespace {

constexpr int kRowPitch = 31;
// Less than the row pitch, so a few pixels between rows hit nothing: rows at 0 and 31 take y from
// 1 to 28 and from 32 to 59.
constexpr int kCellHitHeight = 28;
constexpr int kGridRight = 450;
constexpr int kReleaseShift = 10;

using NimbralOSColors::kBlack;
constexpr NimbralOSColor kInvalidRed{255, 20, 20, 0, false};
constexpr NimbralOSColor kLightGrey{192, 192, 192, 0, false};
constexpr NimbralOSColor kGridGrey{224, 224, 224, 0, false};
constexpr NimbralOSColor kSelectedBlue{192, 192, 255, 0, false};
constexpr NimbralOSColor kDragGreen{192, 255, 192, 0, false};

// The top window's handler takes the event at once, before anything posted.
void SendToTopWindow(const wchar_t* id) {
    if (const ZendalLayoutWindow::Window top = TarvishProduct::instance().topWindow())
        top->handleEvent(ZendalDataGuid(id), LayoutCode::kEvent, {}, {}, {}, {}, {});
}

ZendalLayoutWindow* FocusedWindow() {
    const ZendalLayoutWindow::Window top = TarvishProduct::instance().topWindow();
    return top ? top->findFocused() : nullptr;
}

bool IsScopeValueField(const std::wstring& id) {
    return id == L"ScopeId0" || id == L"ScopeId1";
}

// 0 or 1 for the fields of the start or end scope; -1 for any other field.
int ScopeIndexOfField(const std::wstring& id) {
    // "ScopeId1Field0Id" gives 1 and "ScopeId2" gives -1.
    for (int index = 0; index < 2; ++index) {
        const std::wstring scope = L"ScopeId" + std::to_wstring(index);
        if (id == scope || id == scope + L"Field0Id" || id == scope + L"Field1Id")
            return index;
    }
    return -1;
}

CoefficientFieldPtr NewOffsetField(const wchar_t* key) {
    return MakeCounted<CoefficientField>(key, L"0", 1, ZendalDataNumber4(6), 2, 0);
}

int CellX(const KvCoefficient& coefficient) {
    return coefficient.getColNo() * coefficient.cellWidth();
}

int CellY(const KvCoefficient& coefficient) {
    return coefficient.getRowNo() * kRowPitch;
}

} // namespace

KvDataStep* CurrentDataStep() {
    // Null without a test, without a data step, or when the step found is of another type, so
    // callers must check it.
    return gKvTestPtr ? dynamic_cast<KvDataStep*>(gKvTestPtr->findDataStep()) : nullptr;
}

// One state serves all steps and belongs to the step last asked for. Asking for a different step
// resets it, so a drag or a focus field of one step is not applied to another. Steps are told
// apart by address.
DataStepPageState& DataStepPageState::of(const KvDataStep& step) {
    static const KvDataStep* owner = nullptr;
    static DataStepPageState state;
    if (owner != &step) {
        owner = &step;
        state = DataStepPageState();
    }
    return state;
}

// ---- the page

FormDataStep::FormDataStep(int x, int y, int width, int height)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown") {}

FormDataStep::~FormDataStep() {
    // The scroll position goes into the step, because the window that holds it is being destroyed.
    // There may be no step any more at this point.
    if (KvDataStep* const step = CurrentDataStep())
        step->setPageScrollOffset(scrollY());
}

// Finds the first coefficient whose cell contains the point, or -1. The left and top edges are
// excluded and the right and bottom ones included, so a point on the border of two neighbours
// belongs to the left one only. `shift` moves the tested cells to the right.
std::int32_t FormDataStep::cellAt(KvDataStep& step, int x, int y, int shift) {
    const KvTestStep::CoefficientList& list = *step.dataCoefficients();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const KvCoefficient& coefficient = *list[i].operator->();
        const int left = CellX(coefficient) + shift;
        const int top = CellY(coefficient);
        const int width = coefficient.cellWidth();
        if (left < x && x <= left + width && top < y && y <= top + kCellHitHeight)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

bool FormDataStep::scrollsContent() const {
    const KvDataStep* const step = CurrentDataStep();
    // No scrolling during a drag, since the pointer's moves then belong to the dragged cell.
    return step && DataStepPageState::of(*step).draggedIndex < 0;
}

bool FormDataStep::acceptsPointerEvent(const ZendalLayoutEvent& event) {
    const KvDataStep* const step = CurrentDataStep();
    if (!step)
        return false;
    // A running drag claims moves and the release even where the base would refuse them; otherwise
    // the release could be missed and the drag would not end.
    if (DataStepPageState::of(*step).draggedIndex >= 0 &&
        (event.kind() == ZendalLayoutEvent::kPointerMove || event.kind() == ZendalLayoutEvent::kLeftUp))
        return true;
    return ZendalLayoutWindow::acceptsPointerEvent(event);
}

bool FormDataStep::handleInput(ZendalLayoutEvent event, int* closeFlag) {
    switch (event.kind()) {
    case ZendalLayoutEvent::kLeftDown:
    case ZendalLayoutEvent::kPointerMove:
        // The base sees the press or move first; reordering goes on only if this window holds the
        // mouse capture afterwards.
        ZendalLayoutWindow::handleInput(event, closeFlag);
        if (hasMouseCapture())
            reorderCoefficient(event);
        break;
    case ZendalLayoutEvent::kLeftUp:
        // Capture and pressed state are given up first, because the selection that may follow
        // sends an event to the top window.
        releaseMouse();
        setPressed(false);
        reorderCoefficient(event);
        break;
    default:
        break;
    }
    RequestRedraw();
    // Reported as handled for all kinds, including those the switch passes over.
    return true;
}

// Works on draggedIndex, where -1 means no drag. A press starts a drag only on the cell that is
// already selected, moves shift the entry through the list, and a release either ends the drag or,
// without one, selects the cell. A cell is therefore selected with one tap and dragged with a
// later press.
void FormDataStep::reorderCoefficient(const ZendalLayoutEvent& event) {
    KvDataStep* const step = CurrentDataStep();
    if (!step)
        return;
    DataStepPageState& state = DataStepPageState::of(*step);
    KvTestStep::CoefficientList& list = *step->dataCoefficients();
    const int x = event.x();
    const int y = event.y();
    switch (event.kind()) {
    case ZendalLayoutEvent::kLeftDown: {
        // Cleared first, so a press that starts no drag also ends one left over from before.
        state.draggedIndex = -1;
        const std::int32_t hit = cellAt(*step, x, y, 0);
        if (hit < 0 || hit != step->selectedIndex())
            return;
        const KvCoefficient& cell = *list[static_cast<std::size_t>(hit)];
        state.draggedIndex = hit;
        // The distance from the cell's corner keeps the frame under the pointer: a press at x 250
        // in a cell at 225 stores 25, and with the pointer at 300 paintContent draws the frame at
        // 275.
        state.grabX = x - CellX(cell);
        state.grabY = y - CellY(cell);
        state.lastX = x;
        state.lastY = y;
        state.draggedWidth = cell.cellWidth();
        return;
    }
    case ZendalLayoutEvent::kPointerMove: {
        if (state.draggedIndex < 0)
            return;
        state.lastX = x;
        state.lastY = y;
        const std::int32_t hit = cellAt(*step, x, y, 0);
        if (hit < 0)
            return;
        ZendalOSServices& services = ZendalOSServices::installed();
        services.writeDebugLog(L"coefNo=" + std::to_wstring(hit));
        services.writeDebugLog(L"CI=" + std::to_wstring(state.draggedIndex));
        if (hit == state.draggedIndex)
            return;
        services.writeDebugLog(L"Reordering");
        const KvCoefficientPtr moved = list[static_cast<std::size_t>(state.draggedIndex)];
        // `moved` holds the entry while it is out of the list. The target index is the final
        // position in both directions: moving index 1 to 3 in A B C D gives A C D after the erase
        // and A C D B after the insert.
        list.erase(list.begin() + state.draggedIndex);
        list.insert(list.begin() + hit, moved);
        state.draggedIndex = hit;
        step->setSelectedIndex(hit);
        // Cells are located by row and column number and not by list position, so hit testing and
        // painting need new numbers after the move.
        step->renumberRows();
        return;
    }
    case ZendalLayoutEvent::kLeftUp: {
        // Read before the reset, because the release that ends a drag must not count as a tap that
        // selects.
        const bool dragging = state.draggedIndex >= 0;
        state.draggedIndex = -1;
        if (isDragged() || dragging)
            return;
        // The cells are tested 10 pixels further right than on a press: a cell at 0 with width 225
        // takes x from 11 to 235.
        const std::int32_t hit = cellAt(*step, x, y, kReleaseShift);
        if (hit < 0)
            return;
        PostEvent(L"PausePainting");
        // Sent directly, not posted, so the open fields are saved while the old coefficient is
        // still selected. Changing the index first would save them against the wrong one. The
        // focus field is then cleared, as it belonged to the old selection.
        SendToTopWindow(L"SaveDataFields");
        step->setSelectedIndex(hit);
        state.focusFieldId = ZendalDataGuid();
        PostEvent(L"UpdateSelectedCoefLeaveCoef", {}, {}, list[static_cast<std::size_t>(hit)]->label());
        PostEvent(L"AllowPainting", {}, {}, {}, {}, L"Pause1");
        return;
    }
    default:
        return;
    }
}

// ---- painting

void FormDataStep::paintContent(DeviceContext dc) {
    KvDataStep* const step = CurrentDataStep();
    if (!step)
        return;
    const DataStepPageState& state = DataStepPageState::of(*step);
    const KvTestStep::CoefficientList& list = *step->dataCoefficients();
    if (list.empty()) {
        dc->drawPhrase(14, 0, width(), 36, kLightGrey, ZendalDataGuid(L"NoDataForOutput"), UiFont(28));
        return;
    }
    const auto labelFont = UiFont(20);
    const auto valueFont = UiFont(28);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const KvCoefficient& coefficient = *list[i].operator->();
        const int x = CellX(coefficient);
        const int y = CellY(coefficient);
        const int w = coefficient.cellWidth();
        if (static_cast<std::int32_t>(i) == step->selectedIndex())
            dc->fillRect(x + 2, coefficient.getRowNo() > 0 ? y + 2 : y + 1, x + w - 1, y + 29,
                         state.draggedIndex >= 0 ? kDragGreen : kSelectedBlue);
        const NimbralOSColor colour = coefficient.isValid() ? kBlack : kInvalidRed;
        if (coefficient.isSeparator()) {
            dc->drawLine(x + 4, y + 15, x + w - 1, y + 15, colour);
        } else {
            dc->drawTextLeft(x + 4, y, x + 4 + 200, y + 30, colour, coefficient.label(), labelFont);
            const CoefficientFieldPtr field = coefficient.valueField();
            // A coefficient without a value field is looked up as text type 0.
            const std::wstring unit = UnitLabelForKind(field ? field->textType() : 0);
            dc->drawTextLeft(x + 4 + 200, y, x + w, y + 30, colour, L" #.# " + unit, valueFont);
        }
        // The divider is left out where a cell ends at the grid's right edge: two cells of 225 get
        // one line, at 225.
        if (x + w < kGridRight)
            dc->drawLine(x + w, y + 1, x + w, y + 30, kGridGrey);
        dc->drawLine(0, y + 30, width(), y + 30, kGridGrey);
    }
    // Drawn after the cells so that it lies over them. The frame follows the pointer, while the
    // entry itself already stands at its new place in the list.
    if (state.draggedIndex >= 0) {
        const int left = state.lastX - state.grabX;
        const int top = state.lastY - state.grabY;
        dc->drawFrame(left, top, left + state.draggedWidth, top + 29, kDragGreen);
    }
}

// ---- named events

int FormDataStep::handleEvent(const ZendalDataGuid& key, int code, std::wstring text1, std::wstring,
                              std::wstring, std::wstring, std::wstring) {
    KvDataStep* const step = CurrentDataStep();
    if (code != LayoutCode::kEvent || !step)
        return LayoutCode::kEventNotHandled;
    DataStepPageState& state = DataStepPageState::of(*step);
    const std::wstring& id = key.text();
    if (id == L"GotFocus") {
        // Cleared for any field that gains focus, then set again only for the two scope value
        // fields.
        state.scopeEditing = false;
        if (IsScopeValueField(text1)) {
            state.scopeEditing = true;
            if (auto* const box = dynamic_cast<ZendalLayoutEditBox*>(FocusedWindow()); box && box->value())
                state.rememberedScopeValue = box->value()->toInt();
        }
    } else if (id == L"LostFocus") {
        if (IsScopeValueField(text1))
            state.scopeEditing = false;
    } else if (id == L"BackspaceWhenEmpty") {
        // The selection is checked against the list's size, so an index that no longer fits posts
        // nothing.
        const std::int32_t selected = step->selectedIndex();
        if (dynamic_cast<ZendalLayoutEditBox*>(FocusedWindow()) && selected >= 0 &&
            selected < static_cast<std::int32_t>(step->dataCoefficients()->size()))
            PostEvent(L"ScopeFieldUpdated", state.focusFieldId.text());
    } else if (id == L"KbAdd" || id == L"KbSubtract" || id == L"KbAt") {
        connectCodeKey(id);
    } else if (id == L"ResetScrollOfs") {
        setScroll(0, 0);
    }
    // Answered as not handled even when a branch above acted, so the caller does not take the
    // event as used up here.
    return LayoutCode::kEventNotHandled;
}

void FormDataStep::connectCodeKey(const std::wstring& key) {
    // Dereferenced without a check: handleEvent calls this only after finding a current data step,
    // and any new caller must do the same.
    KvDataStep& step = *CurrentDataStep();
    DataStepPageState& state = DataStepPageState::of(step);
    state.scopeEditing = false;
    ZendalLayoutWindow* const focused = FocusedWindow();
    if (!focused)
        return;
    SendToTopWindow(L"SaveDataFields");
    // Set after the save has run, so the field counts as focused whatever the save did to the
    // focus.
    focused->setFocusFlag(true);
    const auto* const box = dynamic_cast<ZendalLayoutEditBox*>(focused);
    if (!box)
        return;
    const std::wstring field = box->key().text();
    const int index = ScopeIndexOfField(field);
    if (index < 0)
        return;
    const std::int32_t selected = step.selectedIndex();
    if (selected < 0 || selected >= static_cast<std::int32_t>(step.dataCoefficients()->size()))
        return;
    // Results found without a curve (run values, speeds, counts, times ...) have no scope to edit.
    const KvScopePtr scope = (*step.dataCoefficients())[static_cast<std::size_t>(selected)]->getScope(index);
    if (!scope)
        return;
    const std::wstring prefix = L"ScopeId" + std::to_wstring(index);
    // Counts the offsets the scope already has, which decides whether the key adds one or only
    // changes a connect code. "KbAdd" in "ScopeId0" without offsets adds "Ofs1", sets code 0 and
    // moves the focus to "ScopeId0Field0Id"; with an offset present it only sets code 0 and keeps
    // the focus field.
    const int offsets = (scope->fromOffset() ? 1 : 0) + (scope->toOffset() ? 1 : 0);
    bool set = false;
    if (field == prefix) {
        if (offsets == 0) {
            scope->setNextOffset(NewOffsetField(L"Ofs1"));
            state.focusFieldId = ZendalDataGuid(prefix + L"Field0Id");
        } else {
            state.focusFieldId = ZendalDataGuid(prefix);
        }
        scope->setConnectCode(0, key);
        set = true;
    } else if (field == prefix + L"Field0Id") {
        // A second offset is added only if the single existing one is bound to "ScopeCycles"; a
        // single offset with other units leaves the scope unchanged. With two offsets only code 1
        // is replaced.
        if (offsets == 1 && scope->boundUnitsId(0) == L"ScopeCycles") {
            scope->setNextOffset(NewOffsetField(L"Ofs2"));
            scope->setConnectCode(1, key);
            state.focusFieldId = ZendalDataGuid(prefix + L"Field1Id");
            set = true;
        } else if (offsets != 1) {
            scope->setConnectCode(1, key);
            set = true;
        }
    }
    // Posted only if a connect code was written. The focus field chosen above is already stored by
    // the time the event is handled.
    if (set)
        PostEvent(L"ScopeFieldUpdated");
}

// ---- the holder

FormDataStepHolder::FormDataStepHolder(int x, int y, int width, int height)
    : ZendalLayoutWindow(x, y, width, height, L"Unknown") {}

void FormDataStepHolder::beginClip(DeviceContext dc) {
    // Replaces the current clip with the holder's own rectangle, less its bottom pixel row, so a
    // scrolled page cannot paint outside it. endClip must follow each beginClip to bring the saved
    // clip back.
    dc->saveClip();
    dc->clearClip();
    dc->clipToRect(0, 0, width(), height() - 1);
}

void FormDataStepHolder::endClip(DeviceContext dc) {
    dc->clearClip();
    dc->restoreClip();
}
