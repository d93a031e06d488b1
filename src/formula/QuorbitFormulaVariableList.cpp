/*
 * Looks up the caller's variables, either at a place in a text or by whole name, in both cases
 * ignoring the letter case of the variable's own name. Ties go to the variable added first.
 */
#include "QuorbitFormulaVariableList.h"

#include "QuorbitFormulaToken.h"

void QuorbitFormulaVariableList::add(const VariablePtr& variable) {
    // Null pointers are dropped here, because both searches dereference the entries without a
    // test.
    if (variable)
        m_variables.push_back(variable);
}

QuorbitFormulaVariableList::VariablePtr QuorbitFormulaVariableList::at(std::int32_t index) const {
    if (index < 0 || index >= count())
        return {};
    return m_variables[static_cast<std::size_t>(index)];
}

QuorbitFormulaVariableList::VariablePtr QuorbitFormulaVariableList::findAt(const std::wstring& text,
                                                                           std::int32_t& position) const {
    if (position < 0)
        return {};
    const auto start = static_cast<std::size_t>(position);
    for (const VariablePtr& variable : m_variables) {
        // Only the name is upper-cased, so letters match only where the text is already upper
        // case.
        const std::wstring name = FormulaUpperCased(variable->name());
        // The start test must precede compare, which throws when the start lies past the end. An
        // empty name would match everywhere without moving the position.
        if (name.empty() || start > text.size() || text.compare(start, name.size(), name) != 0 ||
            text.size() - start < name.size())
            continue;
        position += static_cast<std::int32_t>(name.size());
        return variable;
    }
    return {};
}

QuorbitFormulaVariableList::VariablePtr QuorbitFormulaVariableList::findNamed(const std::wstring& name) const {
    const std::wstring wanted = FormulaUpperCased(name);
    for (const VariablePtr& variable : m_variables) {
        const std::wstring own = FormulaUpperCased(variable->name());
        if (!own.empty() && own == wanted)
            return variable;
    }
    return {};
}
