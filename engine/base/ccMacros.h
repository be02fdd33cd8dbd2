/*
 * Collects the engine's shared macros for pointer cleanup, angle conversion, callback binding,
 * assertions and generated class members. They expand in place, so an argument may be evaluated
 * more than once and should have no side effects.
 */
#pragma once

#include <cassert>
#include <climits>
#include <new>
#include <cmath>
#include <functional>

#include "base/CCConsole.h"

// One below the largest unsigned int, so adding 1 to it does not wrap to 0.
#define CC_REPEAT_FOREVER (UINT_MAX - 1)
#define kRepeatForever CC_REPEAT_FOREVER

// The do-while wrapper makes the macro a single statement, usable in an unbraced if-else. The
// pointer must be assignable, as it is set to null afterwards.
#define CC_SAFE_DELETE(p) do { delete (p); (p) = nullptr; } while (0)
#define CC_SAFE_DELETE_ARRAY(p) do { delete[] (p); (p) = nullptr; } while (0)
// Leaves the pointer as it was, unlike the _NULL form below.
#define CC_SAFE_RELEASE(p) do { if (p) { (p)->release(); } } while (0)
#define CC_SAFE_RELEASE_NULL(p) do { if (p) { (p)->release(); (p) = nullptr; } } while (0)
#define CC_SAFE_RETAIN(p) do { if (p) { (p)->retain(); } } while (0)
// Has no do-while wrapper, because the break would then leave the wrapper instead of the caller's
// loop.
#define CC_BREAK_IF(cond) if (cond) break

#define CC_DEGREES_TO_RADIANS(angle) ((angle) * 0.01745329252f)
#define CC_RADIANS_TO_DEGREES(angle) ((angle) * 57.29577951f)

// The number counts the arguments left for the caller; extra ones are bound now. A raw target
// pointer is merely copied, so the object must outlive the callback.
#define CC_CALLBACK_0(fn, target, ...) std::bind(&fn, target, ##__VA_ARGS__)
#define CC_CALLBACK_1(fn, target, ...) std::bind(&fn, target, std::placeholders::_1, ##__VA_ARGS__)
#define CC_CALLBACK_2(fn, target, ...) \
    std::bind(&fn, target, std::placeholders::_1, std::placeholders::_2, ##__VA_ARGS__)
#define CC_CALLBACK_3(fn, target, ...) \
    std::bind(&fn, target, std::placeholders::_1, std::placeholders::_2, std::placeholders::_3, ##__VA_ARGS__)

#define CC_UNUSED_PARAM(unusedparam) (void)(unusedparam)
// With NDEBUG defined the condition is not evaluated at all, so it must not do needed work.
#define CC_ASSERT(cond) assert(cond)
#define CCASSERT(cond, msg) assert((cond) && (msg))

#define NS_CC_BEGIN namespace cocos2d {
#define NS_CC_END }
#define USING_NS_CC using namespace cocos2d

#define CC_DLL

// The engine's two-phase creation: allocate, init, autorelease; null when
// init fails.
#define CREATE_FUNC(__TYPE__)                       \
    static __TYPE__* create() {                     \
        __TYPE__* pRet = new (std::nothrow) __TYPE__(); \
        if (pRet && pRet->init()) {                 \
            pRet->autorelease();                    \
            return pRet;                            \
        }                                           \
        delete pRet;                                \
        return nullptr;                             \
    }

// Ends in a public section, so members declared after it are public until another specifier.
#define CC_SYNTHESIZE(varType, varName, funName)             \
protected:                                                   \
    varType varName;                                         \
public:                                                      \
    virtual varType get##funName(void) const { return varName; } \
    virtual void set##funName(varType var) { varName = var; }

// Only declares the accessors; the class must define both.
#define CC_PROPERTY(varType, varName, funName)   \
protected:                                       \
    varType varName;                             \
public:                                          \
    virtual varType get##funName(void) const;    \
    virtual void set##funName(varType var);
