#pragma once

#include "ZendalDataListOrderedAndKeyedSerialized.h"

#include <type_traits>

namespace Vantrel::SettingsPages {

template <class K, class P, class E>
ZendalDataListOrderedAndKeyedSerialized<K, P, E>* ListBaseOf(ZendalDataListOrderedAndKeyedSerialized<K, P, E>*);

} // namespace Vantrel::SettingsPages

// The record list a manager M is: the list type its list buttons are made over.
template <class M>
using ManagerList =
    std::remove_pointer_t<decltype(Vantrel::SettingsPages::ListBaseOf(static_cast<M*>(nullptr)))>;
