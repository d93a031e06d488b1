#pragma once

#include "FormulaKeptRead.h"
#include "FormulaRunOperand.h"
#include "FrameTurn.h"
#include "RunNamesCount.h"
#include "WatchedValues.h"
#include "ZendalDataUnicodeStringByCoalition.h"

#include <cstdint>
#include <optional>
#include <string>

// A result coefficient of a run by its display name, with the coefficient's id as its second stored
// text. Solving reads, in this order: a test variable or an ask answer of the name when the run has no
// coefficient of it, an input line of the name, then the coefficient's value as the operator sees it
// (or at full resolution with [Options] UseFullResForCalc=1). Its number keeps it as its source, so
// TOL can ask after the coefficient's tolerances.
class QuorbitFormulaTokenCoefficient : public FormulaNamedOperand, public FormulaKeptReadSource {
public:
    static constexpr const wchar_t* kId = L"FormulaCoef";

    explicit QuorbitFormulaTokenCoefficient(std::wstring name, const ZendalDataGuid& coefficientId = {});
    ~QuorbitFormulaTokenCoefficient() override;

    bool isCoefficient() const override;
    bool keepsSource() const override;
    bool evaluate(FormulaValueStack& valueStack, double& result,
                  SmartCountedPtr<QuorbitFormulaSolveError>& error, QuorbitFormulaVariableList* variables,
                  bool checkOnly, const ZendalDataGuid& runId) override;
    void renameReference(const std::wstring& oldName, const std::wstring& newName) override;
    // The coefficient's value as read last, while nothing it depends on has changed (the run's names, its
    // value's text and kind, the display formats and the input lines' names) and no line of the debug log
    // is wanted. An edit or a load shows at once; a notation or a line record put in place of another
    // without a load, from the next frame on.
    const FormulaKeptRead& keptRead() const override { return m_kept; }

private:
    bool check(double& result) const;
    // The value field's number as the operator sees it, or at full resolution. The same text of the same
    // kind gives the same number for the rest of a frame, and in later frames while the display formats
    // stay (`watched`, the stamp taken before; 0 for none), so formatting runs once a change at most.
    double shownValue(const ZendalDataUnicodeStringByCoalition& field, std::uint64_t frame,
                      std::uint64_t watched);
    // The input line of the name, looked up again when a line's name may have changed (`watched` moved;
    // with none, once a frame) and whenever no frame runs (frame 0).
    std::optional<std::int32_t> lineOfName(std::uint64_t frame, std::uint64_t watched);

    // Whether the run exists, has a coefficient of the name, and that one's value field. Kept within
    // frames while the engine's names stamp stays (an engine without one looks again at every solve), for
    // the same engine and run.
    struct Found {
        const TestEngineAccess* test = nullptr;
        std::uint64_t stamp = 0;
        ZendalDataGuid runId;
        bool hasRun = false;
        bool hasCoefficient = false;
        SmartCountedPtr<ZendalDataUnicodeStringByCoalition> field;
    };
    const Found& lookUp(const TestEngineAccess& test, const ZendalDataGuid& runId, std::uint64_t frame);
    // The kept lookup holds for this engine and run.
    bool stillFound(const TestEngineAccess& test, const ZendalDataGuid& runId) const;
    // "Coef "<name>" = <value>" in the debug log.
    void logValue(double value) const;
    // The kept read's further condition: the same test, run and coefficient, nothing watched changed, and
    // in a frame of its own what is looked at once a frame the same.
    static bool StillRead(void* operand, const ZendalDataGuid& runId);
    // The first ask of the kept read in a new frame.
    [[gnu::noinline]] bool stillReadInNewFrame(std::uint64_t frame);

    struct Shown {
        std::uint64_t frame = 0;
        const ZendalDataUnicodeStringByCoalition* field = nullptr;
        bool fullResolution = false;
        std::int32_t kind = 0;
        std::wstring text;
        double value = 0.0;
        // WatchedValues as the value was formatted (0: none), and whether the value may stay beyond its
        // frame while that stays (not for a date, a time of day or a unit the table lacks).
        std::uint64_t watched = 0;
        bool acrossFrames = false;
    };
    // Side by side with what the kept read asks at every solve.
    Found m_found;
    // The frame in which the kept coefficient's value was last read through or found to hold (no line of
    // the name, the setting and the format of this frame); 0 for none.
    std::uint64_t m_readInFrame = 0;
    // WatchedValues before the kept read's line lookup and format.
    std::uint64_t m_keptWatched = 0;
    Shown m_shown;
    std::uint64_t m_lineFrame = 0;
    std::uint64_t m_lineWatched = 0;
    std::optional<std::int32_t> m_line;
    // Compared in line at every solve: the frame it was read in, what was watched, the run's names and the
    // run; StillRead when they do not tell.
    FormulaKeptRead m_kept{m_found.field,
                           &StillRead,
                           this,
                           {{{&FrameTurn::currentCount(), &m_readInFrame},
                             {&WatchedValues::count(), &m_keptWatched},
                             {&RunNamesCount::count(), &m_found.stamp}},
                            &m_found.runId,
                            true}};
};
