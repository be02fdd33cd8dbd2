#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "api/records/all.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"
#include "userinfo/UserInfoBasicPanel.h"
#include "userinfo/UserInfoLevelTips.h"
#include "userinfo/UserInfoSidePanels.h"

class Http;
class ZervaButton;
namespace cocos2d {
class EventCustom;
class EventListenerCustom;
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

    // What the page shows, as built: each panel's widgets, and the page's own
    // (the skin's picture, the back icon, the page title). A view for readers
    // of the page; the panels own what they build.
    struct Widgets : UserInfoBasicPanel::Widgets,
                     UserInfoMemberPanel::Widgets,
                     UserInfoWalletPanel::Widgets,
                     UserInfoAccountPanel::Widgets,
                     UserInfoLevelTips::Widgets {
        cocos2d::ui::ImageView* panelTitleBackgrounds[4] = {};  // basic, member, wallet, account
        cocos2d::ui::ImageView* skinBackground = nullptr;
        cocos2d::ui::ImageView* backIcon = nullptr;
        cocos2d::ui::Text* pageTitle = nullptr;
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

    Widgets widgets() const;
    Http* getPendingSkinRequest() const { return pendingSkinRequest; }

protected:
    friend struct CreateNodeAccess;
    UserInfoScene() = default;
    ~UserInfoScene() override;

private:
    void buildScene();
    void applyDefaultLook();
    void setButtonPictures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    // The four panels, left first, then the side panels top to bottom.
    std::array<UserInfoPanel*, 4> panels();
    // The buttons of every panel, for the skin's pictures.
    std::vector<ZervaButton*> buttons() const;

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
    UserInfoBasicPanel basic;
    UserInfoMemberPanel member;
    UserInfoWalletPanel wallet;
    UserInfoAccountPanel account;
    UserInfoLevelTips tips;
    cocos2d::ui::ImageView* skinBackground = nullptr;
    cocos2d::ui::ImageView* backIcon = nullptr;
    cocos2d::ui::Text* pageTitle = nullptr;
    cocos2d::EventListenerCustom* userListener = nullptr;
    std::vector<cocos2d::EventListenerCustom*> ownListeners;
};
