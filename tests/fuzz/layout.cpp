// Layout files (our own text format of nodes and timelines).
#include "FuzzHarness.h"

#include "base/CCAutoreleasePool.h"
#include "cocostudio/CSLoader.h"
#include "cocostudio/CCActionTimeline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // What the loader makes is autoreleased: gone again with this pool.
    cocos2d::AutoreleasePool pool;
    const std::string text = fuzzText(data, size);
    std::string error;
    (void)cocos2d::CSLoader::createNodeFromText(text, &error);
    (void)cocos2d::CSLoader::createTimelineFromText(text, &error);
    return 0;
}

std::vector<std::string> fuzzSeeds() {
    return {
        "node Layer name=root size=1920,1080\n"
        "  node Text name=title text=\"hello\" fontsize=30 pos=10,20 opacity=0\n"
        "  node Sprite name=icon file=image/a.png anchor=0.5,0.5 scale=2\n"
        "timeline duration=31\n"
        "  track title opacity\n"
        "    0 0\n"
        "    30 255\n",
        "node Layer\n" + std::string(300, ' ') + "node Text\n",
        "timeline duration=-1\n  track . position\n    99999999999 1 2\n",
    };
}
