/*
 * Lets the user pick a coefficient's colour from a row of preset swatches. Building the controls
 * makes a fresh colour record, fills it from the coefficient and hands it to the buttons through
 * one shared adapter, so they agree on the current choice. Applying copies the record back into
 * the coefficient, so a choice is stored only by a build followed by an apply.
 */
#include "CoefficientDefinitionSectionColor.h"

#include "ColorSettings.h"
#include "FrameworkColorRecord.h"
#include "LayoutColorButton.h"
#include "UiFont.h"

namespace {

// The swatches read and write the section's colour record through the framework's colour interface.
class SharedColour : public FrameworkColorRecord {
public:
    // Shares ownership of the record, so a button that still holds this adapter can use it after
    // the section has gone or has built a new record.
    explicit SharedColour(SmartCountedPtr<ColorSettings> record) : m_record(std::move(record)) {}

    std::int32_t red() const override { return m_record->colour().m_red; }
    std::int32_t green() const override { return m_record->colour().m_green; }
    std::int32_t blue() const override { return m_record->colour().m_blue; }
    void setColour(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t fourth) override {
        m_record->setColour(NimbralOSColor{red, green, blue, fourth, false});
    }

private:
    SmartCountedPtr<ColorSettings> m_record;
};

struct Swatch {
    const wchar_t* id;
    LayoutColorButton::Colour colour;
};

constexpr Swatch kSwatches[] = {
    {L"ColorId1", {0, 0, 0}},   {L"ColorId2", {255, 0, 0}},   {L"ColorId3", {0, 255, 0}},
    {L"ColorId4", {0, 0, 255}}, {L"ColorId5", {255, 255, 0}},
};

constexpr std::int32_t kSwatchSize = 32;

} // namespace

CoefficientDefinitionSectionColor::CoefficientDefinitionSectionColor(const KvCoefficientPtr& coefficient,
                                                                     const ZendalDataGuid& expandedKey,
                                                                     const ZendalDataGuid& updateEvent)
    : CoefficientDefinitionSection(coefficient, expandedKey, updateEvent) {}

CoefficientDefinitionSectionColor::~CoefficientDefinitionSectionColor() = default;

void CoefficientDefinitionSectionColor::buildControls(ZendalLayoutWindow& view, std::int32_t x,
                                                      std::int32_t y, std::int32_t) {
    const KvCoefficient& edited = *coefficient();
    // A rebuild replaces the record, so a choice that was not applied is dropped and the
    // coefficient's stored colour is the starting point again.
    m_colourRecord = SmartCountedPtr<ColorSettings>(new ColorSettings(m_colourKey, 0, 0, 0, 0));
    const CoefficientColour colour = edited.colour();
    m_colourRecord->setColour(NimbralOSColor{colour.red, colour.green, colour.blue, 0, false});
    // The record is filled before this test, so applying for a coefficient without a colour
    // section writes back the red, green and blue read from it.
    if (!edited.hasColorSection())
        return;
    const bool locked = edited.isLockedFromEditing() != 0;
    const LayoutColorButton::Record shared(new SharedColour(m_colourRecord));
    std::int32_t left = x;
    for (const Swatch& swatch : kSwatches) {
        const SmartCountedPtr<LayoutColorButton> button(new LayoutColorButton(
            ZendalDataGuid(swatch.id), left, y + 24, kSwatchSize, kSwatchSize, swatch.colour, shared));
        button->m_disabled = locked;
        button->setTextStyle(UiFont(28));
        view.addChild(ZendalLayoutWindow::Window(button));
        // The step equals the swatch size, so the swatches touch: with x = 10 they start at 10,
        // 42, 74, 106 and 138.
        left += kSwatchSize;
    }
}

bool CoefficientDefinitionSectionColor::applyEdits() {
    KvCoefficient& edited = *coefficient();
    // Empty until buildControls has run; there is no choice to write then.
    if (!m_colourRecord)
        return false;
    const NimbralOSColor chosen = m_colourRecord->colour();
    edited.setColour(CoefficientColour{chosen.m_red, chosen.m_green, chosen.m_blue, 0, 0});
    return false;
}
