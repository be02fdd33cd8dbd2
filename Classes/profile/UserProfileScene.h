#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/records/all.h"
#include "profile/ProfileRelations.h"
#include "ui/ZervaScene.h"

namespace cocos2d {
class EventCustom;
namespace ui {
class Layout;
class ScrollView;
class Text;
class Widget;
}  // namespace ui
}  // namespace cocos2d

class TitleColorButton;

// One player's profile page: his basic information in a horizontally
// scrolling row of blocks, and, on another player's page, what the user can
// do about him: follow or chat (or lift the blacklist) and the "more" list
// (message, remark, unfollow, remove a fan, blacklist, report). The user's
// own page has his edit and skin buttons instead. Mode 1 is the user's own
// page opened by the profile shop to try a skin on.
class UserProfileScene : public ZervaScene {
public:
    static constexpr char kName[] = "UserProfileScene";

    static UserProfileScene* create(int accountId);
    static UserProfileScene* create(int accountId, int mode, ptc::skin skin, ptc::chargepoint_entity chargepoint);

    ~UserProfileScene() override;
    bool init() override;

    // (Re)loads the relation and the player's record.
    void loadProfile();
    void refresh() { loadProfile(); }
    void requestRelation();
    // Sends the relation change; blacklisting first drops the player from
    // the chat's partner list.
    void changeRelation(int action, int accountId);
    // A text to the player over instant messaging, filed once it is sent.
    void sendTextMessage(const std::string& text);
    void updateScrollSize();
    void layoutBlocks();

    int getAccountId() const { return accountId; }
    int getMode() const { return mode; }
    const ptc::skin& getSkin() const { return tryOnSkin; }
    const ptc::chargepoint_entity& getChargepoint() const { return tryOnChargepoint; }
    bool isOwnPage() const;
    int getRelation() const { return relation; }
    const ptc::userinfo& getUser() const { return user; }
    TitleColorButton* getPrimaryButton() const { return primaryButton; }
    TitleColorButton* getMoreButton() const { return moreButton; }
    cocos2d::ui::Widget* getEditButton() const { return editButton; }
    cocos2d::ui::Widget* getSkinButton() const { return skinButton; }
    cocos2d::ui::Text* getPageTitle() const { return pageTitle; }
    cocos2d::ui::ScrollView* getScrollView() const { return scrollView; }
    size_t getPendingMessageCount() const { return sentTexts.size(); }

    // What the two buttons do.
    void onPrimaryButton();
    void onMoreButton();

private:
    UserProfileScene(int account, int pageMode, ptc::skin skin, ptc::chargepoint_entity chargepoint)
        : accountId(account), mode(pageMode), tryOnSkin(std::move(skin)), tryOnChargepoint(std::move(chargepoint)) {}

    void initBasicInfo();
    void onRelation(const ptc::GetUserRelation::response& answer);
    void onRelationChanged(int code, const ptc::ReportRelationChange::response* answer, int account, int action);
    void setRelationTitles();
    void fillUserInfo(const ptc::userinfo& record);
    void onSendStatus(cocos2d::EventCustom* event);
    void openRemarkDialog(cocos2d::EventCustom* event);

    profile_relation::SentTexts sentTexts;
    cocos2d::ui::ScrollView* scrollView = nullptr;
    int accountId;
    cocos2d::ui::Layout* basicCard = nullptr;
    TitleColorButton* primaryButton = nullptr;
    TitleColorButton* moreButton = nullptr;
    cocos2d::ui::Widget* editButton = nullptr;
    cocos2d::ui::Widget* skinButton = nullptr;
    cocos2d::ui::Text* pageTitle = nullptr;
    cocos2d::ui::Text* mottoText = nullptr;
    cocos2d::ui::Text* contactText = nullptr;
    cocos2d::ui::Text* levelText = nullptr;
    ptc::userinfo user;
    int relation = 0;
    int mode;
    ptc::skin tryOnSkin;
    ptc::chargepoint_entity tryOnChargepoint;
    std::vector<cocos2d::ui::Layout*> blocks;
};
