#pragma once

#include "CoefficientDefinitionSection.h"
#include "DefinitionEditField.h"

// The limits a result passes or fails against: a low and a high limit and, with [Tests] ShowNominals
// on and a nominal to show, the nominal. A limit typed as "%P" becomes the nominal less (plus) P
// percent of it. Unset values show as empty boxes. A change re-checks the tolerances and tells the
// graphs and runs that the definition changed. Starts collapsed.
class CoefficientDefinitionSectionTolerance : public CoefficientDefinitionSection {
public:
    CoefficientDefinitionSectionTolerance(const KvCoefficientPtr& coefficient,
                                          const ZendalDataGuid& expandedKey,
                                          const ZendalDataGuid& updateEvent);
    ~CoefficientDefinitionSectionTolerance() override;

    std::int32_t fullHeight() const override { return 80; }
    std::wstring titleText() const override { return L"CoefficientSectionTolerance"; }
    // The boxes in a row at y + 44, only while expanded.
    void buildControls(ZendalLayoutWindow& view, std::int32_t x, std::int32_t y, std::int32_t width) override;
    // True when the nominal or a limit changed; the limits are stored as typed, never compared.
    bool applyEdits() override;
    void draw(const DeviceContext& dc, std::int32_t x, std::int32_t y, std::int32_t width) override;

    // ---- Accessors ----
    const DefinitionEditField& nominalField() const { return m_nominal; }
    const DefinitionEditField& lowField() const { return m_low; }
    const DefinitionEditField& highField() const { return m_high; }
    // The editors' kind and direction for the coefficient (its current tool coefficient when it has one).
    static std::int32_t editorKind(const KvCoefficient& coefficient);
    static std::int32_t editorDirection(const KvCoefficient& coefficient);

private:
    // The nominal box is shown: the option is on and the coefficient has a nominal.
    bool showsNominal() const;
    // A "%P" limit as the nominal's number less (sign -1) or plus P percent, into the box; true when the
    // text was such a limit and the nominal is set.
    bool convertPercent(DefinitionEditField& limit, double sign) const;

    DefinitionEditField m_nominal;
    DefinitionEditField m_low;
    DefinitionEditField m_high;
};
