// The generic step editor page: its controls, its painted panel, the section headers' clicks, and the
// boxed row some steps draw in place of the panel. All four walk the sections the same way: 5 above the
// first section and between sections, 20 a header, and when expanded 36 a row and 5 after the rows.
#include "KvTestStep.h"

#include "ApplicationMessagePoster.h"
#include "CreateValueEditor.h"
#include "NimbralOSDeviceContext.h"
#include "NimbralOSMain.h"
#include "NimbralOSTextStyle.h"
#include "OSMainAccess.h"
#include "RecordFormServices.h"
#include "TestDesktopServices.h"
#include "UiFont.h"
#include "ZendalDataNumber4.h"
#include "ZendalDataUnicodeString.h"
#include "ZendalLayoutBackgroundButton.h"
#include "ZendalLayoutCheckBox.h"
#include "ZendalLayoutEditBox.h"
#include "ZendalLayoutEvent.h"
#include "ZendalLayoutRadioButton.h"

#include <string>

namespace {

constexpr int kControlFontSize = 28;
constexpr int kHeaderFontSize = 16;
constexpr int kLabelFontSize = 24;

constexpr int kGap = 5;
constexpr int kHeaderHeight = 20;
constexpr int kRowHeight = 36;
// A page at most this high is drawn without its panel and its rows sit a little lower.
constexpr int kSmallPage = 69;
constexpr int kSmallPageShift = 4;
constexpr int kCornerDiameter = 40;

constexpr int kCheckBox = 18;
constexpr int kRadioButton = 17;
constexpr int kChoiceList = 5;
constexpr int kNoQuantity = 0;
constexpr int kValueX = 177;
constexpr int kCellWidth = 200;
constexpr int kFrameX = 12;
constexpr int kFrameWidth = 160;
constexpr int kMaterialBatchLength = 32;

using NimbralOSColors::kWhite;
using NimbralOSColors::kBlack;
// The panel's shadow: opaque black in the middle, clear at the rim.
constexpr NimbralOSColor kShadowRim{255, 255, 255, 255, false};
constexpr NimbralOSColor kShadowCentre{0, 0, 0, 0, false};
constexpr double kShadowFocus = 0.97;

using Window = KvTestStep::Page;

// The run of rows sharing one toggle key, framed by a background button behind them.
struct Frame {
    ZendalDataGuid key;
    int top = 0;
    int bottom = 0;
    bool open = false;

    void close(const Window& page) {
        if (!open)
            return;
        const Window button(
            new ZendalLayoutBackgroundButton(key, kFrameX, top, kFrameWidth, bottom - top, 1));
        page->addChild(button);
        open = false;
    }
    void follow(const ZendalDataGuid& rowKey, int rowTop, int rowBottom, const Window& page) {
        if (rowKey.text().empty()) {
            close(page);
            return;
        }
        if (open && rowKey == key) {
            bottom = rowBottom;
            return;
        }
        close(page);
        key = rowKey;
        top = rowTop;
        bottom = rowBottom;
        open = true;
    }
};

void FillPanel(NimbralOSDeviceContext& dc, int x, int width, int height) {
    dc.fillRoundRectGradient(x, 0, x + width - 12, height + 5, kCornerDiameter, kShadowRim, kShadowCentre,
                             kShadowFocus);
    dc.fillRoundRectSmooth(x, 1, x + width - 17, 1 + height, kCornerDiameter, kWhite);
}

// The coefficient's load type is the editor's sign mode: a compression value (2) is typed negative.
SmartCountedPtr<ZendalEditing> EditorFor(std::int32_t unitKind, const ZendalDataGuid& key,
                                         std::int32_t loadType, std::int32_t maxLen) {
    SmartCountedPtr<ZendalEditing> editor = CreateValueEditor(unitKind, key, loadType, true);
    // A kind without a typed editor is edited as plain text rather than failing the whole page.
    if (!editor)
        editor = CreateValueEditor(kNoQuantity, key, 0, true);
    editor->setMaxLength(maxLen);
    return editor;
}

// Where a cell's control goes: its left and top, the page width, and its column of how many.
struct CellPlace {
    int x = 0;
    int y = 0;
    int pageWidth = 0;
    std::int32_t column = 0;
    std::int32_t columns = 1;
};

// One cell's control, added to the page, bound to value slot `slot`.
void AddEditorCell(const Window& page, KvTestStep& step, const KvCoefficientPtr& coefficient,
                   std::size_t slot, const CellPlace& place) {
    const CoefficientFieldPtr field = coefficient->valueHolder();
    const ZendalDataGuid key = coefficient->getCoefficientId();
    const std::int32_t kind = field->controlType();
    const std::int32_t unitKind = field->textType();
    auto& slots = step.valueSlots();
    SmartCountedPtr<ZendalData>& value = slots[slot];
    Window control;
    if (kind == kCheckBox || kind == kRadioButton) {
        ZendalLayoutChoiceButton* button = nullptr;
        if (kind == kCheckBox) {
            button = new ZendalLayoutCheckBox(key, place.x, place.y, kCellWidth, kRowHeight, 1);
            button->m_onValue = 1;
        } else {
            const int buttonWidth = place.columns == 1 ? 230 : kCellWidth;
            button = new ZendalLayoutRadioButton(key, place.x, place.y, buttonWidth, kRowHeight, 1);
            button->m_onValue = place.column;
        }
        control = Window(button);
        // The cells of a radio row choose one value: the one its first column made.
        if (kind == kRadioButton && place.column > 0 && slot > 0)
            value = slots[slot - 1];
        else
            value = SmartCountedPtr<ZendalData>(new ZendalDataNumber4(field->toInt()));
        button->m_label = coefficient->fullName();
        button->m_value = value;
    } else if (kind == kChoiceList) {
        value = SmartCountedPtr<ZendalData>(new ZendalDataUnicodeString(field->toWideString()));
        const bool negativeLoad = field->listId().text() == L"ListIdNegativeLoad";
        control = CreateChoiceListButton(field->listId(), value, kRowHeight,
                                         ZendalDataGuid(negativeLoad ? L"CoefTensionOrCompression" : L""));
        control->setPosition(kValueX, place.y);
        // Named by its row in the window list when its list gave it no name of its own.
        if (control->id().text().empty())
            control->setId(key);
    } else {
        const bool gaugeLength = key.text() == L"CoefShapeGaugeLength";
        const bool materialBatch = key.text() == L"CoefMaterialBatch";
        const bool showsExtra = !gaugeLength && !field->extraStr().empty();
        int boxWidth = unitKind == kNoQuantity ? place.pageWidth - 236 : 130;
        if (materialBatch && !gaugeLength)
            boxWidth = place.pageWidth - 228;
        value = SmartCountedPtr<ZendalData>(
            new ZendalDataUnicodeString(showsExtra ? field->extraStr() : field->toWideString()));
        if (gaugeLength) {
            // No extensometer known: the stored gauge length stays rather than becoming 0.
            const double attached = HardwareExtensometerGaugeLength();
            if (attached > 0.0)
                value->setDouble(attached);
        }
        const SmartCountedPtr<ZendalLayoutEditBox> box(new ZendalLayoutEditBox(
            key, kValueX, place.y, boxWidth, kRowHeight, value,
            EditorFor(unitKind, key, coefficient->getLoadType(),
                      materialBatch ? kMaterialBatchLength : field->maxLen()),
            ZendalDataGuid(), gaugeLength));
        box->setBackgroundColour(kWhite);
        box->setBorderColour(kBlack);
        box->setTextColour(kBlack);
        box->setTextStyle(UiFont(kControlFontSize));
        page->addChild(box);
        if (!showsExtra)
            CreateUnitsDisplayForFieldKind(unitKind, box, page);
        return;
    }
    control->setTextStyle(UiFont(kControlFontSize));
    page->addChild(control);
}

} // namespace

void KvTestStep::buildEditorForm(const Page& page, std::int32_t width, std::int32_t /*height*/,
                                 std::int32_t /*extra*/) {
    const std::int32_t contentTop = kGap + KvTestStep::contentHeight(false);
    const int shift = contentTop <= kSmallPage ? kSmallPageShift : 0;
    int y = kGap + shift;
    int extrasY = kGap + 2 * shift;
    std::size_t slot = 0;
    for (std::int32_t section = 0; section < sectionCount(); ++section) {
        if (section > 0) {
            y += kGap;
            extrasY += kGap;
        }
        if (hasSectionHeader(section)) {
            y += kHeaderHeight;
            extrasY += kHeaderHeight;
        }
        if (!isSectionExpanded(section))
            continue;
        Frame frame;
        for (std::int32_t row = 0; row < rowCount(section); ++row) {
            const std::int32_t columns = columnCount(section, row);
            const int margin = columns < 2 ? 10 : (width - 400) / 2;
            for (std::int32_t column = 0; column < columns; ++column) {
                const KvCoefficientPtr coefficient = coefficientAt(section, row, column);
                // The slots hold at most kValueSlots cells: a page never builds a cell it cannot keep.
                if (!coefficient || slot >= kValueSlots)
                    continue;
                AddEditorCell(page, *this, coefficient, slot,
                              CellPlace{margin + 7 + kCellWidth * column, y + kGap, width, column, columns});
                ++slot;
            }
            extrasY += kRowHeight;
            frame.follow(rowToggleKey(section, row), y + kGap, extrasY, page);
            y += kRowHeight;
        }
        frame.close(page);
        y += kGap;
        extrasY += kGap;
        addEditorExtras(section, page, 7, extrasY);
    }
    page->focusFirst();
}

void KvTestStep::drawRow(NimbralOSDeviceContext& dc, std::int32_t width, std::int32_t /*height*/,
                         bool panel) {
    const std::int32_t pageHeight = kGap + KvTestStep::contentHeight(false);
    const int panelX = m_indentLevel > 0 ? 15 * m_indentLevel + 7 : 7;
    int y = kGap;
    if (pageHeight <= kSmallPage)
        y = kGap + kSmallPageShift;
    else if (panel)
        FillPanel(dc, panelX, width, pageHeight);
    for (std::int32_t section = 0; section < sectionCount(); ++section) {
        const NimbralOSColor colour = sectionStyle(section);
        if (section > 0) {
            y += kGap;
            dc.drawLine(12, y, width - 22, y, kBlack);
        }
        if (hasSectionHeader(section)) {
            const SmartCountedPtr<NimbralOSTextStyle> font = UiFont(kHeaderFontSize);
            dc.drawText(37, y, width - 17, y + kHeaderHeight, colour, sectionTitle(section), font);
            // Both markers keep to the strip left of the title.
            dc.drawText(12, y, 37, y + kHeaderHeight, colour, isSectionExpanded(section) ? L"-" : L"+", font);
            y += kHeaderHeight;
        }
        if (!isSectionExpanded(section))
            continue;
        for (std::int32_t row = 0; row < rowCount(section); ++row, y += kRowHeight) {
            const KvCoefficientPtr coefficient = coefficientAt(section, row, 0);
            if (!coefficient)
                continue;
            const std::int32_t kind = coefficient->valueHolder()->controlType();
            // Check boxes and radio buttons carry their names themselves.
            if (kind != kCheckBox && kind != kRadioButton)
                dc.drawText(12, y + 8, 167, y + 39, colour, coefficient->fullName(), UiFont(kLabelFontSize));
        }
        y += kGap;
    }
}

void KvTestStep::drawBoxedRow(NimbralOSDeviceContext& dc, std::int32_t width, std::int32_t height) {
    FillPanel(dc, 7, width, contentHeight(true));
    KvTestStep::drawRow(dc, width, height, false);
}

void KvTestStep::toggleSection(const Page& /*page*/, const ZendalLayoutEvent& event) {
    if (event.kind() != ZendalLayoutEvent::kLeftUp)
        return;
    int y = kGap;
    for (std::int32_t section = 0; section < sectionCount(); ++section) {
        if (section > 0)
            y += kGap;
        if (hasSectionHeader(section)) {
            if (event.y() >= y - 3 && event.y() <= y + 23) {
                ApplicationMessagePoster::instance().postMessage(
                    ZendalDataGuid(L"ToggelSectionExpansion"), ApplicationMessagePoster::kApplicationMessage,
                    std::to_wstring(section), {}, {}, {}, {});
                return;
            }
            y += kHeaderHeight;
        }
        if (isSectionExpanded(section))
            y += kRowHeight * rowCount(section) + kGap;
    }
}
