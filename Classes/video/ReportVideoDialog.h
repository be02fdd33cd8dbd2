#pragma once

#include <functional>
#include <string>
#include <vector>

#include "api/records/calls_media.h"
#include "api/records/messages.h"
#include "ui/Dialog.h"

class ReportVideoItemLayout;
namespace cocos2d {
namespace ui {
class Button;
class Layout;
class ListView;
}  // namespace ui
}  // namespace cocos2d

// Reports the video on screen with one reason of the service's list,
// behind a waiting dialog; the opener's callback hears of every answer, a
// success toasts and closes, a refusal keeps the dialog with its choice.
class ReportVideoDialog : public Dialog {
public:
    static ReportVideoDialog* create(cocos2d::Node* parent, std::vector<ptc::report_reason_entity> reasons,
                                     int videoId, std::function<void()> onResponse);

    ~ReportVideoDialog() override;
    bool init() override;
    void onEnter() override;

    void submit();
    void sendComplaint();
    void onComplainResponse(int code, const std::string& body, ptc::ret_msg_response* response);

    cocos2d::ui::ListView* getList() const { return list; }
    cocos2d::ui::Button* getSubmitButton() const { return submitButton; }
    ReportVideoItemLayout* getSelected() const { return selected; }

private:
    ReportVideoDialog(cocos2d::Node* parent, std::vector<ptc::report_reason_entity> list, int id,
                      std::function<void()> done)
        : Dialog(parent), onResponse(std::move(done)), videoId(id), reasons(std::move(list)) {}

    std::function<void()> onResponse;
    int videoId = -1;
    ReportVideoItemLayout* selected = nullptr;
    std::vector<ptc::report_reason_entity> reasons;
    cocos2d::ui::Layout* content = nullptr;
    cocos2d::ui::ListView* list = nullptr;
    cocos2d::ui::Button* submitButton = nullptr;
};
