#pragma once

#include <functional>
#include <string>
#include <vector>

#include "api/records/calls_media.h"
#include "api/records/messages.h"
#include "video/ReportVideoItemLayout.h"

// Reports the video on screen with one reason of the service's list,
// behind a waiting dialog; the opener's callback hears of every answer, a
// success toasts and closes, a refusal keeps the dialog with its choice.
class ReportVideoDialog : public ReportReasonsDialog {
public:
    static ReportVideoDialog* create(cocos2d::Node* parent, std::vector<ptc::report_reason_entity> reasons,
                                     int videoId, std::function<void()> onResponse);

    ~ReportVideoDialog() override;

    void submit() override;
    void sendComplaint();
    void onComplainResponse(int code, const std::string& body, ptc::ret_msg_response* response);

private:
    friend struct CreateNodeAccess;
    ReportVideoDialog(cocos2d::Node* parent, std::vector<ptc::report_reason_entity> list, int id,
                      std::function<void()> done)
        : ReportReasonsDialog(parent, std::move(list), "gamevideo_report_dialog_title"),
          onResponse(std::move(done)),
          videoId(id) {}

    std::function<void()> onResponse;
    int videoId = -1;
};
