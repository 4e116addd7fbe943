#pragma once

#include <QPointer>

namespace platform {

// The one object of a window class, addressed by the class: asking for it
// returns the open window, or builds a fresh one when none is open. A window
// that has closed is gone at once, even before Qt deletes it, so the next
// request always gets a new window with its properties at their initial
// values.
template <class T> class ImplicitInstance {
public:
    static T* get() {
        if (!s_instance)
            s_instance = new T();
        return s_instance;
    }
    static T* existing() { return s_instance; }
    // Called by the window when it closes or is destroyed.
    static void release(T* window) {
        if (s_instance == window)
            s_instance = nullptr;
    }

private:
    static inline QPointer<T> s_instance;
};

} // namespace platform
