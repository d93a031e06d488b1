#include "AnswerFields.h"

#include "KvTestStep.h"

// The engine holds the one list, so the formulas, the bracketed names of texts and the run results
// see the same answers as the steps.

std::int32_t AnswerFields::indexOf(const std::wstring& name) {
    return AskAnswerIndex(name);
}

std::wstring AnswerFields::valueOf(const std::wstring& name) {
    return AskAnswerText(name);
}

bool AnswerFields::contains(const std::wstring& name) {
    return IsAskAnswerName(name);
}

void AnswerFields::addField(const std::wstring& name, const std::wstring& value) {
    if (!contains(name))
        SetAskAnswer(name, value);
}

void AnswerFields::setFieldValue(const std::wstring& name, const std::wstring& value) {
    SetAskAnswer(name, value);
}
