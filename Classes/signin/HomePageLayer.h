// The home page's only layer: the header row (gamepad hints, logo, gold and
// coins, head picture with its membership frame and title picture, network
// state, unread messages) and the container in which the tab bar and its
// pages are built again from every home page index answer. It asks for the
// index again once the earliest "show_after"/"hide_after" time of the index
// has passed, after a level change and after the welcome scene reset the
// user. UI thread only.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "api/records/calls_catalogue.h"
#include "2d/CCLayer.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class ClippingNode;
class EventCustom;
}  // namespace cocos2d

class AnyImageView;
class HomepageTabWidget;
class JoystickTipsWidget;

class HomePageLayer : public cocos2d::Layer {
public:
    static constexpr int kContentTag = 112;
    static constexpr float kHeaderY = 1000;
    static constexpr float kRowEnd = 1776;
    static constexpr float kFieldHeight = 46;
    static constexpr float kNarrowFieldWidth = 189;
    static constexpr float kNarrowTextWidth = 100;
    static constexpr float kFieldPadding = 89;
    static constexpr int kRechargeItemId = -100;
    static constexpr int kAmountFontSize = 26;
    // Both coins stand centred on the left ends of their fields, this wide.
    static constexpr float kCoinSize = 32;
    static constexpr float kTabsY = 92;
    static constexpr float kTabsHeight = 831;

    static constexpr const char* kUpdateIndexEvent = "HOMEPAGESCENE_UPDATE_INDEX_CONTENT";
    static constexpr const char* kRedPointEvent = "update_red_point";
    static constexpr const char* kChatListEvent = "update_chat_converstation_list";
    static constexpr const char* kDialogExitEvent = "DIALOG_EXIT_EVENT";

    static HomePageLayer* create();

    bool init() override;
    void onEnter() override;
    // Every second.
    void update(float delta) override;

    void requestIndexContent();
    void onIndexContent(int code, const std::string& body, ptc::homepage_content::response* answer);
    // The header row laid out for the current amounts.
    void refreshHeader();
    void refreshUserInfo();
    void refreshUnreadMessages();

    // The width of a gold or coin field whose amount is `textWidth` wide.
    static float fieldWidth(float textWidth);
    // The place, among the tabs the bar shows, of the tab the index selects
    // first ("default_select_id", the last match); 0 when none matches.
    static int defaultTabIndex(const ptc::homepage_content_entity& content);
    // The distinct "show_after"/"hide_after" values of the index's tabs and
    // modules.
    static std::set<int> refreshTimesOf(const ptc::homepage_content_entity& content);

    HomepageTabWidget* getTabWidget() const;
    cocos2d::ui::Layout* getContent() const { return content; }
    JoystickTipsWidget* getHints() const { return hints; }
    cocos2d::ui::Layout* getCoinPanel() const { return coinPanel; }
    cocos2d::ui::Button* getGoldButton() const { return goldButton; }
    cocos2d::ui::Text* getGoldText() const { return goldText; }
    cocos2d::ui::ImageView* getGoldIcon() const { return goldIcon; }
    cocos2d::ui::ImageView* getCoinField() const { return coinField; }
    cocos2d::ui::Text* getCoinText() const { return coinText; }
    cocos2d::ui::ImageView* getCoinIcon() const { return coinIcon; }
    cocos2d::ui::ImageView* getHeadFrame() const { return headFrame; }
    cocos2d::ui::Layout* getHeadTouchArea() const { return headTouchArea; }
    cocos2d::ClippingNode* getHeadClip() const { return headClip; }
    AnyImageView* getAvatar() const { return avatar; }
    AnyImageView* getTitleImage() const { return titleImage; }
    cocos2d::ui::ImageView* getSeparator() const { return separator; }
    cocos2d::ui::ImageView* getNetStateIcon() const { return netStateIcon; }
    cocos2d::ui::ImageView* getUnreadIcon() const { return unreadIcon; }
    cocos2d::ui::Button* getUnreadBadge() const { return unreadBadge; }
    cocos2d::ui::Layout* getUnreadTouchArea() const { return unreadTouchArea; }
    const std::set<int>& getRefreshTimes() const { return refreshTimes; }

private:
    friend struct CreateNodeAccess;
    HomePageLayer() = default;

    void buildHeader();
    void buildPurse();
    void buildHead();
    void buildStatusIcons();
    void listenFor(const char* event, const std::function<void(cocos2d::EventCustom*)>& handler);
    void installListeners();
    void loadNetState();
    void loadHeadFrame();
    void loadPictures();
    void onGoldClicked();
    void onUnreadClicked();

    JoystickTipsWidget* hints = nullptr;
    cocos2d::ClippingNode* headClip = nullptr;
    cocos2d::ui::Layout* headTouchArea = nullptr;
    cocos2d::ui::Layout* unreadTouchArea = nullptr;
    cocos2d::ui::Button* unreadBadge = nullptr;
    cocos2d::ui::ImageView* unreadIcon = nullptr;
    cocos2d::ui::ImageView* separator = nullptr;
    cocos2d::ui::ImageView* netStateIcon = nullptr;
    cocos2d::ui::ImageView* headFrame = nullptr;
    cocos2d::ui::ImageView* goldIcon = nullptr;
    cocos2d::ui::Text* goldText = nullptr;
    cocos2d::ui::Button* goldButton = nullptr;
    cocos2d::ui::ImageView* coinField = nullptr;
    cocos2d::ui::ImageView* coinIcon = nullptr;
    cocos2d::ui::Text* coinText = nullptr;
    cocos2d::ui::Layout* coinPanel = nullptr;
    cocos2d::ui::Layout* content = nullptr;
    AnyImageView* avatar = nullptr;
    AnyImageView* titleImage = nullptr;
    // The index's refresh times, and when it arrived on the director's clock
    // (which holds still while the program does).
    std::set<int> refreshTimes;
    double indexArrivedAt = 0;
};
