#pragma once

// Lets a test put a double in place of a singleton for the length of a test. Every `instance`
// accessor asks `ZendalInstanceSeam<T>::override()` first:
//
//     if (T* fake = ZendalInstanceSeam<T>::override()) return *fake;
//
// and a test writes `ZendalInstanceSeam<T>::Scoped use(&fake);`. A `T` with a static `fakeChanged()`
// hears of every double put in place and taken away, as of an instance installed.
template <class T> class ZendalInstanceSeam {
public:
    static T* override() noexcept { return s_override; }

    class Scoped {
    public:
        explicit Scoped(T* fake) noexcept : m_previous(s_override) {
            s_override = fake;
            changed();
        }
        ~Scoped() {
            s_override = m_previous;
            changed();
        }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        static void changed() noexcept {
            if constexpr (requires { T::fakeChanged(); })
                T::fakeChanged();
        }
        T* m_previous;
    };

private:
    static inline T* s_override = nullptr;
};
