/*
 * Implements reference counting for engine objects and the stack of pools that postpones a
 * release. An object starts with one reference; autorelease leaves the count alone and lists the
 * object in the top pool, whose clear releases it once per listing. Pools push themselves on
 * construction and pop the top on destruction, so they must go in reverse order of creation.
 */
#include "base/CCRef.h"

#include "base/CCAutoreleasePool.h"

#include <cassert>
#include <cstdio>

namespace cocos2d {

Ref::Ref() : referenceCount_(1) {}

Ref::~Ref() = default;

void Ref::retain() {
    assert(referenceCount_.load() > 0 && "retain on a released object");
    // Relaxed is enough, as the caller already holds a reference and nothing is read on the
    // strength of the new count.
    referenceCount_.fetch_add(1, std::memory_order_relaxed);
}

void Ref::release() {
    // fetch_sub returns the old count, so of two threads releasing a count of 2 just one sees 1
    // and deletes; acq_rel makes the other's writes visible to it first.
    unsigned int before = referenceCount_.fetch_sub(1, std::memory_order_acq_rel);
    assert(before > 0 && "release on a released object");
    if (before == 1) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

unsigned int Ref::getReferenceCount() const { return referenceCount_.load(); }

// ---------------------------------------------------------------------------

AutoreleasePool::AutoreleasePool() : AutoreleasePool("") {}

AutoreleasePool::AutoreleasePool(const std::string& name) : name_(name) {
    objects_.reserve(150);
    PoolManager::getInstance()->push(this);
}

AutoreleasePool::~AutoreleasePool() {
    clear();
    PoolManager::getInstance()->pop();
}

void AutoreleasePool::addObject(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::clear() {
    // Objects released here may autorelease new ones (a destructor creating a
    // temporary), so take the batch first and let new arrivals wait a frame.
    clearing_ = true;
    std::vector<Ref*> batch;
    batch.swap(objects_);
    for (Ref* object : batch) {
        object->release();
    }
    clearing_ = false;
}

bool AutoreleasePool::contains(Ref* object) const {
    for (Ref* o : objects_) {
        if (o == object) return true;
    }
    return false;
}

void AutoreleasePool::dump() const {
    std::fprintf(stderr, "autorelease pool '%s': %zu objects\n", name_.c_str(), objects_.size());
}

// ---------------------------------------------------------------------------

namespace {
PoolManager* s_poolManager = nullptr;
}

PoolManager* PoolManager::getInstance() {
    if (!s_poolManager) {
        s_poolManager = new PoolManager();
        // s_poolManager must be set by now: the pool's constructor calls getInstance to push
        // itself and would otherwise recurse without end.
        new AutoreleasePool("cocos2d autorelease pool");
    }
    return s_poolManager;
}

void PoolManager::destroyInstance() {
    // The pointer is cleared only after the delete, because a pool's destructor calls getInstance
    // to pop itself and would make a new manager if it found null.
    delete s_poolManager;
    s_poolManager = nullptr;
}

PoolManager::PoolManager() { pools_.reserve(10); }

PoolManager::~PoolManager() {
    while (!pools_.empty()) {
        AutoreleasePool* pool = pools_.back();
        delete pool; // pops itself
    }
}

AutoreleasePool* PoolManager::getCurrentPool() const { return pools_.back(); }

bool PoolManager::isObjectInPools(Ref* object) const {
    for (const AutoreleasePool* pool : pools_) {
        if (pool->contains(object)) return true;
    }
    return false;
}

void PoolManager::push(AutoreleasePool* pool) { pools_.push_back(pool); }

void PoolManager::pop() {
    if (!pools_.empty()) pools_.pop_back();
}

} // namespace cocos2d
