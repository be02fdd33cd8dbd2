// The local page server's judgement of who asks: the headers that name the
// page behind a request (Origin, Referer, Sec-Fetch-Site and the web view's
// mark), one a line of the input, and each line as a page's address.
#include "FuzzHarness.h"

#include "core/CoreSettings.h"
#include "net/localserver/PageOrigins.h"

namespace {

constexpr char kKey[] = "0123456789abcdef0123456789abcdef";
constexpr int kPort = 4321;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Listed at the first input rather than by a global's initialiser: the
    // fuzzing build links the settings from an archive after this file, so
    // their own globals are not yet made while this file's are.
    static const bool listed = [] {
        CoreSettings::setWebPageHosts({"pages.zerva.test", "127.0.0.1:5555", "[::1]:5555"});
        CoreSettings::setWebIdentityHosts({"id.zerva.test"});
        return true;
    }();
    (void)listed;
    const std::string text = fuzzText(data, size);
    std::vector<std::string> lines;
    for (size_t start = 0; lines.size() < 4;) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // A line of one "-" stands for a header that is not there.
    auto header = [&](size_t i) { return i < lines.size() && lines[i] != "-" ? lines[i].c_str() : nullptr; };
    PageOrigins::Asker asker;
    asker.origin = header(0);
    asker.referer = header(1);
    asker.fetchSite = header(2);
    asker.mark = header(3);
    (void)PageOrigins::judge(asker, kKey, kPort);
    for (const std::string& line : lines) {
        (void)PageOrigins::isServicePage(line);
        (void)PageOrigins::isThisServer(line, kPort);
    }
    return 0;
}

std::vector<std::string> fuzzSeeds() {
    const std::string key = kKey;
    return {
        "https://pages.zerva.test\n-\n-\n-",
        "-\nhttps://pages.zerva.test/a.html?port=1\n-\n-",
        "-\n-\nnone\n-",
        "-\n-\ncross-site\n-",
        "-\n-\n-\n" + key + " http://127.0.0.1:5555",
        "-\n-\n-\n" + key + " http://127.0.0.1:4321 https://pages.zerva.test",
        "null\n-\n-\n" + key + " https://[::1]:5555",
        "-\n-\n-\n" + key + "  \n",
        "https://user@pages.zerva.test:99999\nhttp://[\n\n" + key,
    };
}
