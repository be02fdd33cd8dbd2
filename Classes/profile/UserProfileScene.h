#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/records/all.h"
#include "core/LivenessToken.h"
#include "profile/ProfileBasicCard.h"
#include "profile/ProfileRelations.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

namespace cocos2d {
class EventCustom;
class LabelAtlas;
}  // namespace cocos2d

namespace Tarnix {
struct GlsAccountStatus;
struct GlsRoomRecord;
}  // namespace Tarnix

class AchievementItem;
class AnyImageView;
class GLSEventData;
class CountInfoLayout;
class PicAndName;
class SkinDialog;
class TestSkinShade;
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
    // Each block's title picture, shown in place of its title text by a
    // skin whose sheet has one.
    static constexpr char kTitlePictureName[] = "titlePicture";

    static UserProfileScene* create(int accountId);
    static UserProfileScene* create(int accountId, int mode, ptc::skin skin, ptc::chargepoint_entity chargepoint);

    ~UserProfileScene() override;
    bool init() override;
    void onEnter() override;
    // The online-status poll, every 15 seconds while the page runs.
    void update(float dt) override;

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
    // Turns the answer to the page's user-info request into the page.
    void fillUserInfo(int code, const std::string& body, ptc::GetUserInfo::response* response);
    // Lays the name row out again once the faith icon's picture is there.
    void relayoutNameRow();
    // Keeps the newly focused widget's block on the screen.
    void onFocusChanged(cocos2d::ui::Widget* lost, cocos2d::ui::Widget* gained);
    // The online state of the player as the status table has it.
    void onOnlineStatus(cocos2d::EventCustom* event);

    // The status item was clicked: 1 watches the player's game, 2 asks the
    // lobby about his room (the answer comes as lobby event 13).
    void onCountItemClicked(int action);
    // The lobby's answer about the player's room while a join is pending:
    // its refusal toasted, a full room said, else the join after the
    // user's own games were checked.
    void onRoomInfoResult(GLSEventData* event);
    // The join chain for the player's room.
    void joinPlayerRoom(const Tarnix::GlsRoomRecord& room);
    // The spectate chain for the player's running game, unless it is the
    // user's own or has all the watchers it allows.
    void watchRunningGame();
    // The lobby's last word on what the player does.
    const Tarnix::GlsAccountStatus& getAccountStatus() const;
    int getLastCountItem() const { return lastCountItem; }

    int getAccountId() const { return accountId; }
    int getMode() const { return mode; }
    const ptc::skin& getSkin() const { return tryOnSkin; }
    const ptc::chargepoint_entity& getChargepoint() const { return tryOnChargepoint; }
    bool isOwnPage() const;
    int getRelation() const { return relation; }
    const ptc::userinfo& getUser() const { return user; }
    TitleColorButton* getPrimaryButton() const { return card.getPrimaryButton(); }
    TitleColorButton* getMoreButton() const { return card.getMoreButton(); }
    cocos2d::ui::Widget* getEditButton() const { return card.getEditButton(); }
    cocos2d::ui::Widget* getSkinButton() const { return card.getSkinButton(); }
    cocos2d::ui::Text* getPageTitle() const { return pageTitle; }
    cocos2d::ui::ScrollView* getScrollView() const { return scrollView; }
    size_t getPendingMessageCount() const { return sentTexts.size(); }
    const std::vector<AchievementItem*>& getAchievementItems() const { return achievementItems; }
    const std::vector<PicAndName*>& getRecentGameItems() const { return recentGameItems; }
    const std::vector<PicAndName*>& getVideoItems() const { return videoItems; }
    TitleColorButton* getCheckAllButton() const { return checkAllButton; }
    cocos2d::ui::Layout* getNameRow() const { return card.getNameRow(); }
    cocos2d::ui::Text* getNameText() const { return card.getNameText(); }
    cocos2d::ui::ImageView* getVipIcon() const { return card.getVipIcon(); }
    AnyImageView* getFaithIcon() const { return card.getFaithIcon(); }
    cocos2d::LabelAtlas* getFaithDigits() const { return card.getFaithDigits(); }
    cocos2d::ui::ImageView* getHeadBackground() const { return card.getHeadBackground(); }
    cocos2d::ui::ImageView* getSexIcon() const { return card.getSexIcon(); }
    cocos2d::ui::Text* getLevelText() const { return card.getLevelText(); }
    cocos2d::ui::Text* getContactText() const { return card.getContactText(); }
    cocos2d::ui::Text* getMottoText() const { return card.getMottoText(); }
    // The block of that name while it is on the page.
    cocos2d::ui::Layout* getBlock(const std::string& name) const;
    const ptc::skin& getCurrentSkin() const { return currentSkin; }

    // Puts the skin on the page: the built-in look at once, another skin
    // once the skin service has loaded its sheet. Every part of the page
    // hears it as "USER_PROFILE_UPDATE_SKIN".
    void applySkin(const ptc::skin& skin);
    void onSkinLoaded(const ptc::skin& skin);
    static ptc::skin defaultSkin();
    // The own page's skin button: the user's skins in the skin dialog.
    void onSkinButton();
    void openSkinDialog(ptc::GetUserSkin::response* response);
    // Puts the skin picked (in this opening or an earlier one) on the page
    // and reports it; closes the dialog either way.
    void saveSelectedSkin(SkinDialog* dialog);
    // A try-on purchase's answer: too little gold offers a recharge.
    void onPurchaseResult(int code, bool flag, std::string message, ptc::purchase_chargepoint::response response);
    // The lobby's word that a skin was bought (push 13): the try-on dresses
    // it when asked to and says so, once.
    void onSkinPurchased(const std::string& content);
    TestSkinShade* getPreviewShade() const { return previewShade; }
    const ptc::skin& getPurchasedSkin() const { return purchasedSkin; }
    cocos2d::ui::ImageView* getPanelPicture() const { return card.getPanelPicture(); }
    cocos2d::ui::Layout* getBasicCard() const { return card.getCard(); }

    // What the two buttons do.
    void onPrimaryButton();
    void onMoreButton();

private:
    friend struct CreateNodeAccess;
    UserProfileScene(int account, int pageMode, ptc::skin skin, ptc::chargepoint_entity chargepoint)
        : accountId(account), mode(pageMode), tryOnSkin(std::move(skin)), tryOnChargepoint(std::move(chargepoint)) {}

    void initAchievementInfo();
    void initRecentPlayInfo();
    void initVideosInfo();
    void initCountInfo();
    cocos2d::ui::Layout* addBlock(const std::string& name, const cocos2d::Size& size, const std::string& titleKey);
    void removeBlock(const std::string& name);
    void fillAchievements();
    void fillRecentGames();
    void fillVideos();
    void fillStatus();
    void askOnlineState();
    void onRelation(const ptc::GetUserRelation::response& answer);
    void onRelationChanged(int code, const ptc::ReportRelationChange::response* answer, int account, int action);
    void setRelationTitles();
    void onSendStatus(cocos2d::EventCustom* event);
    void openRemarkDialog(cocos2d::EventCustom* event);
    void onLobbyEvent(GLSEventData* event);
    // The page's own part of a skin's look: title, background, back icon,
    // block titles, the base panel and the buttons.
    void restyle(const ptc::skin& skin);

    profile_relation::SentTexts sentTexts;
    cocos2d::ui::ScrollView* scrollView = nullptr;
    std::vector<AchievementItem*> achievementItems;
    std::vector<PicAndName*> recentGameItems;
    std::vector<PicAndName*> videoItems;
    std::vector<ptc::short_video_entity> shortVideos;
    std::vector<ptc::arena_video_entity> arenaVideos;
    std::vector<ptc::info_entity> infoList;
    int accountId;
    ProfileBasicCard card;
    cocos2d::ui::ImageView* backIcon = nullptr;
    LivenessToken alive;
    // The skin clicked last in the skin dialog, kept across its openings.
    ptc::skin selectedSkin;
    // The skin of the last purchase the lobby announced, until it is shown.
    ptc::skin purchasedSkin;
    TestSkinShade* previewShade = nullptr;
    void showPurchaseSuccess(bool onReturn);
    void startTryOn();
    TitleColorButton* checkAllButton = nullptr;
    cocos2d::ui::Text* pageTitle = nullptr;
    ptc::userinfo user;
    int relation = 0;
    ptc::skin currentSkin;
    // The status text that came before the status block had its item.
    std::shared_ptr<std::string> pendingStatusText = std::make_shared<std::string>();
    bool statusListenerAdded = false;
    std::shared_ptr<Tarnix::GlsAccountStatus> accountStatus;
    // 0 none, 1 the watch was clicked, 2 a room answer is awaited.
    int lastCountItem = 0;
    int mode;
    ptc::skin tryOnSkin;
    ptc::chargepoint_entity tryOnChargepoint;
    std::vector<cocos2d::ui::Layout*> blocks;
};
