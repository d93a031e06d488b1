#pragma once

#include "BaseException.h"

#include <cstdint>
#include <string>
#include <vector>

// The ordered list ("olist"): a growable array of counted pointers (or, for the settings manager, of
// plain pointers).
template <class T> class ZendalDataListOrdered {
public:
    ZendalDataListOrdered() = default;
    virtual ~ZendalDataListOrdered() = default;

    virtual std::wstring typeName() const { return L"olist"; }
    virtual std::int32_t size() const { return static_cast<std::int32_t>(m_elements.size()); }
    virtual void append(const T& element) { m_elements.push_back(element); }
    // Later elements move down one place; an index outside the list removes nothing.
    virtual void removeAt(std::int32_t index) {
        if (index < 0 || index >= size())
            return;
        m_elements.erase(m_elements.begin() + index);
    }
    virtual void clear() { m_elements.clear(); }
    // An index outside the list throws rather than reading past the array.
    virtual T& at(std::int32_t index) { return m_elements[checkedIndex(index)]; }
    virtual void replaceAt(std::int32_t index, const T& element) {
        m_elements[checkedIndex(index)] = element;
    }

    // Used by the combined list.
    void insertAt(std::int32_t index, const T& element) {
        const std::int32_t place = index < 0 ? 0 : (index > size() ? size() : index);
        m_elements.insert(m_elements.begin() + place, element);
    }
    std::vector<T>& elements() { return m_elements; }
    const std::vector<T>& elements() const { return m_elements; }

private:
    std::size_t checkedIndex(std::int32_t index) const {
        if (index < 0 || index >= size())
            throw BaseException("at() INDEX OUT OF RANGE", "ZendalDataListOrdered", __LINE__);
        return static_cast<std::size_t>(index);
    }

    std::vector<T> m_elements;
};
