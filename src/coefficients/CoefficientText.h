#pragma once

#include "SmartCountedPtr.h"
#include "ZendalDataUnicodeStringByCoalition.h"

#include <string>

// The value field of coefficients, scopes, offsets, tolerances and nominals.
using CoefficientField = ZendalDataUnicodeStringByCoalition;
using CoefficientFieldPtr = SmartCountedPtr<CoefficientField>;

// The text that marks a value as not set.
inline constexpr const wchar_t* kUnsetValueText = L"1000000000000.0";
inline constexpr double kUnsetValue = 1e12;

// Empty, or beginning with the not-set mark (a stored "%14.12lf" 1e12 reads as not set too).
bool IsUnsetValueText(const std::wstring& text);

// Not the not-set mark, not empty, only digits, '-', ',' and '.': a step number or offset, never a label.
bool IsPlainNumberText(const std::wstring& text);

// The text itself when it is set, else the empty text (how a limit is shown).
std::wstring DefinedValueText(const std::wstring& text);

// A choice of the list: controlType 5, maxLen and textType 0.
CoefficientFieldPtr MakeChoiceField(const std::wstring& key, const std::wstring& text,
                                    const std::wstring& listId);

// A new field holding everything of the source (value, key and attributes); empty for an empty source.
CoefficientFieldPtr CopyField(const CoefficientFieldPtr& source);

// `target` becomes a copy of the source. A field that nothing else holds takes the source's settings and
// value in place, so copying again makes no new fields; a field of a derived kind, which an assignment
// would cut down, is replaced as ever.
void CopyFieldInto(CoefficientFieldPtr& target, const CoefficientField& source);
// The same, the target emptied for an empty source.
void CopyFieldInto(CoefficientFieldPtr& target, const CoefficientFieldPtr& source);
