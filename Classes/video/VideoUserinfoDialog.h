#pragma once

#include <string>

#include "api/records/account.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class AnyImageView;
namespace cocos2d {
class Label;
}  // namespace cocos2d

// A read-only card of the author of a bullet comment: round avatar with his
// title frame, nickname in his membership's colour, VIP or SVIP badge,
// gender, level, star sign, motto and one contact way; one button closes
// it, the other opens his profile page. Everything comes from the record.
class VideoUserinfoDialog : public Dialog {
public:
    static constexpr int kTagProfileButton = 9527;

    struct Membership {
        const char* badge;       // null: none
        const char* background;  // the avatar's background frame
        cocos2d::Color3B colour; // the nickname's
    };
    static Membership membershipOf(const ptc::userinfo& user);
    // "title:value" of the first contact the user shows, else the text of
    // "userprofile_contact_empty".
    static std::string contactText(const ptc::userinfo& user);

    static VideoUserinfoDialog* create(ptc::userinfo user);

    ~VideoUserinfoDialog() override;
    bool init() override;
    void onEnter() override;

    void openProfile();
    const ptc::userinfo& getUser() const { return user; }
    cocos2d::ui::Layout* getPanel() const { return panel; }
    cocos2d::ui::ImageView* getBadge() const { return badge; }
    cocos2d::ui::ImageView* getAvatarBackground() const { return avatarBackground; }
    cocos2d::Label* getNickname() const { return nickname; }
    cocos2d::ui::ImageView* getGenderIcon() const { return genderIcon; }
    cocos2d::Label* getStarSign() const { return starSign; }
    cocos2d::ui::Text* getMotto() const { return motto; }
    cocos2d::Label* getContact() const { return contact; }
    AnyImageView* getTitleFrame() const { return titleFrame; }
    const std::string& getTitleAddress() const { return titleAddress; }
    cocos2d::ui::Button* getCloseButton() const { return closeButton; }
    cocos2d::ui::Button* getProfileButton() const { return profileButton; }

private:
    friend struct CreateNodeAccess;
    explicit VideoUserinfoDialog(ptc::userinfo record) : Dialog(nullptr), user(std::move(record)) {}
    void addHead(const Membership& look);
    void addNameLines(const Membership& look);
    void addMotto();

    ptc::userinfo user;
    cocos2d::ui::Layout* panel = nullptr;
    cocos2d::ui::ImageView* badge = nullptr;
    cocos2d::ui::ImageView* avatarBackground = nullptr;
    cocos2d::Label* nickname = nullptr;
    cocos2d::ui::ImageView* genderIcon = nullptr;
    cocos2d::Label* starSign = nullptr;
    cocos2d::ui::Text* motto = nullptr;
    cocos2d::Label* contact = nullptr;
    AnyImageView* titleFrame = nullptr;
    std::string titleAddress;
    cocos2d::ui::Button* closeButton = nullptr;
    cocos2d::ui::Button* profileButton = nullptr;
};
