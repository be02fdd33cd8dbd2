// The local page server's queries: the query reader and the preparation of
// every page action from it.
#include "FuzzHarness.h"

#include "net/localserver/PageActions.h"
#include "net/localserver/QueryParams.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QueryParams query = QueryParams::fromUri(fuzzText(data, size));
    const std::string* action = query.find("action_page");
    const int number = action ? std::atoi(action->c_str()) : static_cast<int>(size % 200);
    // prepare may refuse a value by throwing; the server catches that.
    try {
        (void)PageActions::prepare(number, query);
    } catch (const std::exception&) {
    }
    return 0;
}

std::vector<std::string> fuzzSeeds() {
    std::vector<std::string> seeds = {
        "/cb?action_page=1&game_id=7",
        "/cb?action_page=12",
        "/cb?action_page=3&url=https%3A%2F%2Fexample.com%2F&title=%E4%BD%A0",
        "/?action_page=99999999999999999999&%zz=%&&=&a",
        "/wechat?unionid=u&openid=o&state=s&code=c",
    };
    for (const auto& row : PageActions::table()) seeds.push_back("/cb?action_page=" + std::to_string(row.action));
    return seeds;
}
