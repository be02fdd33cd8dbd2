/*
 * Brings up a signed-in session with a page on the director, and takes the shared state down again
 * in a set order. The request queries filter the log of the test server afresh on each call, and
 * the pump helpers repeat such checks while frames run, until one holds or the wait gives up.
 * Region records are built here as well, independent of the session.
 */
#include "SpeedTestSupport.h"

#include <algorithm>
#include <cstdlib>

#include "core/WorkThread.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedTest.h"
#include "ui/DialogWaiting.h"

namespace speedtest_test {

namespace {
// Before anything opens the preferences.
[[maybe_unused]] const bool kScratchReady = !webapi_test::scratchRoot().empty();
}  // namespace

void SpeedTestFixture::SetUp() {
    setUp(webapi_test::ProfileKeys::SignedIn);
    // When the session did not come up, no page is put on its director.
    if (HasFatalFailure()) return;
    // The service takes the reports and the region choices.
    api.answer("Anony", "report", webapitest::WebApiTestServer::success());
    api.answer("Anony", "accept_select_area", webapitest::WebApiTestServer::success());
    page = cocos2d::ZervaVirtualScene::create();
    runPage(page);
}

void SpeedTestFixture::TearDown() {
    // The measurement, the region list and the worker are shared by the whole process and would
    // otherwise carry over into the next case.
    SpeedTest::setMeasurement(nullptr);
    RegionManager::destroyInstance();
    leavePage();
    // The toasts time their slots on the delayed-task worker: it ends with
    // the case, before the next one makes a new director.
    WorkThread::destroyInstance();
    tearDown();
}

std::vector<webapitest::WebApiRequest> SpeedTestFixture::requestsOf(const std::string& module,
                                                                     const std::string& action) const {
    std::vector<webapitest::WebApiRequest> found;
    for (const auto& request : api.requests()) {
        if (request.module() == module && request.action() == action) found.push_back(request);
    }
    return found;
}

std::vector<int> SpeedTestFixture::statistics() const {
    std::vector<int> ids;
    for (const auto& request : api.requests()) {
        // Requests without an action id are not statistics and are skipped.
        if (request.has("action_id")) ids.push_back(static_cast<int>(request.intParam("action_id", -1)));
    }
    return ids;
}

bool SpeedTestFixture::pumpUntilStatistic(int actionId) {
    return pumpUntil([&] {
        const std::vector<int> ids = statistics();
        return std::find(ids.begin(), ids.end(), actionId) != ids.end();
    });
}

bool SpeedTestFixture::pumpUntilNoWaiting() {
    return pumpUntil([] { return childrenOf<DialogWaiting>(window()).empty(); });
}

ptc::Region region(int id, const std::string& name, std::optional<int> kbps) {
    ptc::Region r;
    r.set_id(id);
    // An empty name becomes one made from the id: region(5) is called "区5".
    r.set_name(name.empty() ? "区" + std::to_string(id) : name);
    r.set_speed_test_addr("127.0.0.1");
    r.set_speed_test_addr_backup("");
    r.set_speed_test_ws_port("1");
    // Without kbps the record has no last test at all, which differs from a test that measured 0.
    if (kbps) {
        ptc::last_speed_test_entity last;
        last.set_region_id(id);
        last.set_kbps(*kbps);
        last.set_ping(20);
        r.set_last_speed_test(last);
    }
    return r;
}

}  // namespace speedtest_test
