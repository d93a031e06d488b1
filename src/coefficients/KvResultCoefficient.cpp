/*
 * Turns a KvResultIdentity row into a live result and later fills in values that are copied, not
 * computed. The KvResultCoefficient constructor runs BuildResultFields, and its computeResult runs
 * CopyResultValue with the run's id.
 */
#include "KvResultCoefficient.h"

#include "CoefficientTestContext.h"
#include "KvScope.h"

namespace {

// Text type 8 matters here: KvScope::stepNumber reads the text as a number only for that type and
// answers 1 for others.
void AddStepScope(KvCoefficient& result, const wchar_t* key) {
    result.addScope(KvScopePtr(new KvScope(key, L"0", 1, 4, 8)));
}

} // namespace

void BuildResultFields(KvCoefficient& result, const KvResultIdentity& identity) {
    result.setCoefficientId(identity.keyPhrase);
    result.setFullNameId(identity.fullNamePhrase);
    result.setValueHolder(MakeCounted<CoefficientField>(identity.keyPhrase, identity.initialText, 1,
                                                        ZendalDataNumber4(identity.maxLen), identity.textType,
                                                        0));
    // Default and None add nothing: the constructor has already told the base whether to make its
    // own scope.
    switch (identity.scopes) {
    case KvResultScopes::For:
        AddStepScope(result, L"ForStepNo");
        break;
    case KvResultScopes::FromTo:
        AddStepScope(result, L"FromStepNo");
        AddStepScope(result, L"ToStepNo");
        break;
    case KvResultScopes::ForTo:
        AddStepScope(result, L"ForStepNo");
        AddStepScope(result, L"ToStepNo");
        break;
    default:
        break;
    }
    if (identity.limits == KvResultLimits::None)
        return;
    // Old limits go first, so the result ends with one pair, low before high.
    result.clearTolerances();
    const wchar_t* initial = identity.limits == KvResultLimits::Empty ? L"" : kUnsetValueText;
    for (const wchar_t* key : {L"LowLimit", L"HighLimit"})
        result.addTolerance(MakeCounted<CoefficientField>(key, initial, 1, ZendalDataNumber4(identity.maxLen),
                                                          identity.textType, 0));
}

void CopyResultValue(KvCoefficient& result, const KvResultIdentity& identity, const ZendalDataGuid& runId) {
    const CoefficientTestContext& test = CoefficientTestContext::current();
    std::optional<std::wstring> text;
    // A template key takes precedence, so a row naming both keys never reads the run value.
    if (identity.templateKey) {
        // With fewer than two template steps the value simply stays.
        if (!test.hasCurrentTest())
            return;
        text = test.templateParameterText(identity.templateKey);
    } else if (identity.runValueKey) {
        // A run value needs a current test and throws without one, whereas a template copy just
        // returns.
        if (!test.hasCurrentTest())
            ThrowNullCountedPointer("operator->() NULL PTR", 56, "KvTest");
        text = test.runCoefficientText(runId, identity.runValueKey);
    }
    // When no text was found the old value stays; a found but empty text is still written.
    if (text)
        result.valueHolder()->fromWideString(*text);
}
