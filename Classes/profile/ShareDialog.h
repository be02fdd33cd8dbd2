// Placeholder: the share dialog (QQ friend, QZone, WeChat friend and circle,
// Weibo, QR code) of a page's share; an empty dialog until its subsystem
// builds it. Its success reports use Global::shareType and shareId.
#pragma once

#include <string>

#include "ui/Dialog.h"

class ShareDialog : public Dialog {
public:
    static ShareDialog* create(cocos2d::Node* parent, const std::string& title, const std::string& content,
                               const std::string& pic, const std::string& url);

    const std::string& getTitle() const { return title; }
    const std::string& getShareContent() const { return shareContent; }
    const std::string& getPicture() const { return picture; }
    const std::string& getUrl() const { return url; }

private:
    ShareDialog(cocos2d::Node* parent, std::string shareTitle, std::string content, std::string pic,
                std::string link)
        : Dialog(parent), title(std::move(shareTitle)), shareContent(std::move(content)), picture(std::move(pic)),
          url(std::move(link)) {}

    std::string title;
    std::string shareContent;
    std::string picture;
    std::string url;
};
