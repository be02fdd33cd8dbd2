#pragma once

namespace cocos2d {

// Engine log line to standard error. The program's own log goes through its
// logging library; this is for the engine's few diagnostics.
void log(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

} // namespace cocos2d

#define CCLOG(format, ...) cocos2d::log(format, ##__VA_ARGS__)
#define CCLOGERROR(format, ...) cocos2d::log(format, ##__VA_ARGS__)
#define CCLOGINFO(format, ...) do { } while (0)
#define CCLOGWARN(format, ...) cocos2d::log(format, ##__VA_ARGS__)
