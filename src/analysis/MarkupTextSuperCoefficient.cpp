/*
 * Keeps the operator's note as the value of a coefficient that measures nothing. Set-up and
 * computation go through the same helper, which cuts the note to the length limit and wraps it in
 * a fresh field, so a changed note reaches the value at the next computation. The scope list is
 * emptied on both paths.
 */
#include "MarkupTextSuperCoefficient.h"

#include <cstdint>

namespace {

constexpr const wchar_t* kValueKey = L"SuperCoefMarkupText";
constexpr CurveAnalysisIdentity kMarkupIdentity{L"SuperCoefMarkupText", L"SuperCoefMarkupTextFullName",
                                                kValueKey, false, false};

// The longest start of the text within `units` UTF-16 units that does not split a character.
std::wstring WithinUtf16Units(const std::wstring& text, std::int32_t units) {
    std::size_t used = 0;
    std::size_t end = 0;
    for (; end < text.size(); ++end) {
        // Above 0xFFFF a character takes a surrogate pair, so it counts as two: with 199 of 200
        // units used it is left out whole.
        const std::size_t width = static_cast<std::uint32_t>(text[end]) > 0xFFFF ? 2 : 1;
        if (used + width > static_cast<std::size_t>(units))
            break;
        used += width;
    }
    return text.substr(0, end);
}

} // namespace

MarkupTextSuperCoefficient::MarkupTextSuperCoefficient() : KvSuperCoefficient(0) {
    setup(0, resultType());
}

MarkupTextSuperCoefficient::MarkupTextSuperCoefficient(std::int32_t inputAxisType, std::int32_t resultType)
    : KvSuperCoefficient(resultType) {
    // The parameter hides the method of the same name, hence this->.
    setup(inputAxisType, this->resultType());
}

// The curve analyses' set-up, then the note as the value and no scopes.
void MarkupTextSuperCoefficient::setup(std::int32_t inputAxisType, std::int32_t resultType) {
    applyIdentity(L"TbMarkupText", L"MarkupTextAlgorithm", resultType, kMarkupIdentity.coefficientId,
                  kMarkupIdentity.fullNameId, kMarkupIdentity, inputAxisType);
    setValueHolder(makeNoteField());
    clearScopes();
}

CoefficientFieldPtr MarkupTextSuperCoefficient::makeNoteField() const {
    return MakeCounted<CoefficientField>(kValueKey, WithinUtf16Units(note(), kMaxLength), 1,
                                         ZendalDataNumber4(kMaxLength), resultType(), 0);
}

void MarkupTextSuperCoefficient::computeResult(const ZendalDataGuid&, const CoefficientSampleList&) {
    setValueHolder(makeNoteField());
    clearScopes();
    clearTolerances();
}
