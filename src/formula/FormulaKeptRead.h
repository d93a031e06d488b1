#pragma once

#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"
#include "ZendalDataTextView.h"
#include "ZendalDataUnicodeStringByCoalition.h"

#include <string>

// What a sourced operand's last read gave, for a solve to take without asking the operand again: the
// number and the text of the field it was read from. It holds while that field is still held by its
// owner too (a record or run that replaced it no longer is) and has the same text, and, for an operand
// whose read depends on more (a coefficient of a run), while the operand's own check agrees. The operand
// keeps it after a read that depends on nothing else and drops it when it cannot tell.
class FormulaKeptRead {
public:
    using Field = SmartCountedPtr<ZendalDataUnicodeStringByCoalition>;
    // The operand's further condition, for the run a solve names.
    using StillHolds = bool (*)(const void* operand, const ZendalDataGuid& runId);

    // `field` is the operand's own pointer to the field it read; `stillHolds` may be null.
    FormulaKeptRead(const Field& field, StillHolds stillHolds, const void* operand)
        : m_field(field), m_stillHolds(stillHolds), m_operand(operand) {}
    FormulaKeptRead(const FormulaKeptRead&) = delete;
    FormulaKeptRead& operator=(const FormulaKeptRead&) = delete;

    bool holds(const ZendalDataGuid& runId) const {
        return m_watched && m_held->strongCount() >= 2 && sameText(*m_watched) &&
               (!m_stillHolds || m_stillHolds(m_operand, runId));
    }
    double number() const { return m_number; }

    // The operand's field gave `number` from its text as it is now.
    void keep(double number) {
        m_watched = &ZendalDataTextView::of(*m_field);
        m_held = m_field.controlBlock();
        m_text = *m_watched;
        m_number = number;
    }
    void drop() { m_watched = nullptr; }

private:
    // In line: a value's text is short, and a call to compare it costs as much as the comparison.
    bool sameText(const std::wstring& text) const {
        const std::size_t length = text.size();
        if (length != m_text.size())
            return false;
        const wchar_t* const now = text.data();
        const wchar_t* const then = m_text.data();
        for (std::size_t index = 0; index < length; ++index)
            if (now[index] != then[index])
                return false;
        return true;
    }

    const Field& m_field;
    // The field's text while a read is kept; null when none is.
    const std::wstring* m_watched = nullptr;
    // The field's count of holders while a read is kept: one load fewer at every solve than through
    // m_field. The operand drops or keeps again whenever its pointer moves to another field.
    const SmartCountedControlBlock* m_held = nullptr;
    const StillHolds m_stillHolds;
    const void* const m_operand;
    std::wstring m_text;
    double m_number = 0.0;
};

// An operand that offers its last read to the solve.
class FormulaKeptReadSource {
public:
    virtual const FormulaKeptRead& keptRead() const = 0;

protected:
    ~FormulaKeptReadSource() = default;
};
