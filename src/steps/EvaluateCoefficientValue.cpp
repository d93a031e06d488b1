/*
 * Turns a coefficient's value text into a number and hands that ability to CurrentTestQueries.
 * Text that is no name is converted directly; a name is sought in the current run's results, then
 * in the test variables, then in the answers. EvaluateCoefficientValue may compute the run's
 * results and empty them again, so it changes the run it reads, while the two lookup functions
 * compute and clear nothing.
 */
#include "EvaluateCoefficientValue.h"

#include "AnswerFields.h"
#include "BaseException.h"
#include "CurrentTestQueries.h"
#include "FormulaText.h"
#include "KvTest.h"
#include "ZendalDataUnicodeString.h"

#include <vector>

namespace {

// Thrown as a plain const char*, so a handler for BaseException does not catch it.
constexpr const char* kLookupFailed = "lookupFormulaValueAsDouble - failed";

double PlainValue(const std::wstring& text) {
    return ZendalDataUnicodeString(text).toDouble();
}

KvTest& CurrentTest() {
    if (!gKvTestPtr)
        throw BaseException("operator->() NULL PTR", __FILE__, __LINE__);
    return *gKvTestPtr;
}

// The last result whose label is the name exactly; an empty entry throws.
KvCoefficientPtr LastResultLabelled(const std::vector<KvCoefficientPtr>& results, const std::wstring& name) {
    // Walking from the back lets the later of two equal labels win: with A, B, A the third entry
    // is returned. An empty entry throws only when it is met before a match.
    for (auto it = results.rbegin(); it != results.rend(); ++it) {
        if (!*it)
            throw BaseException("operator->() NULL PTR", __FILE__, __LINE__);
        if ((*it)->label() == name)
            return *it;
    }
    return {};
}

// A numeric test variable, else an answer; a name that is neither throws the plain failure text.
double VariableOrAnswer(const KvTest& test, const std::wstring& name) {
    double value = 0.0;
    if (test.getVariableValue(name, value))
        return value;
    // Asked first, so that an unknown name fails here instead of being read as an answer.
    if (AnswerFields::indexOf(name) == -1)
        throw kLookupFailed;
    return PlainValue(AnswerFields::valueOf(name));
}

} // namespace

double EvaluateCoefficientValue(const std::wstring& valueText) {
    if (!IsFormulaText(valueText))
        return PlainValue(valueText);
    // The minus belongs to the reference and not to the name: "-Peak" looks up "Peak", and a
    // result of 12.5 comes back as -12.5.
    const bool negative = valueText.front() == L'-';
    const std::wstring name = negative ? valueText.substr(1) : valueText;
    const double sign = negative ? -1.0 : 1.0;

    KvTest& test = CurrentTest();
    if (!test.currentRun())
        throw BaseException("operator->() NULL PTR", __FILE__, __LINE__);
    KvCoefficientPtr found;
    if (RunResultsBeingComputed()) {
        // Called from inside that computation (a tolerance or a value that names a result): what is
        // computed so far, no second computation and nothing emptied.
        found = LastResultLabelled(test.currentRun()->coefficients(), name);
    } else {
        test.computeRunResults(KvRunPtr(), true);
        // Read anew after the computation. The list below is a reference, so clearing it empties
        // the run's own results.
        const KvRunPtr run = test.currentRun();
        if (!run)
            throw BaseException("operator->() NULL PTR", __FILE__, __LINE__);
        std::vector<KvCoefficientPtr>& results = run->coefficients();
        // The list is emptied on both ways out, also when an empty entry throws. The result found
        // stays usable, because `found` shares its ownership.
        try {
            found = LastResultLabelled(results, name);
        } catch (...) {
            results.clear();
            throw;
        }
        results.clear();
    }
    // A result hides a variable or an answer of the same name.
    if (found)
        return sign * PlainValue(found->valueHolder()->toWideString());
    return sign * VariableOrAnswer(test, name);
}

double lookupFormulaValueAsDouble(const std::wstring& text) {
    if (!IsFormulaText(text))
        return PlainValue(text);
    return VariableOrAnswer(CurrentTest(), text);
}

bool canLookupFormulaValue(const std::wstring& text) {
    if (!IsFormulaText(text))
        return true;
    const KvTest& test = CurrentTest();
    double value = 0.0;
    if (test.getVariableValue(text, value) || AnswerFields::indexOf(text) != -1)
        return true;
    // Only results the run holds at this moment count, as none are computed for the question;
    // without a run the answer is false.
    const KvRunPtr& run = test.currentRun();
    return run && LastResultLabelled(run->coefficients(), text);
}

void InstallCoefficientValueLookup() {
    // Static, because only its address is handed over and it must stay valid after this call.
    static const CurrentTestQueries::ValueLookup lookup{canLookupFormulaValue, lookupFormulaValueAsDouble,
                                                        EvaluateCoefficientValue};
    CurrentTestQueries::installValueLookup(&lookup);
}
