#include "video/GameShortVideoMasterInfoLayout.h"

#include <new>

#include "2d/CCActionInterval.h"
#include "2d/CCLabelAtlas.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "detail/GameDetailScene.h"
#include "profile/UserProfileScene.h"
#include "ui/AnyImageView.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Text;
using cocos2d::ui::Widget;

namespace {

constexpr Widget::TextureResType kSheet = Widget::TextureResType::PLIST;
constexpr float kNameX = 546;
constexpr float kNameY = 705;

ImageView* makeIcon(cocos2d::Node* parent, const char* frame, const Vec2& at) {
    ImageView* icon = ImageView::create(frame, kSheet);
    icon->setAnchorPoint(Vec2::ZERO);
    icon->setPosition(at);
    parent->addChild(icon);
    return icon;
}

}  // namespace

GameShortVideoMasterInfoLayout* GameShortVideoMasterInfoLayout::create(const ptc::short_video_entity* video) {
    return createNode<GameShortVideoMasterInfoLayout>(video ? *video : ptc::short_video_entity());
}

bool GameShortVideoMasterInfoLayout::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(kWidth, kHeight));

    background = video_widgets::makeEndPanelPlate(this, kWidth, kHeight);

    avatar = video_widgets::makeRoundAvatar(this, Vec2(428, 674), 176, 202);
    nickname = video_widgets::makeText(this, 36, Vec2(0, 0.5f), Vec2(kNameX, kNameY));
    vipIcon = makeIcon(this, video_widgets::kSvipIcon, Vec2(546, 689));
    faith = video_widgets::makeFaithBadge(this, Vec2(0, 0.5f));
    faith.icon->setPosition(Vec2(kNameX, kNameY));
    level = video_widgets::makeText(this, 36, Vec2::ZERO, Vec2(546, 609));

    auto* bubble = ImageView::create("gameshortvideo_end_motto_bk.png", kSheet);
    bubble->setScale9Enabled(true);
    bubble->setCapInsets(Rect(100, 3, 20, 110));
    bubble->ignoreContentAdaptWithSize(false);
    bubble->setContentSize(Size(794, 138));
    bubble->setAnchorPoint(Vec2::ZERO);
    bubble->setPosition(Vec2(341, 431));
    addChild(bubble);
    motto = video_widgets::makeText(this, 30, Vec2(0, 1), Vec2(362, 533));
    motto->ignoreContentAdaptWithSize(false);
    motto->setTextAreaSize(Size(750, 90));

    makeIcon(this, "gameshortvideo_end_support_icon.png", Vec2(342, 335));
    thumbs = video_widgets::makeText(this, 36, Vec2::ZERO, Vec2(415, 335));
    makeIcon(this, "gameshortvideo_end_playcount_icon.png", Vec2(799, 335));
    plays = video_widgets::makeText(this, 36, Vec2::ZERO, Vec2(875, 335));
    makeIcon(this, "gameshortvideo_end_madedate_icon.png", Vec2(342, 242));
    uploadDate = video_widgets::makeText(this, 36, Vec2::ZERO, Vec2(415, 242));
    contactIcon = AnyImageView::create(false);
    contactIcon->setAnchorPoint(Vec2::ZERO);
    contactIcon->setPosition(Vec2(799, 242));
    addChild(contactIcon);
    contact = video_widgets::makeText(this, 36, Vec2::ZERO, Vec2(875, 242));

    gameButton = video_widgets::makeButton(Utils::getString("gamevideo_gameinto_btn_title"));
    gameButton->setPosition(Vec2(330, 71));
    gameButton->setSwallowTouches(true);
    addChild(gameButton);
    profileButton = video_widgets::makeButton(Utils::getString("gamevideo_userinfo_btn_title"));
    profileButton->setPosition(Vec2(832, 71));
    profileButton->setSwallowTouches(true);
    addChild(profileButton);
    needsFill = true;
    return true;
}

void GameShortVideoMasterInfoLayout::onEnter() {
    Layout::onEnter();
    if (!needsFill) return;
    needsFill = false;
    fill();
    const Vec2 placed = getPosition();
    setPosition(placed + Vec2(0, kHeight));
    runAction(cocos2d::MoveBy::create(kSlideSeconds, Vec2(0, -kHeight)));
}

void GameShortVideoMasterInfoLayout::fill() {
    const int gameId = video.game_id();
    const int accountId = video.account_id();
    gameButton->addClickEventListener([gameId](cocos2d::Ref*) {
        if (auto* page = GameDetailScene::create(gameId)) cocos2d::Director::getInstance()->pushScene(page);
    });
    profileButton->addClickEventListener([accountId](cocos2d::Ref*) {
        if (auto* page = UserProfileScene::create(accountId)) cocos2d::Director::getInstance()->pushScene(page);
    });

    const bool vip = video.vip_level() > 0;
    avatar.frame->loadTexture(video_widgets::avatarFrame(video.vip_level(), video.svip_level()), kSheet);
    avatar.avatar->loadImage(video.avatar(), nullptr, true);
    nickname->setString(video.nickname());
    nickname->setTextColor(cocos2d::Color4B(video_widgets::nicknameColour(video.vip_level())));
    if (!video.account_title_image().empty()) {
        avatar.titleFrame->loadImage(
            video_widgets::titlePicture(video.account_title_image(), video.account_title_gif_image()), nullptr, true);
    }
    const bool faithShown = video.faith_level() > 0;
    faith.icon->setVisible(faithShown);
    faith.digits->setString(std::to_string(video.faith_level()));
    vipIcon->setVisible(vip);
    if (vip) vipIcon->loadTexture(video_widgets::vipIcon(video.svip_level()), kSheet);
    if (faithShown) {
        faith.icon->setPosition(Vec2(vip ? vipIcon->getContentSize().width + 562 : kNameX, kNameY));
        video_widgets::sizeFaithBadge(faith, video.faith_icon(), [this] { placeNickname(); });
    }
    placeNickname();

    level->setString(Utils::formatLocalized("userlevel_lab", video.level()));
    thumbs->setString(Utils::formatLocalized("support_d_lab", video.outer_thumb_up() + video.inner_thumb_up()));
    plays->setString(Utils::formatLocalized("playcount_d_lab", video.outer_played_time() + video.inner_played_time()));
    uploadDate->setString(Utils::formatLocalized(
        "videomade_s_lab", Utils::formatDate(static_cast<int32_t>(video.video_upload_time())).c_str()));
    motto->setString(video.motto().empty() ? Utils::getString("gamevideo_end_master_no_motoo_tips") : video.motto());

    // The first contact way the author chose to show, when he shows one.
    const ptc::contact_way_entity* shown = nullptr;
    for (const ptc::contact_way_entity& way : video.contact_way()) {
        if (way.params() == video.show_contact_way()) {
            shown = &way;
            break;
        }
    }
    const bool withContact = shown && !shown->value().empty() && video.swich() == 1;
    contactIcon->setVisible(withContact);
    contact->setVisible(withContact);
    if (withContact) {
        contactIcon->loadImage(shown->url(), nullptr, true);
        contact->setString(shown->title() + ":" + shown->value());
    }
}

void GameShortVideoMasterInfoLayout::placeNickname() {
    // From the sizes of the moment, never from where the name stood.
    const bool vip = video.vip_level() > 0;
    const float vipWidth = vip ? vipIcon->getContentSize().width : 0;
    float x = vip ? vipWidth + 554 : kNameX;
    if (faith.icon->isVisible()) {
        x = vip ? faith.icon->getContentSize().width + vipWidth + 565 : faith.icon->getContentSize().width + 554;
    }
    nickname->setPosition(Vec2(x, kNameY));
}
