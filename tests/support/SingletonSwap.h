#pragma once
// Putting a test's own instance in place of a reference-counted singleton (`T::_instance`).

namespace bwtest {

// Makes `instance` the singleton, releasing the one it replaces; null leaves none, so that
// the next getInstance() builds a fresh one.
template <typename T>
void installSingleton(T* instance) {
    if (T::_instance && T::_instance != instance) T::_instance->release();
    T::_instance = instance;
}

}  // namespace bwtest
