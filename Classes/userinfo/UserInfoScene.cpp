#include "userinfo/UserInfoScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include <glog/logging.h>

#include "2d/CCClippingNode.h"
#include "2d/CCLabelAtlas.h"
#include "2d/CCLayer.h"
#include "2d/CCSprite.h"
#include "2d/CCSpriteFrameCache.h"
#include "account/GuestRegisterPrompt.h"
#include "account/SafetyScene.h"
#include "api/social/CommonKeys.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "base/CCTouch.h"
#include "core/MyUser.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "core/Utf16.h"
#include "core/Utils.h"
#include "net/HttpClient.h"
#include "profile/UserProfileScene.h"
#include "purchase/BuyVipScene.h"
#include "purchase/VipPrerogativeScene.h"
#include "recharge/RechargeScene.h"
#include "tasks/TasksScene.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/FaithIconTable.h"
#include "ui/FocusManager.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/TipsLayout.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILoadingBar.h"
#include "ui/UIText.h"
#include "ui/ZervaButton.h"
#include "userinfo/ModifyUserProfileDialog.h"
#include "userinfo/PictureFileCheck.h"
#include "userinfo/PictureUpload.h"
#include "userinfo/SkinManagement.h"
#include "userinfo/UserInfoChangeNicknameDialog.h"

using cocos2d::Color3B;
using cocos2d::Color4B;
using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

constexpr auto kSheet = Widget::TextureResType::PLIST;
constexpr int kKeyA = 1004;
constexpr int kKeyB = 1005;
constexpr int kKeyRB = 1016;
constexpr float kNicknameY = 676;
constexpr float kNicknameX = 232;
constexpr float kVipNicknameX = 280;
constexpr float kHeadSide = 164;
const Size kButtonSize(300, 128);
// The side panels' buttons stand one above the other 82 apart (recharge over
// mission); at the full button height they would cover each other and reach
// out of their panels, so they are as tall as fits between those centres.
const Size kSideButtonSize(280, 72);
const Size kBarSize(354, 32);
const Size kSidePanelSize(830, 265);
const Color4B kTitleGrey(200, 200, 200, 200);
const Color4B kProgressColour(224, 126, 16, 255);
const Color3B kVipNicknameColour(255, 244, 66);
const char* const kSkinBackgroundFrame = "PerSkin_background.jpg";
const char* const kSkinNormalFrame = "skin_normal.png";
const char* const kSkinSelectFrame = "skin_select.png";

cocos2d::ui::Text* addText(cocos2d::Node* parent, const std::string& text, int size, const Vec2& anchor,
                           const Vec2& position) {
    auto* label = cocos2d::ui::Text::create(text, "", static_cast<float>(size));
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

// A text right after another one on the same line.
Vec2 after(const cocos2d::ui::Text* title, float y) {
    return Vec2(title->getPositionX() + title->getContentSize().width, y);
}

ZervaButton* addButton(cocos2d::Node* parent, const std::string& titleKey, const Size& size, const Vec2& anchor,
                       const Vec2& position, std::function<void()> onClick) {
    ZervaButton* button = ZervaButton::create("button_normal.png", "button_select.png", "", kSheet, Color3B::GREEN,
                                              Color3B::WHITE);
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(size);
    button->setTitleText(Utils::getString(titleKey));
    button->setTitleFontSize(36);
    button->setAnchorPoint(anchor);
    button->setPosition(position);
    button->addClickEventListener([onClick = std::move(onClick)](cocos2d::Ref*) { onClick(); });
    parent->addChild(button);
    return button;
}

// A picture view of the sheet (or of a file), stretched to a fixed size.
cocos2d::ui::ImageView* addPicture(cocos2d::Node* parent, const std::string& picture, Widget::TextureResType type,
                                   const Size& size, const Vec2& anchor, const Vec2& position) {
    auto* view = picture.empty() ? cocos2d::ui::ImageView::create() : cocos2d::ui::ImageView::create(picture, type);
    view->ignoreContentAdaptWithSize(false);
    view->setContentSize(size);
    view->setAnchorPoint(anchor);
    view->setPosition(position);
    parent->addChild(view);
    return view;
}

// The frame of a panel on the right: its picture, and its title on a title
// background at the top.
cocos2d::ui::ImageView* addSidePanelFrame(cocos2d::Node* panel, const std::string& picture,
                                          const std::string& titleKey, cocos2d::ui::ImageView** titleBackground,
                                          cocos2d::ui::Text** title) {
    auto* background = addPicture(panel, picture, Widget::TextureResType::LOCAL, kSidePanelSize, Vec2::ZERO, Vec2::ZERO);
    *titleBackground = cocos2d::ui::ImageView::create("userinfoscene_title_bg.png", kSheet);
    (*titleBackground)->setPosition(Vec2(415, 226));
    panel->addChild(*titleBackground);
    *title = addText(panel, Utils::getString(titleKey), 36, Vec2(0.5f, 0.5f), Vec2(415, 226));
    return background;
}

void push(cocos2d::ZervaVirtualScene* scene) {
    if (scene) cocos2d::Director::getInstance()->pushScene(scene);
}

const char* headBackgroundFrame() {
    if (MyUser::isSvip()) return "svip_headimage_background.png";
    if (MyUser::isVip()) return "vip_headimage_background.png";
    return "user_general_headimage_background.png";
}

std::string vipMarkFrame() {
    if (MyUser::isSvip()) return "svip_icon.png";
    if (MyUser::isVip()) return "vip_icon.png";
    return {};
}

void dispatchText(const char* event, std::string text) {
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, &text);
}

}  // namespace

UserInfoScene* UserInfoScene::create() {
    auto* scene = new (std::nothrow) UserInfoScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

UserInfoScene::~UserInfoScene() {
    if (pendingSkinRequest) {
        HttpClient::cancel(pendingSkinRequest);
        pendingSkinRequest->release();
        pendingSkinRequest = nullptr;
    }
}

// ---------------------------------------------------------------- building

bool UserInfoScene::init() {
    if (!ZervaScene::init()) return false;
    buildScene();
    buildTipsLayer();
    setBackEnabled(true);
    for (ZervaButton* button : {ui.editButton, ui.mySpaceButton, ui.missionButton, ui.manageAccountButton}) {
        button->setNormalTitleColor(Color3B::WHITE);
        button->setPressedTitleColor(Color3B::WHITE);
    }
    FocusManager::setFocus(ui.editButton);
    Utils::reportAction(1, "");
    return true;
}

void UserInfoScene::buildScene() {
    const Size design(1920, 1080);
    ui.skinBackground = addPicture(this, "", kSheet, design, Vec2(0.5f, 0.5f), Vec2(960, 540));
    ui.skinBackground->setVisible(false);
    ui.backIcon = cocos2d::ui::ImageView::create("scene_back_icon.png", kSheet);
    ui.backIcon->setPosition(Vec2(106, 994));
    addChild(ui.backIcon);
    ui.pageTitle = addText(this, Utils::getString("userinfo_title"), 40, Vec2(0, 0.5f), Vec2(142, 994));
    ui.pageTitle->setTextColor(kTitleGrey);

    auto* basic = addPicture(this, "", kSheet, Size(900, 816), Vec2(0.5f, 0.5f), Vec2(540, 528));
    buildBasicPanel(basic);
    auto* member = addPicture(this, "", kSheet, kSidePanelSize, Vec2(0.5f, 0.5f), Vec2(1415, 803));
    buildMemberPanel(member);
    auto* wallet = addPicture(this, "", kSheet, kSidePanelSize, Vec2(0.5f, 0.5f), Vec2(1415, 528));
    buildWalletPanel(wallet);
    auto* account = addPicture(this, "", kSheet, kSidePanelSize, Vec2(0.5f, 0.5f), Vec2(1415, 253));
    buildAccountPanel(account);

    if (auto* hints = JoystickTipsWidget::create()) {
        for (int key : {kKeyA, kKeyB, kKeyRB}) hints->addTip(key);
        hints->setAnchorPoint(Vec2(0.5f, 1));
        hints->setPosition(Vec2(960, 90));
        addChild(hints);
    }
}

void UserInfoScene::buildBasicPanel(cocos2d::Node* panel) {
    ui.basicBackground = addPicture(panel, "userinfoscene_basicinfo_bg.png", kSheet, Size(900, 816), Vec2::ZERO,
                                    Vec2::ZERO);
    ui.basicBackground->setScale9Enabled(true);
    ui.basicBackground->setCapInsets(Rect(4, 4, 2, 2));
    ui.panelTitleBackgrounds[0] = cocos2d::ui::ImageView::create("userinfoscene_title_bg.png", kSheet);
    ui.panelTitleBackgrounds[0]->setPosition(Vec2(450, 776));
    panel->addChild(ui.panelTitleBackgrounds[0]);
    ui.basicTitle = addText(panel, Utils::getString("userinfo_basicinfo_title"), 36, Vec2(0.5f, 0.5f), Vec2(450, 776));

    buildHead(panel);
    ui.nickname = addText(panel, MyUser::getNickname(), 32, Vec2(0, 0.5f), Vec2(kNicknameX, kNicknameY));
    if (MyUser::isVip()) ui.nickname->setTextColor(Color4B(kVipNicknameColour));
    const std::string mark = vipMarkFrame();
    ui.vipMark = addPicture(panel, mark, kSheet, Size(32, 32), Vec2(0, 0.5f), Vec2(kNicknameX, kNicknameY));
    ui.vipMark->setVisible(MyUser::isVip());
    buildFaithIcon(panel);
    buildProgressRows(panel);

    ui.genderTitle = addText(panel, Utils::getString("userinfo_gender_title"), 32, Vec2::ZERO, Vec2(32, 433));
    ui.genderText = addText(panel, "", 32, Vec2::ZERO, after(ui.genderTitle, 433));
    ui.genderIcon = cocos2d::ui::ImageView::create();
    ui.genderIcon->setAnchorPoint(Vec2::ZERO);
    panel->addChild(ui.genderIcon);
    showGender(10);

    ui.constellationTitle =
        addText(panel, Utils::getString("userinfo_constellation_title"), 30, Vec2::ZERO, Vec2(294, 433));
    ui.constellation = addText(panel, Utils::getConstellation(MyUser::getBirthday()), 32, Vec2::ZERO,
                               after(ui.constellationTitle, 433));
    ui.contact = addText(panel, contactText(), 32, Vec2(0, 1), Vec2(32, 378));

    ui.mottoTitle = addText(panel, Utils::getString("userinfo_motto_title"), 32, Vec2(0, 1), Vec2(32, 290));
    ui.mottoTitle->ignoreContentAdaptWithSize(false);
    ui.mottoTitle->setContentSize(Size(560, 34));
    const std::string motto = MyUser::getMotto();
    ui.motto = addText(panel, motto.empty() ? Utils::getString("userinfo_notassign") : motto, 32, Vec2(0, 1),
                       Vec2(32, 247));
    ui.motto->ignoreContentAdaptWithSize(false);
    ui.motto->setContentSize(Size(822, 136));
    ui.motto->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    ui.motto->setTextVerticalAlignment(cocos2d::TextVAlignment::TOP);

    ui.mySpaceButton = addButton(panel, "userinfo_my_space_title", kButtonSize, Vec2(0.5f, 0), Vec2(245, 0), [] {
        push(UserProfileScene::create(MyUser::getAccountId()));
    });
    ui.editButton = addButton(panel, "userinfo_editmotto", kButtonSize, Vec2(0.5f, 0), Vec2(656, 0), [] {
        if (ModifyUserProfileDialog* menu = ModifyUserProfileDialog::create()) menu->show();
    });
}

void UserInfoScene::buildHead(cocos2d::Node* panel) {
    ui.headBackground = addPicture(panel, headBackgroundFrame(), kSheet, Size(kHeadSide, kHeadSide),
                                   Vec2(0.5f, 0.5f), Vec2(114, 600));
    auto* stencil = cocos2d::Sprite::createWithSpriteFrameName("round_clip_mask.png");
    if (stencil && stencil->getContentSize().width > 0) stencil->setScale(kHeadSide / stencil->getContentSize().width);
    auto* clip = cocos2d::ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.5f);
    clip->setPosition(Vec2(kHeadSide / 2, kHeadSide / 2));
    ui.headBackground->addChild(clip);
    ui.avatar = AnyImageView::create();
    ui.avatar->ignoreContentAdaptWithSize(false);
    ui.avatar->setContentSize(Size(kHeadSide, kHeadSide));
    clip->addChild(ui.avatar);

    ui.titleFrame = AnyImageView::create(false);
    ui.titleFrame->ignoreContentAdaptWithSize(false);
    ui.titleFrame->setContentSize(Size(188, 188));
    ui.titleFrame->setPosition(Vec2(kHeadSide / 2, kHeadSide / 2));
    ui.headBackground->addChild(ui.titleFrame);
    const std::string titleImage = MyUser::getAccountTitleImage();
    ui.titleFrame->setVisible(!titleImage.empty());
    if (!titleImage.empty()) ui.titleFrame->loadImage(titleImage, nullptr, true);
}

void UserInfoScene::buildFaithIcon(cocos2d::Node* panel) {
    ui.faithIcon = AnyImageView::create(false);
    ui.faithIcon->setAnchorPoint(Vec2(0, 0.5f));
    ui.faithIcon->setPosition(Vec2(kNicknameX, kNicknameY));
    ui.faithIcon->setVisible(false);
    panel->addChild(ui.faithIcon);
    ui.faithLevelNumber = cocos2d::LabelAtlas::create("0", "image/userfaithlevelnumber.png", 12, 16, '0');
    if (ui.faithLevelNumber) {
        ui.faithLevelNumber->setAnchorPoint(Vec2(0.5f, 0.5f));
        ui.faithLevelNumber->setPosition(Vec2(16, 16));
        ui.faithLevelNumber->setVisible(false);
        ui.faithIcon->addChild(ui.faithLevelNumber);
    }

    const bool vip = MyUser::isVip();
    const float x0 = vip ? kVipNicknameX : kNicknameX;
    ui.nickname->setPosition(Vec2(x0, kNicknameY));
    if (MyUser::getFaithLevel() <= 0) return;

    ui.faithIcon->setVisible(true);
    if (ui.faithLevelNumber) ui.faithLevelNumber->setString(Utils::format("%d", MyUser::getFaithLevel()));
    const float iconX = vip ? kNicknameX + ui.vipMark->getContentSize().width + 8 : kNicknameX;
    ui.faithIcon->setPosition(Vec2(iconX, kNicknameY));
    const float gap = vip ? 8 : 0;
    const ptc::faith_icon_entity size = FaithIconTable::lookup(MyUser::getFaithIcon());
    if (size.width() > 0) {
        ui.faithIcon->ignoreContentAdaptWithSize(false);
        ui.faithIcon->setContentSize(Size(static_cast<float>(size.width()), static_cast<float>(size.height())));
        if (ui.faithLevelNumber) {
            ui.faithLevelNumber->setVisible(true);
            ui.faithLevelNumber->setPosition(Vec2(size.width() / 2.0f, size.height() / 2.0f));
        }
        ui.nickname->setPosition(Vec2(x0 + static_cast<float>(size.width()) + gap, kNicknameY));
        ui.faithIcon->loadImage(MyUser::getFaithIcon(), nullptr, true);
        return;
    }
    // The size comes with the picture: the nickname moves once it is shown.
    ui.faithIcon->setOnTextureChanged([this, x0, gap] {
        const Size icon = ui.faithIcon->getContentSize();
        if (icon.width <= 0) return;
        if (ui.faithLevelNumber) {
            ui.faithLevelNumber->setVisible(true);
            ui.faithLevelNumber->setPosition(Vec2(icon.width / 2, icon.height / 2));
        }
        ui.nickname->setPosition(Vec2(x0 + icon.width + gap, kNicknameY));
    });
    ui.faithIcon->loadImage(MyUser::getFaithIcon(), nullptr, true);
}

void UserInfoScene::buildProgressRows(cocos2d::Node* panel) {
    struct Row {
        cocos2d::ui::Text** text;
        cocos2d::ui::LoadingBar** bar;
        cocos2d::ui::Text** progress;
        float y;
        const char* barFrame;
    };
    const Row rows[2] = {{&ui.levelText, &ui.levelBar, &ui.levelProgress, 608, "user_exp_process.png"},
                         {&ui.faithText, &ui.faithBar, &ui.faithProgress, 539, "faith_exp_process.png"}};
    for (const Row& row : rows) {
        *row.text = addText(panel, "", 30, Vec2(0, 0.5f), Vec2(232, row.y));
        // A two-digit level reaches the bar's rounded end: the text stands in
        // front of the bar, so its last digit is never hidden.
        (*row.text)->setLocalZOrder(1);
        auto* frame = addPicture(panel, "user_exp_background.png", kSheet, kBarSize, Vec2(0, 0.5f), Vec2(360, row.y));
        frame->setScale9Enabled(true);
        frame->setCapInsets(Rect(11, 0, 13, 30));
        auto* bar = cocos2d::ui::LoadingBar::create(row.barFrame, kSheet);
        bar->setScale9Enabled(true);
        bar->setCapInsets(Rect(10, 0, 15, 29));
        bar->ignoreContentAdaptWithSize(false);
        bar->setContentSize(kBarSize);
        bar->setPosition(Vec2(177, 16));
        frame->addChild(bar);
        *row.bar = bar;
        *row.progress = addText(frame, "", 26, Vec2(0.5f, 0.5f), Vec2(177, 16));
        (*row.progress)->setTextColor(kProgressColour);
    }
    showLevel(0);

    ui.faithText->setString(Utils::formatLocalized("user_faith_lab", MyUser::getFaithLevel()));
    const int done = MyUser::getFaithExp() - MyUser::getFaithLevelExp();
    const int span = faithSpan();
    const float p = progressPercent(done, span);
    ui.faithBar->loadTexture(p > 5 ? "faith_exp_process.png" : "faith_exp_process_less.png", kSheet);
    ui.faithBar->setPercent(std::clamp(p, 0.0f, 100.0f));
    ui.faithProgress->setString(Utils::format("%d/%d", done, span));
}

void UserInfoScene::buildMemberPanel(cocos2d::Node* panel) {
    ui.memberBackground = addSidePanelFrame(panel, "image/userinfoscene_member_bg.png", "userinfo_member_title",
                                            &ui.panelTitleBackgrounds[1], &ui.memberTitle);
    addPicture(panel, "vip_icon.png", kSheet, Size(32, 32), Vec2(0.5f, 0.5f), Vec2(48, 133));
    ui.vipValidTitle = addText(panel, "", 30, Vec2(0, 0.5f), Vec2(74, 133));
    ui.vipValidValue = addText(panel, "", 30, Vec2(0, 0.5f), Vec2(74, 133));
    addPicture(panel, "svip_icon.png", kSheet, Size(32, 32), Vec2(0.5f, 0.5f), Vec2(48, 51));
    ui.svipValidTitle = addText(panel, "", 30, Vec2(0, 0.5f), Vec2(74, 51));
    ui.svipValidValue = addText(panel, "", 30, Vec2(0, 0.5f), Vec2(74, 51));
    showValidity(ui.vipValidTitle, ui.vipValidValue, MyUser::getVipValidTime(), 133);
    showValidity(ui.svipValidTitle, ui.svipValidValue, MyUser::getSvipValidTime(), 51);
    ui.vipButton = addButton(panel, "userinfo_buyvip", kSideButtonSize, Vec2(0.5f, 0.5f), Vec2(680, 51), [] {
        if (MyUser::isSvip()) {
            push(VipPrerogativeScene::create(1));
        } else {
            push(BuyVipScene::create());
        }
    });
    showVipButtonTitle();
}

void UserInfoScene::buildWalletPanel(cocos2d::Node* panel) {
    ui.walletBackground = addSidePanelFrame(panel, "image/userinfoscene_wallet_bg.png", "userinfo_wallet_title",
                                            &ui.panelTitleBackgrounds[2], &ui.walletTitle);
    auto* gold = cocos2d::ui::ImageView::create("zerva_gcoin.png", kSheet);
    gold->setPosition(Vec2(48, 133));
    panel->addChild(gold);
    ui.goldText = addText(panel, Utils::format("%d", MyUser::getGold()), 30, Vec2(0, 0.5f), Vec2(74, 133));
    ui.rechargeButton = addButton(panel, "userinfo_recharge", kSideButtonSize, Vec2(0.5f, 0.5f), Vec2(680, 133),
                                  [] { push(RechargeScene::create()); });
    addPicture(panel, "zerva_yuncoin.png", kSheet, Size(32, 32), Vec2(0.5f, 0.5f), Vec2(48, 51));
    ui.coinText = addText(panel, Utils::format("%d", MyUser::getCoin()), 30, Vec2(0, 0.5f), Vec2(74, 51));
    ui.missionButton = addButton(panel, "userinfo_mission", kSideButtonSize, Vec2(0.5f, 0.5f), Vec2(680, 51),
                                 [] { push(TasksScene::create()); });
}

void UserInfoScene::buildAccountPanel(cocos2d::Node* panel) {
    ui.accountBackground = addSidePanelFrame(panel, "image/userinfoscene_account_bg.png", "userinfo_account_title",
                                             &ui.panelTitleBackgrounds[3], &ui.accountTitle);

    struct Row {
        cocos2d::ui::Text** title;
        cocos2d::ui::Text** value;
        const char* key;
        float top;
        std::string text;
        int valueSize;
    };
    const std::string alias = MyUser::getDeviceAlias();
    Row rows[3] = {
        {&ui.accountIdTitle, &ui.accountId, "userinfo_id_title", 156, Utils::format("%d", MyUser::getAccountId()), 30},
        {&ui.lastLoginTitle, &ui.lastLoginTime, "userinfo_lastsignintime_title", 106,
         Utils::formatDateTime(MyUser::getLastLoginTime()), 26},
        {&ui.deviceTitle, &ui.device, "userinfo_lastsignindevice_title", 56,
         alias.empty() ? MyUser::getDeviceModel() : alias, 26},
    };
    for (Row& row : rows) {
        *row.title = addText(panel, Utils::getString(row.key), 30, Vec2(0, 0.5f), Vec2(32, row.top));
        const float y = row.top - (*row.title)->getContentSize().height / 2;
        (*row.title)->setPositionY(y);
        *row.value = addText(panel, row.text, row.valueSize, Vec2(0, 0.5f), after(*row.title, y));
    }
    ui.device->ignoreContentAdaptWithSize(false);
    ui.device->setContentSize(Size(300, 30));
    ui.device->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    ui.manageAccountButton = addButton(panel, "userinfo_manageaccount", kSideButtonSize, Vec2(0.5f, 0.5f),
                                       Vec2(680, 51),
                                       [] { push(SafetyScene::create()); });
}

void UserInfoScene::buildTipsLayer() {
    ui.tipsLayer = cocos2d::Layer::create();
    ui.tipsLayer->setContentSize(cocos2d::Director::getInstance()->getVisibleSize());
    addChild(ui.tipsLayer);

    ui.levelTips = TipsLayout::create(Utils::getString("userinfo_question_tips1"));
    ui.levelTips->setAnchorPoint(Vec2::ZERO);
    ui.levelTips->setPosition(Vec2(813, 766));
    ui.levelTips->setVisible(false);
    ui.tipsLayer->addChild(ui.levelTips);
    ui.faithTips = TipsLayout::create(Utils::getString("userinfo_question_tips2"), true);
    ui.faithTips->setAnchorPoint(Vec2(0, 1));
    ui.faithTips->setPosition(Vec2(813, 620));
    ui.faithTips->setVisible(false);
    ui.tipsLayer->addChild(ui.faithTips);

    struct Question {
        cocos2d::ui::Button** button;
        float y;
        bool* touched;
        TipsLayout* tips;
        bool level;
    };
    const Question questions[2] = {{&ui.levelQuestion, 728, &levelQuestionTouched, ui.levelTips, true},
                                   {&ui.faithQuestion, 659, &faithQuestionTouched, ui.faithTips, false}};
    for (const Question& q : questions) {
        auto* button = cocos2d::ui::Button::create("question_tips_normal.png", "question_tips_select.png",
                                                   "question_tips_normal.png", kSheet);
        button->setAnchorPoint(Vec2(0, 0.5f));
        button->setPosition(Vec2(825, q.y));
        bool* touched = q.touched;
        const bool level = q.level;
        button->addTouchEventListener([touched](cocos2d::Ref*, Widget::TouchEventType) { *touched = true; });
        button->addClickEventListener([this, level](cocos2d::Ref*) { toggleTips(level); });
        TipsLayout* tips = q.tips;
        button->onFocusChanged = [button, touched, tips](Widget*, Widget* gained) {
            if (*touched) return;  // a touch drives these tips
            tips->setVisible(gained == button);
            button->setHighlighted(tips->isVisible());
        };
        ui.tipsLayer->addChild(button);
        *q.button = button;
    }

    auto* outside = cocos2d::EventListenerTouchOneByOne::create();
    outside->setSwallowTouches(false);
    outside->onTouchBegan = [this](cocos2d::Touch* touch, cocos2d::Event*) {
        hideTipsOutside(touch->getLocation());
        return true;
    };
    outside->onTouchEnded = [this](cocos2d::Touch* touch, cocos2d::Event*) { hideTipsOutside(touch->getLocation()); };
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(outside,
                                                                                                   ui.tipsLayer);
}

void UserInfoScene::toggleTips(bool level) {
    TipsLayout* tips = level ? ui.levelTips : ui.faithTips;
    TipsLayout* other = level ? ui.faithTips : ui.levelTips;
    cocos2d::ui::Button* button = level ? ui.levelQuestion : ui.faithQuestion;
    cocos2d::ui::Button* otherButton = level ? ui.faithQuestion : ui.levelQuestion;
    if (tips->isVisible()) {
        tips->setVisible(false);
        button->setHighlighted(false);
    } else {
        tips->setVisible(true);
        button->setHighlighted(true);
        other->setVisible(false);
        otherButton->setHighlighted(false);
    }
    (level ? levelQuestionTouched : faithQuestionTouched) = false;
}

void UserInfoScene::hideTipsOutside(const Vec2& point) {
    const Vec2 local = ui.tipsLayer->convertToNodeSpace(point);
    const std::pair<TipsLayout*, cocos2d::ui::Button*> pairs[2] = {{ui.levelTips, ui.levelQuestion},
                                                                   {ui.faithTips, ui.faithQuestion}};
    for (const auto& [tips, button] : pairs) {
        if (!tips->getBoundingBox().containsPoint(local)) {
            tips->setVisible(false);
            FocusManager::clearFocus(button);
        }
    }
}

// ------------------------------------------------------------- the values

float UserInfoScene::progressPercent(int done, int span) {
    if (span == 0) return done > 0 ? 100.0f : 0.0f;  // 0 / 0 shows an empty bar
    return static_cast<float>(done) / static_cast<float>(span) * 100.0f;
}

int UserInfoScene::faithSpan() {
    const int span = MyUser::getFaithNextExp() - MyUser::getFaithLevelExp();
    return span > 0 ? span : MyUser::getFaithExp() - MyUser::getFaithLevelExp();
}

std::string UserInfoScene::contactText() {
    std::string text = Utils::getString("userprofile_contact_empty");
    const std::string shown = MyUser::getShowContactWay();
    for (const ptc::contact_way_entity& way : MyUser::getContactWays()) {
        if (way.params() == shown && !way.value().empty() && way.value() != "0") {
            text = Utils::format("%s:%s", way.title().c_str(), way.value().c_str());
        }
    }
    return text;
}

void UserInfoScene::showLevel(float minimumPercent) {
    ui.levelText->setString(Utils::formatLocalized("user_level_lab", MyUser::getLevel()));
    const int done = MyUser::getExp() - MyUser::getCurrLevelExp();
    const int span = MyUser::getNextLevelExp() - MyUser::getCurrLevelExp();
    const float p = progressPercent(done, span);
    if (minimumPercent <= 0) {
        ui.levelBar->loadTexture(p > 5 ? "user_exp_process.png" : "user_exp_process_less.png", kSheet);
    }
    // 0 / 0 stays empty even where the bar is drawn at least 5 % full.
    const float floor = done == 0 && span == 0 ? 0.0f : minimumPercent;
    ui.levelBar->setPercent(std::clamp(p, floor, 100.0f));
    ui.levelProgress->setString(Utils::format("%d/%d", done, span));
}

float UserInfoScene::nicknameX() const {
    float x = MyUser::isVip() ? kVipNicknameX : kNicknameX;
    if (ui.faithIcon && ui.faithIcon->isVisible()) x += ui.faithIcon->getContentSize().width;
    return x;
}

void UserInfoScene::placeNickname() { ui.nickname->setPosition(Vec2(nicknameX(), kNicknameY)); }

void UserInfoScene::setNicknameText(const std::string& text) {
    ui.nickname->setString(text);
    ui.vipMark->setVisible(MyUser::isVip());
    placeNickname();
}

void UserInfoScene::showGender(int iconGap) {
    const int gender = MyUser::getGender();
    const char* key = gender == 1 ? "common_female" : (gender == 0 || gender == -1) ? "userinfo_notassign" : "common_male";
    ui.genderText->setString(Utils::getString(key));
    const char* icon = gender == 1 ? "game_female.png" : gender == 2 ? "game_male.png" : nullptr;
    if (icon) ui.genderIcon->loadTexture(icon, kSheet);
    ui.genderIcon->setVisible(icon != nullptr);
    ui.genderIcon->setPosition(Vec2(ui.genderText->getPositionX() + ui.genderText->getContentSize().width + iconGap,
                                    ui.genderText->getPositionY()));
}

void UserInfoScene::showValidity(cocos2d::ui::Text* title, cocos2d::ui::Text* value, int time, float y) {
    title->setString(Utils::getString(time > 0 ? "userinfo_validdate_title" : "userinfo_invaliddate_title"));
    value->setString(time > 0 ? Utils::formatDate(time) : std::string());
    value->setPosition(after(title, y));
}

void UserInfoScene::showVipButtonTitle() {
    const char* key = MyUser::isSvip() ? "userinfo_privilege" : MyUser::isVip() ? "userinfo_upgradevip" : "userinfo_buyvip";
    ui.vipButton->setTitleText(Utils::getString(key));
}

void UserInfoScene::refreshUserInfo() {
    ui.avatar->loadImage(MyUser::getAvatar(), nullptr, true);
    const std::string titleImage = MyUser::getAccountTitleImage();
    ui.titleFrame->setVisible(!titleImage.empty());
    if (!titleImage.empty()) ui.titleFrame->loadImage(titleImage, nullptr, true);
    showLevel(5);

    ui.nickname->setString(MyUser::getNickname());
    const std::string mark = vipMarkFrame();
    if (!mark.empty()) ui.vipMark->loadTexture(mark, kSheet);
    ui.vipMark->setVisible(MyUser::isVip());
    placeNickname();

    showGender(22);
    ui.constellation->setString(Utils::getConstellation(MyUser::getBirthday()));
    const std::string motto = MyUser::getMotto();
    ui.motto->setString(motto.empty() ? Utils::getString("userinfo_notassign") : motto);
    showValidity(ui.vipValidTitle, ui.vipValidValue, MyUser::getVipValidTime(), 133);
    showValidity(ui.svipValidTitle, ui.svipValidValue, MyUser::getSvipValidTime(), 51);
    showVipButtonTitle();
    ui.goldText->setString(Utils::format("%d", MyUser::getGold()));
    ui.coinText->setString(Utils::format("%d", MyUser::getCoin()));
    ui.lastLoginTime->setString(Utils::formatDateTime(MyUser::getLastLoginTime()));
    const std::string alias = MyUser::getDeviceAlias();
    ui.device->setString(alias.empty() ? MyUser::getDeviceModel() : alias);
}

// -------------------------------------------------------------- lifecycle

void UserInfoScene::listen(const char* event, std::function<void(cocos2d::EventCustom*)> handler) {
    ownListeners.push_back(
        cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(event, std::move(handler)));
}

void UserInfoScene::onEnter() {
    ZervaScene::onEnter();
    requestUserSkin();
    auto text = [](cocos2d::EventCustom* event) {
        const auto* data = static_cast<const std::string*>(event->getUserData());
        return data ? *data : std::string();
    };
    listen(kChooseDefaultHead, [this](cocos2d::EventCustom* event) {
        if (const auto* entry = static_cast<const ptc::headlist::headimg_entity*>(event->getUserData())) {
            onChooseDefaultHead(*entry);
        }
    });
    listen(kChooseCustomHead, [this, text](cocos2d::EventCustom* event) { onChooseCustomHead(text(event)); });
    listen(kCanChangeNickname, [this](cocos2d::EventCustom*) { onCanChangeNickname(); });
    listen(kCantChangeNickname, [this](cocos2d::EventCustom*) { onCantChangeNickname(); });
    listen(kChangeNickname, [this, text](cocos2d::EventCustom* event) { onChangeNickname(text(event)); });
    listen(kChangeNicknameOk, [this, text](cocos2d::EventCustom* event) { onChangeNicknameOk(text(event)); });
    listen(kChangeNicknameFailed, [](cocos2d::EventCustom*) {});
    listen(kGenderBirthdayOk, [this](cocos2d::EventCustom*) { onGenderBirthdayChanged(); });
    listen(kGenderBirthdayFailed, [](cocos2d::EventCustom*) {});
    listen(kChangeMotto, [this, text](cocos2d::EventCustom* event) { onChangeMotto(text(event)); });
    listen(kChangeMottoOk, [this, text](cocos2d::EventCustom* event) { onChangeMottoOk(text(event)); });
    listen(kChangeMottoFailed, [](cocos2d::EventCustom*) {});
    listen(kModifyContact, [this](cocos2d::EventCustom*) { onModifyContact(); });
    listen(kChangeSkin, [this](cocos2d::EventCustom*) { requestUserSkin(); });
    userListener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        MyUser::EventCuscomName, [this](cocos2d::EventCustom*) { refreshUserInfo(); });
    refreshUserInfo();
}

void UserInfoScene::removeListeners() {
    // Only the page's own: the edit dialogs listen to some of the same
    // events and must keep hearing them.
    cocos2d::EventDispatcher* events = cocos2d::Director::getInstance()->getEventDispatcher();
    for (cocos2d::EventListenerCustom* listener : ownListeners) events->removeEventListener(listener);
    ownListeners.clear();
    if (userListener) events->removeEventListener(userListener);
    userListener = nullptr;
}

void UserInfoScene::onExit() {
    removeListeners();
    ZervaScene::onExit();
}

// ------------------------------------------------------------------- skin

void UserInfoScene::requestUserSkin() {
    if (pendingSkinRequest) {
        HttpClient::cancel(pendingSkinRequest);
        pendingSkinRequest->release();
        pendingSkinRequest = nullptr;
    }
    auto request = ptc::withCommonKeys<ptc::GetUserInfo::request>("User", "get_users_info");
    request.set_account_ids(Utils::format("%d", MyUser::getAccountId()));
    request.set_extra("s");
    // Cancelled by the next request and by the destructor, so the answer
    // only ever reaches this page.
    pendingSkinRequest = request.send(
        [this](int code, const std::string&, ptc::GetUserInfo::response* response) {
            onUserSkinResult(code, response);
        },
        HTTP_REQUEST_TIMEOUT);
    if (pendingSkinRequest) pendingSkinRequest->retain();
}

void UserInfoScene::onUserSkinResult(int code, ptc::GetUserInfo::response* response) {
    cocos2d::RefPtr<UserInfoScene> keep(this);
    if (pendingSkinRequest) {
        pendingSkinRequest->release();
        pendingSkinRequest = nullptr;
    }
    if (code != 0 || !response || response->ret() != 0 || response->users_info().empty()) return;
    const ptc::skin skin = response->users_info().front().skin();
    if (skin.skin_id().empty() || skin.skin_id() == SkinManagement::kDefaultSkinId) {
        applyDefaultLook();
        SkinManagement::getInstance()->unloadSkin();
        return;
    }
    // The load calls back after the page may have gone: it holds the page.
    SkinManagement::getInstance()->loadSkin(skin, [keep](const ptc::skin& loaded) { keep->applySkinLook(loaded); });
}

void UserInfoScene::setButtonPictures(const std::string& normal, const std::string& pressed,
                                      const std::string& disabled) {
    for (ZervaButton* button : {ui.editButton, ui.mySpaceButton, ui.vipButton, ui.rechargeButton, ui.missionButton,
                                ui.manageAccountButton}) {
        button->loadTextures(normal, pressed, disabled, kSheet);
    }
}

void UserInfoScene::applyDefaultLook() {
    for (ZervaButton* button : {ui.vipButton, ui.rechargeButton}) {
        button->setNormalTitleColor(Color3B::GREEN);
        button->setPressedTitleColor(Color3B::WHITE);
    }
    for (ZervaButton* button : {ui.editButton, ui.mySpaceButton, ui.missionButton, ui.manageAccountButton}) {
        button->setNormalTitleColor(Color3B::WHITE);
        button->setPressedTitleColor(Color3B::WHITE);
    }
    for (auto* background : ui.panelTitleBackgrounds) background->setVisible(true);
    for (cocos2d::Node* node : std::initializer_list<cocos2d::Node*>{
             ui.pageTitle, ui.basicTitle, ui.levelText, ui.faithText, ui.genderText, ui.genderTitle, ui.mottoTitle,
             ui.constellationTitle, ui.constellation, ui.contact, ui.motto, ui.editButton, ui.mySpaceButton,
             ui.vipValidTitle, ui.vipValidValue, ui.svipValidTitle, ui.svipValidValue, ui.memberTitle, ui.goldText,
             ui.coinText, ui.walletTitle, ui.accountIdTitle, ui.accountId, ui.lastLoginTitle, ui.lastLoginTime,
             ui.deviceTitle, ui.device, ui.manageAccountButton, ui.accountTitle}) {
        node->setColor(Color3B::WHITE);
    }
    setButtonPictures("button_normal.png", "button_select.png", "button_normal.png");
    for (cocos2d::Node* node : std::initializer_list<cocos2d::Node*>{
             ui.backIcon, ui.basicBackground, ui.walletBackground, ui.memberBackground, ui.accountBackground}) {
        node->setVisible(true);
    }
    ui.skinBackground->setVisible(false);
}

void UserInfoScene::applySkinLook(const ptc::skin& skin) {
    const ptc::skin_color_entity& colours = skin.color();
    auto colour = [](const std::string& hex) { return Utils::parseColor3B(hex); };
    for (auto* background : ui.panelTitleBackgrounds) background->setVisible(false);

    ui.pageTitle->setColor(colour(colours.PerSkin_Title_color()));
    ui.basicTitle->setColor(colour(colours.PerSkin_DataTitle_color()));
    for (cocos2d::Node* node : std::initializer_list<cocos2d::Node*>{
             ui.levelText, ui.faithText, ui.genderText, ui.genderTitle, ui.mottoTitle, ui.constellationTitle,
             ui.constellation, ui.contact, ui.motto}) {
        node->setColor(colour(colours.PerSkin_Data_color()));
    }
    for (cocos2d::Node* node : {ui.vipValidTitle, ui.vipValidValue, ui.svipValidTitle, ui.svipValidValue}) {
        node->setColor(colour(colours.PerSkin_Member_color()));
    }
    const Color3B normal = colour(colours.btn_normal());
    const Color3B pressed = colour(colours.btn_seleted());
    ui.vipButton->setNormalTitleColor(normal);
    ui.vipButton->setPressedTitleColor(pressed);
    ui.memberTitle->setColor(colour(colours.PerSkin_MemberTitle_color()));
    ui.goldText->setColor(colour(colours.PerSkin_Wallet_color()));
    for (ZervaButton* button : {ui.rechargeButton, ui.editButton, ui.mySpaceButton, ui.missionButton,
                                ui.manageAccountButton}) {
        button->setNormalTitleColor(normal);
        button->setPressedTitleColor(pressed);
    }
    ui.coinText->setColor(colour(colours.PerSkin_Wallet_color()));
    ui.walletTitle->setColor(colour(colours.PerSkin_WalletTitle_color()));
    for (cocos2d::Node* node : {ui.accountIdTitle, ui.accountId, ui.lastLoginTitle, ui.lastLoginTime, ui.deviceTitle,
                                ui.device}) {
        node->setColor(colour(colours.PerSkin_Account_color()));
    }
    ui.accountTitle->setColor(colour(colours.PerSkin_AccountTitle_color()));

    auto* frames = cocos2d::SpriteFrameCache::getInstance();
    if (!frames->getSpriteFrameByName(kSkinBackgroundFrame)) return;
    for (cocos2d::Node* node : std::initializer_list<cocos2d::Node*>{
             ui.backIcon, ui.basicBackground, ui.walletBackground, ui.memberBackground, ui.accountBackground,
             ui.skinBackground}) {
        node->setVisible(false);
    }
    ui.skinBackground->loadTexture(kSkinBackgroundFrame, kSheet);
    ui.skinBackground->setVisible(true);
    if (frames->getSpriteFrameByName(kSkinNormalFrame) && frames->getSpriteFrameByName(kSkinSelectFrame)) {
        setButtonPictures(kSkinNormalFrame, kSkinSelectFrame, "");
    }
}

// ---------------------------------------------------------------- changes

void UserInfoScene::onChooseDefaultHead(const ptc::headlist::headimg_entity& entry) {
    auto request = ptc::withCommonKeys<ptc::set_headimage::request>("User", "set_headimage");
    if (entry.has_wechat_headurl()) {
        request.set_headurl(entry.wechat_headurl());
    } else {
        request.set_avatar_id(entry.id());
    }
    // The answer changes MyUser even when the user has left the page, so
    // the page stays until it has come.
    cocos2d::RefPtr<UserInfoScene> page(this);
    request.send([page](int code, const std::string&,
                        ptc::set_headimage_result* answer) { page->onHeadResult(code, answer); },
                 HTTP_REQUEST_TIMEOUT);
}

void UserInfoScene::onChooseCustomHead(const std::string& path) {
    // The avatar dialog hands over its checked private copy; anything else
    // is checked (and copied) here before it goes out.
    std::string upload = PictureFileCheck::isPrivateCopy(path)
                             ? path
                             : PictureFileCheck::checkedCopy(path, PictureFileCheck::Kind::Avatar);
    if (upload.empty()) {
        ToastManager::showText(Utils::getString("userinfo_picture_refused_tips"));
        return;
    }
    const std::string url = UserProfile::getInstance()->getOptionWebURL() + "/api.php?m=User&a=set_headimage" +
                            HttpClient::languageSuffix();
    // The indicator stays until the upload's answer (or its time limit).
    picture_upload::send(this, url, upload, kUploadTimeoutMs, [this](int code, const std::string& body) {
        ptc::set_headimage_result answer;
        const bool decoded = code == 0 && answer.parse(body);
        onHeadResult(code, decoded ? &answer : nullptr);
    });
}

void UserInfoScene::onHeadResult(int code, const ptc::set_headimage_result* answer) {
    if (code != 0 || !answer) return;
    if (answer->ret() != 0) {
        ToastManager::showText(answer->msg());
        return;
    }
    ui.avatar->loadImage(answer->headimg_url(), nullptr, true);
    MyUser::beginUpdate();
    MyUser::setAvatar(answer->headimg_url());
    MyUser::endUpdate();
    Utils::reportAction(56, "");
    ToastManager::showText(Utils::getString("userinfo_change_avatar_success_tips"));
    showRegisterPrompt();
}

void UserInfoScene::onCanChangeNickname() {
    UserInfoChangeNicknameDialog* dialog = UserInfoChangeNicknameDialog::create(this);
    if (!dialog) return;
    dialog->setShadeType(Dialog::kShadePicture);
    dialog->setDismissOnBack(true);
    dialog->setBackKeys({kKeyB});
    dialog->setDismissOnTouchOutside(true);
    dialog->setEventName(kChangeNickname);
    dialog->show();
}

void UserInfoScene::onCantChangeNickname() {
    DialogMessage* message = DialogMessage::create(this);
    if (!message) return;
    message->setShadeType(Dialog::kShadePicture);
    message->setDismissOnBack(true);
    message->setBackKeys({kKeyB});
    message->setDismissOnTouchOutside(true);
    message->setMessage(Utils::getString("userinfo_vipchangenicknamenolimit_message"));
    message->addButton(Utils::getString("common_cancel"), false);
    message->addButton(
        Utils::getString("userinfo_vipchangenicknamenolimit_buyvip"),
        [message](cocos2d::Ref*) {
            message->retain();
            message->autorelease();
            message->dismiss();
            push(BuyVipScene::create());
        },
        false);
    message->show();
}

void UserInfoScene::onChangeNickname(const std::string& text) {
    if (text == MyUser::getNickname()) {
        ToastManager::showText(Utils::getString("userinfo_changenick_tips"));
        return;
    }
    auto request = ptc::withCommonKeys<ptc::changenickname::request>("Client", "modify_nick_name");
    request.set_nick_name(UrlCodec::urlEncode(Utf16::firstUnits(text, UserInfoChangeNicknameDialog::kMaxUnits)));
    request.send(
        [text](int code, const std::string& body, ptc::changenickname::response* response) {
            if (code == 0 && response && response->ret() == 0) {
                dispatchText(kChangeNicknameOk, text);
                return;
            }
            ToastManager::showText(code == 0 && response ? response->msg() : body);
            dispatchText(kChangeNicknameFailed, text);
        },
        HTTP_REQUEST_TIMEOUT);
}

void UserInfoScene::onChangeNicknameOk(const std::string& text) {
    MyUser::beginUpdate();
    MyUser::setNickname(text);
    MyUser::endUpdate();
    setNicknameText(text);
    showRegisterPrompt();
}

void UserInfoScene::onGenderBirthdayChanged() {
    const int gender = MyUser::getGender();
    const char* key = gender == 1 ? "common_female" : gender == 2 ? "common_male" : nullptr;
    ui.genderText->setString(key ? Utils::getString(key) : std::string());
    const char* icon = gender == 1 ? "game_female.png" : gender == 2 ? "game_male.png" : nullptr;
    if (icon) ui.genderIcon->loadTexture(icon, kSheet);
    ui.genderIcon->setVisible(icon != nullptr);
    ui.genderIcon->setPosition(Vec2(ui.genderText->getPositionX() + ui.genderText->getContentSize().width + 10,
                                    ui.genderText->getPositionY()));
    ui.constellation->setString(Utils::getConstellation(MyUser::getBirthday()));
    showRegisterPrompt();
}

void UserInfoScene::onChangeMotto(const std::string& text) {
    auto request = ptc::withCommonKeys<ptc::changemotto::request>("user", "set_account_info");
    request.set_motto(UrlCodec::urlEncode(text));
    requestWithWaiting(
        request,
        [text](int code, const std::string&, ptc::changemotto::response* response) {
            const bool ok = code == 0 && response && response->ret() == 0;
            // On the next turn, not inside the web callback.
            cocos2d::Director::getInstance()->getScheduler()->performFunctionInCocosThread(
                [ok, text] { dispatchText(ok ? kChangeMottoOk : kChangeMottoFailed, text); });
        },
        kRequestErrorToast);
}

void UserInfoScene::onChangeMottoOk(const std::string& text) {
    ToastManager::showText(Utils::getString("userinfo_change_motto_success_tips"));
    MyUser::beginUpdate();
    MyUser::setMotto(text);
    MyUser::endUpdate();
    ui.motto->setString(text.empty() ? Utils::getString("userinfo_notassign") : text);
    if (ui.motto->getContentSize().height > 170) {
        ui.motto->setContentSize(Size(ui.motto->getContentSize().width, 170));
    }
    showRegisterPrompt();
}

void UserInfoScene::onModifyContact() {
    const std::string shown = MyUser::getShowContactWay();
    for (const ptc::contact_way_entity& way : MyUser::getContactWays()) {
        if (way.params() == shown) {
            ui.contact->setString(Utils::format("%s:%s", way.title().c_str(), way.value().c_str()));
        }
    }
}

void UserInfoScene::showRegisterPrompt() {
    if (!MyUser::getBindEmail().empty() || !MyUser::getBindPhone().empty()) return;
    GuestRegisterPrompt::show();
}
