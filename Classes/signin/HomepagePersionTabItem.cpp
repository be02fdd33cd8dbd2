/*
 * Draws the user's card on the home page: a blurred avatar behind, and over it the head, name,
 * account id, balances, level and experience. refreshContent sets up what lasts, namely two
 * background views of which one is shown at a time, and an empty card layout. updateUserCard
 * empties that layout and builds it again from MyUser, on each entry to the stage and on each user
 * event. Because of this, pointers to the card's children live only until the next rebuild, and
 * pictures that arrive late find their neighbours through their own parent and tags.
 */
#include "signin/HomepagePersionTabItem.h"

#include <algorithm>

#include "2d/CCClippingNode.h"
#include "2d/CCLabel.h"
#include "2d/CCLabelAtlas.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/MyUser.h"
#include "core/Utf16.h"
#include "core/Utils.h"
#include "net/HttpSettings.h"
#include "net/localserver/PageActionServices.h"
#include "ui/AnyImageView.h"
#include "ui/FaithIconTable.h"
#include "ui/SpriteBlur.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"

using cocos2d::Color3B;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Layout;
using cocos2d::ui::Widget;

namespace {

// The card has a fixed size and the positions below are absolute within it, with y counted from
// the bottom; a change of the size means moving all of them.
const Size kTileSize(390, 590);
const Vec2 kTileCentre(195, 295);
const Vec2 kHeadCentre(195, 470);
constexpr float kHeadSide = 180;
// Larger than the head by 26, so the title frame stands out 13 beyond it on each side.
constexpr float kTitleFrameSide = 206;
const Vec2 kNameRowPosition(195, 325);
constexpr float kNameTailHeight = 285;
constexpr float kRowHeight = 32;
const Color3B kMemberColour(255, 244, 66);
const Color3B kBarTextColour(224, 126, 16);

constexpr const char* kFaithDigits = "image/userfaithlevelnumber.png";

// A child that covers the whole tile.
void coverTile(cocos2d::Node* node) {
    node->setContentSize(kTileSize);
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(kTileCentre);
}

cocos2d::Label* textLabel(const std::string& text, int fontSize, const Color3B& colour) {
    auto* label = cocos2d::Label::createWithSystemFont(text, "", static_cast<float>(fontSize));
    label->setTextColor(cocos2d::Color4B(colour));
    return label;
}

// Null counts as width 0, so the name rows can add up their parts without asking which icons
// exist.
float widthOf(const cocos2d::Node* node) { return node ? node->getContentSize().width : 0; }

// The faith digits in the middle of their icon, shown.
void centreDigits(cocos2d::Node* icon) {
    cocos2d::Node* digits = icon->getChildByTag(HomepagePersionTabItem::kFaithDigitsTag);
    // The digits stay hidden until this runs, because their place depends on the icon's final
    // size.
    if (!digits) return;
    digits->setPosition(Vec2(icon->getContentSize().width / 2, icon->getContentSize().height / 2));
    digits->setVisible(true);
}

// The shade over the blurred background, so the card's texts read on any avatar.
void addShade(Layout* card) {
    auto* shade = cocos2d::ui::ImageView::create("homepage_head_shade.png", Widget::TextureResType::PLIST);
    if (!shade) return;
    shade->setScale9Enabled(true);
    shade->ignoreContentAdaptWithSize(false);
    shade->setContentSize(kTileSize);
    shade->setPosition(kTileCentre);
    card->addChild(shade);
}

// The round avatar inside its membership ring, under the account's title frame.
void addHead(Layout* card) {
    // Svip is asked first, so it decides the ring when both memberships hold.
    const char* ring = MyUser::isSvip()  ? "svip_headimage_background.png"
                       : MyUser::isVip() ? "vip_headimage_background.png"
                                         : "user_general_headimage_background.png";
    if (auto* headBackground = cocos2d::ui::ImageView::create(ring, Widget::TextureResType::PLIST)) {
        headBackground->ignoreContentAdaptWithSize(false);
        headBackground->setContentSize(Size(kHeadSide, kHeadSide));
        headBackground->setPosition(kHeadCentre);
        card->addChild(headBackground);
    }

    if (auto* stencil = cocos2d::Sprite::createWithSpriteFrameName("round_clip_mask.png")) {
        // Scaled by width alone, so the mask has to be square to cover the head: a mask 90 wide is
        // doubled to 180.
        stencil->setScale(kHeadSide / stencil->getContentSize().width);
        stencil->setPosition(Vec2(kHeadSide / 2, kHeadSide / 2));
        auto* clip = cocos2d::ClippingNode::create(stencil);
        // Without a threshold below 1 the clipping node ignores the mask's alpha and lets its
        // whole rectangle through, which would leave the avatar square.
        clip->setAlphaThreshold(0.5f);
        clip->setContentSize(Size(kHeadSide, kHeadSide));
        clip->setAnchorPoint(Vec2(0.5f, 0.5f));
        clip->setPosition(kHeadCentre);
        if (AnyImageView* avatar = AnyImageView::create(true)) {
            avatar->setFocusEnabled(false);
            avatar->ignoreContentAdaptWithSize(false);
            avatar->setContentSize(Size(kHeadSide, kHeadSide));
            avatar->setPosition(Vec2(kHeadSide / 2, kHeadSide / 2));
            avatar->loadImage(MyUser::getAvatar(), nullptr, true);
            clip->addChild(avatar);
        }
        card->addChild(clip);
    }

    // Added after the avatar, so it is drawn on top. With no title image the view is still added
    // but loads nothing.
    if (AnyImageView* titleFrame = AnyImageView::create(false)) {
        titleFrame->setFocusEnabled(false);
        titleFrame->ignoreContentAdaptWithSize(false);
        titleFrame->setContentSize(Size(kTitleFrameSide, kTitleFrameSide));
        titleFrame->setAnchorPoint(Vec2(0.5f, 0.5f));
        titleFrame->setPosition(kHeadCentre);
        const std::string title = MyUser::getAccountTitleImage();
        if (!title.empty()) titleFrame->loadImage(title, nullptr, true);
        card->addChild(titleFrame);
    }
}

// The level at the bottom left and the experience bar filling the rest of the line.
void addLevelBar(Layout* card, const Color3B& colour) {
    constexpr float kMargin = 20;
    constexpr float kBarY = 36;
    constexpr float kBarHeight = 30;
    const std::string levelText = Utils::format("%d", MyUser::getLevel());
    // Grows with the digits so that long levels fit: "12" gives 15 * 2 + 40 = 70. The bar then
    // starts at 20 + 70 + 10 = 100 and is 390 - 100 - 20 = 270 wide.
    const float levelWidth = 15.0f * static_cast<float>(levelText.size()) + 40;
    if (auto* level = cocos2d::ui::Button::create("user_level_background.png", "", "", Widget::TextureResType::PLIST)) {
        level->setScale9Enabled(true);
        level->setFocusEnabled(false);
        level->ignoreContentAdaptWithSize(false);
        level->setContentSize(Size(levelWidth, 44));
        level->setTitleText(levelText);
        level->setTitleFontSize(34);
        level->setTitleColor(colour);
        level->setAnchorPoint(Vec2(0, 0));
        level->setPosition(Vec2(kMargin, 30));
        card->addChild(level, 0, HomepagePersionTabItem::kLevelTag);
    }

    const float barX = kMargin + levelWidth + 10;
    const float barWidth = kTileSize.width - barX - kMargin;
    if (auto* barBackground = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName("user_exp_background.png")) {
        barBackground->setContentSize(Size(barWidth, kBarHeight));
        barBackground->setAnchorPoint(Vec2(0, 0));
        barBackground->setPosition(Vec2(barX, kBarY));
        card->addChild(barBackground, 0, HomepagePersionTabItem::kBarBackgroundTag);
    }
    const int exp = MyUser::getExp();
    const int current = MyUser::getCurrLevelExp();
    const int next = MyUser::getNextLevelExp();
    if (auto* barFill = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName("user_exp_process.png")) {
        // The fill shares the background's left edge and differs only in width. With exp 1300 in a
        // level from 1000 to 2000 the ratio is 0.3, which makes 81 of a 270 bar.
        barFill->setContentSize(Size(HomepagePersionTabItem::barRatio(exp, current, next) * barWidth, kBarHeight));
        barFill->setAnchorPoint(Vec2(0, 0));
        barFill->setPosition(Vec2(barX, kBarY));
        card->addChild(barFill, 0, HomepagePersionTabItem::kBarFillTag);
    }
    // Both figures count from the start of the level: exp 1300 between 1000 and 2000 reads
    // "300/1000".
    auto* barText = textLabel(Utils::format("%d/%d", exp - current, next - current), 26, kBarTextColour);
    barText->setAnchorPoint(Vec2(0.5f, 0));
    barText->setPosition(Vec2(barX + barWidth / 2, 38));
    card->addChild(barText);
}

// The gold and coin balances, each behind its icon, and the account id above them.
void addBalances(Layout* card, const Color3B& colour) {
    struct Balance {
        const char* icon;
        int amount;
        float y;
    };
    const Balance balances[] = {{"zerva_gcoin.png", MyUser::getGold(), 120}, {"zerva_yuncoin.png", MyUser::getCoin(), 182}};
    for (const Balance& balance : balances) {
        if (auto* icon = cocos2d::Sprite::createWithSpriteFrameName(balance.icon)) {
            icon->setPosition(Vec2(115, balance.y));
            card->addChild(icon);
        }
        auto* amount = textLabel(Utils::format("%d", balance.amount), 25, colour);
        // Anchored at the left, so amounts of different length start at the same x beside their
        // icons.
        amount->setAnchorPoint(Vec2(0, 0.5f));
        amount->setPosition(Vec2(155, balance.y));
        card->addChild(amount);
    }

    auto* id = textLabel(Utils::format("ID:%d", MyUser::getAccountId()), 30, colour);
    id->setAnchorPoint(Vec2(0.5f, 0.5f));
    id->setPosition(Vec2(195, 240));
    card->addChild(id);
}

}  // namespace

// The share of the current level already earned, from 0.05 to 1.
float HomepagePersionTabItem::barRatio(int exp, int currentLevelExp, int nextLevelExp) {
    // Computed in double, so the difference of two ints cannot overflow.
    const double span = static_cast<double>(nextLevelExp) - currentLevelExp;
    // A level without an experience span (the top level, or data the server
    // left unset) shows as reached rather than as 0 / 0.
    if (span <= 0) return 1.0f;
    const double ratio = (static_cast<double>(exp) - currentLevelExp) / span;
    // The lower bound keeps a visible stub of the bar at the start of a level: 10 of 1000 would be
    // 0.01 and becomes 0.05. Experience beyond the level's end stays at 1, so the fill never
    // outgrows its background.
    return static_cast<float>(std::clamp(ratio, 0.05, 1.0));
}

// Splits the name into the longest beginning narrower than `limit` and the rest. It tries the
// whole name first and drops one UTF-16 unit at a time, so a name that fits comes back with an
// empty tail. A width equal to the limit does not fit.
HomepagePersionTabItem::NameFit HomepagePersionTabItem::fitName(const std::string& nickname, float limit) {
    NameFit fit;
    const std::u16string units = Utf16::fromUtf8(nickname);
    for (size_t k = units.size(); k >= 1; --k) {
        // A cut between the halves of a surrogate pair would show a broken
        // character on both lines.
        const char16_t last = units[k - 1];
        // For "A" followed by an emoji there are three units; k = 2 would end on the emoji's first
        // half and is skipped, leaving k = 3 and k = 1.
        if (k < units.size() && last >= 0xD800 && last <= 0xDBFF) continue;
        const std::string prefix = Utf16::toUtf8(units.substr(0, k));
        const float width = Utils::getTextWidth(prefix, kNameFontSize);
        if (width < limit) {
            fit.prefix = prefix;
            fit.prefixWidth = width;
            fit.tail = Utf16::toUtf8(units.substr(k));
            return fit;
        }
    }
    // Reached when not even the first character fits, or for an empty name; the whole text is then
    // the tail.
    fit.tail = nickname;
    return fit;
}

void HomepagePersionTabItem::refreshContent() {
    loadTexture("general_empty.png", TextureResType::PLIST);
    // The card is the tile's picture: nothing is waited for, so the base's
    // placeholder would only show through the card's shade.
    if (cocos2d::Node* placeholder = getChildByTag(kPlaceholderTag)) placeholder->setVisible(false);
    // Set before applyBackground, which reads it; updateUserCard later compares against it.
    avatarUrl = MyUser::getAvatar();

    // Both background views start hidden, and applyBackground picks the one to show. They are
    // added before the card because children of equal z-order are drawn in the order they were
    // added.
    if (SpriteBlur* clientBlur = SpriteBlur::create()) {
        coverTile(clientBlur);
        clientBlur->setVisible(false);
        addChild(clientBlur, 0, kClientBlurTag);
    }
    if (AnyImageView* hostBlur = AnyImageView::create(false)) {
        // Without this the widget would take the size of its loaded picture instead of the tile's.
        hostBlur->ignoreContentAdaptWithSize(false);
        coverTile(hostBlur);
        hostBlur->setVisible(false);
        addChild(hostBlur, 0, kHostBlurTag);
    }
    applyBackground();

    // Left empty here; the first onEnter fills it.
    auto* card = Layout::create();
    coverTile(card);
    addChild(card, 0, kCardTag);

    // Bound to the tile, so it goes with it. cocos2d also pauses the listener while the tile is
    // off the stage, so events sent in that time don't arrive.
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(MyUser::EventCuscomName,
                                             [this](cocos2d::EventCustom*) { updateUserCard(); }),
        this);

    addClickEventListener([this](cocos2d::Ref*) {
        reportBannerClick();
        PageActionServices::goAnyWhere(record.function(), record.param());
    });
}

void HomepagePersionTabItem::onEnter() {
    HomepageTabItem::onEnter();
    // Catches up with changes of the user's data made while another page was on top and the
    // listener was paused.
    updateUserCard();
}

// Chooses how the avatar is blurred by where it comes from: a picture on the picture host is
// loaded with kHostBlurQuery added to its address, any other goes to the SpriteBlur view.
void HomepagePersionTabItem::applyBackground() {
    auto* clientBlur = dynamic_cast<SpriteBlur*>(getChildByTag(kClientBlurTag));
    auto* hostBlur = dynamic_cast<AnyImageView*>(getChildByTag(kHostBlurTag));
    const std::string host = HttpSettings::getPictureHost();
    // The empty host is ruled out first, because find of an empty text succeeds at position 0 and
    // would count each avatar as lying on the host.
    const bool onHost = !host.empty() && avatarUrl.find(host) != std::string::npos;
    if (onHost) {
        if (clientBlur) clientBlur->setVisible(false);
        if (hostBlur) {
            hostBlur->setVisible(true);
            hostBlur->loadImage(avatarUrl + kHostBlurQuery, nullptr, true);
        }
        return;
    }
    if (hostBlur) hostBlur->setVisible(false);
    if (clientBlur) {
        clientBlur->setVisible(true);
        clientBlur->setImageUrl(avatarUrl);
    }
}

void HomepagePersionTabItem::updateUserCard() {
    // The background is loaded again only for a new avatar address; the rest of the card is cheap
    // enough to rebuild each time.
    if (MyUser::getAvatar() != avatarUrl) {
        avatarUrl = MyUser::getAvatar();
        applyBackground();
    }
    auto* card = dynamic_cast<Layout*>(getChildByTag(kCardTag));
    if (!card) return;
    card->removeAllChildren();
    // The icon was a descendant of the card and has just been removed with it, so the old pointer
    // must not be kept.
    faithIcon = nullptr;

    const bool member = MyUser::isSvip() || MyUser::isVip();
    const Color3B colour = member ? kMemberColour : Color3B::WHITE;
    // The shade comes first so that it lies under everything added after it.
    addShade(card);
    addHead(card);
    addLevelBar(card, colour);
    addBalances(card, colour);

    auto* row = Layout::create();
    // Anchored at its middle, so the row centres itself on x 195 once its content size is set;
    // each builder therefore ends by setting the row's width.
    row->setAnchorPoint(Vec2(0.5f, 0));
    row->setPosition(kNameRowPosition);
    card->addChild(row, 0, kNameRowTag);
    if (member) {
        buildMemberNameRow(card, row, colour);
    } else {
        buildPlainNameRow(row, colour);
    }
}

// Adds the icon to `row`, which then owns it, and loads no picture yet: the caller first settles
// the layout and the callback. The icon is visible only for a faith level above 0, and its digits
// wait for centreDigits.
AnyImageView* HomepagePersionTabItem::makeFaithIcon(Layout* row) {
    AnyImageView* icon = AnyImageView::create(false);
    if (!icon) return nullptr;
    icon->setAnchorPoint(Vec2(0, 0));
    icon->setVisible(false);
    auto* digits = cocos2d::LabelAtlas::create(Utils::format("%d", MyUser::getFaithLevel()), kFaithDigits, 12, 16, '0');
    if (digits) {
        digits->setAnchorPoint(Vec2(0.5f, 0.5f));
        digits->setVisible(false);
        icon->addChild(digits, 0, kFaithDigitsTag);
    }
    row->addChild(icon);
    icon->setVisible(MyUser::getFaithLevel() > 0);
    return icon;
}

void HomepagePersionTabItem::buildPlainNameRow(Layout* row, const Color3B& colour) {
    faithIcon = makeFaithIcon(row);
    auto* name = cocos2d::ui::Text::create(MyUser::getNickname(), "", kNameFontSize);
    name->setAnchorPoint(Vec2(0, 0));
    name->setPosition(Vec2(30, 0));
    name->setTextColor(cocos2d::Color4B(colour));
    row->addChild(name, 0, kNameTag);

    // Without a faith icon the name alone makes up the row and moves to its left edge.
    if (!faithIcon || !faithIcon->isVisible()) {
        name->setPosition(Vec2(0, 0));
        row->setContentSize(Size(widthOf(name), kRowHeight));
        return;
    }
    // Lays the name out after an icon of that width; looked up through the
    // icon's parent, as a late picture may find the card rebuilt.
    auto place = [](cocos2d::Node* icon, float faithWidth) {
        cocos2d::Node* line = icon->getParent();
        if (!line) return;
        cocos2d::Node* label = line->getChildByTag(kNameTag);
        if (label) label->setPosition(Vec2(faithWidth + 8, 0));
        centreDigits(icon);
        // With an icon 40 wide and a name of 100 the name starts at 48 and the row is 148 wide, so
        // it reaches from 121 to 269 on the tile.
        line->setContentSize(Size(faithWidth + widthOf(label) + 8, kRowHeight));
    };
    const ptc::faith_icon_entity known = FaithIconTable::lookup(MyUser::getFaithIcon());
    // A size known from the table lets the row be laid out at once, so it does not jump when the
    // picture arrives; otherwise the texture callback does the layout.
    if (known.width() > 0) {
        faithIcon->ignoreContentAdaptWithSize(false);
        faithIcon->setContentSize(Size(static_cast<float>(known.width()), static_cast<float>(known.height())));
        place(faithIcon, static_cast<float>(known.width()));
    } else {
        // The callback holds this icon and not the member, which the next rebuild points
        // elsewhere.
        AnyImageView* icon = faithIcon;
        faithIcon->setOnTextureChanged([icon, place] {
            if (icon->getContentSize().width > 0) place(icon, icon->getContentSize().width);
        });
    }
    // Loaded last, so the callback is in place before a picture can arrive.
    faithIcon->loadImage(MyUser::getFaithIcon(), nullptr, true);
}

// A member's row holds the membership icon, the faith icon and the name, which may run on to a
// second line below the row.
void HomepagePersionTabItem::buildMemberNameRow(Layout* card, Layout* row, const Color3B& colour) {
    auto* memberIcon =
        cocos2d::Sprite::createWithSpriteFrameName(MyUser::isSvip() ? "svip_icon.png" : "vip_icon.png");
    if (memberIcon) {
        memberIcon->setAnchorPoint(Vec2(0, 0));
        row->addChild(memberIcon, 0, kMemberIconTag);
    }
    faithIcon = makeFaithIcon(row);
    auto* name = textLabel("", kNameFontSize, colour);
    name->setAnchorPoint(Vec2(0, 0));
    row->addChild(name, 0, kNameTag);

    const std::string nickname = MyUser::getNickname();
    if (nickname.empty()) return;
    const NameFit fit = fitName(nickname, kNameLimit);
    name->setString(fit.prefix);
    const float iconWidth = widthOf(memberIcon);
    // The rest of the name gets its own line only when the first part comes within 64 of
    // kNameLimit.
    const bool tailChecked = fit.prefixWidth + 64 >= kNameLimit;
    if (tailChecked && !fit.tail.empty()) {
        auto* tail = textLabel(fit.tail, kNameFontSize, colour);
        tail->setAnchorPoint(Vec2(0, 0));
        const float tailWidth = Utils::getTextWidth(fit.tail, kNameFontSize);
        // For a rest 100 wide and a membership icon of 40 the line starts at 195 - 82 + 40 = 153.
        // It is a child of the card and not of the row, so it has no part in the row's width.
        tail->setPosition(Vec2(195 - (tailWidth + 64) / 2 + iconWidth, kNameTailHeight));
        card->addChild(tail, 0, kNameTailTag);
    }

    const ptc::faith_icon_entity known = faithIcon && faithIcon->isVisible()
                                             ? FaithIconTable::lookup(MyUser::getFaithIcon())
                                             : ptc::faith_icon_entity();
    if (faithIcon && faithIcon->isVisible() && known.width() > 0) {
        faithIcon->ignoreContentAdaptWithSize(false);
        faithIcon->setContentSize(Size(static_cast<float>(known.width()), static_cast<float>(known.height())));
        centreDigits(faithIcon);
    }
    // For an icon not in the table this is only its width before the picture has come; the
    // callback below lays the row out again.
    const float faithWidth = widthOf(faithIcon);
    if (memberIcon) memberIcon->setPosition(Vec2(0, 0));
    if (faithIcon) faithIcon->setPosition(Vec2(iconWidth + 8, 0));
    // With a membership icon of 40 and a faith icon of 50, the faith icon starts at 48 and the
    // name at 106.
    name->setPosition(Vec2(iconWidth + faithWidth + 16, 0));
    row->setContentSize(Size(iconWidth + faithWidth + widthOf(name) + 2, kRowHeight));

    if (!faithIcon || !faithIcon->isVisible()) return;
    if (known.width() <= 0) {
        AnyImageView* icon = faithIcon;
        const float nameOffset = tailChecked ? 10.0f : 16.0f;
        // The widths are captured by value because the card may have been rebuilt by the time the
        // picture comes; the name is looked up afresh through the icon's parent.
        faithIcon->setOnTextureChanged([icon, iconWidth, nameOffset] {
            const float width = icon->getContentSize().width;
            cocos2d::Node* line = icon->getParent();
            // A width of 0 means there is no picture to lay out yet, and without a parent the icon
            // no longer belongs to a row.
            if (width == 0 || !line) return;
            cocos2d::Node* label = line->getChildByTag(kNameTag);
            line->setContentSize(Size(iconWidth + width + widthOf(label) + 10, kRowHeight));
            line->setPosition(kNameRowPosition);
            centreDigits(icon);
            if (label) label->setPosition(Vec2(iconWidth + width + nameOffset, 0));
        });
    }
    faithIcon->loadImage(MyUser::getFaithIcon(), nullptr, true);
}
