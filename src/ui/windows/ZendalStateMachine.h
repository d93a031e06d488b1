#pragma once

#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"
#include "ZendalState.h"

#include <cstdint>
#include <map>
#include <string>

// Switches the full-size child of a host window by event key: each state stands for one window and
// knows, by key, which state follows. The first state added becomes the current one and is entered at
// once. A transition whose target names no added state is refused before the current state is left, so
// the host never loses its window. GUI thread only.
class ZendalStateMachine {
public:
    using State = SmartCountedPtr<ZendalState>;

    ZendalStateMachine() = default;
    ZendalStateMachine(const ZendalStateMachine&) = delete;
    ZendalStateMachine& operator=(const ZendalStateMachine&) = delete;

    // The operations below are in the machine's slot order.
    virtual ~ZendalStateMachine();
    virtual ZendalDataGuid& id();
    // The entry of the id, created empty when missing.
    virtual State& stateById(const ZendalDataGuid& id);
    virtual void setFlag(std::uint8_t flag);
    virtual const ZendalDataGuid& currentStateId() const;
    // The previous id takes the current one; nothing is left or entered.
    virtual void setCurrentStateId(const ZendalDataGuid& id);
    virtual const ZendalDataGuid& previousStateId() const;
    // Stores the state under its id (replacing one of the same id); the first one is entered with 0, 0.
    // An empty state throws BaseException "operator->() NULL PTR".
    virtual void addState(State state);
    // Every state gets a transition from the key to the state of that id; answers the state count.
    virtual int addTransitionToAll(const ZendalDataGuid& key);
    // The transition step: true when a transition fired (the old state left, the new one entered with
    // the two numbers).
    virtual bool handleEvent(const ZendalDataGuid& key, int width, int height);

    // The state stored under the id, or an empty pointer; asking leaves no entry behind.
    State findState(const ZendalDataGuid& id) const;
    // The target of the current state's transition for the key; false when there is none.
    bool findTarget(const ZendalDataGuid& key, ZendalDataGuid& target) const;
    std::uint8_t flag() const { return m_flag; }
    std::size_t stateCount() const { return m_states.size(); }
    // Drops every state and both ids, as after construction. For tests of the one application machine.
    void clear();

private:
    ZendalDataGuid m_id;
    std::uint8_t m_flag = 1;
    ZendalDataGuid m_currentStateId;
    ZendalDataGuid m_previousStateId;
    std::map<std::wstring, State> m_states;
};
