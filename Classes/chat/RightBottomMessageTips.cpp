/*
 * Builds the card in init(), then lets it run by its own timer: onEnter() starts the sound and the
 * wait, startFadeOut() ends it. Two event listeners can remove it sooner, and a click goes through
 * onClicked() to the chat. Whether a game is on screen is read once, and both addHint() and
 * onClicked() go by that stored answer. fitLines() cuts the message and, where the key hint stands
 * inside the card, the nickname.
 */
#include "chat/RightBottomMessageTips.h"

#include <new>

#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "2d/CCClippingNode.h"
#include "2d/CCLabel.h"
#include "audio/SimpleAudioEngine.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ChatNewMessageLayer.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utf16.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/DetailWidgets.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/VideoWidgets.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;
using namespace detail_widgets;

namespace {

// The nickname, the message and both measuring lambdas share this size; widths measured at another
// one would cut the texts in the wrong place.
constexpr float kFontSize = 26;
// The name's line, and the hint at its end.
constexpr float kNameY = 130;
constexpr float kHintRight = 510;
constexpr float kHintHeight = 40;
constexpr float kHintGap = 10;
constexpr float kShowSeconds = 4.0f;
constexpr float kFadeSeconds = 0.5f;
const char* const kEllipsis = "... ";

// The frame of a player's seat: SVIP, else VIP, else the plain ring.
const char* seatFrame(const ptc::userinfo& user) {
    if (user.svip_level() >= 1) return video_widgets::kSvipFrame;
    if (user.vip_level() >= 1) return video_widgets::kVipFrame;
    return video_widgets::kGeneralFrame;
}

} // namespace

RightBottomMessageTips* RightBottomMessageTips::create(const MessageTip& tip) {
    return createNode<RightBottomMessageTips>(tip);
}

std::string RightBottomMessageTips::fitTwoLines(const std::string& text, float width,
                                                const std::function<float(const std::string&)>& measure) {
    return fitLines(text, width, 2, measure);
}

// A binary search over prefix lengths: `mid` is the index of the last unit tried, `lo` the last
// that fitted, `hi` the bound above. With 8 units of width 10, a width of 55 and one line, it
// tries 8 units (too long), 4 (fits), 6 (too long) and 5 (fits, next to the bound). Five units and
// the four of the ending still need two lines, so trimming goes on down to one unit plus "... ".
std::string RightBottomMessageTips::fitLines(const std::string& text, float width, int maxLines,
                                             const std::function<float(const std::string&)>& measure) {
    if (text.empty()) return text;
    const std::u16string units = Utf16::fromUtf8(text);
    // A prefix never ends inside a surrogate pair.
    auto prefix = [&units](int count) {
        std::u16string part = units.substr(0, static_cast<size_t>(count));
        // A high surrogate at the end has lost its second half, so it goes too: taking one unit
        // off a text that ends in a pair takes the whole pair.
        if (!part.empty() && part.back() >= 0xD800 && part.back() <= 0xDBFF) part.pop_back();
        return part;
    };
    // An estimate from the one-line width: at width 400 a text of 399 counts as one line, 400 as
    // two and 800 as three, so a text that fills its lines exactly is cut.
    auto lines = [&](const std::u16string& candidate) {
        return static_cast<int>(measure(Utf16::toUtf8(candidate)) / width) + 1;
    };
    const int n = static_cast<int>(units.size());
    int lo = 0;
    int hi = n;
    int mid = n - 1;
    bool cut = false;
    // Each round halves the range; the bound only guards a width that no
    // single character fits.
    for (int round = 0; round < 64; ++round) {
        if (lines(prefix(mid + 1)) > maxLines) {
            hi = mid;
            cut = true;
            // Not even the first unit fits: -1 makes the kept prefix empty, and the result is the
            // ending alone.
            if (mid == 0) {
                mid = -1;
                break;
            }
            mid = (lo + mid) / 2;
        } else {
            if (mid == hi - 1) break;
            lo = mid;
            mid = (mid + hi) / 2;
        }
    }
    std::u16string kept = prefix(mid + 1);
    if (cut) {
        // The search measured the prefix without the ending, so the prefix gives up units until
        // both fit together.
        const std::u16string ending = Utf16::fromUtf8(kEllipsis);
        while (!kept.empty() && lines(kept + ending) > maxLines) kept = prefix(static_cast<int>(kept.size()) - 1);
        kept += ending;
    }
    return Utf16::toUtf8(kept);
}

bool RightBottomMessageTips::init() {
    if (!Layout::init()) return false;
    // Kept for the card's life, so the hint and the flag set on a click belong to the same case
    // even if the game has left the screen meanwhile.
    builtInGame = ChatNewMessageLayer::isGameOnScreen();
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kWidth, kHeight));
    setBackGroundImage("new_message_tip_bg.png", Widget::TextureResType::PLIST);
    setBackGroundImageScale9Enabled(true);
    setTouchEnabled(true);
    // The fade runs on the card alone; the cascade passes its opacity on to the children.
    setCascadeOpacityEnabled(true);

    video_widgets::RoundAvatar avatar = video_widgets::makeRoundAvatar(this, Vec2(55, 120), 76, 85);
    avatar.frame->loadTexture(seatFrame(m_user), Widget::TextureResType::PLIST);
    avatar.avatar->loadImage(m_user.avatar(), nullptr, true);
    avatar.titleFrame->loadImage(m_user.account_title_gif_image().empty() ? m_user.account_title_image()
                                                                           : m_user.account_title_gif_image(),
                                 nullptr, true);
    avatar.titleFrame->setVisible(!m_user.account_title_image().empty());
    titlePicture = avatar.titleFrame;

    cocos2d::ui::ImageView* plate = sheetPanel("danmu_item_bk_normal.png", Size(440, 145), Vec2::ZERO, Vec2(78, 13));
    plate->setCapInsets(cocos2d::Rect(40, 20, 10, 10));
    addChild(plate);

    // Null for a user without membership: no badge is made, and the nickname turns white and
    // starts at x 115 instead of 150.
    const char* badgeFrame = m_user.svip_level() > 0 ? video_widgets::kSvipIcon
                             : m_user.vip_level() > 0 ? video_widgets::kVipIcon
                                                      : nullptr;
    if (badgeFrame) {
        badge = sheetPicture(badgeFrame, Vec2(0, 0.5f), Vec2(115, kNameY));
        addChild(badge);
    }
    nickname = cocos2d::Label::createWithSystemFont(m_user.nickname(), "", kFontSize);
    nickname->setTextColor(badge ? cocos2d::Color4B(255, 244, 66, 255) : cocos2d::Color4B::WHITE);
    nickname->setAnchorPoint(Vec2(0, 0.5f));
    nickname->setPosition(Vec2(badge ? 150 : 115, kNameY));
    addChild(nickname);

    messageText = cocos2d::ui::Text::create("", "", kFontSize);
    messageText->ignoreContentAdaptWithSize(false);
    messageText->setContentSize(Size(kTextWidth, 75));
    messageText->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    messageText->setTextVerticalAlignment(cocos2d::TextVAlignment::TOP);
    messageText->getLabel()->setMaxLineWidth(kTextWidth);
    messageText->setAnchorPoint(Vec2::ZERO);
    messageText->setPosition(Vec2(115, 25));
    messageText->setString(
        fitTwoLines(m_text, kTextWidth, [](const std::string& t) { return Utils::getTextWidth(t, kFontSize); }));
    addChild(messageText);
    // Comes after the nickname exists, because the key hint reads its position and shortens it.
    addHint();

    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create("DIALOG_ENTER_EVENT",
                                             [this](cocos2d::EventCustom* e) {
                                                 auto* dialog = static_cast<Dialog*>(e->getUserData());
                                                 if (dynamic_cast<ChatMessageDialog*>(dialog)) removeFromParent();
                                             }),
        this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(MyUser::EventCuscomName,
                                             [this](cocos2d::EventCustom*) {
                                                 if (MyUser::getAccountId() < 0) removeFromParent();
                                             }),
        this);
    addClickEventListener([this](cocos2d::Ref*) { onClicked(); });
    return true;
}

// Picks the picture by case: a game first, then keys (input mode 1), then the pointer, each with
// its own profile flag. This class sets the in-game and pointer flags in onClicked() and only
// reads the one for keys.
void RightBottomMessageTips::addHint() {
    UserProfile* profile = UserProfile::getInstance();
    const char* frame = nullptr;
    if (builtInGame) {
        if (!profile->getCustomNewMessageInGameLook()) frame = "new_message_game_look.png";
    } else if (FocusManager::getInputMode() == 1) {
        if (!profile->getCustomNewMessageRBLook()) frame = "new_message_rb_look.png";
    } else if (!profile->getCustomNewMessageTouchLook()) {
        frame = "new_message_touch_look.png";
    }
    if (!frame) return;
    if (builtInGame) {
        // In a game the card sits at the top of the screen and the hint hangs
        // below it, over the game's picture.
        hint = sheetPicture(frame, Vec2(0.5f, 1), Vec2(265, -10));
        addChild(hint);
        return;
    }
    if (FocusManager::getInputMode() != 1) {
        // The pointer's hint stands on top of the card it asks to click.
        hint = sheetPicture(frame, Vec2(0.5f, 0), Vec2(265, 190));
        addChild(hint);
        return;
    }
    // With keys the card stands in the page's corner over the buttons the
    // user steers through by their focus (账号管理 and its row): the hint
    // goes inside the card, at the end of the name's line, and the name gives
    // way to it.
    hint = sheetPicture(frame, Vec2(1, 0.5f), Vec2(kHintRight, kNameY));
    // Scaled to kHintHeight with its proportions kept: a picture of 240 x 60 becomes 160 x 40. One
    // without height is left alone, as it would divide by zero.
    const cocos2d::Size natural = hint->getContentSize();
    if (natural.height > 0) {
        hint->ignoreContentAdaptWithSize(false);
        hint->setContentSize(cocos2d::Size(natural.width * kHintHeight / natural.height, kHintHeight));
    }
    addChild(hint);
    // With a hint 160 wide the name has 510 - 160 - 10 - 115 = 225 left, or 190 behind a badge.
    // The cut starts from the full nickname, not the label's text.
    const float room = kHintRight - hint->getContentSize().width - kHintGap - nickname->getPositionX();
    nickname->setString(fitLines(m_user.nickname(), room, 1,
                                 [](const std::string& t) { return Utils::getTextWidth(t, kFontSize); }));
}

void RightBottomMessageTips::onEnter() {
    Layout::onEnter();
    scheduleOnce([this](float dt) { startFadeOut(dt); }, kShowSeconds, "RightBottomMessageTips.fade");
    // The id is kept so that onExit() can stop the sound: a card removed early takes its sound
    // along.
    m_soundId = CocosDenshion::SimpleAudioEngine::getInstance()->playEffect(kSound, false, 1.0f, 0.0f, 1.0f);
}

void RightBottomMessageTips::onExit() {
    CocosDenshion::SimpleAudioEngine::getInstance()->stopEffect(m_soundId);
    Layout::onExit();
}

// Called by the timer of onEnter(); with the fade the card lasts 4.5 seconds in all.
void RightBottomMessageTips::startFadeOut(float) {
    runAction(cocos2d::Sequence::createWithTwoActions(cocos2d::FadeOut::create(kFadeSeconds),
                                                      cocos2d::RemoveSelf::create()));
}

// The flag is stored before the chat opens, since the dialog's entry can take this card away;
// nothing may use a member after show().
void RightBottomMessageTips::onClicked() {
    UserProfile* profile = UserProfile::getInstance();
    if (builtInGame) {
        profile->setCustomNewMessageInGameLook(true);
    } else {
        profile->setCustomNewMessageTouchLook(true);
    }
    // Its entry removes every card, this one included.
    if (ChatMessageDialog* chat = ChatMessageDialog::create(nullptr, m_user)) chat->show();
}
