/*
 * Couples a fixed colour to a shared record: the button holds no selected state of its own but
 * derives it from that record. Several swatches can thus share one record and stay in step.
 */
#pragma once

#include "FrameworkColorRecord.h"
#include "SmartCountedPtr.h"
#include "ZendalLayoutButton.h"

#include <cstdint>

// A colour swatch: pressing it writes its colour into the setting; the swatch of the current colour is
// framed.
class LayoutColorButton : public ZendalLayoutButton {
public:
    struct Colour {
        std::int32_t red = 0;
        std::int32_t green = 0;
        std::int32_t blue = 0;
        // Handed to the record on a press, but takes no part in painting or in isSelected.
        std::int32_t fourth = 0;
        std::uint8_t flag = 0;
    };
    using Record = SmartCountedPtr<FrameworkColorRecord>;

    LayoutColorButton(const ZendalDataGuid& id, int x, int y, int width, int height, Colour colour,
                      Record record);
    ~LayoutColorButton() override;

    void paintBackground(DeviceContext dc) override;
    void paintBorder(DeviceContext) override {}
    void paintContent(DeviceContext dc) override;
    void activate(const ZendalLayoutEvent& event, int* closeFlag) override;

    const Colour& colour() const { return m_colour; }
    bool isSelected() const;

private:
    Colour m_colour;
    // May be null: the swatch is then never framed, and a press only posts its event.
    Record m_record;
};
