/*
 * Passes a file name to the running test for a later archive or results export. At run time the
 * typed text goes through the test's variable substitution, and the result is compared with the
 * typed text before the test receives it. The comparison needs both strings, so the typed text is
 * kept beside the filled-in one.
 */
#include "KvExportStep.h"

#include "KvExportSomethingCoefficient.h"
#include "KvFileNameCoefficient.h"
#include "KvTest.h"
#include "StepServices.h"

#include <algorithm>

namespace {

bool IsSeparator(wchar_t c) {
    return c == L'/' || c == L'\\';
}

std::size_t CountSeparators(const std::wstring& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), IsSeparator));
}

// Counts pairs of dots without overlap, because the search resumes two characters on: "..." gives
// 1 and "...." gives 2.
std::size_t CountParentSteps(const std::wstring& text) {
    std::size_t count = 0;
    for (std::size_t at = text.find(L".."); at != std::wstring::npos; at = text.find(L"..", at + 2))
        ++count;
    return count;
}

// A leading separator or a drive letter.
bool IsAbsolute(const std::wstring& text) {
    // The colon alone decides the second form, so "C:data" counts as absolute without any
    // separator.
    return (!text.empty() && IsSeparator(text[0])) || (text.size() >= 2 && text[1] == L':');
}

} // namespace

// Typed text "out/A" has one separator. Filled in as "out/b_c" it still has one and passes; as
// "out/b/c" it has two and is refused.
bool IsSafeSubstitutedFileName(const std::wstring& text, const std::wstring& substituted) {
    // Whatever the substitution added beyond the text's own forms came from a variable or an answer.
    if (CountSeparators(substituted) > CountSeparators(text))
        return false;
    if (CountParentSteps(substituted) > CountParentSteps(text))
        return false;
    // An absolute result is accepted only if the typed text was absolute already.
    return !IsAbsolute(substituted) || IsAbsolute(text);
}

KvExportStep::KvExportStep() {
    setSectionExpanded(0, true);
    addCoefficient(MakeCounted<KvExportSomethingCoefficient>(), 0);
    addCoefficient(MakeCounted<KvFileNameCoefficient>(), 0);
}

std::wstring KvExportStep::stepName() const {
    return StepPhrase(L"ExportStepName");
}

std::wstring KvExportStep::tabName() const {
    return StepPhrase(L"ExportStepTabName");
}

KvCoefficientPtr KvExportStep::coefficientAt(std::int32_t section, std::int32_t row, std::int32_t /*column*/) const {
    if (section != 0)
        return {};
    if (row == 0)
        return findCoefficient(ZendalDataGuid(L"CoefExportSomething"));
    if (row == 1)
        return findCoefficient(ZendalDataGuid(L"CoefFileName"));
    return {};
}

bool KvExportStep::doRunAction(KvRunStatus& /*status*/) {
    if (m_done)
        return false;
    if (m_started)
        return true;
    const std::wstring what = findCoefficient(ZendalDataGuid(L"CoefExportSomething"))->valueHolder()->toWideString();
    const std::wstring text = findCoefficient(ZendalDataGuid(L"CoefFileName"))->valueHolder()->toWideString();
    const std::wstring name = gKvTestPtr->substituteVariables(text);
    // On refusal the step fails before either setter runs, so the test keeps the names it had.
    if (!IsSafeSubstitutedFileName(text, name)) {
        setError(true, L"Export file name leaves its folder: " + name, __FILE__, __LINE__);
        return false;
    }
    // Every value other than "ExportSomethingArchive" sets the results name.
    if (what == L"ExportSomethingArchive")
        gKvTestPtr->setArchiveName(name);
    else
        gKvTestPtr->setResultsExportName(name);
    return false;
}

void KvExportStep::handleNotify(std::int32_t status, std::int32_t io) {
    if (m_started)
        LogStepNotify(*this, status, io);
}
