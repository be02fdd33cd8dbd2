/*
 * Keeps the chosen server region in the preferences and reports it to the service when asked. A
 * choice is stored, announced and then sent; a refusal comes back through onReportAnswer, which
 * passes its message to the notice handler or to a toast. The handler is the state shared between
 * calls, and a mutex guards it.
 */
#include "api/social/SelectServerReport.h"

#include <glog/logging.h>

#include <mutex>
#include <utility>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCUserDefault.h"
#include "api/social/CommonKeys.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "ui/ToastManager.h"

namespace ptc {
namespace {

// Guards noticeHandler. Both are function-local statics, so they are built on first use and do not
// depend on the order in which other globals are set up.
std::mutex& noticeMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<void(const std::string&)>& noticeHandler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}

cocos2d::UserDefault* store() { return cocos2d::UserDefault::getInstance(); }

}  // namespace

int SelectServerReport::getAccountSelectServer() { return store()->getIntegerForKey(kAccountSelectServer, -1); }

HttpGet* SelectServerReport::setAccountSelectServer(int regionId, Report report) {
    // Stored before the dispatch, so a listener that calls getAccountSelectServer reads the new
    // region. Values of 0 or below are stored and announced too, but not reported.
    store()->setIntegerForKey(kAccountSelectServer, regionId);
    UserProfile::writeSoon();
    ui_thread::dispatch(UserProfile::EventCuscomName, const_cast<char*>(kAccountSelectServer));
    if (regionId <= 0 || report != Report::Yes) return nullptr;
    return reportRequest(regionId).send(
        [](int code, const std::string&, ReportSelectServer::response* answer) { onReportAnswer(code, answer); },
        HTTP_REQUEST_TIMEOUT);
}

ReportSelectServer::request SelectServerReport::reportRequest(int regionId) {
    auto request = withCommonKeys<ReportSelectServer::request>(ReportSelectServer::kModule, ReportSelectServer::kAction);
    request.set_region_ids(std::to_string(regionId));
    request.set_isp_id(store()->getStringForKey(kNetEnvIspId, ""));
    request.set_province_id(store()->getStringForKey(kNetEnvRegionId, ""));
    return request;
}

void SelectServerReport::setNoticeHandler(std::function<void(const std::string&)> show) {
    std::lock_guard<std::mutex> lock(noticeMutex());
    noticeHandler() = std::move(show);
}

void SelectServerReport::onReportAnswer(int code, const ReportSelectServer::response* answer) {
    // A failed transfer is dropped without a notice; what goes on from here is an answer with a
    // ret other than 0.
    if (code != 0 || !answer || answer->ret() == 0) return;
    std::function<void(const std::string&)> show;
    {
        // The handler is copied under the lock and called after it is released. A handler that
        // calls setNoticeHandler would otherwise block on the mutex its own thread holds.
        std::lock_guard<std::mutex> lock(noticeMutex());
        show = noticeHandler();
    }
    LOG(WARNING) << "server choice report refused: " << answer->msg();
    if (show) {
        show(answer->msg());
    } else {
        ToastManager::showText(answer->msg());
    }
}

}  // namespace ptc
