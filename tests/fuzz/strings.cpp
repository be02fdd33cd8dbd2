// The string table and the version file (XML resources of the program).
#include "FuzzHarness.h"

#include "core/Global.h"
#include "core/LanguageManager.h"

// Loads the input first as the string table and then as version information, ignoring both
// outcomes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzzText(data, size);
    // The manager is one shared instance used for every input, while the version info and error
    // text are new each time.
    LanguageManager::getInstance()->loadFromText(text);
    Global::VersionInfo info;
    std::string error;
    Global::parseVersionInfo(text, info, error);
    return 0;
}

std::vector<std::string> fuzzSeeds() {
    // The last seed holds a CDATA section and a lone surrogate reference, which XML does not allow
    // as a character.
    return {
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources><string name=\"common_sure\">确定</string>"
        "<string name=\"x\">%s(%d)</string></resources>",
        "<resources><string name=\"channel\">zerva</string><string name=\"version_code\">100</string>"
        "<string name=\"version_name\">1.0.0</string></resources>",
        "<resources>" + std::string(3000, '<') + "</resources>",
        "<resources><string name=\"a\"><![CDATA[x]]></string><string>&#xd800;</string></resources>",
    };
}
