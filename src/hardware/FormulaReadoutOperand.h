#pragma once

#include "FormulaKeptRead.h"
#include "QuorbitFormulaSolveError.h"
#include "QuorbitFormulaTokenNumber4.h"
#include "SettingsRecord.h"
#include "ZendalDataUnicodeString.h"

#include <string>

// A formula operand that names a record of a readout catalogue (a channel, a dimension) and reads one of
// its fields while solving. Formula text finds the record by its upper-cased name, the first of the
// catalogue's records that stands at the position; the stored form keeps the name and finds the record
// by it again. An operand without a record fails to solve with the kind's missing error. `Kind`
// supplies the catalogue, the id phrase, the name field, the field solved, the field of value() and the
// missing error.
template <class Kind, class Catalogue>
class FormulaReadoutOperand : public QuorbitFormulaTokenNumber4, public FormulaKeptReadSource {
public:
    using RecordPtr = typename Catalogue::RecordPtr;

    static constexpr double kNoRecordValue = 8888.0;

    explicit FormulaReadoutOperand(RecordPtr record)
        : QuorbitFormulaTokenNumber4(ZendalDataGuid(Kind::kId), 0.0), m_record(std::move(record)) {}

    bool isSourced() const override { return true; }

    bool parse(const std::wstring& text, std::int32_t& position, SmartCountedPtr<QuorbitFormulaToken>& token,
               QuorbitFormulaVariableList*) const override {
        Catalogue& catalogue = Catalogue::instance();
        for (std::int32_t index = 0; index < catalogue.size(); ++index) {
            const RecordPtr record = catalogue.at(index);
            const std::wstring name = FormulaUpperCased(record->fieldText(Kind::kNameField));
            if (name.empty() || !matchesAt(text, position, name))
                continue;
            token = SmartCountedPtr<QuorbitFormulaToken>(new Kind(record));
            position += static_cast<std::int32_t>(name.size());
            return true;
        }
        return false;
    }

    bool evaluate(FormulaValueStack&, double& result, SmartCountedPtr<QuorbitFormulaSolveError>& error,
                  QuorbitFormulaVariableList*, bool, const ZendalDataGuid& runId) override {
        if (!m_record) {
            error = SmartCountedPtr<QuorbitFormulaSolveError>(new QuorbitFormulaSolveError(
                ZendalDataGuid(Kind::kMissingError), idPhrase(), textPosition(), 0.0));
            return false;
        }
        result = m_kept.holds(runId) ? m_kept.number() : solvedNumber();
        return true;
    }

    // The number read last, while its field is held by the record with the same text. An operand
    // without a record keeps nothing and fails.
    const FormulaKeptRead& keptRead() const override { return m_kept; }

    double value() const override { return m_record ? fieldNumber(Kind::kValueField) : kNoRecordValue; }

    std::wstring storedText() const override {
        return m_record ? m_record->fieldText(Kind::kNameField) : std::wstring();
    }

    // The operand of the record whose name is exactly `name`; an empty or unknown name gives one without a
    // record, which then fails to solve.
    static SmartCountedPtr<QuorbitFormulaToken> ofName(const std::wstring& name) {
        RecordPtr found;
        Catalogue& catalogue = Catalogue::instance();
        for (std::int32_t index = 0; index < catalogue.size() && !found && !name.empty(); ++index) {
            const RecordPtr record = catalogue.at(index);
            if (record->fieldText(Kind::kNameField) == name)
                found = record;
        }
        return SmartCountedPtr<QuorbitFormulaToken>(new Kind(found));
    }

    const RecordPtr& record() const { return m_record; }

private:
    double fieldNumber(const wchar_t* field) const {
        return ZendalDataUnicodeString(m_record->fieldText(field)).toDouble();
    }

    // The solved field is found by its key once, and again only when the record no longer holds it (a
    // record loaded afresh); a record without it throws at every solve, as the lookup by key does. Its
    // text is read as a number again only when it differs from the one read last (m_kept): a readout
    // solved at every sample changes far less often than it is solved.
    double solvedNumber() {
        if (!m_solvedField || m_solvedField.useCount() < 2) {
            m_kept.drop();
            const ZendalDataGuid key(Kind::kSolvedField);
            m_solvedField = m_record->holdsField(key) ? m_record->atKey(key) : SettingsFieldPtr();
            if (!m_solvedField)
                return fieldNumber(Kind::kSolvedField);
        }
        const double number = m_solvedField->toDouble();
        m_kept.keep(number);
        return number;
    }

    RecordPtr m_record;
    SettingsFieldPtr m_solvedField;
    FormulaKeptRead m_kept{m_solvedField, nullptr, this};
};
