#pragma once

#include "ZendalDataGuid.h"

// One edge of a desktop state: the event key that fires it and the id of the state that follows.
class ZendalStateTransition {
public:
    ZendalStateTransition(ZendalDataGuid key, ZendalDataGuid target);
    virtual ~ZendalStateTransition();

    virtual const ZendalDataGuid& key() const;
    virtual const ZendalDataGuid& target() const;

private:
    ZendalDataGuid m_key;
    ZendalDataGuid m_target;
};
