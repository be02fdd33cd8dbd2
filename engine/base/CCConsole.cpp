/*
 * Formats a printf-style message in a fixed buffer, cutting off what exceeds it, and prints it to
 * stderr.
 */
#include "base/CCConsole.h"

#include <cstdarg>
#include <cstdio>

namespace cocos2d {

void log(const char* format, ...) {
    char buffer[16 * 1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::fprintf(stderr, "cocos2d: %s\n", buffer);
}

} // namespace cocos2d
