// The account page's basic panel, on the left: the avatar in its title
// frame, the nickname with the VIP mark and the faith icon, the level and
// faith bars, gender, constellation, the contact way, the motto and the two
// buttons under them (my space, edit).
#pragma once

#include <string>

#include "ui/WidgetsForward.h"
#include "userinfo/UserInfoPanel.h"

class AnyImageView;
class ZervaButton;
namespace cocos2d {
class LabelAtlas;
}  // namespace cocos2d

struct UserInfoBasicWidgets {
    cocos2d::ui::ImageView* basicBackground = nullptr;
    cocos2d::ui::ImageView* basicTitleBackground = nullptr;
    cocos2d::ui::Text* basicTitle = nullptr;
    cocos2d::ui::ImageView* headBackground = nullptr;
    AnyImageView* avatar = nullptr;
    AnyImageView* titleFrame = nullptr;
    cocos2d::ui::Text* nickname = nullptr;
    cocos2d::ui::ImageView* vipMark = nullptr;
    AnyImageView* faithIcon = nullptr;
    cocos2d::LabelAtlas* faithLevelNumber = nullptr;
    cocos2d::ui::Text* levelText = nullptr;
    cocos2d::ui::Text* faithText = nullptr;
    cocos2d::ui::LoadingBar* levelBar = nullptr;
    cocos2d::ui::LoadingBar* faithBar = nullptr;
    cocos2d::ui::Text* levelProgress = nullptr;
    cocos2d::ui::Text* faithProgress = nullptr;
    cocos2d::ui::Text* genderTitle = nullptr;
    cocos2d::ui::Text* genderText = nullptr;
    cocos2d::ui::ImageView* genderIcon = nullptr;
    cocos2d::ui::Text* constellationTitle = nullptr;
    cocos2d::ui::Text* constellation = nullptr;
    cocos2d::ui::Text* contact = nullptr;
    cocos2d::ui::Text* mottoTitle = nullptr;
    cocos2d::ui::Text* motto = nullptr;
    ZervaButton* mySpaceButton = nullptr;
    ZervaButton* editButton = nullptr;
};

class UserInfoBasicPanel : public UserInfoPanelOf<UserInfoBasicWidgets> {
public:
    using Widgets = UserInfoBasicWidgets;

    void build(cocos2d::Node* panel) override;
    void refresh() override;
    void showDefaultLook() override;
    void showSkinLook(const ptc::skin_color_entity& colours) override;
    void showFrame(bool shown) override;

    void setNickname(const std::string& text);
    void showAvatar(const std::string& url);
    // After the gender and birthday dialog: a gender not set shows nothing.
    void showGenderBirthday();
    void showMotto(const std::string& text);
    void showContactWay();

private:
    void buildHead(cocos2d::Node* panel);
    void buildFaithIcon(cocos2d::Node* panel);
    void buildProgressRows(cocos2d::Node* panel);
    void buildDetails(cocos2d::Node* panel);
    float nicknameX() const;
    void placeNickname();
    void showGender(int iconGap);
    void showLevel(float minimumPercent);
    void placeBars();
};
