/*
 * Shows the game played last and opens it on a click. refreshContent builds the two faces of the
 * tile, the default picture with its words and the caption bar, and onEnter then asks for the
 * played list each time. onPlayedList stores the newest game's id and category and switches
 * between the faces, and onClick goes by those two stored values alone. The id -1 stands for no
 * known game, both before the first answer and after an empty list.
 */
#include "signin/HomepageLastGameTabItem.h"

#include <algorithm>

#include "2d/CCLabel.h"
#include "base/CCDirector.h"
#include "catalogue/ArcadeStart.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "detail/GameDetailScene.h"
#include "ui/ToastManager.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace {
constexpr int kCaptionFontSize = 36;
constexpr float kWordsFontSize = 28;
constexpr float kWordsMargin = 30;
}

// Replaces the base's version without calling it: the record's own picture is not loaded, and the
// base's red-dot listener with its new mark is not set up. The child views stay null when their
// frame can't be created, so later code checks them before use.
void HomepageLastGameTabItem::refreshContent() {
    const float width = static_cast<float>(record.width());
    const float height = static_cast<float>(record.height());

    defaultPicture = ImageView::create(kDefaultFrame, Widget::TextureResType::PLIST);
    if (defaultPicture) {
        defaultPicture->ignoreContentAdaptWithSize(false);
        defaultPicture->setContentSize(Size(width, height));
        defaultPicture->setAnchorPoint(Vec2(0, 0));
        defaultPicture->setPosition(Vec2(0, 0));
        addChild(defaultPicture);
        // The empty frame alone says nothing: what the tile is for, and that
        // there is nothing in it yet.
        noGameCaption = cocos2d::ui::Text::create(Utils::getString("homepage_last_game"), "", kCaptionFontSize);
        // Measured from the bottom: on a tile 300 high the caption sits at 186, and the words
        // below it start at 150 and run downwards.
        noGameCaption->setPosition(Vec2(width / 2, height * 0.62f));
        noGameCaption->setVisible(false);
        defaultPicture->addChild(noGameCaption);
        noGameWords = cocos2d::ui::Text::create(Utils::getString("homepage_has_no_games"), "", kWordsFontSize);
        noGameWords->ignoreContentAdaptWithSize(false);
        // A tile 300 wide leaves 240 for the words, three font sizes high. The lower bound of 1
        // keeps the width positive on a tile of 60 or less.
        const Size words(std::max(width - 2 * kWordsMargin, 1.0f), kWordsFontSize * 3);
        noGameWords->setContentSize(words);
        noGameWords->setTextAreaSize(words);
        noGameWords->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
        noGameWords->setTextVerticalAlignment(cocos2d::TextVAlignment::TOP);
        noGameWords->setTextColor(cocos2d::Color4B(0xA0, 0xA6, 0xB4, 0xFF));
        noGameWords->setAnchorPoint(Vec2(0.5f, 1));
        noGameWords->setPosition(Vec2(width / 2, height * 0.62f - kCaptionFontSize));
        noGameWords->setVisible(false);
        defaultPicture->addChild(noGameWords);
    }

    captionBar = ImageView::create(kCaptionFrame, Widget::TextureResType::PLIST);
    if (captionBar) {
        captionBar->setScale9Enabled(true);
        captionBar->ignoreContentAdaptWithSize(false);
        captionBar->setContentSize(Size(width, kCaptionHeight));
        captionBar->setAnchorPoint(Vec2(0, 0));
        captionBar->setPosition(Vec2(0, 0));
        auto* caption =
            cocos2d::Label::createWithSystemFont(Utils::getString("homepage_last_game"), "", kCaptionFontSize);
        caption->setPosition(Vec2(static_cast<float>(record.width() / 2), kCaptionHeight / 2));
        // The caption belongs to the bar, so showing or hiding the bar takes it along.
        captionBar->addChild(caption);
        captionBar->setVisible(false);
        addChild(captionBar);
    }

    if (cocos2d::Node* placeholder = getChildByTag(kPlaceholderTag)) placeholder->setVisible(false);
    addClickEventListener([this](cocos2d::Ref*) { onClick(); });
}

void HomepageLastGameTabItem::onEnter() {
    HomepageImageViewTabItem::onEnter();
    ptc::get_played_list::request request;
    fillRequestIdentity(request, "GameList", "played_games");
    // The answer may come after the tile has gone: then it is dropped.
    request.send(
        [this, alive = living.share()](int code, const std::string& body,
                                       ptc::get_played_list::response* response) {
            // Checked before the call, since onPlayedList writes to the tile's members.
            if (*alive) onPlayedList(code, body, response);
        },
        HTTP_REQUEST_TIMEOUT);
}

void HomepageLastGameTabItem::onPlayedList(int code, const std::string&, ptc::get_played_list::response* response) {
    // A failed request changes nothing: the game found by an earlier answer stays on show and can
    // still be clicked.
    if (code != 0 || !response || response->ret() != 0) return;
    if (response->games().empty()) {
        lastGameId = -1;
        lastGameCategory = -1;
        // A visible bar means that an earlier answer had put a game on show; otherwise the default
        // picture is still in place.
        if (captionBar && captionBar->isVisible()) {
            captionBar->setVisible(false);
            if (defaultPicture) defaultPicture->setVisible(true);
        }
        showNoGame(true);
        return;
    }
    showNoGame(false);
    const ptc::history_game_entity& newest = response->games().front();
    lastGameId = newest.game_id();
    lastGameCategory = newest.category();
    // The picture goes on the tile itself, beneath its children, so the default picture has to be
    // hidden for it to be seen.
    loadImage(newest.screenshot().empty() ? newest.title_pic() : newest.screenshot(), nullptr, true);
    if (captionBar) captionBar->setVisible(true);
    if (defaultPicture) defaultPicture->setVisible(false);
}

void HomepageLastGameTabItem::showNoGame(bool shown) {
    if (noGameCaption) noGameCaption->setVisible(shown);
    if (noGameWords) noGameWords->setVisible(shown);
}

void HomepageLastGameTabItem::onClick() {
    reportBannerClick();
    // Also true while the first answer is still on its way.
    if (lastGameId == -1) {
        ToastManager::showKey("homepage_has_no_games");
        return;
    }
    if (lastGameCategory == kArcadeCategory) {
        ArcadeStart::showChoice(lastGameId, nullptr);
        return;
    }
    if (auto* detail = GameDetailScene::create(lastGameId)) cocos2d::Director::getInstance()->pushScene(detail);
}
