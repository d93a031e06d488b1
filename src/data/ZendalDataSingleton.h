#pragma once

#include "ZendalInstanceSeam.h"

// Gives T one process-wide instance, made with its default constructor on the first call of instance()
// and kept until the program ends. A test may put a double in its place (ZendalInstanceSeam). GUI
// thread only.
template <class T> class ZendalDataSingleton {
public:
    static T& instance() {
        if (T* fake = ZendalInstanceSeam<T>::override())
            return *fake;
        static T* const theInstance = new T();
        return *theInstance;
    }
};
