/*
 * Fills a page with a column of server-chosen tabs and four stacked content views, of which at
 * most one is shown. init builds the views hidden and asks for the tabs; onTabsResult makes the
 * buttons and focuses the personal one. A click, or focus resting on a tab, ends in onTabClicked,
 * which shows the view and requests its data when needed. onAchievementResult then hands the
 * answer to the fill method for the requested type, which need not be the open tab any more.
 */
#include "tasks/GameAchievementScene.h"

#include <memory>
#include <new>
#include <vector>

#include "api/social/CommonKeys.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "profile/UserProfileScene.h"
#include "renderer/CCImage.h"
#include "signin/GoAnyWhere.h"
#include "tasks/AchievementRankingItem.h"
#include "tasks/AchievementRankingListView.h"
#include "tasks/PersonalAchievementItem.h"
#include "tasks/PersonalAchievementListView.h"
#include "tasks/TaskItem.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/HollowOutFrame.h"
#include "ui/PageHeader.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

using cocos2d::Color3B;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Button;
using cocos2d::ui::Widget;

namespace {

// These strings are both the tab types the server sends and the names of the tab buttons.
constexpr char kPersonal[] = "personal_achievement";
constexpr char kWeek[] = "week_ranking";
constexpr char kTotal[] = "total_ranking";
constexpr char kRule[] = "rule";
const Color3B kTabNormal(153, 153, 153);
const Color3B kTabSelected(35, 175, 55);
const Vec2 kContentTopLeft(525, 993);

bool isKnownTab(const std::string& type) { return type == kPersonal || type == kWeek || type == kTotal || type == kRule; }

cocos2d::ui::ImageView* panelPicture(const char* file, const Vec2& position, const Size& size) {
    auto* picture = cocos2d::ui::ImageView::create(file);
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(size);
    picture->setAnchorPoint(Vec2(0, 0));
    picture->setPosition(position);
    return picture;
}

// The anchor is the top left corner, so views of different heights line up at the top. Each stays
// hidden until a tab is opened.
void placeContent(Widget* content) {
    content->setAnchorPoint(Vec2(0, 1));
    content->setPosition(kContentTopLeft);
    content->setVisible(false);
}

}  // namespace

GameAchievementScene* GameAchievementScene::create(int accountId) {
    return createNode<GameAchievementScene>(accountId);
}

GameAchievementScene::~GameAchievementScene() = default;

// The account sent is the one the page was opened for, which may differ from the signed-in user.
template <class Request>
Request GameAchievementScene::request(const char* action) const {
    auto filled = ptc::withCommonKeys<Request>("achievement", action);
    filled.set_account_id(accountId);
    return filled;
}

bool GameAchievementScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);

    addChild(page_header::backIcon());
    addChild(page_header::title(Utils::getString("game_achievement_scene_title")));
    addChild(panelPicture("image/gamelist_cat_tableview_bk.png", Vec2(0, 0), Size(460, 1080)));
    addChild(panelPicture("image/gamelist_cat_tableview_righ_line.png", Vec2(460, 0), Size(2, 1080)));

    tabList = cocos2d::ui::ListView::create();
    tabList->ignoreContentAdaptWithSize(false);
    tabList->setContentSize(Size(460, 700));
    tabList->setAnchorPoint(Vec2(0.5f, 1));
    tabList->setPosition(Vec2(230, 994 - 70));
    tabList->setItemsMargin(10);
    addChild(tabList);

    personalList = PersonalAchievementListView::create();
    placeContent(personalList);
    addChild(personalList);
    weekRankingList = AchievementRankingListView::create();
    placeContent(weekRankingList);
    weekRankingList->setVisibleFalseWhenCannotSee(true);
    addChild(weekRankingList);
    totalRankingList = AchievementRankingListView::create();
    placeContent(totalRankingList);
    totalRankingList->setVisibleFalseWhenCannotSee(true);
    totalRankingList->setTipVisible(false);
    addChild(totalRankingList);
    ruleImage = AnyImageView::create();
    ruleImage->ignoreContentAdaptWithSize(false);
    ruleImage->setContentSize(Size(1350, 861));
    placeContent(ruleImage);
    addChild(ruleImage);

    if (accountId != MyUser::getAccountId()) {
        personalList->setScoresVisible(false);
        weekRankingList->setMyInfoVisible(false);
        totalRankingList->setMyInfoVisible(false);
    }

    requestWithWaiting(
        request<ptc::GetAchievementTabs::request>("get_achievement_tabs"),
        [this](int code, const std::string&, ptc::GetAchievementTabs::response* answer) {
            // A non-zero code, a null answer or a non-zero ret leaves the tab column empty.
            if (code == 0 && answer && answer->ret() == 0) onTabsResult(*answer);
        },
        kRequestErrorToast, this, this);

    page_header::addKeyHints(this, {1004, 1005, 1016});
    return true;
}

// Visibility follows from one comparison, so a node that is none of the four, or null, hides them
// all.
void GameAchievementScene::showContent(cocos2d::Node* content) {
    for (cocos2d::Node* each : std::initializer_list<cocos2d::Node*>{personalList, weekRankingList, totalRankingList,
                                                                      ruleImage}) {
        each->setVisible(each == content);
    }
}

// Makes one button per known tab in the order of the answer. It appends to tabList without
// clearing it, so it suits the single request made by init.
void GameAchievementScene::onTabsResult(const ptc::GetAchievementTabs::response& response) {
    Button* personalTab = nullptr;
    for (const ptc::tab_entity& tab : response.content()) {
        // onTabClicked takes every type that is not a list for the rule picture, so an unknown
        // type must not get a button.
        if (!isKnownTab(tab.type())) continue;
        Button* button = Button::create("", "cat_select_bk.png", "", Widget::TextureResType::PLIST);
        button->setName(tab.type());
        button->setTitleText(tab.title());
        button->setTitleFontSize(36);
        button->setTitleColor(kTabNormal);
        button->setAnchorPoint(Vec2(0.5f, 0));
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(Size(240, 75));
        button->setPositionX(230);
        // Every tab hears the same event and compares itself with the tab it carries, so opening
        // one also resets the one before. The listeners are tied to the scene and go with it.
        auto* listener = cocos2d::EventListenerCustom::create(kClickEvent, [button](cocos2d::EventCustom* event) {
            button->setTitleColor(event->getUserData() == button ? kTabSelected : kTabNormal);
        });
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        // The list places its direct items itself; the full-width holder lets the 240 wide button
        // stay centred at x 230.
        auto* holder = cocos2d::ui::Layout::create();
        holder->ignoreContentAdaptWithSize(false);
        holder->setContentSize(Size(460, 75));
        holder->addChild(button);
        tabList->pushBackCustomItem(holder);
        button->addClickEventListener([this, button](cocos2d::Ref*) { onTabClicked(button); });
        button->onFocusChanged = [this, button](Widget* lost, Widget* gained) { onTabFocusChanged(button, lost, gained); };
        if (tab.type() == kPersonal && !personalTab) personalTab = button;
    }
    // Done once the tabs are in the list. The content is not requested here but follows from the
    // focus, after kOpenDelay; without a personal tab the page waits for the user.
    if (personalTab) FocusManager::setFocus(personalTab);
}

void GameAchievementScene::onTabFocusChanged(Button* tab, Widget*, Widget* gained) {
    if (gained != tab) return;
    // The tabs share one timer key, so the tab that gains the focus drops the pending opening of
    // another: crossing three tabs in less than 0.8 s opens only the last. Coming back to the open
    // tab must cancel it as well, hence the place before the check below.
    unschedule(kOpenTimer);
    // The open tab stays as it is: the touch that clicks a tab gives it the
    // focus as well, whose rest would ask again for a picture still on its
    // way.
    if (tab == openedTab) return;
    scheduleOnce(
        [tab](float) {
            // Going through the click listener makes a rest do the same as a click.
            if (tab->getClickEventListener()) tab->getClickEventListener()(tab);
        },
        kOpenDelay, kOpenTimer);
}

void GameAchievementScene::onTabClicked(Button* tab) {
    // A click opens the tab now, whatever rest of the focus was pending.
    unschedule(kOpenTimer);
    openedTab = tab;
    getEventDispatcher()->dispatchCustomEvent(kClickEvent, tab);
    const std::string type = tab->getName();
    if (type == kPersonal || type == kWeek || type == kTotal) {
        cocos2d::Node* content = personalList;
        bool requested = personalList->isRequested();
        if (type != kPersonal) {
            AchievementRankingListView* list = type == kWeek ? weekRankingList : totalRankingList;
            content = list;
            // Read before the flag is set below; the other way round, the first click would return
            // without a request.
            requested = list->isRequested();
            // The flag goes up before the answer comes, so a second click meanwhile does not ask
            // again and add the rows twice.
            list->setRequested(true);
        } else {
            personalList->setRequested(true);
        }
        showContent(content);
        if (requested) return;
    } else {
        showContent(ruleImage);
        // Until a picture has replaced the placeholder, every click asks again.
        if (ruleImage->getFileName().find("default") == std::string::npos) return;
    }
    auto filled = request<ptc::GetAchievementByType::request>("get_achievement_by_type");
    filled.set_type(type);
    // The callback keeps its own copy of the type, since another tab may be open when the answer
    // arrives.
    requestWithWaiting(
        filled,
        [this, type](int code, const std::string&, ptc::GetAchievementByType::response* answer) {
            if (code == 0 && answer && answer->ret() == 0) onAchievementResult(type, *answer);
        },
        kRequestErrorToast, this, this);
}

// Fills the view of the requested type but does not call showContent, so a late answer does not
// pull its tab to the front.
void GameAchievementScene::onAchievementResult(const std::string& type,
                                               const ptc::GetAchievementByType::response& response) {
    const ptc::achievement_content_entity& content = response.content();
    if (type == kPersonal) {
        fillPersonal(content);
    } else if (type == kWeek || type == kTotal) {
        fillRanking(type == kWeek ? weekRankingList : totalRankingList, content, type == kTotal);
    } else if (type == kRule) {
        fillRule(content);
    }
}

// Adds one tile per achievement and then the totals. Tiles are appended without clearing, which
// relies on onTabClicked asking only once.
void GameAchievementScene::fillPersonal(const ptc::achievement_content_entity& content) {
    const std::vector<ptc::achievement_level_entity>& levels = content.achievement_level();
    for (const ptc::achievement_entity& achievement : content.achievements()) {
        PersonalAchievementItem* tile = PersonalAchievementItem::create();
        if (!tile) continue;
        tile->setBackImage(achievement.back_image());
        tile->setForeImage(achievement.fore_image());
        tile->setAchievementName(achievement.name());
        size_t at = 0;
        while (at < levels.size() && levels[at].level() != achievement.level()) ++at;
        if (at == levels.size()) {
            // A level the list does not name: no title, and no bar to
            // measure against.
            tile->setLevelTitle("");
            tile->setExperience(0, -1, "");
        } else {
            const ptc::achievement_level_entity& level = levels[at];
            tile->setLevelTitle(level.title());
            // The top level has no next one, even when the server still
            // names a next score.
            const bool hasNext = level.next_score() > 0 && at + 1 < levels.size();
            // Both numbers are counted from the start of the level: score 150 in a level from 100
            // to 300 gives 50 of 200. With a next score of 0, a level from 500 gives the span
            // -500, and the tile's dialog hides the bar.
            tile->setExperience(achievement.score() - level.score(), level.next_score() - level.score(),
                                hasNext ? levels[at + 1].title() : "");
        }
        personalList->addItem(tile);
    }
    personalList->setAchievementLevels(levels);
    personalList->setScores(content.accumulate_score(), content.week_accumulate_score());
    if (!content.achievements().empty()) return;
    auto* empty = cocos2d::ui::Layout::create();
    empty->setName("emptyCell");
    empty->ignoreContentAdaptWithSize(false);
    empty->setContentSize(personalList->getContentSize());
    auto* picture = cocos2d::ui::ImageView::create("image/list_empty_img.png");
    const Size size = empty->getContentSize();
    picture->setPosition(Vec2(size.width / 2, size.height / 2));
    empty->addChild(picture);
    auto* text = cocos2d::ui::Text::create(Utils::getString("gamevideo_challenge_empty"), "", 30);
    text->setTextColor(cocos2d::Color4B::WHITE);
    text->setAnchorPoint(Vec2(0.5f, 1));
    text->setPosition(Vec2(picture->getPositionX(),
                           picture->getPositionY() - picture->getContentSize().height * 0.5f - 10));
    empty->addChild(text);
    personalList->pushBackCustomItem(empty);
}

// Serves both rankings; like fillPersonal it appends, so it must run once per list.
void GameAchievementScene::fillRanking(AchievementRankingListView* list, const ptc::achievement_content_entity& content,
                                       bool total) {
    list->setMyInfo(content.my_score(), content.my_rank());
    int index = 0;
    for (const ptc::achievement_rank_entity& entry : content.rank_list()) {
        AchievementRankingItem* item = AchievementRankingItem::create();
        if (!item) continue;
        if (total) item->setScoreKind(1);
        const ptc::achievement_account_entity& account = entry.account_info();
        // The click can come long after the answer is gone, so the listener keeps a plain number.
        const int profileId = TaskItem::readInt(account.id());
        item->addClickEventListener([profileId](cocos2d::Ref*) {
            if (UserProfileScene* profile = UserProfileScene::create(profileId)) {
                cocos2d::Director::getInstance()->pushScene(profile);
            }
        });
        // An animated title wins over the still one.
        const std::string title =
            account.account_title_gif_image().empty() ? account.account_title_image() : account.account_title_gif_image();
        // The values run from level 6 down to level 1.
        const std::vector<int> medals = {TaskItem::readInt(entry.level6()), TaskItem::readInt(entry.level5()),
                                         TaskItem::readInt(entry.level4()), TaskItem::readInt(entry.level3()),
                                         TaskItem::readInt(entry.level2()), TaskItem::readInt(entry.level1())};
        item->setData(index, account.avatar(), title, account.vip_level() + account.svip_level(),
                      TaskItem::readInt(account.faith_level()), account.faith_icon(), account.nickname(),
                      TaskItem::readInt(account.level()), medals, entry.sum_score());
        list->addItem(item);
        // Counted only for rows that were added, so a failed creation leaves no gap in the
        // positions.
        ++index;
    }
}

// Can run more than once, since clicks repeat the request until a picture has replaced the
// placeholder: the frame is created once and kept, while the listeners are replaced.
void GameAchievementScene::fillRule(const ptc::achievement_content_entity& content) {
    if (!ruleFrame) {
        ruleFrame = HollowOutFrame::create();
        ruleFrame->setAnchorPoint(Vec2(0.5f, 0.5f));
        ruleFrame->setVisible(false);
        ruleImage->addChild(ruleFrame);
    }
    ruleImage->setFocusEnabled(true);
    ruleImage->setTouchEnabled(true);
    ruleImage->onFocusChanged = [this](Widget*, Widget* gained) { ruleFrame->setVisible(gained == ruleImage); };
    ruleImage->loadImage(
        content.image(), [this](int result, const std::string& file) { onRuleImageLoaded(result, file); }, true);
    const int action = content.type();
    const std::string params = content.param();
    ruleImage->addClickEventListener([action, params](cocos2d::Ref*) { GoAnyWhere(action, params); });
}

// Decodes the file only to learn its size in pixels. On a failed load or an unreadable file the
// frame keeps its former size.
void GameAchievementScene::onRuleImageLoaded(int result, const std::string& file) {
    if (result != 0 || !ruleFrame) return;
    cocos2d::Image picture;
    if (!picture.initWithImageFile(file)) return;
    const float w = static_cast<float>(picture.getWidth());
    const float h = static_cast<float>(picture.getHeight());
    ruleFrame->setContentSize(Size(w, h));
    // Centred at half its size, the frame has its lower left corner on the origin of ruleImage:
    // 1350 x 861 gives (675, 430.5).
    ruleFrame->setPosition(Vec2(w / 2, h / 2));
}
