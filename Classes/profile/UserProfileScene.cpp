#include "profile/UserProfileScene.h"

#include <algorithm>
#include <new>

#include "2d/CCClippingNode.h"
#include "2d/CCSprite.h"
#include "api/social/CommonKeys.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "chat/ChatMessageDialog.h"
#include "core/ChatStore.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "base/CCRefPtr.h"
#include "profile/FollowDialog.h"
#include "profile/MoreDialog.h"
#include "profile/ProfileRelations.h"
#include "profile/RemarkDialog.h"
#include "profile/TitleColorButton.h"
#include "profile/UserProfileInGameDialog.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/Toast.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIScrollView.h"
#include "ui/UIText.h"
#include "userinfo/UserInfoScene.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Layout;
using cocos2d::ui::Text;
using namespace profile_relation;

namespace {

constexpr float kBlockGap = 27;
constexpr float kFirstBlockX = 88;
constexpr float kRowTail = 176;
constexpr float kRowHeight = 805;

TitleColorButton* pageButton(const std::string& title, const Vec2& position) {
    TitleColorButton* button = TitleColorButton::create("button_normal.png", "button_select.png");
    button->setScale9Enabled(true);
    button->setContentSize(Size(280, 80));
    button->setTitleFontSize(36);
    button->setTitleText(title);
    button->setPosition(position);
    return button;
}

Text* blockText(const Vec2& position) {
    Text* text = Text::create("", "", 30);
    text->setPosition(position);
    return text;
}

}  // namespace

UserProfileScene* UserProfileScene::create(int accountId) {
    return create(accountId, 0, ptc::skin(), ptc::chargepoint_entity());
}

UserProfileScene* UserProfileScene::create(int accountId, int mode, ptc::skin skin,
                                           ptc::chargepoint_entity chargepoint) {
    auto* scene = new (std::nothrow) UserProfileScene(accountId, mode, std::move(skin), std::move(chargepoint));
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

UserProfileScene::~UserProfileScene() = default;

bool UserProfileScene::isOwnPage() const { return accountId == MyUser::getAccountId(); }

bool UserProfileScene::init() {
    if (!ZervaScene::init()) return false;
    setName(kName);
    setBackEnabled(true);

    addChild(page_header::backIcon());
    pageTitle = page_header::title("");
    addChild(pageTitle);

    scrollView = cocos2d::ui::ScrollView::create();
    scrollView->setAnchorPoint(Vec2(0, 0));
    scrollView->setContentSize(Size(1920, 905));
    scrollView->setDirection(cocos2d::ui::ScrollView::Direction::HORIZONTAL);
    scrollView->setBounceEnabled(true);
    scrollView->setScrollBarEnabled(false);
    scrollView->setClippingEnabled(false);
    scrollView->setPosition(Vec2(0, 121));
    addChild(scrollView);

    initBasicInfo();
    updateScrollSize();
    layoutBlocks();
    loadProfile();
    Utils::reportAction(9, "");

    listenOn(this, kInfoInGameEvent, [this](cocos2d::EventCustom*) {
        if (auto* card = UserProfileInGameDialog::create(user)) card->show();
    });
    listenOn(this, kChangeRelationEvent, [this](cocos2d::EventCustom* event) {
        onChangeEvent(event, [this](int action, int account) { changeRelation(action, account); });
    });
    listenOn(this, kRemarkDialogEvent, [this](cocos2d::EventCustom* event) { openRemarkDialog(event); });
    listenOn(this, kChatEvent, [this](cocos2d::EventCustom*) {
        if (auto* chat = ChatMessageDialog::create(nullptr, user)) chat->show();
    });
    listenOn(this, kSendMessageEvent, [this](cocos2d::EventCustom* event) {
        if (const auto* text = static_cast<const std::string*>(event->getUserData())) sendTextMessage(*text);
    });
    listenOn(this, ImSystem::SendStatusEvent, [this](cocos2d::EventCustom* event) { onSendStatus(event); });
    return true;
}

void UserProfileScene::initBasicInfo() {
    auto* block = Layout::create();
    block->setName("basicInfoLayout");
    block->setContentSize(Size(680, 808));
    block->setAnchorPoint(Vec2(0, 0));
    auto* title = Text::create(Utils::getString("userprofile_base_info"), "", 36);
    title->setTextColor(cocos2d::Color4B::WHITE);
    title->setAnchorPoint(Vec2(0, 1));
    title->setPosition(Vec2(0, 808));
    block->addChild(title);

    basicCard = Layout::create();
    basicCard->setContentSize(Size(680, 732));
    basicCard->setBackGroundImageScale9Enabled(true);
    basicCard->setBackGroundImage("image/gamelist_item_normal.png");
    block->addChild(basicCard);

    auto* headBackground =
        cocos2d::ui::ImageView::create("user_general_headimage_background.png", cocos2d::ui::Widget::TextureResType::PLIST);
    headBackground->setScale9Enabled(true);
    headBackground->ignoreContentAdaptWithSize(false);
    headBackground->setContentSize(Size(180, 180));
    headBackground->setPosition(Vec2(340, 612));
    basicCard->addChild(headBackground);
    auto* avatar = AnyImageView::create();
    avatar->ignoreContentAdaptWithSize(false);
    avatar->setContentSize(Size(180, 180));
    avatar->setTag(1);
    if (auto* mask = cocos2d::Sprite::createWithSpriteFrameName("round_clip_mask.png")) {
        mask->setScale(180 / std::max(1.0f, mask->getContentSize().width));
        auto* clip = cocos2d::ClippingNode::create(mask);
        clip->setAlphaThreshold(0.5f);
        clip->setPosition(Vec2(340, 612));
        clip->addChild(avatar);
        basicCard->addChild(clip);
    }

    levelText = blockText(Vec2(340, 379));
    basicCard->addChild(levelText);
    contactText = blockText(Vec2(340, 310));
    basicCard->addChild(contactText);
    mottoText = blockText(Vec2(340, 262));
    mottoText->ignoreContentAdaptWithSize(false);
    mottoText->setContentSize(Size(560, 130));
    mottoText->setAnchorPoint(Vec2(0.5f, 1));
    mottoText->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    mottoText->setTextVerticalAlignment(cocos2d::TextVAlignment::TOP);
    basicCard->addChild(mottoText);

    if (isOwnPage()) {
        TitleColorButton* edit = pageButton(Utils::getString("userprofile_edit_info"), Vec2(180, 20));
        edit->setName("myBtn");
        edit->addClickEventListener([](cocos2d::Ref*) {
            if (auto* page = UserInfoScene::create()) cocos2d::Director::getInstance()->pushScene(page);
        });
        basicCard->addChild(edit);
        TitleColorButton* skins = pageButton(Utils::getString("userprofile_revise_skin"), Vec2(500, 20));
        skins->setName("skinBtn");
        basicCard->addChild(skins);
        editButton = edit;
        skinButton = skins;
        FocusManager::setFocus(edit);
    } else {
        primaryButton = pageButton("", Vec2(180, 40));
        primaryButton->addClickEventListener([this](cocos2d::Ref*) { onPrimaryButton(); });
        basicCard->addChild(primaryButton);
        moreButton = pageButton("", Vec2(500, 40));
        moreButton->addClickEventListener([this](cocos2d::Ref*) { onMoreButton(); });
        basicCard->addChild(moreButton);
        FocusManager::setFocus(primaryButton);
    }
    blocks.push_back(block);
    scrollView->addChild(block);
}

void UserProfileScene::updateScrollSize() {
    float width = 0;
    const auto& children = scrollView->getChildren();
    for (cocos2d::Node* child : children) width += child->getContentSize().width;
    if (!children.empty()) width += kBlockGap * static_cast<float>(children.size() - 1);
    scrollView->setInnerContainerSize(Size(width + kRowTail, kRowHeight));
}

void UserProfileScene::layoutBlocks() {
    cocos2d::Node* previous = nullptr;
    for (cocos2d::Node* child : scrollView->getChildren()) {
        const float x = previous ? previous->getBoundingBox().getMinX() + previous->getContentSize().width + kBlockGap
                                 : kFirstBlockX;
        child->setPositionX(x);
        previous = child;
    }
}

void UserProfileScene::loadProfile() {
    requestRelation();
    auto request = ptc::withCommonKeys<ptc::GetUserInfo::request>("User", "get_users_info");
    request.set_account_ids(Utils::format("%d", accountId));
    request.set_extra("evhs");
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::GetUserInfo::response* answer) {
            if (code != 0 || !answer || answer->ret() != 0) return;
            for (const ptc::userinfo& record : answer->users_info()) {
                if (record.id() == accountId) fillUserInfo(record);
            }
        },
        kRequestErrorToast, this, this);
}

void UserProfileScene::requestRelation() {
    auto request = ptc::withCommonKeys<ptc::GetUserRelation::request>("Friend", "relation");
    request.set_account_id(Utils::format("%d", accountId));
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::GetUserRelation::response* answer) {
            if (code == 0 && answer && answer->ret() == 0) onRelation(*answer);
        },
        kRequestErrorToast, this, this);
}

void UserProfileScene::onRelation(const ptc::GetUserRelation::response& answer) {
    relation = answer.content().rel();
    if (isOwnPage()) return;
    setRelationTitles();
    ChatStore::get().onlineStates[accountId].relation = relation;
}

void UserProfileScene::setRelationTitles() {
    const std::string key = primaryTitleKey(relation);
    if (key.empty() || !primaryButton) return;
    primaryButton->setTitleText(Utils::getString(key));
    moreButton->setTitleText(Utils::getString("userprofile_more"));
}

void UserProfileScene::fillUserInfo(const ptc::userinfo& record) {
    user = record;
    const std::string& name = user.remark_name().empty() ? user.nickname() : user.remark_name();
    pageTitle->setString(name);
    levelText->setString(Utils::format("LV:%d", user.level()));
    mottoText->setString(user.motto().empty() ? Utils::getString("userprofile_motto_empty_tips") : user.motto());
    contactText->setString(Utils::getString("userprofile_contact_empty"));
    updateScrollSize();
    layoutBlocks();
}

void UserProfileScene::onPrimaryButton() {
    const std::string title = primaryButton->getTitleText();
    if (title == Utils::getString("userprofile_follow")) {
        if (auto* follow = FollowDialog::create(user.id(), false)) follow->show();
    } else if (title == Utils::getString("userprofile_chat")) {
        if (auto* chat = ChatMessageDialog::create(nullptr, user)) chat->show();
    } else if (title == Utils::getString("userprofile_cancel_blacklist")) {
        changeRelation(kUnblacklist, accountId);
    }
}

void UserProfileScene::onMoreButton() {
    if (moreButton->getTitleText() != Utils::getString("userprofile_more")) return;
    const std::vector<std::string> entries = moreEntryKeys(relation);
    if (auto* more = MoreDialog::create(&entries, user.id(), user.nickname())) {
        more->setTitle(user.nickname());
        more->show();
    }
}

void UserProfileScene::changeRelation(int action, int account) {
    // The answer's toast shows even when the page has been left; the page
    // stays alive until the answer.
    sendChange(action, account,
               [page = cocos2d::RefPtr<UserProfileScene>(this), account, action](
                   int code, const ptc::ReportRelationChange::response* answer) {
                   page->onRelationChanged(code, answer, account, action);
               });
}

void UserProfileScene::onRelationChanged(int code, const ptc::ReportRelationChange::response* answer, int account,
                                         int action) {
    int changed = 0;
    if (!acceptChange(code, answer, action, account, &changed)) return;
    if (account == accountId) relation = changed;
    getEventDispatcher()->dispatchCustomEvent(kRelationUpdatedEvent, &changed);
    if (!isOwnPage() && account == accountId) setRelationTitles();
}

void UserProfileScene::sendTextMessage(const std::string& text) { sentTexts.send(accountId, text); }

void UserProfileScene::onSendStatus(cocos2d::EventCustom* event) {
    if (const auto* status = static_cast<const ImSendStatus*>(event->getUserData())) sentTexts.onStatus(*status, user);
}

void UserProfileScene::openRemarkDialog(cocos2d::EventCustom* event) {
    const auto* request = static_cast<const RemarkRequest*>(event->getUserData());
    if (!request) return;
    if (auto* dialog = RemarkDialog::create(request->name, request->accountId)) dialog->show();
}
