// The game's information on the detail page: what updateGameInfo fills in
// from a record and how it lays out the intro page (the intro text and the
// right column have files of their own).
#include "detail/GameDetailLayer.h"

#include <algorithm>

#include "2d/CCLabel.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "ui/DetailWidgets.h"
#include "detail/DetailHooks.h"
#include "detail/GameDetailCommentTableview.h"
#include "detail/GameDetailNormalRightBtn.h"
#include "detail/GameDetailPicLoopDisplayLayout.h"
#include "detail/GameDetailSceneBtn.h"
#include "detail/GameDetailStartGameBtn.h"
#include "detail/GameDetailSteamBtn.h"
#include "detail/GameDetailTipsBtn.h"
#include "ui/AnyImageView.h"
#include "ui/BigDialogMessage.h"
#include "ui/TipsLayout.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIPageView.h"
#include "ui/UIScrollView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;
using namespace detail_widgets;

namespace {

// It starts without a joiner because blurredCoverAddress puts the "?" or "&" in front of it.
const char* const kCoverQuery = "x-oss-process=image/resize,w_1920/blur,r_9,s_5";
constexpr float kLeftX = 16;
constexpr float kRightX = 1287;
constexpr float kGap = 11;
constexpr float kTitleWithMarkX = 170;
// Limits only the text on the notice button; the dialog behind it shows the whole notice.
constexpr int kSpecialNoticeLength = 55;

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty: it would match at every position and the loop
// would not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

// Handles just these six tags and entities; anything else in the markup stays in the text as it
// is. For example "<p>A&nbsp;B</p>" becomes "A B" with four spaces in front, the paragraph indent.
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

// "a.png" gets "?" and the query, "a.png?v=2" gets "&" and the query. An empty cover stays empty,
// which fillTexts takes as a sign to load nothing.
std::string GameDetailLayer::blurredCoverAddress(const std::string& cover) {
    if (cover.empty()) return std::string();
    // An address that already carries a query takes the blur as one more key.
    return cover + (cover.find('?') == std::string::npos ? "?" : "&") + kCoverQuery;
}

// ----- filling the page from a record ----------------------------------------

void GameDetailLayer::updateGameInfo(ptc::gameinfo_entity record) {
    // Stored first, since the steps below read the member and not the argument. Their order
    // matters too: layoutIntroPage measures what the carousel, right column and notice steps
    // created, and createCommentPage needs to know whether fillPages made a video grid.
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
    // Comes last because the links depend on which optional buttons exist and which tabs are
    // visible by now.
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
    // A later record keeps the carousel that is already there; layoutIntroPage then only moves it.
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
    // svip_level counts only together with a positive vip_level, as this return comes before it is
    // looked at.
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
        // LAN support wins over the player count set just above, and it changes the button's title
        // as well.
        multiPlayBtn->setSubText(Utils::getString("gameinfo_support_lan_desc"));
        multiPlayBtn->getTitleLabel()->setString(Utils::getString("gameinfo_support_lan_title"));
    }
    favoritesBtn->setIcon(game.is_favorites() == 1 ? "gamd_favorites_select.png" : "gamd_favorites_normal.png");

    // The buttons stack from y 387 down, without gaps.
    const bool together = game.max_player() > 1 || lan;
    const bool saves = game.save_enabled() == 1;
    multiPlayBtn->setVisible(together);
    saveBtn->setVisible(saves);
    // With both optional buttons shown they stand at 387 and 263 and the favorites button at 139;
    // with neither, the favorites button moves up to 387.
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
    // This text lasts only if onsale_save_count is above 0; otherwise fillPages, which runs later,
    // replaces it.
    if (!game.default_serial().empty()) saveBtn->setSubText(game.default_serial());

    const std::string intro = cleanHtml(game.desc());
    introLabel->setString(intro);
    // Read after setString, because the height follows from how the new text wraps at the label's
    // fixed width.
    const Size textSize = introLabel->getContentSize();
    introScroll->setInnerContainerSize(textSize);
    // The label hangs from its top edge. A text shorter than the view is placed at the view's
    // height so that it begins at the top; a longer one is placed at its own height, the top of
    // the inner container.
    introLabel->setPosition(Vec2(17, std::max(kIntroScrollHeight, textSize.height)));
}

// Chooses one set of locks from level, permission and expiry. If the game asks for level 5 and the
// user has level 3, even permission 3 ends in the last branch: only the buy button is locked, or
// all four if the time has expired. With the level reached and permission 2, expiry makes no
// difference.
void GameDetailLayer::fillLocks() {
    const bool levelReached = MyUser::getLevel() >= game.level();
    const int permission = game.action();
    const bool expired = game.expired() == 1;
    struct Locks {
        // The sets below are filled by position, so a change to this order must be made in each of
        // them.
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
    const auto& makeVideoGrid = detailHooks().makeVideoGrid;
    // Made once, and only if a hook is installed. videoGrid is set only when the hook returns both
    // the grid and its page; otherwise it stays null and the comment page takes index 1 instead.
    if (videos && !videoGrid && makeVideoGrid) {
        const DetailVideoGrid made = makeVideoGrid(videoTab, introTab, commentTab, pageView);
        if (made.grid && made.page) {
            videoGrid = made.grid;
            made.page->setAnchorPoint(Vec2::ZERO);
            pageView->insertPage(made.page, 1);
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

void GameDetailLayer::createLeftNotices() {
    if (!specialTipsBtn && !game.special_desc().empty()) {
        const std::string notice = cleanHtml(game.special_desc());
        specialTipsBtn = GameDetailTipsBtn::create(Utils::truncateWithEllipsis(notice, kSpecialNoticeLength));
        specialTipsBtn->setAnchorPoint(Vec2(0, 1));
        // The notice is captured by value, since the local string is gone by the time the button
        // is pressed.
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

void GameDetailLayer::layoutIntroPage() {
    const std::vector<GameDetailNormalRightBtn*> column = rightColumn();
    int right = 0;
    for (GameDetailNormalRightBtn* entry : column) {
        // The sum is cut to a whole number after each entry, and the gap is also added below the
        // last one. Two entries 100.5 high give 111 and then 222.
        right = static_cast<int>(static_cast<float>(right) + entry->getContentSize().height + kGap);
    }
    rightColumnHeight = right;

    const bool carouselShown = carousel && carousel->isVisible();
    // Of the 24 added here, 11 are used up by the gap below a visible carousel and 13 remain
    // beneath the panel; without a carousel all 24 remain.
    int left = static_cast<int>(introPanel->getContentSize().height +
                                (carouselShown ? carousel->getContentSize().height : 0) + 24);
    if (specialTipsBtn) left = static_cast<int>(static_cast<float>(left) + specialTipsBtn->getContentSize().height + kGap);
    if (steamBtn) left = static_cast<int>(static_cast<float>(left) + steamBtn->getContentSize().height + 22);

    const float total = static_cast<float>(std::max(right, left));
    introPage->setInnerContainerSize(Size(introPage->getContentSize().width, total));
    // Read back because the scroll view does not let its inner container get smaller than itself.
    // In a page 734 high, a total of 600 gives 734 and a total of 900 stays 900. Both columns are
    // laid out downwards from this height, so they begin at the top edge either way.
    const float height = introPage->getInnerContainerSize().height;

    float y = height;
    if (carousel) {
        carousel->setPosition(Vec2(kLeftX, height));
        // A hidden carousel is still positioned but takes up no room, in step with the sum for the
        // left column above.
        if (carouselShown) y -= carousel->getContentSize().height + kGap;
    }
    // The special notice goes above the steam button; whichever is absent is skipped and leaves no
    // gap.
    for (Widget* notice : std::initializer_list<Widget*>{specialTipsBtn, steamBtn}) {
        if (!notice) continue;
        notice->setPosition(Vec2(kLeftX, y));
        y -= notice->getContentSize().height + kGap;
        keepInView(notice);
    }
    introPanel->setPosition(Vec2(kLeftX, y));
    // The intro page's touch handler ignores drags while the panel is hidden, so dragging works
    // only from here on.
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
    // Set for each record, before the return that keeps an existing list from being built twice.
    commentTab->setVisible(comments);
    if (!comments || commentList) return;
    commentList = GameDetailCommentTableview::create(commentTab, videoGrid ? videoTab : introTab, nullptr, pageView, -1);
    if (!commentList) return;
    commentList->setAnchorPoint(Vec2::ZERO);
    commentList->ignoreContentAdaptWithSize(false);
    commentList->setContentSize(Size(1090, 322));
    // Follows the video page if there is one, otherwise directly the intro page. The video page
    // must therefore be inserted before this.
    pageView->insertPage(commentList, videoGrid ? 2 : 1);
}

void GameDetailLayer::linkFocus() {
    // May be null, in which case the buttons of the right column below get no left neighbour.
    Widget* frame = carousel ? carousel->getFrameButton() : nullptr;
    if (frame) {
        frame->setLeftFocusWidget(startBtn);
        frame->setRightFocusWidget(controllerBtn);
        for (Widget* widget : carousel->getFocusWidgets()) {
            if (widget != frame) widget->setDownFocusWidget(introPanel);
        }
    }
    // Only the first existing one of idleBtn, dlcBtn and controllerBtn leads up to the intro tab.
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
    // The tabs are chained through the video tab only while it is visible, so a hidden tab does
    // not get the focus from its neighbours here.
    if (videoTab->isVisible()) {
        videoTab->setLeftFocusWidget(introTab);
        introTab->setRightFocusWidget(videoTab);
        if (commentTab->isVisible()) {
            videoTab->setRightFocusWidget(commentTab);
            commentTab->setLeftFocusWidget(videoTab);
        }
    }
}
