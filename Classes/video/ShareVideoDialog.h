#pragma once

#include <string>

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class EventListenerCustom;
}  // namespace cocos2d

// Offers one video to five social networks and as a QR code, with share
// statistics; a share handed on (status 200) is reported to the web API
// through "share_video", which the dialog listens for while it is shown.
class ShareVideoDialog : public Dialog {
public:
    // The resize suffix of the service's picture host.
    static constexpr const char* kPictureSuffix = "@448w_90Q_1x.jpg";

    static ShareVideoDialog* create(cocos2d::Node* parent, std::string videoName, std::string gameName,
                                    std::string pictureUrl, std::string shareLink);

    ~ShareVideoDialog() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The video the share report names (0: none, the key stays out).
    void setVideoId(int id) { videoId = id; }
    int getVideoId() const { return videoId; }
    const std::string& getPictureUrl() const { return pictureUrl; }
    // The link a network (its link type) or the QR code gets.
    std::string linkFor(const char* type) const;
    cocos2d::ui::ListView* getTiles() const { return tiles; }
    cocos2d::ui::Button* getQrButton() const { return qrButton; }

    void shareTo(size_t network);
    void showQrCode();
    // The result a network's hand-over answers with.
    static void onShareResult(size_t network, int status, const std::string& message);

private:
    friend struct CreateNodeAccess;
    ShareVideoDialog(cocos2d::Node* parent, std::string videoName, std::string gameName, std::string pictureUrl,
                     std::string shareLink);

    int videoId = 0;
    cocos2d::EventListenerCustom* shareListener = nullptr;
    std::string videoName;
    std::string gameName;
    std::string pictureUrl;
    std::string shareLink;
    cocos2d::ui::Layout* content = nullptr;
    cocos2d::ui::ListView* tiles = nullptr;
    cocos2d::ui::Button* qrButton = nullptr;
};
