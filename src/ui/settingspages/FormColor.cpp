/*
 * Keeps three things in step: the "ColorIsSel" flag in each colour record, the holder
 * m_selectedColour and the picker that edits through that holder. beforeList clears flags and
 * holder, afterList gives the holder to the picker wrapped in a ChosenColour, and cellClicked
 * moves flag and holder together. The list paints from the flags while the picker works from the
 * holder, so code that changes one must change the other.
 */
#include "FormColor.h"

#include "FrameworkColorRecord.h"
#include "LayoutColorPickerWindow.h"
#include "NimbralOSDeviceContext.h"

namespace {

constexpr const wchar_t* kSelectedField = L"ColorIsSel";

// What the picker edits: the colour chosen on the page when it is asked, nothing while none is.
class ChosenColour : public FrameworkColorRecord {
public:
    // Takes the page's holder itself, not the colour in it, so a later assignment to the holder is
    // seen here without building a new picker.
    explicit ChosenColour(SmartCountedPtr<SmartCountedPtr<ColorSettings>> chosen)
        : m_chosen(std::move(chosen)) {}

    // With no colour chosen each component reads -1, which differs from black with its 0, 0, 0.
    std::int32_t red() const override { return *m_chosen ? (*m_chosen)->colour().m_red : -1; }
    std::int32_t green() const override { return *m_chosen ? (*m_chosen)->colour().m_green : -1; }
    std::int32_t blue() const override { return *m_chosen ? (*m_chosen)->colour().m_blue : -1; }
    void setColour(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t fourth) override {
        if (*m_chosen)
            (*m_chosen)->setColour(NimbralOSColor{red, green, blue, fourth, false});
    }

private:
    SmartCountedPtr<SmartCountedPtr<ColorSettings>> m_chosen;
};

} // namespace

FormColor::FormColor() : m_selectedColour(new SmartCountedPtr<ColorSettings>) {}

FormColor::FormColor(int x, int y, int width, int height, std::wstring name)
    : SettingsListPage(x, y, width, height, std::move(name)),
      m_selectedColour(new SmartCountedPtr<ColorSettings>) {}

void FormColor::beforeList() {
    for (int row = 0; row < rowCount(); ++row)
        recordAt(row)->atKey(ZendalDataGuid(kSelectedField))->fromInt(0);
    // The colours are listed by their translated names.
    ColorManager::instance().flagForSorting();
    // Only the inner pointer is emptied; the holder must stay the same object, because a
    // ChosenColour made earlier shares it.
    m_selectedColour->reset();
}

void FormColor::afterList() {
    // The list must exist by now, since the picker is anchored to it. On a page 800 wide the list
    // takes 580, which leaves 220 for the 178 of the picker.
    const Window picker(new LayoutColorPickerWindow(
        0, 0, 178, 514, LayoutColorButton::Record(new ChosenColour(m_selectedColour))));
    picker->setGapY(0);
    picker->setAnchor(listWindow().get(), kPlaceRight);
    picker->setBackgroundColour(NimbralOSColor{128, 128, 128, 0, false});
    addChild(picker);
}

std::wstring FormColor::cellText(int column, int row, int) {
    if (column == 0)
        return {};
    return ZendiTextManager::instance().phraseText(recordAt(row)->recordKey());
}

int FormColor::drawCell(DeviceContext dc, int columnCount, int column, int pixelOffset, int row, int left,
                        int top, int right, int bottom, Style style, double scale) {
    if (column != 0)
        return ZendalListView::drawCell(dc, columnCount, column, pixelOffset, row, left, top, right, bottom,
                                        style, scale);
    const RecordPtr record = recordAt(row);
    // A cell from 0 to 80 with no offset gets a swatch from 3 to 77, so neighbouring swatches
    // don't touch.
    const int l = left + pixelOffset + 3;
    const int r = right + pixelOffset - 3;
    dc->fillRect(l, top + 3, r, bottom - 3, record->colour());
    dc->drawFrame(l, top + 3, r, bottom - 3, NimbralOSColor{0, 0, 0, 0, false});
    return 0;
}

int FormColor::cellCheckState(int, int row) {
    return recordAt(row)->atKey(ZendalDataGuid(kSelectedField))->toInt() != 0 ? 1 : 0;
}

void FormColor::cellClicked(int, int row, int newState) {
    ColorManager& colours = ColorManager::instance();
    // Clearing before setting leaves one flag at most, and none when newState is 0.
    for (int i = 0; i < colours.size(); ++i)
        colours.at(i)->atKey(ZendalDataGuid(kSelectedField))->fromInt(0);
    const RecordPtr record = recordAt(row);
    record->atKey(ZendalDataGuid(kSelectedField))->fromInt(newState ? 1 : 0);
    *m_selectedColour = newState ? record : RecordPtr();
}

ListViewColour FormColor::cellTextColour(int column, int row) {
    // The row is tested first, so a negative one gets black text and never reaches recordAt.
    const int shade = row >= 0 && cellCheckState(column, row) != 0 ? 255 : 0;
    return Vantrel::SettingsPages::ListRgb(shade, shade, shade);
}
