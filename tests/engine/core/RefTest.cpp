#include "EngineTestSupport.h"

using namespace cocos2d;

namespace {

// Counts its own destruction.
class Probe : public Ref {
public:
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    static Probe* create(int* deaths) {
        auto* probe = new Probe(deaths);
        probe->autorelease();
        return probe;
    }

private:
    int* deaths_;
};

TEST(Ref, RetainAndReleaseCountAndTheLastReleaseDeletes) {
    int deaths = 0;
    auto* probe = new Probe(&deaths);
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    probe->retain();
    EXPECT_EQ(probe->getReferenceCount(), 2u);
    probe->release();
    EXPECT_EQ(deaths, 0);
    probe->release();
    EXPECT_EQ(deaths, 1);
}

TEST(AutoreleasePool, ClearDropsTheCreatorsReferenceOnce) {
    int deaths = 0;
    AutoreleasePool* pool = PoolManager::getInstance()->getCurrentPool();
    Probe* kept = Probe::create(&deaths);
    Probe* dropped = Probe::create(&deaths);
    kept->retain();
    EXPECT_TRUE(PoolManager::getInstance()->isObjectInPools(dropped));
    pool->clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    pool->clear(); // a second drain does not touch it again
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(AutoreleasePool, ALocalPoolTakesObjectsMadeWhileItIsCurrent) {
    int deaths = 0;
    {
        AutoreleasePool local;
        Probe::create(&deaths);
        EXPECT_EQ(PoolManager::getInstance()->getCurrentPool(), &local);
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(AutoreleasePool, TheFramePumpDrainsItEveryFrame) {
    cocos2d::testing::FramePump pump;
    int deaths = 0;
    Probe::create(&deaths);
    pump.frames(1);
    EXPECT_EQ(deaths, 1);
}

TEST(Vector, HoldsAReferenceOnEveryElement) {
    int deaths = 0;
    auto* a = new Probe(&deaths);
    auto* b = new Probe(&deaths);
    {
        Vector<Probe*> v;
        v.pushBack(a);
        v.pushBack(b);
        v.pushBack(nullptr); // ignored
        EXPECT_EQ(v.size(), 2);
        EXPECT_EQ(a->getReferenceCount(), 2u);
        Vector<Probe*> copy = v;
        EXPECT_EQ(a->getReferenceCount(), 3u);
        copy.eraseObject(a);
        EXPECT_EQ(a->getReferenceCount(), 2u);
        Vector<Probe*> moved = std::move(copy);
        EXPECT_EQ(b->getReferenceCount(), 3u);
        v.replace(0, b);
        EXPECT_EQ(a->getReferenceCount(), 1u);
        EXPECT_EQ(v.getIndex(b), 0);
        EXPECT_TRUE(v.contains(b));
        EXPECT_FALSE(v.contains(a));
    }
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    a->release();
    b->release();
    EXPECT_EQ(deaths, 2);
}

TEST(Map, HoldsAReferenceOnEveryValueAndReplacingReleasesTheOld) {
    int deaths = 0;
    auto* a = new Probe(&deaths);
    auto* b = new Probe(&deaths);
    {
        Map<std::string, Probe*> m;
        m.insert("k", a);
        EXPECT_EQ(a->getReferenceCount(), 2u);
        m.insert("k", b);
        EXPECT_EQ(a->getReferenceCount(), 1u);
        EXPECT_EQ(m.at("k"), b);
        EXPECT_EQ(m.at("missing"), nullptr);
        m.insert("other", a);
        EXPECT_EQ(m.size(), 2);
        EXPECT_EQ(m.erase("other"), 1u);
        EXPECT_EQ(a->getReferenceCount(), 1u);
    }
    EXPECT_EQ(b->getReferenceCount(), 1u);
    a->release();
    b->release();
    EXPECT_EQ(deaths, 2);
}

TEST(Value, ConvertsBetweenKindsLeniently) {
    EXPECT_EQ(Value("12").asInt(), 12);
    EXPECT_FLOAT_EQ(Value("2.5").asFloat(), 2.5f);
    EXPECT_EQ(Value(7).asString(), "7");
    EXPECT_TRUE(Value("true").asBool());
    EXPECT_FALSE(Value("0").asBool());
    EXPECT_TRUE(Value(3).asBool());
    EXPECT_EQ(Value(true).asString(), "true");
    EXPECT_TRUE(Value().isNull());

    ValueMap map;
    map["list"] = Value(ValueVector{Value(1), Value("two")});
    Value copy(map);
    EXPECT_EQ(copy.asValueMap().at("list").asValueVector().at(1).asString(), "two");
    EXPECT_EQ(copy, Value(map));
}

} // namespace
