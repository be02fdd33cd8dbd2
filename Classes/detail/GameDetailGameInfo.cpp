// The game's information on the detail page: what updateGameInfo fills in
// and lays out, and the intro text with its keys and dragging.
#include "detail/GameDetailLayer.h"

#include <algorithm>
#include <cmath>

#include "2d/CCLabel.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "base/CCTouch.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "detail/GameDetailCommentTableview.h"
#include "detail/GameDetailLastPlayDialog.h"
#include "detail/GameDetailNormalRightBtn.h"
#include "detail/GameDetailPicLoopDisplayLayout.h"
#include "detail/GameDetailSceneBtn.h"
#include "detail/GameDetailStartGameBtn.h"
#include "detail/GameDetailSteamBtn.h"
#include "detail/GameDetailTipsBtn.h"
#include "detail/GameMarkDialog.h"
#include "ui/AnyImageView.h"
#include "ui/BigDialogMessage.h"
#include "ui/DetailWidgets.h"
#include "ui/FocusManager.h"
#include "ui/TipsLayout.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIRichText.h"
#include "ui/UIScrollView.h"
#include "ui/UIText.h"
#include "video/GameDetailVideoGridView.h"

using cocos2d::Color3B;
using cocos2d::Color4B;
using cocos2d::EventKeyboard;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;
using namespace detail_widgets;

namespace {

const char* const kCoverQuery = "x-oss-process=image/resize,w_1920/blur,r_9,s_5";
const Size kIntroPageSize(1310, 734);
const Size kIntroPanelSize(864, 646);
const Size kIntroScrollSize(860, 574);
constexpr float kIntroTextWidth = 808;
constexpr float kLeftX = 16;
constexpr float kRightX = 1287;
constexpr float kGap = 11;
constexpr float kTitleWithMarkX = 170;
constexpr float kTagHeight = 42;
constexpr float kTagRowStep = 54;
constexpr float kTagAreaWidth = 389;
constexpr int kSpecialNoticeLength = 55;
// The controller's d-pad keys.
constexpr int kPadUp = 1010;
constexpr int kPadDown = 1011;
constexpr int kPadLeft = 1012;
constexpr int kPadRight = 1013;
// How far the controller's down key moves the intro text.
constexpr float kPadScrollStep = 470;
const Color3B kHighlightGreen(30, 171, 40);
const Color4B kTagGreen(28, 171, 32, 255);

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

enum class Direction { Up, Down, Left, Right, None };

Direction keyboardDirection(int key) {
    using K = EventKeyboard::KeyCode;
    if (key == static_cast<int>(K::KEY_UP_ARROW) || key == static_cast<int>(K::KEY_DPAD_UP)) return Direction::Up;
    if (key == static_cast<int>(K::KEY_DOWN_ARROW) || key == static_cast<int>(K::KEY_DPAD_DOWN)) return Direction::Down;
    if (key == static_cast<int>(K::KEY_LEFT_ARROW) || key == static_cast<int>(K::KEY_DPAD_LEFT)) return Direction::Left;
    if (key == static_cast<int>(K::KEY_RIGHT_ARROW) || key == static_cast<int>(K::KEY_DPAD_RIGHT)) {
        return Direction::Right;
    }
    return Direction::None;
}

Direction padDirection(int key) {
    switch (key) {
    case kPadUp: return Direction::Up;
    case kPadDown: return Direction::Down;
    case kPadLeft: return Direction::Left;
    case kPadRight: return Direction::Right;
    default: return Direction::None;
    }
}

// One text part of an entry's rich text, in the entries' 26-point size.
cocos2d::ui::RichElementText* richPart(int tag, const Color3B& colour, const std::string& content) {
    return cocos2d::ui::RichElementText::create(tag, colour, 255, content, "", 26);
}

cocos2d::ui::RichText* entryRichText(const std::string& first, const std::string& highlighted,
                                     const std::string& last) {
    auto* line = cocos2d::ui::RichText::create();
    line->pushBackElement(richPart(0, Color3B::WHITE, first));
    line->pushBackElement(richPart(1, kHighlightGreen, highlighted));
    line->pushBackElement(richPart(2, Color3B::WHITE, last));
    line->formatText();
    line->setAnchorPoint(Vec2(0, 0.5f));
    line->setPosition(Vec2(27, 36));
    return line;
}

cocos2d::ui::Text* entryText(const std::string& content) {
    return text(content, 26, Color4B::WHITE, Vec2(0, 0.5f), Vec2(27, 36));
}

// A green name tag of the DLC and mark lists, its top-left corner at the point.
cocos2d::ui::ImageView* nameTag(const std::string& name, const Vec2& topLeft) {
    cocos2d::ui::Text* label = text(name, 30, kTagGreen, Vec2(0.5f, 0.5f), Vec2::ZERO);
    const float width = std::floor(label->getContentSize().width + 18);
    cocos2d::ui::ImageView* tag =
        sheetPanel("gamedetail_right_info_tv_bk.png", Size(width, kTagHeight), Vec2(0, 1), topLeft);
    label->setPosition(Vec2(width / 2, 21));
    tag->addChild(label);
    return tag;
}

}  // namespace

std::string GameDetailLayer::cleanHtml(const std::string& html) {
    std::string text = html;
    replaceAll(text, "<p>", "    ");
    replaceAll(text, "</p>", "");
    replaceAll(text, "<br />", "");
    replaceAll(text, "&nbsp;", " ");
    replaceAll(text, "&ldquo;", "\"");
    replaceAll(text, "&rdquo;", "\"");
    return text;
}

std::string GameDetailLayer::blurredCoverAddress(const std::string& cover) {
    if (cover.empty()) return std::string();
    // An address that already carries a query takes the blur as one more key.
    return cover + (cover.find('?') == std::string::npos ? "?" : "&") + kCoverQuery;
}

// ----- the intro page --------------------------------------------------------

void GameDetailLayer::initIntroPage() {
    introPage = cocos2d::ui::ScrollView::create();
    introPage->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    introPage->ignoreContentAdaptWithSize(false);
    introPage->setContentSize(kIntroPageSize);
    introPage->setScrollBarEnabled(false);
    // Dragged by the intro text's touch handler, which also decides whether
    // the text or the page moves.
    introPage->setTouchEnabled(false);
    pageView->addPage(introPage);
    if (introScroll) return;

    introPanel = cocos2d::ui::Button::create("transparency_img.png", "searchscene_game_press.png",
                                             "transparency_img.png", Widget::TextureResType::PLIST);
    introPanel->setScale9Enabled(true);
    introPanel->ignoreContentAdaptWithSize(false);
    introPanel->setContentSize(kIntroPanelSize);
    introPanel->addChild(sheetPanel("diaphaneity_90.png", Size(860, 642), Vec2::ZERO, Vec2(2, 2)));
    introPanel->addChild(text(Utils::getString("gameinfo_detail_tips"), 26, Color4B::WHITE, Vec2(0, 1), Vec2(17, 619)));

    introScroll = cocos2d::ui::ScrollView::create();
    introScroll->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    introScroll->ignoreContentAdaptWithSize(false);
    introScroll->setContentSize(kIntroScrollSize);
    introScroll->setAnchorPoint(Vec2::ZERO);
    introScroll->setPosition(Vec2(2, 2));
    introScroll->setScrollBarEnabled(true);
    introScroll->setScrollBarColor(Color3B::WHITE);
    introScroll->setFocusEnabled(false);
    introScroll->setDownFocusWidget(introScroll);
    introPanel->addChild(introScroll);

    introLabel = cocos2d::Label::createWithSystemFont("", "", 26);
    introLabel->setTextColor(Color4B::WHITE);
    introLabel->setMaxLineWidth(kIntroTextWidth);
    introLabel->setWidth(kIntroTextWidth);
    introLabel->setAnchorPoint(Vec2(0, 1));
    introLabel->setPosition(Vec2(17, kIntroScrollSize.height));
    introScroll->addChild(introLabel);

    introPanel->setAnchorPoint(Vec2(0, 1));
    introPanel->setPosition(Vec2::ZERO);
    // Shown once a record has placed it.
    introPanel->setVisible(false);
    // The controller's down key scrolls the text and leaves the focus here.
    introPanel->setDownFocusWidget(introPanel);
    introPage->addChild(introPanel);
    keepInView(introPanel);
    installIntroInput();
}

bool GameDetailLayer::isIntroShown() const { return pageView->getCurrentPageIndex() == 0; }

void GameDetailLayer::installIntroInput() {
    auto* drag = cocos2d::EventListenerTouchOneByOne::create();
    drag->setSwallowTouches(false);
    drag->onTouchBegan = [this](cocos2d::Touch* touch, cocos2d::Event*) {
        // A drag that starts on the intro page while it is shown.
        const Vec2 at = touch->getLocation();
        const WorldFrame page = NodeUtils::getWorldFrame(pageView);
        introDragging = introPanel->isVisible() && isIntroShown() && at.x >= page.left && at.x <= page.right &&
                        at.y >= page.bottom && at.y <= page.top;
        introDragY = at.y;
        return introDragging;
    };
    drag->onTouchMoved = [this](cocos2d::Touch* touch, cocos2d::Event*) {
        if (!introDragging) return;
        // The distance since the previous move, so the page follows the finger.
        const float d = introDragY - touch->getLocation().y;
        introDragY = touch->getLocation().y;
        const WorldFrame text = NodeUtils::getWorldFrame(introScroll);
        const bool textInBand = text.bottom > kBandBottom && text.top <= kBandTop;
        const float textTop = introScroll->getContentSize().height - introScroll->getInnerContainerSize().height;
        const bool textAtTop = introScroll->getInnerContainerPosition().y <= textTop;
        // A text in full view scrolls by itself; the page moves only once the
        // text is at its top and the finger goes on pulling down.
        if (textInBand && !(textAtTop && d > 0)) return;
        const float lowest = introPage->getContentSize().height - introPage->getInnerContainerSize().height;
        const float y = std::clamp(introPage->getInnerContainerPosition().y - d, lowest, 0.0f);
        introPage->setInnerContainerPosition(Vec2(0, y));
    };
    drag->onTouchEnded = [this](cocos2d::Touch*, cocos2d::Event*) { introDragging = false; };
    drag->onTouchCancelled = [this](cocos2d::Touch*, cocos2d::Event*) { introDragging = false; };
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(drag, introLabel);

    // The focus manager hands these the keys while the intro panel is focused;
    // the focus moves on the key's release, so that is where they act.
    auto* keyboard = cocos2d::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [this](EventKeyboard::KeyCode key, cocos2d::Event* event) {
        if (onIntroKey(static_cast<int>(key), false)) event->stopPropagation();
    };
    FocusManager::getInstance()->addListener(introPanel, keyboard);
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event* event) {
        if (onIntroKey(key, true)) event->stopPropagation();
    };
    FocusManager::getInstance()->addListener(introPanel, pad);
}

bool GameDetailLayer::onIntroKey(int key, bool fromController) {
    const Direction direction = fromController ? padDirection(key) : keyboardDirection(key);
    const Vec2 position = introScroll->getInnerContainerPosition();
    const float view = introScroll->getContentSize().height;
    const float inner = introScroll->getInnerContainerSize().height;
    const float top = view - inner;
    switch (direction) {
    case Direction::Up: {
        introPanel->setUpFocusWidget(nullptr);
        if (!isIntroShown() || inner <= kIntroScrollSize.height) return false;
        if (position.y <= top) {
            // Already at its top: the focus goes up to the tabs.
            introPanel->setUpFocusWidget(introTab);
            return false;
        }
        introScroll->setInnerContainerPosition(Vec2(position.x, std::max(position.y - view, top)));
        return true;
    }
    case Direction::Down: {
        if (!isIntroShown()) return false;
        const float step = fromController ? kPadScrollStep : view;
        introScroll->setInnerContainerPosition(Vec2(position.x, std::min(position.y + step, 0.0f)));
        return !fromController;
    }
    case Direction::Right:
        if (!isIntroShown() || !controllerBtn) return false;
        FocusManager::clearFocus(FocusManager::getFocusedWidget());
        introPage->jumpToTop();
        FocusManager::setFocus(controllerBtn);
        return true;
    case Direction::Left:
        if (pageView->getCurrentPageIndex() == 1) showPage(0);
        return false;
    case Direction::None:
        return false;
    }
    return false;
}

// ----- filling the page from a record ----------------------------------------

void GameDetailLayer::updateGameInfo(ptc::gameinfo_entity record) {
    game = std::move(record);
    fillTexts();
    createCarousel();
    fillVip();
    fillLeftColumn();
    fillLocks();
    fillPages();
    createRightColumn();
    createLeftNotices();
    layoutIntroPage();
    createCommentPage();
    linkFocus();
}

void GameDetailLayer::fillTexts() {
    titleText->setString(game.game_name());
    const std::string cover = blurredCoverAddress(game.client_big_background_pic());
    if (!cover.empty()) coverView->loadImage(cover, nullptr, true);
    if (!game.mid_title_pic().empty()) pictureView->loadImage(game.mid_title_pic(), nullptr, true);
    favoritesBtn->setSubText(Utils::getString(game.is_favorites() == 1 ? "gameinfo_cancel_favorites_btn_desc"
                                                                       : "gameinfo_favorites_btn_desc"));
}

void GameDetailLayer::createCarousel() {
    if (carousel) return;
    carousel = GameDetailPicLoopDisplayLayout::create(game);
    if (!carousel) return;
    carousel->setAnchorPoint(Vec2(0, 1));
    carousel->setPosition(Vec2(kLeftX, introPage->getContentSize().height));
    introPage->addChild(carousel);
    for (Widget* widget : carousel->getFocusWidgets()) keepPanelInView(widget, carousel);
    carousel->getFrameButton()->setUpFocusWidget(introTab);
}

void GameDetailLayer::fillVip() {
    questionBtn->setVisible(game.vip_level() > 0);
    if (game.vip_level() <= 0) return;
    vipMark->setVisible(true);
    titleText->setPositionX(kTitleWithMarkX);
    if (game.svip_level() > 0) {
        showFrame(vipMark, "svip_icon.png");
        vipTips->setText(Utils::getString("game_svip_question_tips"));
    } else {
        showFrame(vipMark, "vip_icon.png");
    }
    placeVipHint();
}

void GameDetailLayer::fillLeftColumn() {
    multiPlayBtn->setSubText(Utils::formatLocalized("gameinfo_support_muilt_max_lab", game.max_player()));
    const bool lan = game.support_lan_online() == 1;
    if (lan) {
        multiPlayBtn->setSubText(Utils::getString("gameinfo_support_lan_desc"));
        multiPlayBtn->getTitleLabel()->setString(Utils::getString("gameinfo_support_lan_title"));
    }
    favoritesBtn->setIcon(game.is_favorites() == 1 ? "gamd_favorites_select.png" : "gamd_favorites_normal.png");

    // The buttons stack from y 387 down, without gaps.
    const bool together = game.max_player() > 1 || lan;
    const bool saves = game.save_enabled() == 1;
    multiPlayBtn->setVisible(together);
    saveBtn->setVisible(saves);
    float y = 387;
    if (together) {
        multiPlayBtn->setPosition(Vec2(100, y));
        y -= 124;
    }
    if (saves) {
        saveBtn->setPosition(Vec2(100, y));
        y -= 124;
    }
    favoritesBtn->setPosition(Vec2(100, y));
    if (!game.default_serial().empty()) saveBtn->setSubText(game.default_serial());

    const std::string intro = cleanHtml(game.desc());
    introLabel->setString(intro);
    const Size textSize = introLabel->getContentSize();
    introScroll->setInnerContainerSize(textSize);
    introLabel->setPosition(Vec2(17, std::max(kIntroScrollSize.height, textSize.height)));
}

void GameDetailLayer::fillLocks() {
    const bool levelReached = MyUser::getLevel() >= game.level();
    const int permission = game.action();
    const bool expired = game.expired() == 1;
    struct Locks {
        bool start, buy, multi, saves;
    };
    const Locks open{false, false, false, false};
    const Locks closed{true, true, true, true};
    const Locks buyOnly{false, true, false, false};
    Locks locks;
    if (levelReached && permission >= 3) {
        // A user who may play it sees the buttons as they were, unless his
        // time has run out: then everything is open to buy or start on trial.
        if (!expired) return;
        locks = open;
    } else if (levelReached && permission == 2) {
        locks = buyOnly;
    } else {
        locks = expired ? closed : buyOnly;
    }
    startBtn->setMasked(locks.start);
    buyTimeBtn->setLocked(locks.buy);
    multiPlayBtn->setLocked(locks.multi);
    saveBtn->setLocked(locks.saves);
}

void GameDetailLayer::fillPages() {
    const bool videos = game.can_record() != 0;
    videoTab->setVisible(videos);
    commentTab->setPosition(Vec2(videos ? 1080 : 800, 848));
    if (videos && !videoGrid) {
        videoGrid = GameDetailVideoGridView::create(videoTab, introTab, commentTab, pageView);
        if (videoGrid) {
            videoGrid->setAnchorPoint(Vec2::ZERO);
            pageView->insertPage(videoGrid, 1);
        }
    }
    if (game.onsale_save_count() > 0) {
        saveBtn->getTitleLabel()->setString(Utils::getString("gameinfo_current_mod_lab"));
    } else {
        saveBtn->getTitleLabel()->setString(Utils::getString("save_scene_title"));
        saveBtn->setSubText(Utils::getString("gameinfo_click_to_save_list"));
    }
    buyTimeBtn->setSubText(game.surplus_time().user_game_time());
}

GameDetailNormalRightBtn* GameDetailLayer::makeRightBtn(const std::string& icon, const std::string& titleKey,
                                                        const std::string& normalArrow,
                                                        const std::string& pressedArrow) {
    GameDetailNormalRightBtn* entry =
        GameDetailNormalRightBtn::create(icon, Utils::getString(titleKey), normalArrow, pressedArrow);
    entry->setAnchorPoint(Vec2(1, 1));
    introPage->addChild(entry);
    return entry;
}

void GameDetailLayer::createRightColumn() {
    if (!idleBtn && game.is_free() == 1 && game.is_in_time_interval() == 1 && !startBtn->isMasked()) {
        idleBtn = makeRightBtn("gamedetail_idel_icon.png", "gameinfo_idel_btn_title", "gamedetail_idle_click_normal.png",
                               "gamedetail_idle_click_select.png");
        idleBtn->addChild(entryRichText(Utils::getString("gameinfo_idel_desc_1"), Utils::getString("gameinfo_idel_desc_2"),
                                        Utils::getString("gameinfo_idel_desc_3")));
        idleBtn->addTouchEventListener([this](cocos2d::Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::BEGAN) idleTouched = true;
        });
        idleBtn->addClickEventListener([this](cocos2d::Ref* sender) { onIdleBtn(sender); });
    }
    if (!dlcBtn && !game.gamesave_shortnames().empty()) {
        dlcBtn = makeRightBtn("gamedetail_dlc_icon.png", "gameinfo_dlc_btn_title", "gamedetail_look_normal.png",
                              "gamedetail_look_select.png");
        const std::vector<std::string>& names = game.gamesave_shortnames();
        const float height = kTagRowStep * static_cast<float>(names.size()) - 12;
        auto* list = cocos2d::ui::Layout::create();
        list->ignoreContentAdaptWithSize(false);
        list->setContentSize(Size(kTagAreaWidth, height));
        list->setPosition(Vec2(2, 15));
        for (size_t i = 0; i < names.size(); ++i) {
            list->addChild(nameTag(names[i], Vec2(7, height - kTagRowStep * static_cast<float>(i))));
        }
        dlcBtn->addChild(list);
        dlcBtn->setHeight(static_cast<int>(height + 96));
        dlcBtn->addClickEventListener([this](cocos2d::Ref* sender) { onDlcBtn(sender); });
    }
    if (!controllerBtn) {
        controllerBtn = makeRightBtn("gamedetail_option_icon.png", "gameinfo_option_btn_title", "", "");
        controllerBtn->addChild(entryText(game.controller_str()));
    }
    if (!marksBtn) {
        marksBtn = makeRightBtn("gamedetail_flag_icon.png", "gameinfo_mark_btn_title", "gamedetail_look_normal.png",
                                "gamedetail_look_select.png");
        std::vector<std::string> marks;
        Utils::split(game.game_style(), " ", marks);
        // Tags are packed into rows 389 wide, 10 apart, a row starting at x 9.
        std::vector<std::pair<float, int>> places;  // left x, row
        float cursor = 9;
        int row = 0;
        int inRow = 0;
        for (const std::string& mark : marks) {
            const float width = Utils::getTextWidth(mark, 30);
            ++inRow;
            float next = std::floor(cursor + width) + 14;
            // A tag too wide for any row still gets a row of its own, never an
            // empty one before it.
            if (next >= 379 && inRow > 1) {
                ++row;
                inRow = 1;
                cursor = 9;
                next = std::floor(width + 9) + 14;
            }
            places.emplace_back(cursor - 14 + 14 * static_cast<float>(inRow), row);
            cursor = next;
        }
        const float height = kTagRowStep * static_cast<float>(row + 1) - 12;
        auto* list = cocos2d::ui::Layout::create();
        list->ignoreContentAdaptWithSize(false);
        list->setContentSize(Size(kTagAreaWidth, height));
        list->setPosition(Vec2(2, 2));
        for (size_t i = 0; i < marks.size(); ++i) {
            const float top = height - kTagRowStep * static_cast<float>(places[i].second) + 12;
            list->addChild(nameTag(marks[i], Vec2(places[i].first, top)));
        }
        marksBtn->addChild(list);
        marksBtn->setHeight(static_cast<int>(height + 96));
        marksBtn->addClickEventListener([this](cocos2d::Ref*) {
            std::vector<std::string> current;
            Utils::split(game.game_style(), " ", current);
            if (GameMarkDialog* dialog = GameMarkDialog::create(current)) dialog->show();
        });
    }
    if (!pluginBtn && !game.xiaoge_url().empty()) {
        pluginBtn = makeRightBtn("gamedetail_waigua_icon.png", "gameinfo_waigua_btn_title",
                                 "gamedetail_detail_normal.png", "gamedetail_detail_select.png");
        pluginBtn->addChild(entryText(Utils::getString("gameinfo_plusin_desc_lab")));
        pluginBtn->addClickEventListener([this](cocos2d::Ref* sender) { onPluginBtn(sender); });
    }
    if (!lastPlayBtn) {
        lastPlayBtn = makeRightBtn("gamedetail_lastplay_icon.png", "gameinfo_lastplay_btn_title",
                                   "gamedetail_detail_normal.png", "gamedetail_detail_select.png");
        lastPlayBtn->addChild(
            entryRichText(Utils::getString("gameinfo_lastplay_desc_1"),
                          Utils::formatLocalized("gameinfo_lastplay_desc_2", game.all_played_user_num()),
                          Utils::getString("gameinfo_lastplay_desc_3")));
        lastPlayBtn->addClickEventListener([this](cocos2d::Ref*) {
            if (GameDetailLastPlayDialog* dialog = GameDetailLastPlayDialog::create(gameId)) dialog->show();
        });
    }
}

void GameDetailLayer::createLeftNotices() {
    if (!specialTipsBtn && !game.special_desc().empty()) {
        const std::string notice = cleanHtml(game.special_desc());
        specialTipsBtn = GameDetailTipsBtn::create(Utils::truncateWithEllipsis(notice, kSpecialNoticeLength));
        specialTipsBtn->setAnchorPoint(Vec2(0, 1));
        specialTipsBtn->addClickEventListener([notice](cocos2d::Ref*) {
            BigDialogMessage* message = BigDialogMessage::create(nullptr);
            if (!message) return;
            message->setTitle(Utils::getString("gameinfo_special_tips_lab"));
            message->setScrollMessage(notice);
            message->show();
        });
        introPage->addChild(specialTipsBtn);
    }
    if (!steamBtn && game.steam_bind_level() > 1 && game.is_bind_steam() == 0) {
        steamBtn = GameDetailSteamBtn::create();
        steamBtn->setAnchorPoint(Vec2(0, 1));
        steamBtn->addClickEventListener([this](cocos2d::Ref* sender) { onSteamBtn(sender); });
        introPage->addChild(steamBtn);
    }
}

std::vector<GameDetailNormalRightBtn*> GameDetailLayer::rightColumn() const {
    std::vector<GameDetailNormalRightBtn*> column;
    for (GameDetailNormalRightBtn* entry : {idleBtn, dlcBtn, controllerBtn, marksBtn, pluginBtn, lastPlayBtn, rankBtn}) {
        if (entry) column.push_back(entry);
    }
    return column;
}

void GameDetailLayer::layoutIntroPage() {
    const std::vector<GameDetailNormalRightBtn*> column = rightColumn();
    int right = 0;
    for (GameDetailNormalRightBtn* entry : column) {
        right = static_cast<int>(static_cast<float>(right) + entry->getContentSize().height + kGap);
    }
    rightColumnHeight = right;

    const bool carouselShown = carousel && carousel->isVisible();
    int left = static_cast<int>(introPanel->getContentSize().height +
                                (carouselShown ? carousel->getContentSize().height : 0) + 24);
    if (specialTipsBtn) left = static_cast<int>(static_cast<float>(left) + specialTipsBtn->getContentSize().height + kGap);
    if (steamBtn) left = static_cast<int>(static_cast<float>(left) + steamBtn->getContentSize().height + 22);

    const float total = static_cast<float>(std::max(right, left));
    introPage->setInnerContainerSize(Size(introPage->getContentSize().width, total));
    const float height = introPage->getInnerContainerSize().height;

    float y = height;
    if (carousel) {
        carousel->setPosition(Vec2(kLeftX, height));
        if (carouselShown) y -= carousel->getContentSize().height + kGap;
    }
    for (Widget* notice : std::initializer_list<Widget*>{specialTipsBtn, steamBtn}) {
        if (!notice) continue;
        notice->setPosition(Vec2(kLeftX, y));
        y -= notice->getContentSize().height + kGap;
        keepInView(notice);
    }
    introPanel->setPosition(Vec2(kLeftX, y));
    introPanel->setVisible(true);

    y = height;
    for (GameDetailNormalRightBtn* entry : column) {
        entry->setPosition(Vec2(kRightX, y));
        y -= entry->getContentSize().height + kGap;
        if (entry != rankBtn) keepInView(entry);
    }
}

void GameDetailLayer::createCommentPage() {
    const bool comments = game.is_comment() == 1;
    commentTab->setVisible(comments);
    if (!comments || commentList) return;
    commentList = GameDetailCommentTableview::create(commentTab, videoGrid ? videoTab : introTab, nullptr, pageView, -1);
    if (!commentList) return;
    commentList->setAnchorPoint(Vec2::ZERO);
    commentList->ignoreContentAdaptWithSize(false);
    commentList->setContentSize(Size(1090, 322));
    pageView->insertPage(commentList, videoGrid ? 2 : 1);
}

void GameDetailLayer::linkFocus() {
    Widget* frame = carousel ? carousel->getFrameButton() : nullptr;
    if (frame) {
        frame->setLeftFocusWidget(startBtn);
        frame->setRightFocusWidget(controllerBtn);
        for (Widget* widget : carousel->getFocusWidgets()) {
            if (widget != frame) widget->setDownFocusWidget(introPanel);
        }
    }
    if (idleBtn) idleBtn->setUpFocusWidget(introTab);
    if (dlcBtn) {
        dlcBtn->setLeftFocusWidget(frame);
        if (!idleBtn) dlcBtn->setUpFocusWidget(introTab);
    }
    controllerBtn->setLeftFocusWidget(frame);
    if (!idleBtn && !dlcBtn) controllerBtn->setUpFocusWidget(introTab);
    marksBtn->setLeftFocusWidget(frame);
    marksBtn->setUpFocusWidget(controllerBtn);
    if (pluginBtn) pluginBtn->setLeftFocusWidget(frame);
    lastPlayBtn->setLeftFocusWidget(frame);
    lastPlayBtn->setUpFocusWidget(pluginBtn ? static_cast<Widget*>(pluginBtn) : marksBtn);
    if (videoTab->isVisible()) {
        videoTab->setLeftFocusWidget(introTab);
        introTab->setRightFocusWidget(videoTab);
        if (commentTab->isVisible()) {
            videoTab->setRightFocusWidget(commentTab);
            commentTab->setLeftFocusWidget(videoTab);
        }
    }
}
