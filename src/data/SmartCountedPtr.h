#pragma once

#include "BaseException.h"

#include <atomic>
#include <cstdint>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>

// The one owning pointer of the system: an object pointer and a control block with atomic strong and
// weak counts. The weak count stays 1 while strong references exist; the thread that drops the last
// strong reference destroys the object, then drops the weak count and frees the block at zero.
class SmartCountedControlBlock {
public:
    virtual ~SmartCountedControlBlock() = default;
    virtual void destroyObject() noexcept = 0;

    void addStrong() noexcept { m_strong.fetch_add(1, std::memory_order_relaxed); }
    void release() noexcept {
        if (m_strong.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        destroyObject();
        if (m_weak.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    std::int32_t strongCount() const noexcept { return m_strong.load(std::memory_order_relaxed); }

private:
    std::atomic<std::int32_t> m_strong { 1 };
    std::atomic<std::int32_t> m_weak { 1 };
};

template <class U> class SmartCountedBlockFor final : public SmartCountedControlBlock {
public:
    explicit SmartCountedBlockFor(U* object) : m_object(object) {}
    void destroyObject() noexcept override {
        delete m_object;
        m_object = nullptr;
    }

private:
    U* m_object;
};

// The object and its counts in one allocation, as MakeCounted makes them: half the allocations for the
// many small counted objects made and dropped in the run loop.
template <class U> class SmartCountedInlineBlock final : public SmartCountedControlBlock {
public:
    template <class... Args> explicit SmartCountedInlineBlock(Args&&... args) {
        ::new (static_cast<void*>(m_storage)) U(std::forward<Args>(args)...);
    }
    U* object() noexcept { return std::launder(reinterpret_cast<U*>(m_storage)); }
    void destroyObject() noexcept override { object()->~U(); }

private:
    alignas(U) unsigned char m_storage[sizeof(U)];
};

[[noreturn]] void ThrowNullCountedPointer(const char* message, int line, const char* className);

template <class T> class SmartCountedPtr {
public:
    SmartCountedPtr() noexcept = default;
    SmartCountedPtr(std::nullptr_t) noexcept {}

    // Adopts a newly created object; if the control block cannot be allocated the object is destroyed.
    template <class U> explicit SmartCountedPtr(U* object) {
        if (!object)
            return;
        try {
            m_block = new SmartCountedBlockFor<U>(object);
        } catch (...) {
            delete object;
            throw;
        }
        m_object = object;
    }

    SmartCountedPtr(const SmartCountedPtr& other) noexcept : m_object(other.m_object), m_block(other.m_block) {
        if (m_block)
            m_block->addStrong();
    }
    template <class U>
    SmartCountedPtr(const SmartCountedPtr<U>& other) noexcept : m_object(other.get()), m_block(other.controlBlock()) {
        if (m_block)
            m_block->addStrong();
    }
    SmartCountedPtr(SmartCountedPtr&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr)), m_block(std::exchange(other.m_block, nullptr)) {}

    ~SmartCountedPtr() { reset(); }

    // The source's reference is taken before the old one is dropped, so self-assignment is harmless.
    SmartCountedPtr& operator=(const SmartCountedPtr& other) noexcept {
        if (other.m_block)
            other.m_block->addStrong();
        SmartCountedControlBlock* const previous = m_block;
        m_object = other.m_object;
        m_block = other.m_block;
        if (previous)
            previous->release();
        return *this;
    }
    SmartCountedPtr& operator=(SmartCountedPtr&& other) noexcept {
        if (this != &other) {
            reset();
            m_object = std::exchange(other.m_object, nullptr);
            m_block = std::exchange(other.m_block, nullptr);
        }
        return *this;
    }

    void reset() noexcept {
        SmartCountedControlBlock* const previous = std::exchange(m_block, nullptr);
        m_object = nullptr;
        if (previous)
            previous->release();
    }

    T* get() const noexcept { return m_object; }
    SmartCountedControlBlock* controlBlock() const noexcept { return m_block; }
    std::int32_t useCount() const noexcept { return m_block ? m_block->strongCount() : 0; }
    explicit operator bool() const noexcept { return m_object != nullptr; }

    T* operator->() const {
        if (!m_object)
            ThrowNullCountedPointer("operator->() NULL PTR", 56, typeid(T).name());
        return m_object;
    }
    T& operator*() const {
        if (!m_object)
            ThrowNullCountedPointer("operator*() NULL PTR", 61, typeid(T).name());
        return *m_object;
    }

    // A counted pointer to a derived class, sharing this one's block; empty when the object is not a U.
    template <class U> SmartCountedPtr<U> dynamicCast() const noexcept {
        SmartCountedPtr<U> result;
        if (U* derived = dynamic_cast<U*>(m_object)) {
            m_block->addStrong();
            result.adoptShared(derived, m_block);
        }
        return result;
    }

    // Used by dynamicCast: takes over a reference already added to `block`.
    void adoptShared(T* object, SmartCountedControlBlock* block) noexcept {
        reset();
        m_object = object;
        m_block = block;
    }

    friend bool operator==(const SmartCountedPtr& a, const SmartCountedPtr& b) noexcept {
        return a.m_object == b.m_object;
    }
    friend bool operator==(const SmartCountedPtr& a, std::nullptr_t) noexcept { return a.m_object == nullptr; }

private:
    T* m_object = nullptr;
    SmartCountedControlBlock* m_block = nullptr;
};

// Samples, the most numerous counted objects, are counted in blocks of the sample pool by a pointer of
// their own (StreamMessage.h). Declared here, so that no file counts a sample with the general form.
class StreamMessage;
template <> class SmartCountedPtr<StreamMessage>;

// A constructor that throws frees the block with it: no object to destroy, no counts left.
template <class T, class... Args> SmartCountedPtr<T> MakeCounted(Args&&... args) {
    static_assert(!std::is_same_v<std::remove_cv_t<T>, StreamMessage>, "samples are made by MakeSample");
    auto* const block = new SmartCountedInlineBlock<T>(std::forward<Args>(args)...);
    SmartCountedPtr<T> made;
    made.adoptShared(block->object(), block);
    return made;
}
