/*
 * Runs a set of states, one of them current, by event key. An event is looked up in the current
 * state's transitions, and the target id found there selects the state to enter. The first state
 * added becomes current and is entered at once.
 */
#include "ZendalStateMachine.h"

#include <utility>

ZendalStateMachine::~ZendalStateMachine() = default;

ZendalDataGuid& ZendalStateMachine::id() {
    return m_id;
}

ZendalStateMachine::State& ZendalStateMachine::stateById(const ZendalDataGuid& id) {
    // An unknown id gets an empty slot in the map, which is why other methods test a found state
    // before using it.
    return m_states[id.text()];
}

void ZendalStateMachine::setFlag(std::uint8_t flag) {
    m_flag = flag;
}

const ZendalDataGuid& ZendalStateMachine::currentStateId() const {
    return m_currentStateId;
}

void ZendalStateMachine::setCurrentStateId(const ZendalDataGuid& id) {
    // Records the change without leaving or entering a state. Going from A to B gives previous A,
    // current B.
    m_previousStateId = m_currentStateId;
    m_currentStateId = id;
}

const ZendalDataGuid& ZendalStateMachine::previousStateId() const {
    return m_previousStateId;
}

void ZendalStateMachine::addState(State state) {
    const ZendalDataGuid stateId = state->idCopy();
    m_states[stateId.text()] = state;
    if (!m_currentStateId.text().empty())
        return;
    m_currentStateId = stateId;
    state->enter(0, 0);
}

int ZendalStateMachine::addTransitionToAll(const ZendalDataGuid& key) {
    for (auto& [id, state] : m_states)
        if (state)
            state->addTransition(MakeCounted<ZendalStateTransition>(key, key));
    // Counts empty slots too, although they received no transition.
    return static_cast<int>(m_states.size());
}

bool ZendalStateMachine::handleEvent(const ZendalDataGuid& key, int width, int height) {
    const State current = findState(m_currentStateId);
    if (!current)
        return false;
    ZendalState::Transition transition;
    if (!current->findTransition(key, transition))
        return false;
    // Refused while the current state still shows: leaving first would leave the host without a window.
    const State next = findState(transition->target());
    if (!next)
        return false;
    current->leave();
    // The ids change between leave and enter, so the entered state already sees itself as current.
    // A transition to the same state also runs both calls and makes previous equal current.
    setCurrentStateId(transition->target());
    next->enter(width, height);
    return true;
}

ZendalStateMachine::State ZendalStateMachine::findState(const ZendalDataGuid& id) const {
    const auto found = m_states.find(id.text());
    return found == m_states.end() ? State() : found->second;
}

bool ZendalStateMachine::findTarget(const ZendalDataGuid& key, ZendalDataGuid& target) const {
    const State current = findState(m_currentStateId);
    ZendalState::Transition transition;
    if (!current || !current->findTransition(key, transition))
        return false;
    target = transition->target();
    return true;
}

void ZendalStateMachine::clear() {
    // States are dropped without their leave being called. With the current id empty, the next
    // state added is entered as the first.
    m_states.clear();
    m_currentStateId = ZendalDataGuid();
    m_previousStateId = ZendalDataGuid();
    m_id = ZendalDataGuid();
    m_flag = 1;
}
