/*
 * Builds the basic information block of a profile page and fills it with a user's record. Calling
 * build comes first, since it creates the widgets that fill, showMissing and the name row rely on;
 * fill may then run again for each refresh. The name row is the one part rebuilt every time,
 * because its badge, faith icon and name have widths that depend on the user. If the faith icon's
 * size is not known in advance, the row is laid out twice: once at once, and again through
 * relayoutNameRow after faithPictureReady has turned true.
 */
#include "profile/ProfileBasicCard.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

#include "2d/CCClippingNode.h"
#include "2d/CCLabelAtlas.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "core/Utils.h"
#include "profile/ProfileBlocks.h"
#include "profile/TitleColorButton.h"
#include "ui/FaithIconTable.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/PageRegistry.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Layout;
using cocos2d::ui::Text;

namespace {

// The page registry's page of the user himself.
constexpr int kActionUserInfo = 21;

constexpr float kNameRowHeight = 36;
const cocos2d::Color3B kVipNameColor(255, 244, 66);
const char* const kPanelBackground = "image/gamelist_item_normal.png";

// The contact line: the first shown contact of the kind the player chose,
// unless he keeps his contacts to himself.
std::string contactLine(const ptc::userinfo& user) {
    // A switch of 0 hides the contacts, and the empty tip is shown as it is when nothing matches.
    if (user.swich() != 0) {
        for (const ptc::contact_way_entity& way : user.contact_way()) {
            // A value of "0" counts as not filled in, just like an empty one, and the search goes
            // on to the next contact of that kind.
            if (way.params() == user.show_contact_way() && !way.value().empty() && way.value() != "0") {
                return Utils::format("%s:%s", way.title().c_str(), way.value().c_str());
            }
        }
    }
    return Utils::getString("userprofile_contact_empty");
}

Text* blockText(const Vec2& position) {
    Text* text = Text::create("", "", 30);
    text->setPosition(position);
    return text;
}

}  // namespace

// Creates the whole block and returns it for the caller to add to the page. The card is 732 high
// in a block of 808, which leaves 76 for the heading.
Layout* ProfileBasicCard::build(bool ownPage, Actions actions) {
    Layout* block = profile_blocks::titledBlock("basicInfoLayout", Size(680, 808), "userprofile_base_info");
    card = Layout::create();
    card->setContentSize(Size(680, 732));
    card->setBackGroundImageScale9Enabled(true);
    card->setBackGroundImage(kPanelBackground);
    block->addChild(card);
    // Added before the head, the lines and the buttons, so that a picture shown here lies behind
    // them. It stays hidden for now.
    panelPicture = cocos2d::ui::ImageView::create();
    panelPicture->setPosition(Vec2(340, 366));
    panelPicture->setVisible(false);
    card->addChild(panelPicture);
    buildHead();
    buildLines();
    buildButtons(ownPage, std::move(actions));
    return block;
}

void ProfileBasicCard::buildHead() {
    headBackground =
        cocos2d::ui::ImageView::create("user_general_headimage_background.png", cocos2d::ui::Widget::TextureResType::PLIST);
    headBackground->setScale9Enabled(true);
    headBackground->ignoreContentAdaptWithSize(false);
    headBackground->setContentSize(Size(180, 180));
    headBackground->setPosition(Vec2(340, 612));
    card->addChild(headBackground);
    avatar = AnyImageView::create();
    avatar->ignoreContentAdaptWithSize(false);
    avatar->setContentSize(Size(180, 180));
    avatar->setTag(1);
    if (auto* mask = cocos2d::Sprite::createWithSpriteFrameName("round_clip_mask.png")) {
        // Brings the mask to the avatar's 180 whatever its own size: a mask 90 wide is scaled by
        // 2. The lower limit of 1 keeps an empty picture from causing a division by zero.
        mask->setScale(180 / std::max(1.0f, mask->getContentSize().width));
        auto* clip = cocos2d::ClippingNode::create(mask);
        // With the default threshold the mask's transparent corners would count too, and the
        // avatar would show as a square.
        clip->setAlphaThreshold(0.5f);
        clip->setPosition(Vec2(340, 612));
        clip->addChild(avatar);
        card->addChild(clip);
    }

    accountTitle = AnyImageView::create(false);
    accountTitle->ignoreContentAdaptWithSize(false);
    accountTitle->setContentSize(Size(206, 206));
    // Shares the head's centre and is added after it, so at 206 it lies over the head of 180 and
    // reaches 13 beyond it on each side.
    accountTitle->setPosition(Vec2(340, 612));
    card->addChild(accountTitle);
}

void ProfileBasicCard::buildLines() {
    levelText = blockText(Vec2(340, 379));
    card->addChild(levelText);
    contactText = blockText(Vec2(340, 310));
    card->addChild(contactText);
    mottoText = blockText(Vec2(340, 262));
    mottoText->ignoreContentAdaptWithSize(false);
    mottoText->setContentSize(Size(560, 130));
    // Anchored at the top, the motto grows downwards from y = 262 and ends at 132, above the
    // buttons.
    mottoText->setAnchorPoint(Vec2(0.5f, 1));
    mottoText->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    mottoText->setTextVerticalAlignment(cocos2d::TextVAlignment::TOP);
    card->addChild(mottoText);
}

// The user's own page gets the edit and skin buttons; another player's page gets the primary and
// more buttons, created without text. Each callback takes over its action, so the actions passed
// in are used up here. The first button of either pair receives the focus.
void ProfileBasicCard::buildButtons(bool ownPage, Actions actions) {
    using profile_blocks::pageButton;
    if (ownPage) {
        TitleColorButton* edit = pageButton(Utils::getString("userprofile_edit_info"), Vec2(180, 20));
        edit->setName("myBtn");
        edit->addClickEventListener([](cocos2d::Ref*) {
            openPage(kActionUserInfo, PageParams{});
        });
        card->addChild(edit);
        TitleColorButton* skins = pageButton(Utils::getString("userprofile_revise_skin"), Vec2(500, 20));
        skins->setName("skinBtn");
        skins->addClickEventListener([skinsClicked = std::move(actions.skins)](cocos2d::Ref*) { skinsClicked(); });
        card->addChild(skins);
        editButton = edit;
        skinButton = skins;
        FocusManager::setFocus(edit);
        return;
    }
    primaryButton = pageButton("", Vec2(180, 40));
    primaryButton->addClickEventListener([primary = std::move(actions.primary)](cocos2d::Ref*) { primary(); });
    card->addChild(primaryButton);
    moreButton = pageButton("", Vec2(500, 40));
    moreButton->addClickEventListener([more = std::move(actions.more)](cocos2d::Ref*) { more(); });
    card->addChild(moreButton);
    FocusManager::setFocus(primaryButton);
}

void ProfileBasicCard::fill(const ptc::userinfo& user) {
    avatar->loadImage(user.avatar(), nullptr, true);
    // The still picture's address decides whether there is a title at all; the gif address is
    // looked at only then.
    if (!user.account_title_image().empty()) {
        accountTitle->loadImage(Utils::chooseNotEmpty(user.account_title_gif_image(), user.account_title_image()),
                                nullptr, true);
    }
    buildNameRow(user);
    showSex(user.gender());
    const std::string constellation = Utils::getConstellation(user.birthday());
    // The run of spaces in the middle of the line makes room for the sex icon, which showSex
    // places at the line's position. Without a constellation for the birthday, a localized text
    // takes its place.
    levelText->setString(Utils::format("LV:%d            %s", user.level(),
                                       constellation.empty() ? Utils::getString("userprofile_no_xingzuo").c_str()
                                                             : constellation.c_str()));
    mottoText->setString(user.motto().empty() ? Utils::getString("userprofile_motto_empty_tips") : user.motto());
    contactText->setString(contactLine(user));
}

// Shows why there is no user record, in place of the level line, and takes away the buttons that
// would act on the player.
void ProfileBasicCard::showMissing(const std::string& why) {
    levelText->setString(why);
    contactText->setString("");
    mottoText->setString("");
    for (TitleColorButton* button : {primaryButton, moreButton}) {
        // On the user's own page these two buttons are not created.
        if (!button) continue;
        button->setVisible(false);
        button->setEnabled(false);
    }
}

void ProfileBasicCard::showSex(int gender) {
    // A refresh may bring another gender or none, so the old icon is removed and its pointer
    // cleared before anything else is decided.
    if (sexIcon) sexIcon->removeFromParent();
    sexIcon = nullptr;
    // 2 is the boy, 1 the girl; any other value shows no icon.
    const char* sex = gender == 2 ? "image/boy_icon.png" : gender == 1 ? "image/girl_icon.png" : nullptr;
    if (!sex) return;
    sexIcon = cocos2d::ui::ImageView::create(sex);
    sexIcon->setName("sexIcon");
    sexIcon->setAnchorPoint(Vec2(0.5f, 0));
    // Anchored at its bottom middle, the icon stands on the centre of the level line.
    sexIcon->setPosition(levelText->getPosition());
    card->addChild(sexIcon);
}

// True only while a row waits for its icon's size, the picture has loaded and the widget has
// really taken on a width. It turns false again once relayoutNameRow has run.
bool ProfileBasicCard::faithPictureReady() const {
    return nameRowWaiting && faithPictureArrived && faithIcon && faithIcon->getContentSize().width > 0;
}

void ProfileBasicCard::buildNameRow(const ptc::userinfo& user) {
    // A refresh builds the row anew; the old one goes.
    if (nameRow) nameRow->removeFromParent();
    nameRow = Layout::create();
    nameRow->setName("nameRow");
    nameRow->setAnchorPoint(Vec2(0.5f, 0));
    nameRow->setPosition(Vec2(340, 446));
    card->addChild(nameRow);

    const bool vip = user.vip_level() > 0;
    const bool svip = user.svip_level() > 0;
    // The VIP level decides whether there is a badge, a special head frame and a yellow name; the
    // SVIP level only chooses between the two kinds of badge and frame.
    vipIcon = cocos2d::ui::ImageView::create(svip ? "image/svip_icon.png" : "image/vip_icon.png");
    vipIcon->setVisible(vip);
    headBackground->loadTexture(vip ? (svip ? "svip_headimage_background.png" : "vip_headimage_background.png")
                                    : "user_general_headimage_background.png",
                                cocos2d::ui::Widget::TextureResType::PLIST);
    nameText = Text::create(Utils::format(" %s ", user.nickname().c_str()), "", 30);
    nameText->setTextColor(cocos2d::Color4B(vip ? kVipNameColor : cocos2d::Color3B::WHITE));
    faithIcon = AnyImageView::create(false);
    // A level without its icon's picture has nothing to stand on.
    faithIcon->setVisible(user.faith_level() > 0 && !user.faith_icon().empty());
    faithDigits = cocos2d::LabelAtlas::create(Utils::format("%d", user.faith_level()),
                                              "image/userfaithlevelnumber.png", 12, 16, '0');
    if (faithDigits) {
        faithDigits->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Hidden until the icon has a size, because the digits are centred on it. As a child of
        // the icon they also vanish and go away with it.
        faithDigits->setVisible(false);
        faithIcon->addChild(faithDigits);
    }
    for (cocos2d::ui::Widget* part : std::initializer_list<cocos2d::ui::Widget*>{vipIcon, nameText, faithIcon}) {
        part->setAnchorPoint(Vec2(0, 0.5f));
        // 18 is half the row's height of 36, so the parts of different heights share one middle
        // line. Their x positions come from layoutNameRow.
        part->setPosition(Vec2(0, 18));
        nameRow->addChild(part);
    }

    // Reset before the picture is requested, so that the state of an earlier row can't make this
    // one seem ready.
    nameRowWaiting = false;
    faithPictureArrived = false;
    // Laid out at once, the badge before the name; a faith icon whose size
    // comes with its picture moves the name again then.
    layoutNameRow();
    if (!faithIcon->isVisible()) return;
    const ptc::faith_icon_entity entry = FaithIconTable::lookup(user.faith_icon());
    // A size known from the table settles the layout now, and the row never waits; the picture is
    // still loaded below and fills the box set here.
    if (entry.width() > 0) {
        faithIcon->ignoreContentAdaptWithSize(false);
        faithIcon->setContentSize(Size(static_cast<float>(entry.width()), static_cast<float>(entry.height())));
        if (faithDigits) {
            faithDigits->setPosition(Vec2(faithIcon->getContentSize().width / 2,
                                          faithIcon->getContentSize().height / 2));
            faithDigits->setVisible(true);
        }
        layoutNameRow();
    } else {
        // The size will come with the picture, so the digits stay hidden and the row keeps its
        // first layout until then.
        nameRowWaiting = true;
    }
    AnyImageView* icon = faithIcon;
    faithIcon->loadImage(
        user.faith_icon(),
        [this, icon](int status, const std::string&) {
            // A refresh may have replaced the icon while its picture was loading. Comparing the
            // pointers keeps a late answer for the old icon from marking the new row as ready.
            if (status == 0 && icon == faithIcon) faithPictureArrived = true;
        },
        true);
}

// The second layout, for when the icon's picture has given it a size: centres the digits, shows
// them and moves the name. The waiting flag is cleared first, so this happens once per row.
void ProfileBasicCard::relayoutNameRow() {
    nameRowWaiting = false;
    // There is nothing to lay out before the first fill.
    if (!faithIcon) return;
    if (faithDigits) {
        faithDigits->setPosition(Vec2(faithIcon->getContentSize().width / 2, faithIcon->getContentSize().height / 2));
        faithDigits->setVisible(true);
    }
    layoutNameRow();
}

// Places the visible parts from left to right as badge, faith icon and name; hidden ones take no
// room. With a badge 40 wide, an icon of 30 and a name of 100, the icon stands at 48, the name at
// 80, and the row is 180 wide.
void ProfileBasicCard::layoutNameRow() {
    const bool vip = vipIcon->isVisible();
    const bool faith = faithIcon->isVisible();
    const float vipWidth = vipIcon->getContentSize().width;
    const float faithWidth = faithIcon->getContentSize().width;
    const float nameWidth = nameText->getContentSize().width;
    float nameX = 0;
    float rowWidth = nameWidth;
    vipIcon->setPositionX(0);
    faithIcon->setPositionX(0);
    if (vip && faith) {
        faithIcon->setPositionX(vipWidth + 8);
        nameX = vipWidth + 8 + faithWidth + 2;
        rowWidth = nameX + nameWidth;
    } else if (vip) {
        // With the badge alone, the same widths put the name at 42 and make the row 142 wide.
        nameX = vipWidth + 2;
        rowWidth = nameX + nameWidth;
    } else if (faith) {
        nameX = faithWidth + 2;
        rowWidth = faithWidth + 8 + nameWidth;
    }
    nameText->setPositionX(nameX);
    // The row is anchored at its middle, so giving it its real width is what centres the whole
    // group on the card.
    nameRow->setContentSize(Size(rowWidth, kNameRowHeight));
}
