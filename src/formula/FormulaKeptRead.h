#pragma once

#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"
#include "ZendalDataTextView.h"
#include "ZendalDataUnicodeStringByCoalition.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>

// What a sourced operand's last read gave, for a solve to take without asking the operand again: the
// number and the text of the field it was read from. It holds while that field is still held by its
// owner too (a record or run that replaced it no longer is) and has the same text (no write of it since,
// or the same text written again), and, for an operand whose read depends on more (a coefficient of a
// run), while what it depended on is as it was: the field's kind, the run the solve names, process-wide
// counts each compared with the operand's own copy, and else the operand's own check. The operand keeps
// it after a read that depends on nothing else and drops it when it cannot tell. The checks of a solve
// are plain data compared in line.
class FormulaKeptRead {
public:
    using Field = SmartCountedPtr<ZendalDataUnicodeStringByCoalition>;
    // The operand's further condition, for the run a solve names, asked only when the compares do not
    // tell (a new frame); it may renew what they compare.
    using StillHolds = bool (*)(void* operand, const ZendalDataGuid& runId);

    // A count the read depended on, and where the operand keeps its value as it was then.
    struct Watch {
        const std::atomic<std::uint64_t>* now = nullptr;
        const std::uint64_t* then = nullptr;
    };
    static constexpr std::size_t kMostWatches = 3;

    // What an operand's read depends on beyond its field's text.
    struct Depends {
        std::initializer_list<Watch> watches;
        // The run the read was of (compared with the run a solve names); null for any run.
        const ZendalDataGuid* run = nullptr;
        // Whether another kind of the field's value reads otherwise.
        bool onKind = false;
    };

    // `field` is the operand's own pointer to the field it read; `stillHolds` may be null.
    FormulaKeptRead(const Field& field, StillHolds stillHolds, void* operand)
        : FormulaKeptRead(field, stillHolds, operand, Depends{{}, nullptr, false}) {}
    FormulaKeptRead(const Field& field, StillHolds stillHolds, void* operand, Depends depends)
        : m_field(field), m_stillHolds(stillHolds), m_operand(operand), m_run(depends.run),
          m_onKind(depends.onKind) {
        if (depends.watches.size() > kMostWatches)
            throw std::length_error("a kept read watches at most three counts");
        m_watches.fill({&s_never, &kNeverThen});
        for (const Watch& watch : depends.watches)
            m_watches[m_watchCount++] = watch;
    }
    FormulaKeptRead(const FormulaKeptRead&) = delete;
    FormulaKeptRead& operator=(const FormulaKeptRead&) = delete;

    bool holds(const ZendalDataGuid& runId) const {
        if (!fieldHolds())
            return false;
        return dependsStay(runId) || (m_stillHolds && m_stillHolds(m_operand, runId));
    }
    // The same where it tells without a call: false where the text, the operand or a run named would be
    // asked.
    [[gnu::always_inline]] bool holdsAtOnce(const ZendalDataGuid& runId) const {
        return m_read && m_held->strongCount() >= 2 && m_read->valueWrites() == m_writes &&
               (!m_onKind || m_read->textType() == m_kind) && countsStay() &&
               (!m_run || (runId.text().empty() && m_run->text().empty()));
    }
    double number() const { return m_number; }

    // The operand's field gave `number` from its text and kind as they are now.
    void keep(double number) {
        m_read = m_field.get();
        m_held = m_field.controlBlock();
        m_writes = m_read->valueWrites();
        m_text = ZendalDataTextView::of(*m_read);
        m_kind = m_read->textType();
        m_number = number;
    }
    void drop() { m_read = nullptr; }

private:
    // A count of writes that moved says no more than that the text may differ.
    bool fieldHolds() const {
        return m_read && m_held->strongCount() >= 2 &&
               (m_read->valueWrites() == m_writes || sameTextAgain()) &&
               (!m_onKind || m_read->textType() == m_kind);
    }
    [[gnu::noinline]] bool sameTextAgain() const {
        if (ZendalDataTextView::of(*m_read) != m_text)
            return false;
        m_writes = m_read->valueWrites();
        return true;
    }
    // Unrolled: the unused watches compare a count that never moves.
    bool dependsStay(const ZendalDataGuid& runId) const {
        return countsStay() && (!m_run || sameRun(runId.text(), m_run->text()));
    }
    [[gnu::always_inline]] bool countsStay() const {
        return m_watchCount == 0 || (stays(m_watches[0]) && stays(m_watches[1]) && stays(m_watches[2]));
    }
    [[gnu::always_inline]] static bool stays(const Watch& watch) {
        return watch.now->load(std::memory_order_relaxed) == *watch.then;
    }
    static bool sameRun(const std::wstring& named, const std::wstring& kept) {
        return named.size() == kept.size() && (named.empty() || named == kept);
    }
    static constexpr std::uint64_t kNeverThen = 0;
    static inline const std::atomic<std::uint64_t> s_never{0};

    const Field& m_field;
    // The field read while a read is kept; null when none is.
    const ZendalDataUnicodeStringByCoalition* m_read = nullptr;
    // The field's count of holders while a read is kept: one load fewer at every solve than through
    // m_field. The operand drops or keeps again whenever its pointer moves to another field.
    const SmartCountedControlBlock* m_held = nullptr;
    mutable std::uint64_t m_writes = 0;
    const StillHolds m_stillHolds;
    void* const m_operand;
    std::array<Watch, kMostWatches> m_watches{};
    std::uint8_t m_watchCount = 0;
    const ZendalDataGuid* const m_run;
    const bool m_onKind;
    std::int32_t m_kind = 0;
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
