#pragma once

#include "BaseException.h"

#include <cstdint>
#include <iterator>
#include <map>
#include <string>

// The keyed list ("klist"): counted pointers ordered by the key order of their keys.
template <class K, class T> class ZendalDataListKeyed {
public:
    ZendalDataListKeyed() = default;
    virtual ~ZendalDataListKeyed() = default;

    virtual std::wstring typeName() const { return L"klist"; }
    virtual std::int32_t size() const { return static_cast<std::int32_t>(m_entries.size()); }
    // Inserts or replaces.
    virtual void set(const K& key, const T& element) { m_entries.insert_or_assign(key, element); }
    virtual void erase(const K& key) { m_entries.erase(key); }
    virtual void clear() { m_entries.clear(); }
    // The entry under the key; a missing key first gets an empty entry.
    virtual T& atKey(const K& key) { return m_entries[key]; }
    virtual bool contains(const K& key) const { return m_entries.find(key) != m_entries.end(); }
    // The entry at that place in key order; an index outside the list throws.
    virtual T& atIndex(std::int32_t index) {
        if (index < 0 || index >= size())
            throw BaseException("atIndex() INDEX OUT OF RANGE", "ZendalDataListKeyed", __LINE__);
        return std::next(m_entries.begin(), index)->second;
    }

private:
    std::map<K, T> m_entries;
};
