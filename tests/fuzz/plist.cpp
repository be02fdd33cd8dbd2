// Property lists (sprite-sheet descriptions): the XML reader and the point
// and rectangle texts.
#include "FuzzHarness.h"

#include "2d/CCPlistReader.h"

// Feeds the same text to the dictionary, point and rectangle parsers in turn, so one input
// exercises all three whatever it resembles.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzzText(data, size);
    std::string error;
    (void)cocos2d::parsePlistDictionary(text, &error);
    // Left unset because nothing reads them back; only the parsing itself matters here.
    float x, y, w, h;
    cocos2d::parsePlistPoint(text, &x, &y);
    cocos2d::parsePlistRect(text, &x, &y, &w, &h);
    return 0;
}

std::vector<std::string> fuzzSeeds() {
    // Covers a complete sheet, a bare rectangle, 2000 opening brackets in a row, and arrays that
    // are never closed.
    return {
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict><key>a.png</key><dict>"
        "<key>frame</key><string>{{0,0},{10,20}}</string><key>rotated</key><true/></dict></dict>"
        "<key>metadata</key><dict><key>size</key><string>{64,64}</string><key>n</key><integer>3</integer>"
        "<key>r</key><real>1.5</real><key>list</key><array><string>x</string></array></dict></dict></plist>",
        "{{1,2},{3,4}}",
        "<plist><dict>" + std::string(2000, '<') + "</dict></plist>",
        "<plist><dict><key>k</key>" + std::string(500, 'x') + "<array><array><array>",
    };
}
