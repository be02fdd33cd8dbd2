/*
 * Draws a chat line as a bubble and flies it across the container, keeping lines that share a
 * height apart. GameDanmu::show builds the bubble, takes a lane and starts two independent
 * actions, one for the flight and removal, one that gives the lane back. Both times follow from
 * kSpeed and the bubble's width, so init has to set the content size before show reads it.
 */
#include "game/GameDanmu.h"

#include <memory>
#include <new>

#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "api/records/calls_social.h"
#include "core/CreateNode.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "game/GamePlayerHead.h"
#include "ui/UIImageView.h"

using namespace cocos2d;

namespace {
// Half the bubble's height of 75: the centre of the head, and also the background's left edge,
// which so begins at the middle of the head.
constexpr float kHead = 37.5f;
constexpr float kTextLeft = 90.0f;
// The width besides the text: a text 200 wide gives a bubble of 310, with the text from 90 to 290
// and 20 left over.
constexpr float kBubbleExtra = 110.0f;

const char* frameOf(const GamePlayerSlot& sender) {
    // The svip frame wins over the vip one, and an account id of 0 or less gets the general frame
    // whatever its levels.
    if (sender.accountId > 0 && sender.svipLevel > 0) return "svip_headimage_background.png";
    if (sender.accountId > 0 && sender.vipLevel > 0) return "vip_headimage_background.png";
    return "user_general_headimage_background.png";
}
} // namespace

// ---- One bubble ---------------------------------------------------------------

GameDanmuImpl* GameDanmuImpl::create(GamePlayerSlot sender, std::string text) {
    return createNode<GameDanmuImpl>(std::move(sender), std::move(text));
}

bool GameDanmuImpl::init() {
    if (!Layout::init()) return false;
    const float textWidth = Utils::getTextWidth(text, kFontSize);
    setClippingEnabled(false);
    setFocusEnabled(false);
    setTouchEnabled(false);
    setContentSize(Size(textWidth + kBubbleExtra, kHeight));

    if (auto* background = Sprite::create("image/game_danmu_bk.png")) {
        background->setAnchorPoint(Vec2(0.0f, 0.5f));
        background->setPosition(Vec2(kHead, kHead));
        const Size own = background->getContentSize();
        if (own.width > 0 && own.height > 0) {
            background->setScaleX((textWidth + kBubbleExtra - kHead) / own.width);
            background->setScaleY(kHeight / own.height);
        }
        addChild(background);
    }

    auto* frame = ui::ImageView::create(frameOf(sender), ui::Widget::TextureResType::PLIST);
    frame->ignoreContentAdaptWithSize(false);
    frame->setContentSize(Size(75.0f, 75.0f));
    frame->setAnchorPoint(Vec2(0.5f, 0.5f));
    frame->setPosition(Vec2(kHead, kHead));
    addChild(frame);

    head = addPlayerHead(this, sender, Vec2(kHead, kHead));
    if (sender.accountId > 0 && sender.avatar.empty()) completeFace();

    // Chat text is drawn as it came, never used as a pattern.
    auto* label = Label::createWithSystemFont(text, "", kFontSize);
    label->setAnchorPoint(Vec2(0.0f, 0.5f));
    label->setPosition(Vec2(kTextLeft, kHead));
    addChild(label);
    return true;
}

void GameDanmuImpl::completeFace() {
    ptc::GetUserInfo::request request;
    fillRequestIdentity(request, "User", "get_users_info");
    request.set_account_ids(std::to_string(sender.accountId));
    request.send(
        [this, living = alive.share()](int code, const std::string&, ptc::GetUserInfo::response* response) {
            // The bubble can finish its flight and be removed before the answer comes, so the
            // token is tested before any member is touched.
            if (!*living || code != 0 || !response || response->ret() != 0) return;
            for (const ptc::userinfo& user : response->users_info()) {
                if (user.id() != sender.accountId) continue;
                sender.avatar = user.avatar();
                sender.titleImage = user.account_title_gif_image().empty() ? user.account_title_image()
                                                                           : user.account_title_gif_image();
                showPlayerLook(head, sender);
            }
        },
        HTTP_REQUEST_TIMEOUT);
}

// ---- The lanes ----------------------------------------------------------------

int GameDanmu::takeLane() {
    // Lanes stay in the map once opened, so the search ends at the latest at the first height not
    // in it. With 105 and 210 taken and 315 freed, it returns 315.
    for (int y = kLaneStep;; y += kLaneStep) {
        auto found = lanes.find(y);
        if (found == lanes.end()) {
            lanes[y] = true;
            return y;
        }
        if (!found->second) {
            found->second = true;
            return y;
        }
    }
}

void GameDanmu::show(GamePlayerSlot sender, std::string text) {
    if (!container) return;
    // Built before a lane is taken: without a bubble no action would ever free the lane again.
    auto* bubble = GameDanmuImpl::create(std::move(sender), std::move(text));
    if (!bubble) return;
    const int lane = takeLane();
    const float y = static_cast<float>(lane);
    const float width = bubble->getContentSize().width;
    const float containerWidth = container->getContentSize().width;
    bubble->setAnchorPoint(Vec2(0.0f, 0.5f));
    bubble->setPosition(Vec2(containerWidth, y));
    // The way is the container plus the bubble, so lines of any length move equally fast and
    // cannot catch up with each other. Widths of 1920 and 320 make 2240, or 7 s, and that lane
    // frees after (320 + 150) / 320, about 1.47 s.
    bubble->runAction(Sequence::createWithTwoActions(
        MoveTo::create((containerWidth + width) / kSpeed, Vec2(-width, y)), RemoveSelf::create()));
    // The lane frees once the bubble's tail is a gap inside the right edge.
    // The manager goes with the scene, and the scene's removal stops this
    // action with the bubble, so the capture cannot outlive it.
    bubble->runAction(Sequence::createWithTwoActions(DelayTime::create((width + kGap) / kSpeed),
                                                     CallFunc::create([this, lane] { lanes[lane] = false; })));
    // Actions started on a node outside the scene are paused, so both times begin to count when
    // the bubble enters a running container.
    container->addChild(bubble);
}
