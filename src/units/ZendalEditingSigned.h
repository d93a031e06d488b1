#pragma once

#include "ZendalEditingQuantity.h"

#include <string>

// The base of the signed quantity editors: the sign mode the factory sets and the automatic sign that
// the first character after a reset may get, as the form's variant handles the modes.
class ZendalEditingSigned : public ZendalEditingQuantity {
public:
    void resetEditing() override;
    std::wstring textForCharacter(char16_t character) const override;
    // True for the variants that handle modes 4 and 5, unless the kind is 23.
    bool appliesSignMode() const override;

    int signMode() const { return m_signMode; }
    void setSignMode(int mode) { m_signMode = mode; }
    bool autoSignDone() const { return m_autoSignDone; }

protected:
    ZendalEditingSigned(const ZendalDataGuid& key, const TypedEditorForm& form);

    // Modes 4 and 5, where handled, show the magnitude or its negative.
    double shownNumber(double stored) const override;

private:
    bool handlesModesFourAndFive() const;

    mutable bool m_autoSignDone = false;
    int m_signMode = 0;
};
