/*
 * Fills the basic-info panel from MyUser and keeps it current. build creates the widgets once and
 * stores them in ui; the other methods change those widgets in place, so build has to come first.
 * Horizontal places depend on measured widths: the nickname follows the VIP mark and the faith
 * icon, the progress bars follow the wider of their texts, and the gender icon follows its word.
 * For that reason texts are set before the things beside them are placed. The skin methods at the
 * end only recolour, show or hide what build made.
 */
#include "userinfo/UserInfoBasicPanel.h"

#include <algorithm>
#include <initializer_list>

#include "2d/CCClippingNode.h"
#include "2d/CCLabelAtlas.h"
#include "2d/CCSprite.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "profile/UserProfileScene.h"
#include "ui/FaithIconTable.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"
#include "ui/UILoadingBar.h"
#include "ui/UIText.h"
#include "ui/ZervaButton.h"
#include "userinfo/ModifyUserProfileDialog.h"
#include "userinfo/UserInfoLayout.h"
#include "userinfo/UserInfoScene.h"

using cocos2d::Color3B;
using cocos2d::Color4B;
using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;
using namespace userinfo_layout;

namespace {

constexpr float kNicknameY = 676;
constexpr float kNicknameX = 232;
// 48 further right than the plain start, which makes room for the 32 wide VIP mark.
constexpr float kVipNicknameX = 280;
constexpr float kHeadSide = 164;
const Size kButtonSize(300, 128);
const Size kBarSize(354, 32);
constexpr float kBarX = 360;
// The bars end where the question buttons begin, whatever their start.
constexpr float kBarEnd = kBarX + 354;
constexpr float kTextToBar = 10;

// A birthday never set reads 未设置, as the gender beside it does, rather
// than an empty line after its title.
std::string constellationText() {
    const std::string sign = Utils::getConstellation(MyUser::getBirthday());
    return sign.empty() ? Utils::getString("userinfo_notassign") : sign;
}
const Color4B kProgressColour(224, 126, 16, 255);
const Color3B kVipNicknameColour(255, 244, 66);

const char* headBackgroundFrame() {
    // SVIP is tested first, so an account for which both tests hold gets the SVIP picture;
    // vipMarkFrame uses the same order.
    if (MyUser::isSvip()) return "svip_headimage_background.png";
    if (MyUser::isVip()) return "vip_headimage_background.png";
    return "user_general_headimage_background.png";
}

std::string vipMarkFrame() {
    if (MyUser::isSvip()) return "svip_icon.png";
    if (MyUser::isVip()) return "vip_icon.png";
    // An empty name means there is no mark; refresh then skips loading a texture.
    return {};
}

}  // namespace

void UserInfoBasicPanel::build(cocos2d::Node* panel) {
    ui.basicBackground = addPicture(panel, "userinfoscene_basicinfo_bg.png", kSheet, Size(900, 816), Vec2::ZERO,
                                    Vec2::ZERO);
    ui.basicBackground->setScale9Enabled(true);
    // Only the 2 by 2 area inside the 4 wide border stretches, so the corners keep their shape at
    // 900 by 816.
    ui.basicBackground->setCapInsets(Rect(4, 4, 2, 2));
    ui.basicTitleBackground = cocos2d::ui::ImageView::create("userinfoscene_title_bg.png", kSheet);
    ui.basicTitleBackground->setPosition(Vec2(450, 776));
    panel->addChild(ui.basicTitleBackground);
    ui.basicTitle = addText(panel, Utils::getString("userinfo_basicinfo_title"), 36, Vec2(0.5f, 0.5f), Vec2(450, 776));

    buildHead(panel);
    ui.nickname = addText(panel, MyUser::getNickname(), 32, Vec2(0, 0.5f), Vec2(kNicknameX, kNicknameY));
    if (MyUser::isVip()) ui.nickname->setTextColor(Color4B(kVipNicknameColour));
    const std::string mark = vipMarkFrame();
    // Created for accounts without VIP too, only hidden, because setNickname and refresh use it
    // without a null check.
    ui.vipMark = addPicture(panel, mark, kSheet, Size(32, 32), Vec2(0, 0.5f), Vec2(kNicknameX, kNicknameY));
    ui.vipMark->setVisible(MyUser::isVip());
    // Must follow the nickname and the VIP mark: it moves the first and reads the width of the
    // second.
    buildFaithIcon(panel);
    buildProgressRows(panel);
    buildDetails(panel);

    ui.mySpaceButton = addButton(panel, "userinfo_my_space_title", kButtonSize, Vec2(0.5f, 0), Vec2(245, 0), [] {
        push(UserProfileScene::create(MyUser::getAccountId()));
    });
    ui.editButton = addButton(panel, "userinfo_editmotto", kButtonSize, Vec2(0.5f, 0), Vec2(656, 0), [] {
        if (ModifyUserProfileDialog* menu = ModifyUserProfileDialog::create()) menu->show();
    });
}

void UserInfoBasicPanel::buildDetails(cocos2d::Node* panel) {
    ui.genderTitle = addText(panel, Utils::getString("userinfo_gender_title"), 32, Vec2::ZERO, Vec2(32, 433));
    ui.genderText = addText(panel, "", 32, Vec2::ZERO, after(ui.genderTitle, 433));
    ui.genderIcon = cocos2d::ui::ImageView::create();
    ui.genderIcon->setAnchorPoint(Vec2::ZERO);
    panel->addChild(ui.genderIcon);
    // Fills the gender text created empty above, and needs the icon to exist already.
    showGender(10);

    ui.constellationTitle =
        addText(panel, Utils::getString("userinfo_constellation_title"), 30, Vec2::ZERO, Vec2(294, 433));
    ui.constellation = addText(panel, constellationText(), 32, Vec2::ZERO,
                               after(ui.constellationTitle, 433));
    ui.contact = addText(panel, UserInfoScene::contactText(), 32, Vec2(0, 1), Vec2(32, 378));

    ui.mottoTitle = addText(panel, Utils::getString("userinfo_motto_title"), 32, Vec2(0, 1), Vec2(32, 290));
    ui.mottoTitle->ignoreContentAdaptWithSize(false);
    ui.mottoTitle->setContentSize(Size(560, 34));
    const std::string motto = MyUser::getMotto();
    ui.motto = addText(panel, motto.empty() ? Utils::getString("userinfo_notassign") : motto, 32, Vec2(0, 1),
                       Vec2(32, 247));
    // Fixes the box at 822 by 136 instead of letting it follow the text, so a long motto wraps
    // within the width. The top anchor and alignment keep the first line in place whatever the
    // length.
    ui.motto->ignoreContentAdaptWithSize(false);
    ui.motto->setContentSize(Size(822, 136));
    ui.motto->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    ui.motto->setTextVerticalAlignment(cocos2d::TextVAlignment::TOP);
}
void UserInfoBasicPanel::buildHead(cocos2d::Node* panel) {
    ui.headBackground = addPicture(panel, headBackgroundFrame(), kSheet, Size(kHeadSide, kHeadSide),
                                   Vec2(0.5f, 0.5f), Vec2(114, 600));
    auto* stencil = cocos2d::Sprite::createWithSpriteFrameName("round_clip_mask.png");
    // Scales the mask to the head's width: a mask 82 wide gets 164 / 82 = 2. The width test avoids
    // dividing by zero.
    if (stencil && stencil->getContentSize().width > 0) stencil->setScale(kHeadSide / stencil->getContentSize().width);
    auto* clip = cocos2d::ClippingNode::create(stencil);
    // Stencil pixels with an alpha of 0.5 or less do not let the avatar through, which gives it
    // the outline of the mask.
    clip->setAlphaThreshold(0.5f);
    // The stencil and the avatar are both centred on the clip's origin, so the clip itself goes to
    // the middle of the head, at 82, 82.
    clip->setPosition(Vec2(kHeadSide / 2, kHeadSide / 2));
    ui.headBackground->addChild(clip);
    // Left without a picture here; refresh or showAvatar loads it.
    ui.avatar = AnyImageView::create();
    ui.avatar->ignoreContentAdaptWithSize(false);
    ui.avatar->setContentSize(Size(kHeadSide, kHeadSide));
    clip->addChild(ui.avatar);

    ui.titleFrame = AnyImageView::create(false);
    ui.titleFrame->ignoreContentAdaptWithSize(false);
    ui.titleFrame->setContentSize(Size(188, 188));
    ui.titleFrame->setPosition(Vec2(kHeadSide / 2, kHeadSide / 2));
    // Added beside the clip and not inside it: at 188 it reaches 12 beyond the 164 head on each
    // side, and the mask would cut that off.
    ui.headBackground->addChild(ui.titleFrame);
    const std::string titleImage = MyUser::getAccountTitleImage();
    ui.titleFrame->setVisible(!titleImage.empty());
    if (!titleImage.empty()) ui.titleFrame->loadImage(titleImage, nullptr, true);
}

void UserInfoBasicPanel::buildFaithIcon(cocos2d::Node* panel) {
    ui.faithIcon = AnyImageView::create(false);
    ui.faithIcon->setAnchorPoint(Vec2(0, 0.5f));
    ui.faithIcon->setPosition(Vec2(kNicknameX, kNicknameY));
    ui.faithIcon->setVisible(false);
    panel->addChild(ui.faithIcon);
    ui.faithLevelNumber = cocos2d::LabelAtlas::create("0", "image/userfaithlevelnumber.png", 12, 16, '0');
    if (ui.faithLevelNumber) {
        ui.faithLevelNumber->setAnchorPoint(Vec2(0.5f, 0.5f));
        ui.faithLevelNumber->setPosition(Vec2(16, 16));
        // Stays hidden until the icon's size is known, since the number is centred on the icon.
        ui.faithLevelNumber->setVisible(false);
        ui.faithIcon->addChild(ui.faithLevelNumber);
    }

    const bool vip = MyUser::isVip();
    const float x0 = vip ? kVipNicknameX : kNicknameX;
    ui.nickname->setPosition(Vec2(x0, kNicknameY));
    // Without a faith level the icon stays hidden and the nickname keeps the start set just above.
    if (MyUser::getFaithLevel() <= 0) return;

    ui.faithIcon->setVisible(true);
    if (ui.faithLevelNumber) ui.faithLevelNumber->setString(Utils::format("%d", MyUser::getFaithLevel()));
    // A VIP's icon comes after the mark: 232 + 32 + 8 = 272. Others have it where the nickname
    // would start, at 232.
    const float iconX = vip ? kNicknameX + ui.vipMark->getContentSize().width + 8 : kNicknameX;
    ui.faithIcon->setPosition(Vec2(iconX, kNicknameY));
    const float gap = vip ? 8 : 0;
    const ptc::faith_icon_entity size = FaithIconTable::lookup(MyUser::getFaithIcon());
    // A size found in the table lets the nickname be placed before the picture has loaded. With an
    // icon 40 wide it goes to 280 + 40 + 8 = 328 for a VIP and to 232 + 40 = 272 otherwise.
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
        // A texture change that leaves the icon without a width must not move the nickname.
        if (icon.width <= 0) return;
        if (ui.faithLevelNumber) {
            ui.faithLevelNumber->setVisible(true);
            ui.faithLevelNumber->setPosition(Vec2(icon.width / 2, icon.height / 2));
        }
        ui.nickname->setPosition(Vec2(x0 + icon.width + gap, kNicknameY));
    });
    ui.faithIcon->loadImage(MyUser::getFaithIcon(), nullptr, true);
}

void UserInfoBasicPanel::buildProgressRows(cocos2d::Node* panel) {
    // Holds the addresses of the ui pointers, so the loop can store the widgets it creates
    // straight into ui for both rows.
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
        auto* frame = addPicture(panel, "user_exp_background.png", kSheet, kBarSize, Vec2(0, 0.5f), Vec2(kBarX, row.y));
        frame->setScale9Enabled(true);
        frame->setCapInsets(Rect(11, 0, 13, 30));
        auto* bar = cocos2d::ui::LoadingBar::create(row.barFrame, kSheet);
        bar->setScale9Enabled(true);
        bar->setCapInsets(Rect(10, 0, 15, 29));
        bar->ignoreContentAdaptWithSize(false);
        bar->setContentSize(kBarSize);
        // The middle of the 354 by 32 frame, as the bar is its child; placeBars centres it again
        // when the frame shrinks.
        bar->setPosition(Vec2(177, 16));
        frame->addChild(bar);
        *row.bar = bar;
        *row.progress = addText(frame, "", 26, Vec2(0.5f, 0.5f), Vec2(177, 16));
        (*row.progress)->setTextColor(kProgressColour);
    }
    // Runs once both rows exist, because it ends in placeBars, which needs both texts. The faith
    // text is still empty at this point.
    showLevel(0);

    ui.faithText->setString(Utils::formatLocalized("user_faith_lab", MyUser::getFaithLevel()));
    // Experience counts from the start of the current level: 130 in total with a level starting at
    // 100 gives 30, shown over the span.
    const int done = MyUser::getFaithExp() - MyUser::getFaithLevelExp();
    const int span = UserInfoScene::faithSpan();
    const float p = UserInfoScene::progressPercent(done, span);
    // A fill of 5 percent or less uses a separate picture; exactly 5 still counts as less.
    ui.faithBar->loadTexture(p > 5 ? "faith_exp_process.png" : "faith_exp_process_less.png", kSheet);
    ui.faithBar->setPercent(std::clamp(p, 0.0f, 100.0f));
    ui.faithProgress->setString(Utils::format("%d/%d", done, span));
    // Repeated after showLevel because the faith text has only now got its words, and with them
    // its width.
    placeBars();
}

// The font draws "等级 Lv12" wider than the room left before the bars: both
// bars start after the wider of the two texts, so no bar covers its words,
// and keep their common end.
void UserInfoBasicPanel::placeBars() {
    // Both texts are measured together, so nothing is placed until both exist.
    if (!ui.levelText || !ui.faithText) return;
    float start = kBarX;
    for (cocos2d::ui::Text* text : {ui.levelText, ui.faithText}) {
        // The texts are anchored at their left edge, so position plus width is where the words
        // end.
        start = std::max(start, text->getPositionX() + text->getContentSize().width + kTextToBar);
    }
    // Texts 130 and 100 wide at x 232 ask for starts of 372 and 342; 372 wins over the default
    // 360, and both bars become 714 - 372 = 342 wide. The lower bound keeps the width from going
    // negative when a text is wider than 472.
    const Size size(std::max(kBarEnd - start, 0.0f), kBarSize.height);
    for (auto [bar, progress] : {std::pair{ui.levelBar, ui.levelProgress}, std::pair{ui.faithBar, ui.faithProgress}}) {
        if (!bar || !bar->getParent()) continue;
        // The cast holds because buildProgressRows puts each bar into a frame that is itself a
        // widget.
        auto* frame = static_cast<cocos2d::ui::Widget*>(bar->getParent());
        frame->setPositionX(start);
        frame->setContentSize(size);
        bar->setContentSize(size);
        bar->setPosition(Vec2(size.width / 2, size.height / 2));
        if (progress) progress->setPosition(Vec2(size.width / 2, size.height / 2));
    }
}

// build passes 0 and shows the true share; refresh passes 5, so that little progress can still be
// seen. Only the call with 0 chooses the bar's picture.
void UserInfoBasicPanel::showLevel(float minimumPercent) {
    ui.levelText->setString(Utils::formatLocalized("user_level_lab", MyUser::getLevel()));
    // Both figures are relative to the current level: with 250 experience, a level from 200 and
    // the next at 300, the text reads 50/100.
    const int done = MyUser::getExp() - MyUser::getCurrLevelExp();
    const int span = MyUser::getNextLevelExp() - MyUser::getCurrLevelExp();
    const float p = UserInfoScene::progressPercent(done, span);
    if (minimumPercent <= 0) {
        ui.levelBar->loadTexture(p > 5 ? "user_exp_process.png" : "user_exp_process_less.png", kSheet);
    }
    // 0 / 0 stays empty even where the bar is drawn at least 5 % full.
    const float floor = done == 0 && span == 0 ? 0.0f : minimumPercent;
    // A share of 2 is drawn as 2 from build and as 5 from refresh, and one over 100 as 100. The
    // figures beside it are not clamped.
    ui.levelBar->setPercent(std::clamp(p, floor, 100.0f));
    ui.levelProgress->setString(Utils::format("%d/%d", done, span));
    // A new level can change the width of its text, so the common start of the bars is worked out
    // again.
    placeBars();
}

// Uses the icon's present width, so the result holds only until its picture or size changes. A VIP
// gets 280 with no icon and 280 + 40 = 320 with one 40 wide.
float UserInfoBasicPanel::nicknameX() const {
    float x = MyUser::isVip() ? kVipNicknameX : kNicknameX;
    if (ui.faithIcon && ui.faithIcon->isVisible()) x += ui.faithIcon->getContentSize().width;
    return x;
}

void UserInfoBasicPanel::placeNickname() { ui.nickname->setPosition(Vec2(nicknameX(), kNicknameY)); }

void UserInfoBasicPanel::setNickname(const std::string& text) {
    ui.nickname->setString(text);
    // Only visibility is updated here; the mark's picture is reloaded in refresh.
    ui.vipMark->setVisible(MyUser::isVip());
    placeNickname();
}

void UserInfoBasicPanel::showGender(int iconGap) {
    const int gender = MyUser::getGender();
    // 1 reads as female, 0 and -1 as not set, and any other value as male. The icon is chosen
    // separately and appears for 1 and 2 only.
    const char* key = gender == 1 ? "common_female" : (gender == 0 || gender == -1) ? "userinfo_notassign" : "common_male";
    ui.genderText->setString(Utils::getString(key));
    const char* icon = gender == 1 ? "game_female.png" : gender == 2 ? "game_male.png" : nullptr;
    if (icon) ui.genderIcon->loadTexture(icon, kSheet);
    ui.genderIcon->setVisible(icon != nullptr);
    // Placed last because it needs the width of the new word: a text at 110 that is 60 wide, with
    // a gap of 10, puts the icon at 180.
    ui.genderIcon->setPosition(Vec2(ui.genderText->getPositionX() + ui.genderText->getContentSize().width + iconGap,
                                    ui.genderText->getPositionY()));
}

// Reads MyUser again for the avatar, title frame, level, nickname, VIP mark, gender, constellation
// and motto. The faith values and the contact line keep what they showed; the contact line has
// showContactWay for that.
void UserInfoBasicPanel::refresh() {
    ui.avatar->loadImage(MyUser::getAvatar(), nullptr, true);
    const std::string titleImage = MyUser::getAccountTitleImage();
    ui.titleFrame->setVisible(!titleImage.empty());
    if (!titleImage.empty()) ui.titleFrame->loadImage(titleImage, nullptr, true);
    showLevel(5);

    ui.nickname->setString(MyUser::getNickname());
    const std::string mark = vipMarkFrame();
    if (!mark.empty()) ui.vipMark->loadTexture(mark, kSheet);
    ui.vipMark->setVisible(MyUser::isVip());
    // Comes after the VIP state has been applied to the mark, so that name and mark agree on
    // whether room is needed.
    placeNickname();

    showGender(22);
    ui.constellation->setString(constellationText());
    const std::string motto = MyUser::getMotto();
    ui.motto->setString(motto.empty() ? Utils::getString("userinfo_notassign") : motto);
}

void UserInfoBasicPanel::showAvatar(const std::string& url) { ui.avatar->loadImage(url, nullptr, true); }

void UserInfoBasicPanel::showGenderBirthday() {
    const int gender = MyUser::getGender();
    const char* key = gender == 1 ? "common_female" : gender == 2 ? "common_male" : nullptr;
    // A gender other than 1 or 2 leaves the text empty here, where showGender writes words for it.
    ui.genderText->setString(key ? Utils::getString(key) : std::string());
    const char* icon = gender == 1 ? "game_female.png" : gender == 2 ? "game_male.png" : nullptr;
    if (icon) ui.genderIcon->loadTexture(icon, kSheet);
    ui.genderIcon->setVisible(icon != nullptr);
    ui.genderIcon->setPosition(Vec2(ui.genderText->getPositionX() + ui.genderText->getContentSize().width + 10,
                                    ui.genderText->getPositionY()));
    ui.constellation->setString(constellationText());
}

void UserInfoBasicPanel::showMotto(const std::string& text) {
    ui.motto->setString(text.empty() ? Utils::getString("userinfo_notassign") : text);
    // Caps the height at 170 and keeps the width; the 136 high box from buildDetails is below the
    // cap and stays as it is.
    if (ui.motto->getContentSize().height > 170) {
        ui.motto->setContentSize(Size(ui.motto->getContentSize().width, 170));
    }
}

void UserInfoBasicPanel::showContactWay() {
    const std::string shown = MyUser::getShowContactWay();
    for (const ptc::contact_way_entity& way : MyUser::getContactWays()) {
        // The entry to show is found by its params. With no match the line keeps its old text, and
        // with several the last one stays. A title of Phone and a value of 123 read Phone:123.
        if (way.params() == shown) {
            ui.contact->setString(Utils::format("%s:%s", way.title().c_str(), way.value().c_str()));
        }
    }
}

// ------------------------------------------------------------------- skin

void UserInfoBasicPanel::showDefaultLook() {
    // Brings back the look without a skin by resetting what showSkinLook changes, so the two lists
    // of nodes must be kept in step. The nickname is in neither, which lets the VIP colour set in
    // build survive a change of skin.
    for (ZervaButton* button : {ui.editButton, ui.mySpaceButton}) {
        button->setNormalTitleColor(Color3B::WHITE);
        button->setPressedTitleColor(Color3B::WHITE);
    }
    ui.basicTitleBackground->setVisible(true);
    // The list type is spelled out because the nodes have different classes, from which no common
    // element type can be deduced.
    for (cocos2d::Node* node : std::initializer_list<cocos2d::Node*>{
             ui.basicTitle, ui.levelText, ui.faithText, ui.genderText, ui.genderTitle, ui.mottoTitle,
             ui.constellationTitle, ui.constellation, ui.contact, ui.motto, ui.editButton, ui.mySpaceButton}) {
        node->setColor(Color3B::WHITE);
    }
}

void UserInfoBasicPanel::showSkinLook(const ptc::skin_color_entity& colours) {
    // The title's own backing is hidden under a skin, and showDefaultLook shows it again.
    ui.basicTitleBackground->setVisible(false);
    ui.basicTitle->setColor(Utils::parseColor3B(colours.PerSkin_DataTitle_color()));
    for (cocos2d::Node* node : std::initializer_list<cocos2d::Node*>{
             ui.levelText, ui.faithText, ui.genderText, ui.genderTitle, ui.mottoTitle, ui.constellationTitle,
             ui.constellation, ui.contact, ui.motto}) {
        node->setColor(Utils::parseColor3B(colours.PerSkin_Data_color()));
    }
    // The buttons take their own pair of colours, for the normal and the pressed title, and not
    // the data colour of the texts.
    const Color3B normal = Utils::parseColor3B(colours.btn_normal());
    const Color3B pressed = Utils::parseColor3B(colours.btn_seleted());
    for (ZervaButton* button : {ui.editButton, ui.mySpaceButton}) {
        button->setNormalTitleColor(normal);
        button->setPressedTitleColor(pressed);
    }
}

// Hides the backing picture alone: the texts and buttons are children of the panel and not of the
// picture, so they stay visible.
void UserInfoBasicPanel::showFrame(bool shown) { ui.basicBackground->setVisible(shown); }
