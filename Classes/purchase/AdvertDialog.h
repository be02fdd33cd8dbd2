// The home page's advert pop-up: one advert picture in a frame. A click on
// the picture opens the advert's target, reports the click and closes the
// pop-up. A normal advert closes at once by its corner icon, B or a touch
// beside it; a compulsory one counts three seconds down in that corner first
// and ignores B and outside touches until the icon replaces the counter.
#pragma once

#include <string>

#include "api/records/account.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class AnyImageView;

class AdvertDialog : public Dialog {
public:
    static constexpr float kPictureWidth = 647;
    static constexpr float kPictureHeight = 707;
    static constexpr int kCountdownSeconds = 3;
    // Asks the picture hosts for the picture at the frame's size, rounded.
    static constexpr const char* kPictureQuery = "x-oss-process=image/resize,w_647,h_707/rounded-corners,r_10/format,png";

    // Over the running scene; null on failure. The caller shows it.
    static AdvertDialog* create(const ptc::homepage_ad_entity& advert);

    ~AdvertDialog() override;
    void onEnter() override;
    void onExit() override;
    bool init() override;

    // The countdown step, once a second while a compulsory advert counts.
    void updateTime(float elapsed);
    // Sends the click statistics of the advert; the answer is ignored.
    void reportClick();

    // The address the picture is loaded from: on either picture host with
    // the processing query joined once ("&" after a query of its own).
    static std::string pictureAddress(const std::string& address);

    const ptc::homepage_ad_entity& getAdvert() const { return advert; }
    int getCountdown() const { return countdown; }
    AnyImageView* getPicture() const { return picture; }
    cocos2d::ui::Button* getFrame() const { return frame; }
    cocos2d::ui::ImageView* getCloseIcon() const { return closeIcon; }
    cocos2d::ui::ImageView* getTimeBackground() const { return timeBackground; }
    cocos2d::ui::Text* getTimeLabel() const { return timeLabel; }

private:
    friend struct CreateNodeAccess;
    explicit AdvertDialog(ptc::homepage_ad_entity record);

    void onPictureClicked();
    // The countdown is over (or cut short): the icon shows, B and an outside
    // touch close the dialog.
    void becomeClosable();

    int countdown = kCountdownSeconds;
    ptc::homepage_ad_entity advert;
    cocos2d::ui::Text* timeLabel = nullptr;
    cocos2d::ui::ImageView* closeIcon = nullptr;
    cocos2d::ui::ImageView* timeBackground = nullptr;
    cocos2d::ui::Layout* contentLayout = nullptr;
    cocos2d::ui::Button* frame = nullptr;
    AnyImageView* picture = nullptr;
};
