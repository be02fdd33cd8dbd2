/*
 * Lays out a card for one account record and lets the user close it or go on to the profile scene.
 * init() builds the card once from the record the dialog holds: it works out the membership look
 * first and hands the same look to the head and the name lines, so ring, badge and name colour
 * agree. The panel has to exist before those helpers run, since they add their nodes to it at
 * fixed coordinates. Both buttons end in dismissLater(), the profile one after pushing the new
 * scene.
 */
#include "video/VideoUserinfoDialog.h"

#include <new>

#include "2d/CCClippingNode.h"
#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "profile/TitledPanel.h"
#include "profile/UserProfileScene.h"
#include "renderer/CCTexture2D.h"
#include "ui/DismissLater.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"
#include "ui/VideoWidgets.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace {

// Names loaded with this type are sprite frame names, not file paths, so their sheet must be in
// the frame cache before the card is built.
constexpr Widget::TextureResType kSheet = Widget::TextureResType::PLIST;
const cocos2d::Color3B kMemberColour(255, 244, 66);
constexpr int kMale = 2;
constexpr int kFemale = 1;

// Adds the label to the parent itself, unlike the two helpers below, which leave that to the
// caller.
cocos2d::Label* label(cocos2d::Node* parent, const std::string& text, const Vec2& anchor, const Vec2& at) {
    cocos2d::Label* made = cocos2d::Label::createWithSystemFont(text, "", 36);
    made->setAnchorPoint(anchor);
    made->setPosition(at);
    parent->addChild(made);
    return made;
}

// The widget must stop following its texture's size before the given size can count, so the adapt
// flag is cleared ahead of setContentSize().
ImageView* ninePatch(const char* file, const Size& size, const Vec2& anchor, const Vec2& at) {
    ImageView* image = ImageView::create(file, Widget::TextureResType::LOCAL);
    image->setScale9Enabled(true);
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    image->setAnchorPoint(anchor);
    image->setPosition(at);
    return image;
}

cocos2d::ui::Button* button(const std::string& title, const Vec2& at) {
    auto* made = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "", kSheet);
    made->setTitleText(title);
    made->setTitleFontSize(36);
    made->setPosition(at);
    return made;
}

}  // namespace

// SVIP is tested first, so an account with svip_level 1 and vip_level 5 gets the SVIP look. A null
// badge tells addNameLines() to leave out the icon and start the name further left.
VideoUserinfoDialog::Membership VideoUserinfoDialog::membershipOf(const ptc::userinfo& user) {
    if (user.svip_level() > 0) return {video_widgets::kSvipIcon, video_widgets::kSvipFrame, kMemberColour};
    if (user.vip_level() > 0) return {video_widgets::kVipIcon, video_widgets::kVipFrame, kMemberColour};
    return {nullptr, video_widgets::kGeneralFrame, cocos2d::Color3B::WHITE};
}

// A swich of 0 hides every contact. Otherwise an entry must match show_contact_way and hold a
// usable value; "0" counts as none. A matching entry without a usable value does not end the
// search, so a later match can still be shown.
std::string VideoUserinfoDialog::contactText(const ptc::userinfo& user) {
    if (user.swich() != 0) {
        for (const ptc::contact_way_entity& way : user.contact_way()) {
            if (way.params() == user.show_contact_way() && !way.value().empty() && way.value() != "0") {
                return Utils::format("%s:%s", way.title().c_str(), way.value().c_str());
            }
        }
    }
    return Utils::getString("userprofile_contact_empty");
}

// The record is taken by value and moved into the dialog, which keeps its own copy for
// openProfile() and the getters.
VideoUserinfoDialog* VideoUserinfoDialog::create(ptc::userinfo user) {
    return createNode<VideoUserinfoDialog>(std::move(user));
}

VideoUserinfoDialog::~VideoUserinfoDialog() = default;

bool VideoUserinfoDialog::init() {
    if (!Dialog::init()) return false;
    setBackKeys({1005});
    panel = video_panel::makeTitled(Size(1150, 785), 682, Utils::getString("game_player_infomation"));
    setContent(panel);

    const Membership look = membershipOf(user);
    addHead(look);
    addNameLines(look);
    addMotto();
    contact = label(panel, contactText(user), Vec2(0, 0.5f), Vec2(180, 230));

    closeButton = button(Utils::getString("common_cancel"), Vec2(365, 90));
    closeButton->addClickEventListener([this](cocos2d::Ref*) { dismissLater(this); });
    panel->addChild(closeButton);
    profileButton = button(Utils::getString("gamevideo_userinfo_btn_lab"), Vec2(735, 90));
    profileButton->addClickEventListener([this](cocos2d::Ref*) { openProfile(); });
    // onEnter() finds the button by this tag; without it the focus would not be set.
    panel->addChild(profileButton, 0, kTagProfileButton);
    return true;
}

// The round avatar in its membership ring under the title frame.
void VideoUserinfoDialog::addHead(const Membership& look) {
    // Ring, clipped avatar and title frame share the centre (260, 570) and are added in that
    // order, so each draws over the one before. The frame is 190 wide against 165, so it stands
    // out 12.5 on each side.
    avatarBackground = ImageView::create(look.background, kSheet);
    avatarBackground->ignoreContentAdaptWithSize(false);
    avatarBackground->setContentSize(Size(165, 165));
    avatarBackground->setPosition(Vec2(260, 570));
    panel->addChild(avatarBackground);

    auto* stencil = cocos2d::Sprite::createWithSpriteFrameName(video_widgets::kRoundMask);
    if (stencil && stencil->getContentSize().width > 0) {
        // Fits the mask to the avatar: a mask 110 wide is scaled by 1.5. The width test above
        // keeps this from dividing by zero.
        stencil->setScale(165 / stencil->getContentSize().width);
        if (stencil->getTexture()) stencil->getTexture()->setAntiAliasTexParameters();
    }
    cocos2d::ClippingNode* clip = stencil ? cocos2d::ClippingNode::create(stencil) : cocos2d::ClippingNode::create();
    // Mask pixels with an alpha below one half clip the picture away; without a threshold the
    // mask's whole rectangle would count.
    clip->setAlphaThreshold(0.5f);
    clip->setAnchorPoint(Vec2(0.5f, 0.5f));
    clip->setPosition(Vec2(260, 570));
    AnyImageView* avatar = AnyImageView::create(false);
    avatar->setFocusEnabled(false);
    avatar->ignoreContentAdaptWithSize(false);
    avatar->setContentSize(Size(165, 165));
    avatar->setPosition(Vec2::ZERO);
    avatar->loadImage(user.avatar(), nullptr, true);
    clip->addChild(avatar);
    panel->addChild(clip);

    titleFrame = AnyImageView::create(false);
    titleFrame->setFocusEnabled(false);
    titleFrame->ignoreContentAdaptWithSize(false);
    titleFrame->setContentSize(Size(190, 190));
    titleFrame->setAnchorPoint(Vec2(0.5f, 0.5f));
    titleFrame->setPosition(Vec2(260, 570));
    // Without a title image nothing is loaded and titleAddress stays empty, but the frame node is
    // still added, so getTitleFrame() has a node either way.
    if (!user.account_title_image().empty()) {
        titleAddress = Utils::chooseNotEmpty(user.account_title_image(), user.account_title_gif_image());
        titleFrame->loadImage(titleAddress, nullptr, true);
    }
    panel->addChild(titleFrame);
}

// The badge, the name in the membership colour and the gender; under them the level and the star sign.
void VideoUserinfoDialog::addNameLines(const Membership& look) {
    if (look.badge) {
        badge = ImageView::create(look.badge, kSheet);
        badge->setAnchorPoint(Vec2(0, 0.5f));
        badge->setPosition(Vec2(380, 600));
        panel->addChild(badge);
    }
    // The badge starts at 380, so a name beside it moves 45 to the right.
    const float nameX = look.badge ? 425 : 380;
    nickname = label(panel, user.nickname(), Vec2(0, 0.5f), Vec2(nameX, 600));
    nickname->setTextColor(cocos2d::Color4B(look.colour));

    // Any other gender value shows no icon and leaves genderIcon null.
    const char* gender = user.gender() == kMale ? "game_male.png" : user.gender() == kFemale ? "game_female.png" : nullptr;
    if (gender) {
        genderIcon = ImageView::create(gender, kSheet);
        const float height = genderIcon->getContentSize().height;
        // Brings the icon to the font size of 36: a picture 72 high is scaled by 0.5.
        if (height > 0) genderIcon->setScale(36 / height);
        genderIcon->setAnchorPoint(Vec2(0, 0.5f));
        // Follows the measured name, so the label must be made first: a name 200 wide starting at
        // 425 puts the icon at 635.
        genderIcon->setPosition(Vec2(nameX + nickname->getContentSize().width + 10, 600));
        panel->addChild(genderIcon);
    }

    cocos2d::Label* level = label(panel, Utils::format("LV:%d", user.level()), Vec2(0, 0.5f), Vec2(380, 520));
    if (!user.birthday().empty()) {
        starSign = label(panel, Utils::getConstellation(user.birthday()), Vec2(0, 0.5f),
                         Vec2(380 + level->getContentSize().width + 50, 520));
    }
}

// The motto in its speech box.
void VideoUserinfoDialog::addMotto() {
    ImageView* box = ninePatch("image/game_content.png", Size(800, 155), Vec2(0, 1), Vec2(175, 450));
    // The top edge is drawn in two pieces, 0 to 62 and 104 to 800. The gap between them is centred
    // on 83, where the pointer stands.
    box->addChild(ninePatch("image/game_white_bian.png", Size(62, 1), Vec2::ZERO, Vec2(0, 155)));
    box->addChild(ninePatch("image/game_white_bian.png", Size(696, 1), Vec2(1, 0), Vec2(800, 155)));
    auto* pointer = cocos2d::Sprite::create("image/game_sanjiao.png");
    if (pointer) {
        pointer->setAnchorPoint(Vec2(0.5f, 0));
        pointer->setPosition(Vec2(83, 155));
        box->addChild(pointer);
    }
    panel->addChild(box);
    motto = cocos2d::ui::Text::create(user.motto().empty() ? Utils::getString("userprofile_motto_empty_tips")
                                                           : user.motto(),
                                      "", 36);
    // Fixing the area makes a long motto wrap inside the box. It is inset by 20 on each side: 800
    // - 40 = 760 wide and 155 - 40 = 115 high.
    motto->ignoreContentAdaptWithSize(false);
    motto->setContentSize(Size(760, 115));
    motto->setTextAreaSize(Size(760, 115));
    motto->setAnchorPoint(Vec2(0, 1));
    motto->setPosition(Vec2(195, 430));
    panel->addChild(motto);
}

void VideoUserinfoDialog::onEnter() {
    Dialog::onEnter();
    // Runs on every entry, after the base class has entered.
    if (auto* target = dynamic_cast<Widget*>(panel->getChildByTag(kTagProfileButton))) FocusManager::setFocus(target);
}

void VideoUserinfoDialog::openProfile() {
    // Only the id is passed on. The card is dismissed even if no scene was made; after a push the
    // old scene stays on the stack, so a card left open would be there on return.
    if (UserProfileScene* profile = UserProfileScene::create(user.id())) {
        cocos2d::Director::getInstance()->pushScene(profile);
    }
    dismissLater(this);
}
