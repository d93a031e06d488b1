#pragma once

#include "ZendalDataGuid.h"
#include "ZendalDataListKeyed.h"
#include "ZendalDataListOrdered.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Vantrel::Data {

// The key an element is listed under: a record field's own key, a record's record key. An empty element
// throws through the counted pointer.
template <class P> auto ElementKey(const P& element) {
    if constexpr (requires { element->key(); })
        return element->key();
    else
        return element->recordKey();
}

// The text an element is sorted by: a record's sort text, a record field's key text.
template <class P> std::wstring ElementSortText(const P& element) {
    if constexpr (requires { element->sortText(); })
        return element->sortText();
    else
        return ElementKey(element).toWideString();
}

} // namespace Vantrel::Data

// The ordered and keyed list ("oklist"): the same counted pointers in insertion order and by key. When
// the owning class keeps it sorted, reading by index first sorts the order by each element's sort text
// (texts compared as keys are).
template <class K, class T> class ZendalDataListOrderedAndKeyed {
public:
    ZendalDataListOrderedAndKeyed() = default;
    virtual ~ZendalDataListOrderedAndKeyed() = default;

    virtual std::wstring typeName() const { return L"oklist"; }
    virtual std::int32_t size() const { return m_ordered.size(); }
    virtual std::int32_t count() const { return size(); }
    virtual bool add(const K& key, const T& element);
    virtual bool insertAt(const K& key, const T& element, std::int32_t index) {
        m_keyed.set(key, element);
        m_ordered.insertAt(index, element);
        m_needsSort = m_keepSorted;
        return true;
    }
    // The element is read first: an empty one throws.
    virtual void removeAt(std::int32_t index) {
        const T element = m_ordered.at(index);
        m_keyed.erase(Vantrel::Data::ElementKey(element));
        m_ordered.removeAt(index);
    }
    virtual void removeKey(const K& key) {
        m_keyed.erase(key);
        const std::int32_t index = indexOfKey(key);
        if (index >= 0)
            m_ordered.removeAt(index);
    }
    virtual void clear() {
        m_keyed.clear();
        m_ordered.clear();
    }
    virtual T& at(std::int32_t index) {
        if (m_needsSort) {
            sortOrdered();
            m_needsSort = false;
        }
        return m_ordered.at(index);
    }
    // A missing key first gets an empty entry in the keyed list (not in the order).
    virtual T& atKey(const K& key) { return m_keyed.atKey(key); }
    virtual T& atIndex(std::int32_t index) { return at(index); }
    virtual std::int32_t indexOfKey(const K& key) {
        const std::vector<T>& elements = m_ordered.elements();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (Vantrel::Data::ElementKey(elements[i]) == key)
                return static_cast<std::int32_t>(i);
        }
        return -1;
    }
    virtual bool containsKey(const K& key) const { return m_keyed.contains(key); }
    // What a settings page offers of the list: how many records, and the record at a page position.
    // Every entry in list order unless a list maps page positions its own way.
    virtual std::int32_t shownCount() { return size(); }
    virtual T shownRecord(std::int32_t position) { return at(position); }
    virtual void replace(const K& key, const T& element) {
        const std::int32_t index = indexOfKey(key);
        if (index < 0)
            return;
        m_ordered.replaceAt(index, element);
        m_keyed.set(key, element);
    }

    bool keepSorted() const { return m_keepSorted; }
    // Sorted from now on: the next read by index sorts the order first, as every read after a change does.
    void flagForSorting() {
        m_keepSorted = true;
        m_needsSort = true;
    }

protected:
    void setKeepSorted(bool keepSorted) { m_keepSorted = keepSorted; }

private:
    void sortOrdered();

    ZendalDataListKeyed<K, T> m_keyed;
    ZendalDataListOrdered<T> m_ordered;
    bool m_keepSorted = false;
    bool m_needsSort = false;
};

// The larger members are defined out of the class: not being inline, they are left to the one source
// that makes a list declared made elsewhere (VANTREL_RECORD_LIST_TEMPLATES).
template <class K, class T> bool ZendalDataListOrderedAndKeyed<K, T>::add(const K& key, const T& element) {
    m_keyed.set(key, element);
    m_ordered.append(element);
    m_needsSort = m_keepSorted;
    return true;
}

template <class K, class T> void ZendalDataListOrderedAndKeyed<K, T>::sortOrdered() {
    std::vector<std::pair<ZendalDataGuid, T>> sorted;
    sorted.reserve(m_ordered.elements().size());
    for (const T& element : m_ordered.elements())
        sorted.emplace_back(ZendalDataGuid(Vantrel::Data::ElementSortText(element)), element);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T>& elements = m_ordered.elements();
    for (std::size_t i = 0; i < sorted.size(); ++i)
        elements[i] = std::move(sorted[i].second);
}
