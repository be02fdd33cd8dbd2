#pragma once

#include <cstdarg>
#include <initializer_list>
#include <set>

// Key lists passed as arguments: the first key is always taken, then each
// next one while it is a gamepad key (1000..1023); callers of the variadic
// forms end the list with 0.
namespace GamepadKeyList {

inline bool isGamepadKey(int key) { return key >= 1000 && key <= 1023; }

// `args` must be started after `first`; the caller ends it.
inline std::set<int> read(int first, va_list args) {
    std::set<int> keys{first};
    for (int next = va_arg(args, int); isGamepadKey(next); next = va_arg(args, int)) {
        keys.insert(next);
    }
    return keys;
}

inline std::set<int> read(std::initializer_list<int> list) {
    std::set<int> keys;
    bool first = true;
    for (int key : list) {
        if (!first && !isGamepadKey(key)) {
            break;
        }
        keys.insert(key);
        first = false;
    }
    return keys;
}

} // namespace GamepadKeyList
