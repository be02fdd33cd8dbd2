/*
 * Sends a complaint about one video with the reason picked in the base dialog's list, and reacts
 * to the service's answer. A press on submit passes the base check, becomes a request and ends in
 * the answer handler, which decides whether the dialog closes.
 */
#include "video/ReportVideoDialog.h"

#include <new>

#include "api/social/RequestWithWaiting.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "ui/ToastManager.h"

ReportVideoDialog* ReportVideoDialog::create(cocos2d::Node* parent, std::vector<ptc::report_reason_entity> reasons,
                                             int videoId, std::function<void()> onResponse) {
    return createNode<ReportVideoDialog>(parent, std::move(reasons), videoId, std::move(onResponse));
}

ReportVideoDialog::~ReportVideoDialog() = default;

void ReportVideoDialog::submit() {
    if (refuseWithoutReason()) return;
    sendComplaint();
}

void ReportVideoDialog::sendComplaint() {
    // Without a chosen row the id becomes -1, so a direct call sends nothing, just as with a video
    // id of 0 or below.
    const int reasonId = selected ? selected->getReason().id() : -1;
    if (videoId <= 0 || reasonId <= 0) return;
    ptc::ComplainVideoByVideoId::request request;
    fillRequestIdentity(request, "video", "complain_video");
    request.set_video_id(videoId);
    request.set_complain_reason_id(reasonId);
    requestWithWaiting(
        request,
        [this](int code, const std::string& body, ptc::ret_msg_response* response) {
            onComplainResponse(code, body, response);
        },
        kRequestErrorToast, cocos2d::Director::getInstance()->getRunningScene(), this);
}

void ReportVideoDialog::onComplainResponse(int code, const std::string&, ptc::ret_msg_response* response) {
    if (code != 0 || !response) return;
    // Runs before ret is looked at: with code 0 and ret 5 the opener is still called, but the
    // dialog stays open.
    if (onResponse) onResponse();
    if (response->ret() == 0) {
        ToastManager::showKey("gamevideo_report_success_tips");
        dismiss();
    }
}
