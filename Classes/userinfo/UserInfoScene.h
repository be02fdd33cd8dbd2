#pragma once

#include <functional>
#include <string>
#include <vector>

#include "api/records/all.h"
#include "ui/ZervaScene.h"

class AnyImageView;
class Http;
class TipsLayout;
class ZervaButton;
namespace cocos2d {
class EventCustom;
class EventListenerCustom;
class LabelAtlas;
class Layer;
namespace ui {
class Button;
class ImageView;
class LoadingBar;
class Text;
}  // namespace ui
}  // namespace cocos2d

// The signed-in user's own account page: who the user is (avatar and title
// frame, nickname, VIP or SVIP, faith, level, gender, constellation, contact
// way, motto), what the account holds (memberships, gold, coins) and how it
// is used (account id, last sign-in). It wears the user's interface skin and
// is where the edits of the modify-profile menu land: the edit dialogs
// announce the user's choice, and the page sends it to the web API, stores
// the accepted value in MyUser and redraws.
class UserInfoScene : public ZervaScene {
public:
    static constexpr const char* kChooseDefaultHead = "userinfoscene_event_choosedefaulthead";
    static constexpr const char* kChooseCustomHead = "userinfoscene_event_choosecustomhead";
    static constexpr const char* kCanChangeNickname = "userinfoscene_event_canchangenickname";
    static constexpr const char* kCantChangeNickname = "userinfoscene_event_cantchangenickname";
    static constexpr const char* kChangeNickname = "userinfoscene_event_changenickname";
    static constexpr const char* kChangeNicknameOk = "userinfoscene_event_changenicknameok";
    static constexpr const char* kChangeNicknameFailed = "userinfoscene_event_changenicknamefailed";
    static constexpr const char* kGenderBirthdayOk = "userinfochangegenderbirthday_event_changeok";
    static constexpr const char* kGenderBirthdayFailed = "userinfochangegenderbirthday_event_changefailed";
    static constexpr const char* kChangeMotto = "userinfoscene_event_changemotto";
    static constexpr const char* kChangeMottoOk = "userinfoscene_event_changemottook";
    static constexpr const char* kChangeMottoFailed = "userinfoscene_event_changemottofailed";
    static constexpr const char* kModifyContact = "userinfoscene_event_modify_contact";
    static constexpr const char* kChangeSkin = "userinfoscene_event_change_skin";
    // An own picture's upload may take this long before it gives up.
    static constexpr long kUploadTimeoutMs = 60000;

    // The widgets the page updates, as built.
    struct Widgets {
        cocos2d::ui::ImageView* panelTitleBackgrounds[4] = {};  // basic, member, wallet, account
        cocos2d::ui::Button* levelQuestion = nullptr;
        cocos2d::ui::Button* faithQuestion = nullptr;
        TipsLayout* levelTips = nullptr;
        TipsLayout* faithTips = nullptr;
        cocos2d::ui::ImageView* skinBackground = nullptr;
        cocos2d::ui::ImageView* backIcon = nullptr;
        cocos2d::ui::ImageView* basicBackground = nullptr;
        cocos2d::ui::ImageView* headBackground = nullptr;
        AnyImageView* avatar = nullptr;
        AnyImageView* titleFrame = nullptr;
        cocos2d::ui::Text* levelText = nullptr;
        cocos2d::ui::Text* faithText = nullptr;
        cocos2d::ui::LoadingBar* levelBar = nullptr;
        cocos2d::ui::LoadingBar* faithBar = nullptr;
        cocos2d::ui::Text* levelProgress = nullptr;
        cocos2d::ui::Text* faithProgress = nullptr;
        cocos2d::ui::Text* nickname = nullptr;
        cocos2d::ui::ImageView* vipMark = nullptr;
        cocos2d::ui::Text* genderText = nullptr;
        cocos2d::ui::ImageView* genderIcon = nullptr;
        cocos2d::ui::Text* constellation = nullptr;
        cocos2d::ui::Text* motto = nullptr;
        cocos2d::ui::Text* contact = nullptr;
        ZervaButton* mySpaceButton = nullptr;
        ZervaButton* editButton = nullptr;
        AnyImageView* faithIcon = nullptr;
        cocos2d::LabelAtlas* faithLevelNumber = nullptr;
        cocos2d::ui::Text* pageTitle = nullptr;
        cocos2d::ui::Text* basicTitle = nullptr;
        cocos2d::ui::Text* genderTitle = nullptr;
        cocos2d::ui::Text* constellationTitle = nullptr;
        cocos2d::ui::Text* mottoTitle = nullptr;
        cocos2d::ui::Text* memberTitle = nullptr;
        cocos2d::ui::Text* walletTitle = nullptr;
        cocos2d::ui::Text* accountTitle = nullptr;
        cocos2d::ui::Text* accountIdTitle = nullptr;
        cocos2d::ui::Text* lastLoginTitle = nullptr;
        cocos2d::ui::Text* deviceTitle = nullptr;
        cocos2d::ui::ImageView* memberBackground = nullptr;
        cocos2d::ui::Text* vipValidTitle = nullptr;
        cocos2d::ui::Text* vipValidValue = nullptr;
        cocos2d::ui::Text* svipValidTitle = nullptr;
        cocos2d::ui::Text* svipValidValue = nullptr;
        ZervaButton* vipButton = nullptr;
        cocos2d::ui::ImageView* walletBackground = nullptr;
        cocos2d::ui::Text* coinText = nullptr;
        ZervaButton* rechargeButton = nullptr;
        cocos2d::ui::Text* goldText = nullptr;
        ZervaButton* missionButton = nullptr;
        cocos2d::ui::ImageView* accountBackground = nullptr;
        cocos2d::ui::Text* accountId = nullptr;
        cocos2d::ui::Text* lastLoginTime = nullptr;
        cocos2d::ui::Text* device = nullptr;
        ZervaButton* manageAccountButton = nullptr;
        cocos2d::Layer* tipsLayer = nullptr;
    };

    static UserInfoScene* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void refreshUserInfo();
    void setNicknameText(const std::string& text);
    void showRegisterPrompt();
    void requestUserSkin();
    void applySkinLook(const ptc::skin& skin);

    // A bar's percentage: done / span x 100 as single-precision floats; a
    // span of 0 gives 0 for nothing done and a full bar for more.
    static float progressPercent(int done, int span);
    // The faith bar's span: the next level's start minus this one's, or
    // when that is not above 0 the experience gathered in this level.
    static int faithSpan();
    // The contact way shown, from MyUser.
    static std::string contactText();

    const Widgets& widgets() const { return ui; }
    Http* getPendingSkinRequest() const { return pendingSkinRequest; }

protected:
    UserInfoScene() = default;
    ~UserInfoScene() override;

private:
    void buildScene();
    void buildBasicPanel(cocos2d::Node* panel);
    void buildHead(cocos2d::Node* panel);
    void buildProgressRows(cocos2d::Node* panel);
    void buildFaithIcon(cocos2d::Node* panel);
    void buildMemberPanel(cocos2d::Node* panel);
    void buildWalletPanel(cocos2d::Node* panel);
    void buildAccountPanel(cocos2d::Node* panel);
    void buildTipsLayer();

    float nicknameX() const;
    void placeNickname();
    void showGender(int iconGap);
    void showValidity(cocos2d::ui::Text* title, cocos2d::ui::Text* value, int time, float y);
    void showLevel(float minimumPercent);
    void showVipButtonTitle();
    void toggleTips(bool level);
    void hideTipsOutside(const cocos2d::Vec2& point);
    void applyDefaultLook();
    void setButtonPictures(const std::string& normal, const std::string& pressed, const std::string& disabled);

    void onUserSkinResult(int code, ptc::GetUserInfo::response* response);
    void onChooseDefaultHead(const ptc::headlist::headimg_entity& entry);
    void onChooseCustomHead(const std::string& path);
    void onHeadResult(int code, const ptc::set_headimage_result* answer);
    void onCanChangeNickname();
    void onCantChangeNickname();
    void onChangeNickname(const std::string& text);
    void onChangeNicknameOk(const std::string& text);
    void onGenderBirthdayChanged();
    void onChangeMotto(const std::string& text);
    void onChangeMottoOk(const std::string& text);
    void onModifyContact();

    void listen(const char* event, std::function<void(cocos2d::EventCustom*)> handler);
    void removeListeners();

    Http* pendingSkinRequest = nullptr;
    Widgets ui;
    bool levelQuestionTouched = false;
    bool faithQuestionTouched = false;
    cocos2d::EventListenerCustom* userListener = nullptr;
    std::vector<cocos2d::EventListenerCustom*> ownListeners;
};
