#pragma once

#include "QuorbitFormulaVariable.h"
#include "SmartCountedPtr.h"

#include <cstdint>
#include <string>
#include <vector>

// The caller's variables, searched in list order.
class QuorbitFormulaVariableList {
public:
    using VariablePtr = SmartCountedPtr<QuorbitFormulaVariable>;

    void add(const VariablePtr& variable);
    std::int32_t count() const { return static_cast<std::int32_t>(m_variables.size()); }
    VariablePtr at(std::int32_t index) const;

    // The first variable whose upper-cased name is not empty and stands in `text` at `position` over its
    // whole length; `position` then moves past it. An empty pointer, and no move, when none does.
    VariablePtr findAt(const std::wstring& text, std::int32_t& position) const;
    // The first variable whose upper-cased name equals the upper-cased `name` as a whole.
    VariablePtr findNamed(const std::wstring& name) const;

private:
    std::vector<VariablePtr> m_variables;
};
