#pragma once

#include <string>
#include <vector>

namespace cocos2d {

class Ref;

// Holds one reference on every object autoreleased while it is the current
// pool and drops them all in clear().
class AutoreleasePool {
public:
    AutoreleasePool();
    explicit AutoreleasePool(const std::string& name);
    ~AutoreleasePool();

    void addObject(Ref* object);
    void clear();
    bool contains(Ref* object) const;
    bool isClearing() const { return clearing_; }
    size_t size() const { return objects_.size(); }
    void dump() const;

private:
    std::vector<Ref*> objects_;
    std::string name_;
    bool clearing_ = false;
};

// Stack of pools; the director drains the bottom one once a frame. Pools
// created on the stack (AutoreleasePool local) push and pop themselves.
class PoolManager {
public:
    static PoolManager* getInstance();
    static void destroyInstance();

    AutoreleasePool* getCurrentPool() const;
    bool isObjectInPools(Ref* object) const;

private:
    friend class AutoreleasePool;
    PoolManager();
    ~PoolManager();
    void push(AutoreleasePool* pool);
    void pop();

    std::vector<AutoreleasePool*> pools_;
};

} // namespace cocos2d
