#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "2d/CCLayer.h"
#include "api/records/calls_catalogue.h"
#include "ui/UIPageView.h"
#include "ui/WidgetsForward.h"

class AnyImageView;
class Dialog;
class GameDetailCommentTableview;
class GameDetailNormalRightBtn;
class GameDetailPicLoopDisplayLayout;
class GameDetailSceneBtn;
class GameDetailStartGameBtn;
class GameDetailSteamBtn;
class GameDetailTipsBtn;
class GameDetailVideoGridView;
class TipsLayout;

namespace cocos2d {
class EventCustom;
class EventListenerCustom;
class Label;
}  // namespace cocos2d

// Everything on the page of one game. `init` builds the fixed frame (cover,
// title, picture, the left column of buttons, three tabs over a page view,
// the hint bar and the VIP hint); every entry loads the game's record, and
// `updateGameInfo` fills the frame from it and lays out the intro page: the
// carousel, notices and intro text on the left, the information entries on
// the right. Widgets made for one record stay and are reused by later loads.
class GameDetailLayer : public cocos2d::Layer {
public:
    // The visible band of the page view in world coordinates.
    static constexpr float kBandBottom = 111;
    static constexpr float kBandTop = 845;
    // The intro text's scrolling view.
    static constexpr float kIntroScrollWidth = 860;
    static constexpr float kIntroScrollHeight = 574;

    static GameDetailLayer* create(int gameId);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Fills the page from the record; runs after every load, and again when
    // the rank preview has been added.
    void updateGameInfo(ptc::gameinfo_entity game);
    void pageViewEvent(cocos2d::Ref* sender, cocos2d::ui::PageView::EventType type);
    // Loads the record behind a waiting dialog (nothing for a game id <= 0).
    void loadGameInfo();

    // The page reloads its record on entry only while this is set; the short
    // video player clears it so that coming back from a video does not.
    static bool s_reloadOnEnter;

    // The text of a record's HTML fields as the page shows it.
    static std::string cleanHtml(const std::string& html);
    // The cover address of a record: the picture host's blurred 1920-wide copy.
    static std::string blurredCoverAddress(const std::string& cover);

    // The start flows. Each dialog they open keeps copies of what its
    // buttons need, so an answer after the page has gone starts nothing on a
    // freed page.
    // The play-time check of the start button, then the start hints.
    void checkPlayTimeAndStart();
    // The enabled start hints one after another, the last first, then the
    // start (startAfter) or the purchase.
    void showStartHints(int gameMode, int payment, std::string roomName, std::string roomPassword, bool startAfter);
    // The last-save check and the input choice, ending in the lobby's start.
    void startGame(int gameMode, int payment, std::string roomName, std::string roomPassword);
    // The purchase scene, or the toast that says why the game is not for sale.
    void openPurchase();
    // Claims the free game; a claim reloads the record.
    void requestFreeGame();
    // Carries out the start whose save was chosen on another page.
    void resumePendingStart();
    const std::vector<Dialog*>& getStartHintDialogs() const { return *startHintDialogs; }

    int getGameId() const { return gameId; }
    const ptc::gameinfo_entity& getGame() const { return game; }
    const std::vector<ptc::chargepoint_entity>& getChargepoints() const { return chargepoints; }
    int getRightColumnHeight() const { return rightColumnHeight; }
    cocos2d::ui::Widget* getRestoreFocusWidget() const { return restoreFocusWidget; }

    AnyImageView* getCoverView() const { return coverView; }
    AnyImageView* getPictureView() const { return pictureView; }
    cocos2d::ui::Text* getTitleText() const { return titleText; }
    cocos2d::ui::ImageView* getVipMark() const { return vipMark; }
    TipsLayout* getVipTips() const { return vipTips; }
    cocos2d::ui::Button* getQuestionBtn() const { return questionBtn; }
    GameDetailStartGameBtn* getStartBtn() const { return startBtn; }
    GameDetailSceneBtn* getBuyTimeBtn() const { return buyTimeBtn; }
    GameDetailSceneBtn* getMultiPlayBtn() const { return multiPlayBtn; }
    GameDetailSceneBtn* getFavoritesBtn() const { return favoritesBtn; }
    GameDetailSceneBtn* getSaveBtn() const { return saveBtn; }
    GameDetailPicLoopDisplayLayout* getCarousel() const { return carousel; }
    GameDetailTipsBtn* getSpecialTipsBtn() const { return specialTipsBtn; }
    GameDetailSteamBtn* getSteamBtn() const { return steamBtn; }
    cocos2d::ui::Button* getIntroPanel() const { return introPanel; }
    cocos2d::ui::ScrollView* getIntroPage() const { return introPage; }
    cocos2d::ui::ScrollView* getIntroScroll() const { return introScroll; }
    cocos2d::Label* getIntroLabel() const { return introLabel; }
    cocos2d::ui::Button* getIntroTab() const { return introTab; }
    cocos2d::ui::Button* getVideoTab() const { return videoTab; }
    cocos2d::ui::Button* getCommentTab() const { return commentTab; }
    cocos2d::ui::Layout* getIntroLine() const { return introLine; }
    cocos2d::ui::Layout* getVideoLine() const { return videoLine; }
    cocos2d::ui::Layout* getCommentLine() const { return commentLine; }
    cocos2d::ui::PageView* getPageView() const { return pageView; }
    GameDetailNormalRightBtn* getIdleBtn() const { return idleBtn; }
    GameDetailNormalRightBtn* getDlcBtn() const { return dlcBtn; }
    GameDetailNormalRightBtn* getControllerBtn() const { return controllerBtn; }
    GameDetailNormalRightBtn* getMarksBtn() const { return marksBtn; }
    GameDetailNormalRightBtn* getPluginBtn() const { return pluginBtn; }
    GameDetailNormalRightBtn* getLastPlayBtn() const { return lastPlayBtn; }
    GameDetailNormalRightBtn* getRankBtn() const { return rankBtn; }
    GameDetailVideoGridView* getVideoGrid() const { return videoGrid; }
    GameDetailCommentTableview* getCommentList() const { return commentList; }

protected:
    friend struct CreateNodeAccess;
    explicit GameDetailLayer(int id) : gameId(id) {}
    ~GameDetailLayer() override;

private:
    // The fixed frame.
    void initLeftColumn();
    void initTabs();
    void initIntroPage();
    void initVipHint();
    void initCustomEvents();
    // A listener of the custom event that lives as long as the page.
    void listenWhileAlive(const char* name, const std::function<void(cocos2d::EventCustom*)>& handler);
    void placeVipHint();
    void onGameInfo(ptc::get_gameinfo::response* response);
    void rememberFocusWidget(cocos2d::ui::Widget* widget);
    void showPage(int index);
    void setLeftColumnRightFocus(cocos2d::ui::Widget* widget);

    // updateGameInfo, step by step.
    void fillTexts();
    void createCarousel();
    void fillVip();
    void fillLeftColumn();
    void fillLocks();
    void fillPages();
    void createRightColumn();
    // The right column's entries, each made once for the first record that has it.
    void addIdleEntry();
    void addDlcEntry();
    void addMarksEntry();
    void addPluginEntry();
    void addLastPlayEntry();
    void createLeftNotices();
    void layoutIntroPage();
    void createCommentPage();
    void linkFocus();
    GameDetailNormalRightBtn* makeRightBtn(const std::string& icon, const std::string& titleKey,
                                           const std::string& normalArrow, const std::string& pressedArrow);
    std::vector<GameDetailNormalRightBtn*> rightColumn() const;

    // Keeps the focused widget of the intro page inside the visible band.
    void keepInView(cocos2d::ui::Widget* widget);
    void keepPanelInView(cocos2d::ui::Widget* widget, cocos2d::ui::Widget* panel);
    void scrollIntroPageToShow(cocos2d::Node* frameOf, float height, float limit, float margin);

    // The intro text: dragging and its keys.
    void installIntroInput();
    bool onIntroKey(int key, bool fromController);
    bool isIntroShown() const;

    // Press flows of the buttons (the start, purchase, saves and free-game
    // flows own them).
    void onStartBtn(cocos2d::Ref* sender);
    void onBuyTimeBtn(cocos2d::Ref* sender);
    void onMultiPlayBtn(cocos2d::Ref* sender);
    void onSaveBtn(cocos2d::Ref* sender);
    void onFavoritesBtn(cocos2d::Ref* sender);
    void onIdleBtn(cocos2d::Ref* sender);
    void onDlcBtn(cocos2d::Ref* sender);
    void onPluginBtn(cocos2d::Ref* sender);
    void onSteamBtn(cocos2d::Ref* sender);
    // The video kind (1 or 2 plays a video, else the free-game offer).
    void onEncourageVideoRules(int kind);
    void onVideoAdAward();
    void onNoVideoAd();
    void showFreeGameOffer();
    // The rank preview under the last players: asked for once the record is
    // in, built once from the first answer that lists anyone.
    void requestRankList();
    void onRankList(int code, const std::string& body, ptc::get_ranklist::response* response);
    void addRankPanel(const std::vector<ptc::game_user_entity>& list);

    bool tipsTouched = false;
    TipsLayout* vipTips = nullptr;
    cocos2d::ui::Button* questionBtn = nullptr;
    // Retained while remembered: the video and comment pages recycle their
    // cells, so the widget may leave the page before it is focused again.
    cocos2d::ui::Widget* restoreFocusWidget = nullptr;
    bool idleTouched = false;
    std::vector<ptc::chargepoint_entity> chargepoints;
    AnyImageView* coverView = nullptr;
    GameDetailPicLoopDisplayLayout* carousel = nullptr;
    cocos2d::ui::Text* titleText = nullptr;
    cocos2d::ui::ImageView* vipMark = nullptr;
    AnyImageView* pictureView = nullptr;
    GameDetailStartGameBtn* startBtn = nullptr;
    GameDetailSceneBtn* buyTimeBtn = nullptr;
    GameDetailSceneBtn* multiPlayBtn = nullptr;
    GameDetailSceneBtn* favoritesBtn = nullptr;
    GameDetailSceneBtn* saveBtn = nullptr;
    GameDetailTipsBtn* specialTipsBtn = nullptr;
    GameDetailSteamBtn* steamBtn = nullptr;
    int rightColumnHeight = 0;
    cocos2d::ui::Button* introPanel = nullptr;
    cocos2d::ui::ScrollView* introPage = nullptr;
    cocos2d::ui::Button* introTab = nullptr;
    cocos2d::ui::Button* videoTab = nullptr;
    cocos2d::ui::Button* commentTab = nullptr;
    cocos2d::ui::Layout* introLine = nullptr;
    cocos2d::ui::Layout* videoLine = nullptr;
    cocos2d::ui::Layout* commentLine = nullptr;
    cocos2d::Label* introLabel = nullptr;
    cocos2d::ui::PageView* pageView = nullptr;
    cocos2d::ui::ScrollView* introScroll = nullptr;
    GameDetailNormalRightBtn* idleBtn = nullptr;
    GameDetailNormalRightBtn* dlcBtn = nullptr;
    GameDetailNormalRightBtn* controllerBtn = nullptr;
    GameDetailNormalRightBtn* marksBtn = nullptr;
    GameDetailNormalRightBtn* pluginBtn = nullptr;
    GameDetailNormalRightBtn* lastPlayBtn = nullptr;
    GameDetailNormalRightBtn* rankBtn = nullptr;
    // A rank request is on its way: a reload meanwhile asks nothing more.
    bool rankListPending = false;
    int gameId;
    ptc::gameinfo_entity game;
    GameDetailVideoGridView* videoGrid = nullptr;
    // Shared with the hint dialogs, which drop themselves from it when they
    // go, also after the page has gone.
    std::shared_ptr<std::vector<Dialog*>> startHintDialogs = std::make_shared<std::vector<Dialog*>>();
    // Points at the page while it lives; answers that come later find null.
    std::shared_ptr<GameDetailLayer*> liveness = std::make_shared<GameDetailLayer*>(this);
    GameDetailCommentTableview* commentList = nullptr;

    // The listeners the page adds on entry and removes on leaving.
    cocos2d::EventListenerCustom* focusShareListener = nullptr;
    cocos2d::EventListenerCustom* purchaseListener = nullptr;
    cocos2d::EventListenerCustom* lostPurchaseListener = nullptr;
    // Where the drag on the intro text was at its previous move.
    float introDragY = 0;
    bool introDragging = false;
};
