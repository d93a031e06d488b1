#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The one sample prompt of the program: the keys of the prompted coefficients, their labels, their
// value texts (which the prompt edits in place) and their text types. The sample step fills them before
// it shows the prompt and reads the values back when the operator confirms it. GUI thread only.
struct SamplePromptFields {
    std::vector<std::wstring> keys;
    std::vector<std::wstring> labels;
    std::vector<std::wstring> values;
    std::vector<std::int32_t> textTypes;

    void clear();
    static SamplePromptFields& instance();
};
