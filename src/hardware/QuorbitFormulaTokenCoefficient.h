#pragma once

#include "FormulaKeptRead.h"
#include "FormulaRunOperand.h"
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
    // The coefficient's value as read in this frame, while nothing it depends on has changed and no line
    // of the debug log is wanted.
    const FormulaKeptRead& keptRead() const override { return m_kept; }

private:
    bool check(double& result) const;
    // The value field's number as the operator sees it, or at full resolution. The same text of the same
    // kind gives the same number for the rest of a frame, so formatting runs once a frame at most.
    double shownValue(const ZendalDataUnicodeStringByCoalition& field, std::uint64_t frame);
    // The input line of the name, looked up once a frame (and whenever no frame runs: frame 0).
    std::optional<std::int32_t> lineOfName(std::uint64_t frame);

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
    // The kept read's further condition: the same frame, test, run and coefficient, its value of the
    // same kind.
    static bool StillRead(const void* operand, const ZendalDataGuid& runId);

    struct Shown {
        std::uint64_t frame = 0;
        const ZendalDataUnicodeStringByCoalition* field = nullptr;
        bool fullResolution = false;
        std::int32_t kind = 0;
        std::wstring text;
        double value = 0.0;
    };
    Found m_found;
    Shown m_shown;
    std::uint64_t m_lineFrame = 0;
    std::optional<std::int32_t> m_line;
    // The frame in which the kept coefficient's value was last read through (no line of the name, the
    // setting and the format of this frame); 0 for none.
    std::uint64_t m_readInFrame = 0;
    FormulaKeptRead m_kept{m_found.field, &StillRead, this};
};
