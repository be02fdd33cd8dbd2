#pragma once

#include <new>
#include <utility>

// Two-phase creation of engine objects, written once: construct, run an init
// step, hand the object to the autorelease pool; null, with nothing leaked,
// when construction or init fails. Every class's `create` is one call of it:
//
//   StartGameTipsDialog* StartGameTipsDialog::create(cocos2d::Node* parent) {
//       return createNode<StartGameTipsDialog>(parent);
//   }
//
// A class whose constructor or destructor is not public names
// `CreateNodeAccess` its friend, so only `create` can make one.
struct CreateNodeAccess {
    template <typename T, typename... Args>
    static T* construct(Args&&... args) {
        return new (std::nothrow) T(std::forward<Args>(args)...);
    }
    template <typename T>
    static void destroy(T* node) {
        delete node;
    }
};

// Constructs T from `args` and runs `init(node)`, which returns whether the
// node is ready (most often `node->init(...)` with the create's arguments).
template <typename T, typename Init, typename... Args>
T* createNodeWith(Init&& init, Args&&... args) {
    T* node = CreateNodeAccess::construct<T>(std::forward<Args>(args)...);
    if (node && init(node)) {
        node->autorelease();
        return node;
    }
    CreateNodeAccess::destroy(node);
    return nullptr;
}

// Constructs T from `args` and runs its `init()`.
template <typename T, typename... Args>
T* createNode(Args&&... args) {
    return createNodeWith<T>([](T* node) { return node->init(); }, std::forward<Args>(args)...);
}
