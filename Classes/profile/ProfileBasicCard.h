// The first block of the profile page, "basicInfoLayout": the player's card
// with his head in its title frame, the name row (VIP icon, nickname, faith
// icon with its level), the gender icon, level and constellation, contact
// way and motto, and two buttons: on the user's own page edit and skins, on
// another player's the relation button and "more".
#pragma once

#include <functional>
#include <string>

#include "api/records/all.h"
#include "ui/WidgetsForward.h"

class AnyImageView;
class TitleColorButton;
namespace cocos2d {
class LabelAtlas;
}  // namespace cocos2d

class ProfileBasicCard {
public:
    struct Actions {
        std::function<void()> skins;
        std::function<void()> primary;
        std::function<void()> more;
    };

    // The block, built for the user's own page or another player's; the
    // first button takes the focus.
    cocos2d::ui::Layout* build(bool ownPage, Actions actions);
    // The player's record on the card.
    void fill(const ptc::userinfo& user);
    // No record of the player: the card says why where his level would
    // stand, and offers nothing to do for him.
    void showMissing(const std::string& why);
    // Lays the name row out again once the faith icon's picture is there.
    void relayoutNameRow();
    // The faith picture the row waited for has come with its size.
    bool faithPictureReady() const;

    cocos2d::ui::Layout* getCard() const { return card; }
    cocos2d::ui::ImageView* getPanelPicture() const { return panelPicture; }
    cocos2d::ui::Layout* getNameRow() const { return nameRow; }
    cocos2d::ui::Text* getNameText() const { return nameText; }
    cocos2d::ui::ImageView* getVipIcon() const { return vipIcon; }
    AnyImageView* getFaithIcon() const { return faithIcon; }
    cocos2d::LabelAtlas* getFaithDigits() const { return faithDigits; }
    cocos2d::ui::ImageView* getHeadBackground() const { return headBackground; }
    cocos2d::ui::ImageView* getSexIcon() const { return sexIcon; }
    cocos2d::ui::Text* getLevelText() const { return levelText; }
    cocos2d::ui::Text* getContactText() const { return contactText; }
    cocos2d::ui::Text* getMottoText() const { return mottoText; }
    TitleColorButton* getPrimaryButton() const { return primaryButton; }
    TitleColorButton* getMoreButton() const { return moreButton; }
    cocos2d::ui::Widget* getEditButton() const { return editButton; }
    cocos2d::ui::Widget* getSkinButton() const { return skinButton; }

private:
    void buildHead();
    void buildLines();
    void buildButtons(bool ownPage, Actions actions);
    void buildNameRow(const ptc::userinfo& user);
    void layoutNameRow();
    void showSex(int gender);

    cocos2d::ui::Layout* card = nullptr;
    cocos2d::ui::ImageView* panelPicture = nullptr;
    cocos2d::ui::ImageView* headBackground = nullptr;
    AnyImageView* avatar = nullptr;
    AnyImageView* accountTitle = nullptr;
    cocos2d::ui::Layout* nameRow = nullptr;
    cocos2d::ui::Text* nameText = nullptr;
    cocos2d::ui::ImageView* vipIcon = nullptr;
    AnyImageView* faithIcon = nullptr;
    cocos2d::LabelAtlas* faithDigits = nullptr;
    cocos2d::ui::ImageView* sexIcon = nullptr;
    cocos2d::ui::Text* levelText = nullptr;
    cocos2d::ui::Text* contactText = nullptr;
    cocos2d::ui::Text* mottoText = nullptr;
    TitleColorButton* primaryButton = nullptr;
    TitleColorButton* moreButton = nullptr;
    cocos2d::ui::Widget* editButton = nullptr;
    cocos2d::ui::Widget* skinButton = nullptr;
    // The faith icon's picture came without a size in the faith table: the
    // row waits for it.
    bool nameRowWaiting = false;
    bool faithPictureArrived = false;
};
