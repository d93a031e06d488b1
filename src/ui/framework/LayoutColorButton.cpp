/*
 * Paints one colour as a disc and writes it to the bound record when pressed. The frame is decided
 * from the record at each paint, so after a change a repaint is enough to move it.
 */
#include "LayoutColorButton.h"

#include "LayoutCodes.h"
#include "LayoutHost.h"
#include "NimbralOSDeviceContext.h"

LayoutColorButton::LayoutColorButton(const ZendalDataGuid& id, int x, int y, int width, int height,
                                     Colour colour, Record record)
    : ZendalLayoutButton(id, x, y, width, height, kStyleShaded), m_colour(colour),
      m_record(std::move(record)) {}

LayoutColorButton::~LayoutColorButton() = default;

// Compares red, green and blue only, so swatches differing just in the fourth value would both be
// framed.
bool LayoutColorButton::isSelected() const {
    return m_record && m_record->red() == m_colour.red && m_record->green() == m_colour.green &&
           m_record->blue() == m_colour.blue;
}

void LayoutColorButton::paintBackground(DeviceContext dc) {
    if (!isSelected())
        return;
    const NimbralOSColor frame = m_disabled ? NimbralOSColor{192, 192, 192, 0, false} : NimbralOSColor{};
    dc->drawFrame(0, 0, width(), height(), frame);
}

void LayoutColorButton::paintContent(DeviceContext dc) {
    // A swatch of 48 by 48 gets a disc of radius 15 around 24, 24.
    dc->fillCircleSmooth(width() / 2, height() / 2, width() / 3 - 1,
                         {m_colour.red, m_colour.green, m_colour.blue, 0, false});
}

void LayoutColorButton::activate(const ZendalLayoutEvent&, int*) {
    if (m_record)
        m_record->setColour(m_colour.red, m_colour.green, m_colour.blue, m_colour.fourth);
    // Posted after the write, so a handler that reads the record finds the new colour.
    LayoutHost::current().postMessage(eventId(), LayoutCode::kEvent, {}, {}, {}, {}, {});
}
