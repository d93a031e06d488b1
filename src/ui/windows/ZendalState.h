#pragma once

#include "SmartCountedPtr.h"
#include "ZendalDataGuid.h"
#include "ZendalStateTransition.h"

#include <initializer_list>
#include <map>
#include <string>

// One state of a desktop state machine: its id and its transitions by event key (a second transition
// under a key replaces the first). The base neither leaves nor enters anything. GUI thread only.
class ZendalState {
public:
    using Transition = SmartCountedPtr<ZendalStateTransition>;

    explicit ZendalState(ZendalDataGuid id);
    ZendalState(const ZendalState&) = delete;
    ZendalState& operator=(const ZendalState&) = delete;

    // The operations below are in the state's slot order.
    virtual ~ZendalState();
    virtual const ZendalDataGuid& id() const;
    // An empty transition throws BaseException "operator->() NULL PTR".
    virtual void addTransition(Transition transition);
    // False, output untouched, when no transition has the key (exact text).
    virtual bool findTransition(const ZendalDataGuid& key, Transition& transition) const;
    virtual ZendalDataGuid idCopy() const;
    virtual std::wstring idText() const;
    virtual void leave();
    virtual void enter(int width, int height);

    // Adds one transition per key, each to the state of the same id.
    void addTransitionsToThemselves(std::initializer_list<const wchar_t*> keys);
    std::size_t transitionCount() const { return m_transitions.size(); }

private:
    ZendalDataGuid m_id;
    std::map<std::wstring, Transition> m_transitions;
};
