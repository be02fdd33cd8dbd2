// Placeholder: the dialog that shows a link as a QR code; a message with the title, the link and its tip lines until the video sharing is built.
#pragma once

#include <string>

#include "ui/DialogMessage.h"

class TvShareVideoQrDialog : public DialogMessage {
public:
    // The title is "myvideo_sharedialog_title", no ready picture.
    static TvShareVideoQrDialog* create(cocos2d::Node* parent, std::string link);
    // A ready QR picture (pictureUrl) is shown instead of encoding the link.
    static TvShareVideoQrDialog* create(cocos2d::Node* parent, std::string link, std::string title,
                                        std::string pictureUrl);

    bool init() override;

    void setInviteCode(std::string code);
    void setTopTips(std::string text);
    void setBottomTips(std::string text);

    const std::string& getLink() const { return link; }
    const std::string& getTitleText() const { return title; }
    const std::string& getPictureUrl() const { return pictureUrl; }
    const std::string& getTopTips() const { return topTips; }
    const std::string& getBottomTips() const { return bottomTips; }

private:
    TvShareVideoQrDialog(cocos2d::Node* parent, std::string link, std::string title, std::string pictureUrl)
        : DialogMessage(parent), link(std::move(link)), title(std::move(title)), pictureUrl(std::move(pictureUrl)) {}

    void showTexts();

    std::string link;
    std::string title;
    std::string pictureUrl;
    std::string inviteCode;
    std::string topTips;
    std::string bottomTips;
};
