/*
 * Keeps a state's transitions in a map under the exact text of their event key, while leave and
 * enter do nothing until a derived state overrides them.
 */
#include "ZendalState.h"

#include <utility>

ZendalState::ZendalState(ZendalDataGuid id) : m_id(std::move(id)) {}

ZendalState::~ZendalState() = default;

const ZendalDataGuid& ZendalState::id() const {
    return m_id;
}

void ZendalState::addTransition(Transition transition) {
    // Reading the key goes through the pointer, so an empty transition throws here, before the map
    // gains an entry.
    const ZendalDataGuid key = transition->key();
    m_transitions[key.text()] = std::move(transition);
}

bool ZendalState::findTransition(const ZendalDataGuid& key, Transition& transition) const {
    const auto found = m_transitions.find(key.text());
    if (found == m_transitions.end())
        return false;
    transition = found->second;
    return true;
}

ZendalDataGuid ZendalState::idCopy() const {
    return m_id;
}

std::wstring ZendalState::idText() const {
    return m_id.text();
}

void ZendalState::leave() {}

void ZendalState::enter(int, int) {}

void ZendalState::addTransitionsToThemselves(std::initializer_list<const wchar_t*> keys) {
    // The key doubles as the target id.
    for (const wchar_t* key : keys)
        addTransition(MakeCounted<ZendalStateTransition>(ZendalDataGuid(key), ZendalDataGuid(key)));
}
