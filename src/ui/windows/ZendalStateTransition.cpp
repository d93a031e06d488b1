/*
 * Keeps one fixed key and target pair, set at construction; both accessors return references that
 * last only as long as the object.
 */
#include "ZendalStateTransition.h"

#include <utility>

ZendalStateTransition::ZendalStateTransition(ZendalDataGuid key, ZendalDataGuid target)
    : m_key(std::move(key)), m_target(std::move(target)) {}

ZendalStateTransition::~ZendalStateTransition() = default;

const ZendalDataGuid& ZendalStateTransition::key() const {
    return m_key;
}

const ZendalDataGuid& ZendalStateTransition::target() const {
    return m_target;
}
