#pragma once

#include <string>

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class EventListenerCustom;
}  // namespace cocos2d

// The share action's dialog: one link with a title, a text and a picture,
// offered to five social networks or as a QR code. A share handed on, and
// the QR code at once, are reported with the router's Global::shareType and
// shareId; while shown, every "share_video" event sends a video share report.
class ShareDialog : public Dialog {
public:
    static ShareDialog* create(cocos2d::Node* parent, const std::string& title, const std::string& content,
                               const std::string& pic, const std::string& url);

    ~ShareDialog() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    const std::string& getTitle() const { return title; }
    const std::string& getShareContent() const { return shareContent; }
    const std::string& getPicture() const { return picture; }
    const std::string& getUrl() const { return url; }
    cocos2d::ui::ListView* getTiles() const { return tiles; }
    cocos2d::ui::Button* getQrButton() const { return qrButton; }

    void shareToQQFriend() { shareTo(0); }
    void shareToQZone() { shareTo(1); }
    void shareToWxFriend() { shareTo(2); }
    void shareToWxCircle() { shareTo(3); }
    void shareToWeibo() { shareTo(4); }
    void showQrCode();
    static void onShareResult(int platform, int resultCode, const std::string& errorMessage);

private:
    friend struct CreateNodeAccess;
    ShareDialog(cocos2d::Node* parent, std::string shareTitle, std::string content, std::string pic,
                std::string link)
        : Dialog(parent), title(std::move(shareTitle)), shareContent(std::move(content)), picture(std::move(pic)),
          url(std::move(link)) {}

    void shareTo(size_t network);

    std::string title;
    std::string shareContent;
    std::string picture;
    std::string url;
    // Nothing hands the dialog a video: the report leaves the key out.
    int videoId = 0;
    cocos2d::EventListenerCustom* shareListener = nullptr;
    cocos2d::ui::Layout* content = nullptr;
    cocos2d::ui::ListView* tiles = nullptr;
    cocos2d::ui::Button* qrButton = nullptr;
};
