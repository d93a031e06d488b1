#pragma once

#include <cstdint>
#include <string>

// The operators' answers to the ask steps: field names and their values, one store for the whole run of
// the program (a test start, a new run or another test keeps it; nothing removes a field). Names compare
// exactly, letter case included. The engine's ask-answer functions read and write this same store.
// GUI thread only.
class AnswerFields {
public:
    // The position of the name; -1 when absent.
    static std::int32_t indexOf(const std::wstring& name);
    // Empty when absent.
    static std::wstring valueOf(const std::wstring& name);
    static bool contains(const std::wstring& name);
    // A new field with its value; a name already there keeps its field and value (the ask step adds its
    // field only when absent, and a later equal name could never be found before the first).
    static void addField(const std::wstring& name, const std::wstring& value);
    // The value of the field; an absent name is added with it.
    static void setFieldValue(const std::wstring& name, const std::wstring& value);
};
