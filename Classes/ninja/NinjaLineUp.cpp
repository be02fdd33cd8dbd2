/*
 * Lets the user put together a main ninja and up to two helpers, in that order, from a grid of
 * cards. A click on a card goes to onPicked, which takes the ninja directly or asks for a skin
 * first; a helper also passes through the helper type dialog before it fills its slot. The three
 * slots are the shared state: they decide the next step, what the grid lists and what
 * updateProgress draws, so they are set before either is refreshed. buildTable and buildSteps must
 * have made the widgets before any of this runs.
 */
#include "ninja/NinjaLineUp.h"

#include <algorithm>
#include <memory>

#include "2d/CCActionInterval.h"
#include "2d/CCProgressTimer.h"
#include "2d/CCSprite.h"
#include "api/social/NinjaTeamWriter.h"
#include "arena/ArenaParts.h"
#include "core/NodeUtils.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "detail/GameDetailMaskBtn.h"
#include "extension/CCTableViewCell.h"
#include "ninja/FirestEnterSelectNinjaDialog.h"
#include "ninja/NinjaListItemLayout.h"
#include "ninja/NinjaLooks.h"
#include "ninja/NinjaSelectSkinDialog.h"
#include "ninja/NinjaTeamDialogItem.h"
#include "ninja/SelectNinjaHelperTypeDialog.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "ui/PageHeader.h"
#include "ui/ToastManager.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using TextureResType = cocos2d::ui::Widget::TextureResType;

namespace {

constexpr const char* kPlaceholder = "image/ninja_placehold.png";
constexpr const char* kHelperPlaceholder = "image/ninja_placehold_200.png";
constexpr const char* kHelperLook = "image/ninja_helper_default_bk.png";
constexpr const char* kStepNormal = "ninja_select_step_normal_icon.png";
constexpr const char* kStepDone = "ninja_select_step_select_icon.png";
// The band of the screen a focused card is kept in: the table's own height.
constexpr float kBandBottom = 125;
// 125, where buildTable puts the table, plus its height of 797.
constexpr float kBandTop = 922;
constexpr float kStarPitch = 37;
const Vec2 kStampPlace(1665, 778);
// The closing animation scales the stamp by 0.3, which brings it to 140 by 140.
const Size kStampSize(466.667f, 466.667f);

// Tells a filled slot from a free one. reselect frees a slot by assigning a fresh record, so a
// fresh record must not carry a positive id.
bool isChosen(const ptc::ninja_entity& ninja) { return ninja.ninja_id() > 0; }

// A skin counts when it is the default, permanent or has time left. With a default skin, a
// permanent one and one whose time is 0, two are usable, and that count sends onPicked to the skin
// dialog.
std::vector<ptc::ninja_skin_entity> usableSkins(const ptc::ninja_entity& ninja) {
    std::vector<ptc::ninja_skin_entity> usable;
    for (const ptc::ninja_skin_entity& skin : ninja.skins()) {
        if (skin.default_() == 1 || skin.permanent() == 1 || skin.valid_time() > 0) usable.push_back(skin);
    }
    return usable;
}

// The first default skin, as the panel shows a ninja.
ptc::ninja_skin_entity firstDefaultSkin(const ptc::ninja_entity& ninja) {
    for (const ptc::ninja_skin_entity& skin : ninja.skins()) {
        if (skin.default_() == 1) return skin;
    }
    // A ninja without a default skin gives an empty record, so callers must cope with empty texts
    // and an empty picture name.
    return ptc::ninja_skin_entity();
}

ImageView* image(const std::string& name, TextureResType type, const Vec2& anchor, const Vec2& at) {
    auto* view = ImageView::create(name, type);
    view->setAnchorPoint(anchor);
    view->setPosition(at);
    return view;
}

ImageView* sized(ImageView* view, const Size& size) {
    // A widget that adapts to its content takes its texture's size instead of the given one, so
    // this has to be switched off before the size is set.
    view->ignoreContentAdaptWithSize(false);
    view->setContentSize(size);
    return view;
}

cocos2d::ui::Text* text(const std::string& line, float fontSize, const Vec2& anchor, const Vec2& at) {
    auto* label = cocos2d::ui::Text::create(line, "", fontSize);
    label->setTextColor(cocos2d::Color4B::WHITE);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    return label;
}

// The main ninja's pick sends steps 2 and 3, the first helper's 4, 5 and 6, the second's 7, 8 and
// 9. Picks that need no skin dialog skip 2, 4 and 7.
void sendStep(int step) { FirestEnterSelectNinjaDialog::sendStep(step); }

}  // namespace

NinjaLineUp::NinjaLineUp(cocos2d::Node* scene, Rules setup) : owner(scene), rules(setup) {}

ptc::ninja_skin_entity NinjaLineUp::defaultSkin(const ptc::ninja_entity& ninja) {
    // The loop runs to the end, so if several skins are marked as default the last one is taken,
    // unlike in firstDefaultSkin. With none marked the record stays empty.
    ptc::ninja_skin_entity found;
    for (const ptc::ninja_skin_entity& skin : ninja.skins()) {
        if (skin.default_() == 1) found = skin;
    }
    return found;
}

void NinjaLineUp::setLevelBackground200(ImageView* view, int starLevel) {
    if (!view) return;
    view->setVisible(true);
    view->loadTexture(ninja_looks::levelBackground200(starLevel), TextureResType::LOCAL);
}

// ---------------------------------------------------------------- layout

void NinjaLineUp::buildTable(const std::string& title, cocos2d::extension::TableViewDataSource* source) {
    // Children of the same z-order are drawn in the order they are added, so the background goes
    // first, and further down the portrait goes in after its frame.
    owner->addChild(image("image/ninja_scene_bk.webp", TextureResType::LOCAL, Vec2::ZERO, Vec2::ZERO));
    owner->addChild(page_header::backIcon());
    owner->addChild(page_header::title(title));

    ImageView* tablePanel = sized(image("advset_item_bk.png", TextureResType::PLIST, Vec2::ZERO, Vec2(90, 125)),
                                  Size(1030, 797));
    tablePanel->setScale9Enabled(true);
    tablePanel->setContentSize(Size(1030, 797));
    owner->addChild(tablePanel);

    table = GridView::create(source, Size(1030, 797));
    table->columns = 4;
    table->setDirection(cocos2d::extension::ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(cocos2d::extension::TableView::VerticalFillOrder::TOP_DOWN);
    table->setAnchorPoint(Vec2::ZERO);
    table->setPosition(Vec2(105, 125));
    owner->addChild(table);

    arena_parts::addKeyHints(owner);

    portraitFrame = sized(image(kPlaceholder, TextureResType::LOCAL, Vec2::ZERO, Vec2(1175, 413)), Size(300, 440));
    portraitFrame->setFocusEnabled(false);
    owner->addChild(portraitFrame);
    // Same place and size as the frame, so the frame's level background shows behind the ninja.
    portrait = AnyImageView::create(false);
    portrait->setAnchorPoint(Vec2::ZERO);
    portrait->setPosition(Vec2(1175, 413));
    sized(portrait, Size(300, 440));
    owner->addChild(portrait);

    namePlate = image("my_ninja_ninjanamebk.png", TextureResType::PLIST, Vec2::ZERO, Vec2(1488, 800));
    owner->addChild(namePlate);
    skinName = text("", 30, Vec2::ZERO, Vec2(32, 8));
    namePlate->addChild(skinName);
    tipLine = text("", 36, Vec2(0.5f, 0), Vec2(1501, 877));
    owner->addChild(tipLine);

    const Vec2 topLeft(0, 1);
    ultraSkillLabel = text(Utils::getString("my_ninja_ultra_skill_lab"), 26, topLeft, Vec2(1523, 781));
    // The two skill headings stay hidden until showSkin has texts to put under them.
    ultraSkillLabel->setVisible(false);
    owner->addChild(ultraSkillLabel);
    ultraSkillText = text("", 26, topLeft, Vec2(1523, 733));
    owner->addChild(ultraSkillText);
    skillLabel = text(Utils::getString("my_ninja_skill_lab"), 26, topLeft, Vec2(1523, 658));
    skillLabel->setVisible(false);
    owner->addChild(skillLabel);
    skillText = text("", 26, topLeft, Vec2(1523, 610));
    owner->addChild(skillText);

    starRow = cocos2d::ui::Layout::create();
    starRow->setAnchorPoint(Vec2::ZERO);
    starRow->setPosition(Vec2(1170, 405));
    owner->addChild(starRow);
}

void NinjaLineUp::buildSteps() {
    ImageView* track =
        sized(image("select_ninja_progressnormal.png", TextureResType::PLIST, Vec2(0.5f, 0.5f), Vec2(1502.5f, 360)),
              Size(655, 8));
    track->setScale9Enabled(true);
    track->setContentSize(Size(655, 8));
    owner->addChild(track);
    cocos2d::Sprite* bar = cocos2d::Sprite::createWithSpriteFrameName("select_ninja_controlslider_current_bk.png");
    bar->setAnchorPoint(Vec2(0.5f, 0));
    progressBar = cocos2d::ProgressTimer::create(bar);
    progressBar->setType(cocos2d::ProgressTimer::Type::BAR);
    // With the midpoint at the left edge and a change rate on x alone the bar grows rightwards at
    // full height: at 33 per cent its left third shows.
    progressBar->setMidpoint(Vec2::ZERO);
    progressBar->setBarChangeRate(Vec2(1, 0));
    progressBar->setPercentage(0);
    progressBar->setAnchorPoint(Vec2(0.5f, 0.5f));
    progressBar->setPosition(Vec2(1502.5f, 360));
    owner->addChild(progressBar);
    // The track is 655 wide around 1502.5, so it runs from 1175 to 1830 and the icons start at
    // about 20, 60 and 87 per cent of it. The progress values 33, 76 and 100 thus lie past one,
    // two and three icons.
    const float stepX[3] = {1303, 1567, 1743};
    for (int i = 0; i < 3; ++i) {
        stepIcons[i] = image(kStepNormal, TextureResType::PLIST, Vec2(0, 0.5f), Vec2(stepX[i], 360));
        owner->addChild(stepIcons[i]);
    }
    const float helperX[2] = {1588, 1765};
    for (int i = 0; i < 2; ++i) {
        helperFrames[i] = sized(image(kHelperPlaceholder, TextureResType::LOCAL, Vec2(0.5f, 0.5f), Vec2(helperX[i], 478)),
                                Size(130, 130));
        helperFrames[i]->setScale9Enabled(true);
        helperFrames[i]->setContentSize(Size(130, 130));
        owner->addChild(helperFrames[i]);
        AnyImageView* picture = AnyImageView::create(false);
        picture->setAnchorPoint(Vec2(0.5f, 0.5f));
        picture->setPosition(Vec2(helperX[i], 478));
        sized(picture, Size(126, 126));
        picture->setVisible(false);
        // The crop belongs to the texture, so it is applied when one arrives and not here. A 200
        // by 200 piece of the portrait scaled by 0.63 gives 126, which fits the 130 frame with a
        // rim of 2.
        picture->setOnTextureChanged([picture] {
            picture->setTextureRect(cocos2d::Rect(50, 14, 200, 200));
            picture->setScale(0.63f);
        });
        owner->addChild(picture);
        helperPictures[i] = picture;
        // Anchored by its own top right corner to that of the picture: half of 126 is 63, hence
        // helperX + 63 and 478 + 63 = 541.
        helperBadges[i] = sized(image(NinjaTeamDialogItem::badgeOf(0), TextureResType::PLIST, Vec2(1, 1),
                                      Vec2(helperX[i] + 63, 541)),
                                Size(30, 30));
        helperBadges[i]->setVisible(false);
        owner->addChild(helperBadges[i]);
    }
    doneStamp = sized(image("select_ninja_done_anim_icon.png", TextureResType::PLIST, Vec2(0.5f, 0.5f), kStampPlace),
                      kStampSize);
    doneStamp->setVisible(false);
    owner->addChild(doneStamp);
}

// ---------------------------------------------------------------- lists

void NinjaLineUp::load(std::vector<ptc::ninja_entity> ninjas) {
    allNinjas = std::move(ninjas);
    // Has to come before the focus is set, since reloading the table is what makes the first cell.
    // Slots already filled are kept, so the new list is filtered by them at once.
    rebuildList();
    refreshPanel();
    // With nothing listed there may be no first cell, and the focus then stays where it was.
    if (cocos2d::extension::TableViewCell* first = table->cellAtIndex(0)) {
        if (auto* card = dynamic_cast<cocos2d::ui::Widget*>(first->getChildByTag(kCardTag))) {
            FocusManager::setFocus(card);
        }
    }
}

void NinjaLineUp::openGuide() {
    FirestEnterSelectNinjaDialog* guide = FirestEnterSelectNinjaDialog::create(owner, table);
    if (!guide) return;
    // The flag is cleared only when the guide closes, so a guide that could not be created leaves
    // it set. Whether the guide is due is for the caller to check.
    guide->setDismissCallback([](Dialog*) {
        UserProfile::getInstance()->setCustomIsFirestEnterSelectNinjaDialog(false);
        return true;
    });
    guide->show();
}

void NinjaLineUp::rebuildList() {
    listedNinjas.clear();
    // The main ninja cannot be a support one. Once it is chosen the support ninjas are listed too,
    // and only the groups decide: with a main ninja of group 3 and both helpers free, groups 3 and
    // -1 drop out.
    if (!isChosen(mainNinja)) {
        for (const ptc::ninja_entity& ninja : allNinjas) {
            if (ninja.is_support() == 0) listedNinjas.push_back(ninja);
        }
    } else {
        // A free helper slot holds group -1, so ninjas of no group stay out
        // as well.
        const int taken[3] = {mainNinja.self_group(), helperNinja1.self_group(), helperNinja2.self_group()};
        for (const ptc::ninja_entity& ninja : allNinjas) {
            if (std::find(std::begin(taken), std::end(taken), ninja.self_group()) == std::end(taken)) {
                listedNinjas.push_back(ninja);
            }
        }
    }
    // Cells find their ninja by its index in listedNinjas, so the table must be reloaded whenever
    // that list changes.
    table->reloadData();
}

NinjaListItemLayout* NinjaLineUp::cardOf(cocos2d::extension::TableViewCell* cell) {
    // Null for a missing cell as well as for a cell that holds no card.
    return cell ? dynamic_cast<NinjaListItemLayout*>(cell->getChildByTag(kCardTag)) : nullptr;
}

cocos2d::extension::TableViewCell* NinjaLineUp::cellAt(cocos2d::extension::TableView* view, ssize_t idx) {
    cocos2d::extension::TableViewCell* cell = view->dequeueCell();
    if (!cell) cell = cocos2d::extension::TableViewCell::create();
    // A reused cell still holds a card whose click handler carries another ninja, so the old card
    // is thrown away and not refilled.
    cell->removeAllChildren();
    NinjaListItemLayout* card = NinjaListItemLayout::create();
    card->setTag(kCardTag);
    // Lets the touch reach the table as well, so that a drag that starts on a card can still
    // scroll.
    card->setSwallowTouches(false);
    card->setAnchorPoint(Vec2::ZERO);
    card->setPosition(Vec2::ZERO);
    cell->addChild(card);
    // An index past the end still gets a card, but one without a ninja and without a click
    // handler.
    if (idx >= 0 && static_cast<size_t>(idx) < listedNinjas.size()) {
        ptc::ninja_entity ninja = listedNinjas[static_cast<size_t>(idx)];
        // Lent ninjas come with every skin to play in.
        if (rules.skins == Skins::Lent) {
            // Changes only this cell's copy. The click handler captures the same copy, so
            // usableSkins later lets every skin of a lent ninja through, while allNinjas keeps the
            // original flags.
            for (ptc::ninja_skin_entity& skin : ninja.mutable_skins()) skin.set_permanent(1);
        }
        card->setNinja(ninja, false);
        // From here on each listed ninja can only become a helper, so the cards change to the
        // helper background.
        if (isChosen(mainNinja)) card->setPortraitBackground(kHelperLook);
        card->addClickEventListener([this, ninja](cocos2d::Ref*) { onPicked(ninja); });
    }
    card->onFocusChanged = [this, card](cocos2d::ui::Widget*, cocos2d::ui::Widget* gaining) {
        // The callback also runs when the card loses the focus, and scrolling then would pull the
        // table back to the card just left.
        if (gaining == card) keepCardInView(card);
    };
    return cell;
}

void NinjaLineUp::keepCardInView(cocos2d::ui::Widget* card) {
    const WorldFrame frame = NodeUtils::getWorldFrame(card);
    const Vec2 offset = table->getContentOffset();
    float y = 0;
    // The card is at or below the band, so the content moves up until its bottom edge sits at 125.
    // With offset -400 and bottom 60 the new offset is -400 - 60 + 125 = -335, a move of 65. The
    // cap keeps the table from scrolling past its end.
    if (frame.bottom <= kBandBottom) {
        y = std::min(static_cast<float>(static_cast<int>(offset.y - frame.bottom + kBandBottom)),
                     table->maxContainerOffset().y);
    } else if (frame.top >= kBandTop) {
        // The card is at or above the band, so the content moves down and leaves 20 free over the
        // card. With offset -400 and top 960 the new offset is 922 - 960 - 400 - 20 = -458, which
        // puts the top edge at 902.
        y = std::max(static_cast<float>(static_cast<int>(kBandTop - frame.top + offset.y - 20)),
                     table->minContainerOffset().y);
    } else {
        return;
    }
    table->setContentOffset(Vec2(0, y), true);
}

// ---------------------------------------------------------------- panel

void NinjaLineUp::refreshPanel() {
    starRow->removeAllChildren();
    // Nothing is chosen, so the panel goes back to asking for the main ninja. The frame's picture
    // is not reset here; updateProgress(0) does that, which is why reselect calls both.
    if (!isChosen(shownNinja)) {
        namePlate->setVisible(false);
        tipLine->setString(Utils::getString("ninja_selectmainrole_tips"));
        ultraSkillText->setString("");
        skillText->setString("");
        ultraSkillLabel->setVisible(false);
        skillLabel->setVisible(false);
        portrait->setVisible(false);
        return;
    }
    portrait->setVisible(true);
    portraitFrame->setVisible(true);
    // Draws the default skin first; a caller that wants another skin calls showSkin again after
    // this method.
    showSkin(firstDefaultSkin(shownNinja));
    const int level = shownNinja.star_level();
    portraitFrame->loadTexture(ninja_looks::levelBackground(level), TextureResType::LOCAL);
    const bool column = rules.stars == Stars::ColumnOfEveryLevel;
    // A column shows one star for each level, however high, and a row only levels 1 to 5. Level 7
    // gives seven stars in a column and none in a row; a negative level gives none in either.
    const int stars = column ? std::max(level, 0) : level >= 1 && level <= 5 ? level : 0;
    for (int i = 0; i < stars; ++i) {
        // Stars are 37 apart, so the third sits at 74, upwards in a column and to the right in a
        // row.
        const float step = kStarPitch * static_cast<float>(i);
        starRow->addChild(
            image("ninja_star_icon.png", TextureResType::PLIST, Vec2::ZERO, column ? Vec2(0, step) : Vec2(step, 0)));
    }
    if (column) {
        starRow->ignoreContentAdaptWithSize(false);
        starRow->setContentSize(Size(60, 60.0f * static_cast<float>(stars)));
    }
}

void NinjaLineUp::showSkin(ptc::ninja_skin_entity skin) {
    ultraSkillLabel->setVisible(true);
    skillLabel->setVisible(true);
    ultraSkillText->setString(skin.ultra_skill());
    skillText->setString(skin.skill());
    portrait->loadImage(skin.pic(), nullptr, true);
    skinName->setString(skin.name());
    namePlate->setVisible(true);
    // The tip now asks for helpers, so this method suits only the main ninja's skins.
    // updateProgress sets another tip once a helper is in.
    tipLine->setString(Utils::getString("ninaj_selenctninja_selecthelper_tips"));
}

void NinjaLineUp::showHelper(int helper, const ptc::ninja_entity& ninja, const ptc::ninja_skin_entity& skin) {
    // The helper number is 1 or 2 and is turned into an array index without a check.
    AnyImageView* picture = helperPictures[helper - 1];
    picture->setVisible(true);
    picture->loadImage(skin.pic(), nullptr, true);
    // The frame shows the main ninja's star level, not the helper's own, so mainNinja must be set
    // by now.
    setLevelBackground200(helperFrames[helper - 1], mainNinja.star_level());
    const int type = ninja.AttackType();
    ImageView* badge = helperBadges[helper - 1];
    badge->setVisible(true);
    // Any other type keeps the badge picture loaded before.
    if (type >= 0 && type <= 2) badge->loadTexture(NinjaTeamDialogItem::badgeOf(type), TextureResType::PLIST);
}

void NinjaLineUp::clearHelper(int helper) {
    helperPictures[helper - 1]->setVisible(false);
    // The frame stays visible and marks the free slot; only the picture and the badge are hidden.
    helperFrames[helper - 1]->loadTexture(kHelperPlaceholder, TextureResType::LOCAL);
    helperBadges[helper - 1]->setVisible(false);
}

void NinjaLineUp::setPlayable(bool playable) {
    // The scene may leave the callback unset.
    if (onPlayable) onPlayable(playable);
}

// Gives 100 for anything over 90, because updateProgress fills the bar up in that case.
float NinjaLineUp::getProgress() const { return progressBar->getPercentage(); }

bool NinjaLineUp::isComplete() const {
    return isChosen(mainNinja) && isChosen(helperNinja1) && isChosen(helperNinja2);
}

std::string NinjaLineUp::fightTeamText(const ptc::ninja_playground_entity& setting, int useToken) const {
    ptc::ninja_team_entity team;
    team.set_lead(mainNinja);
    // The first helper is added without a check, so call this only from the point where
    // updateProgress reports the line-up as playable. The second helper may still be free and is
    // then left out.
    team.mutable_teammate().push_back(helperNinja1);
    if (isChosen(helperNinja2)) team.mutable_teammate().push_back(helperNinja2);
    team.set_use_token(useToken);
    return ptc::NinjaTeamWriter::fightTeam(team, setting, ptc::NinjaTeamWriter::Token::Keep).toJsonString();
}

// Called with 0, 33, 76 or 100, for none, the main ninja, one helper and both helpers. The
// pictures are drawn from the slots, so these must be up to date first. It serves steps back as
// well as forward, which is why the lower branches clear what a higher one has drawn.
void NinjaLineUp::updateProgress(float percent) {
    progressBar->setPercentage(percent);
    // Starts from not playable and lets the two upper branches turn it on, so with 76 or 100 the
    // callback hears false and then true.
    setPlayable(false);
    // Masked again only in the last branch, where no choice is left to take back.
    if (reselectButton) reselectButton->setMasked(false);
    const auto markSteps = [this](int done) {
        for (int i = 0; i < 3; ++i) stepIcons[i]->loadTexture(i < done ? kStepDone : kStepNormal, TextureResType::PLIST);
    };
    if (percent > 90) {
        setPlayable(true);
        progressBar->setPercentage(100);
        markSteps(3);
        tipLine->setString(Utils::getString("ninja_cutom_team_lab"));
        int helper = 1;
        for (const ptc::ninja_entity* slot : {&helperNinja1, &helperNinja2}) {
            // A helper without skins has no picture to show, so its slot keeps the look it had.
            if (!slot->skins().empty()) showHelper(helper, *slot, slot->skin());
            ++helper;
        }
        // An earlier run leaves the stamp small and moved to its corner, or still on its way
        // there. Stopping it and restoring scale, size and place lets the animation start from the
        // beginning each time.
        doneStamp->stopAllActions();
        doneStamp->setVisible(true);
        doneStamp->setScale(1);
        doneStamp->setContentSize(kStampSize);
        doneStamp->setPosition(kStampPlace);
        doneStamp->runAction(cocos2d::Spawn::create(cocos2d::MoveTo::create(0.35f, Vec2(1745, 628)),
                                                    cocos2d::ScaleTo::create(0.35f, 0.3f), nullptr));
    } else if (percent > 60) {
        markSteps(2);
        // One helper is enough to play; fightTeamText leaves the free second slot out.
        setPlayable(true);
        tipLine->setString(Utils::getString("ninja_cutom_team_lab"));
        if (!helperNinja1.skins().empty()) showHelper(1, helperNinja1, helperNinja1.skins().front());
        clearHelper(2);
        doneStamp->setVisible(false);
    } else if (percent > 30) {
        markSteps(1);
        if (!mainNinja.skins().empty()) showSkin(mainNinja.skins().front());
        // Both helper slots are cleared, since this state is also reached by taking the first
        // helper back.
        clearHelper(1);
        clearHelper(2);
        doneStamp->setVisible(false);
    } else {
        markSteps(0);
        portraitFrame->loadTexture(kPlaceholder, TextureResType::LOCAL);
        clearHelper(1);
        clearHelper(2);
        tipLine->setString(Utils::getString("ninja_selectmainrole_tips"));
        doneStamp->setVisible(false);
        if (reselectButton) reselectButton->setMasked(true);
    }
}

// ---------------------------------------------------------------- role choice

void NinjaLineUp::onPicked(ptc::ninja_entity ninja) {
    CCLOG("get_ninja_id...%d get_self_group...%d get_is_support...%d", ninja.ninja_id(), ninja.self_group(),
          ninja.is_support());
    // A full line-up takes no more picks; the user has to free a slot with reselect first.
    if (isComplete()) {
        if (DialogMessage* done = DialogMessage::create(owner)) {
            done->setMessage(Utils::getString("ninja_selectrole_done_tips"));
            done->addButton(Utils::getString("common_sure"), false);
            done->show();
        }
        return;
    }
    // The ninja is a copy held by this call, because choosing it rebuilds the list and with it the
    // card whose click handler holds the record.
    std::vector<ptc::ninja_skin_entity> usable = usableSkins(ninja);
    // With exactly one usable skin there is nothing to ask. None at all goes to the skin dialog,
    // just like several.
    if (usable.size() == 1) {
        chooseDirectly(ninja);
    } else {
        chooseWithSkinDialog(ninja, std::move(usable));
    }
}

void NinjaLineUp::chooseDirectly(const ptc::ninja_entity& ninja) {
    if (!isChosen(mainNinja)) {
        // The slot is filled before the calls below, which all read it: the progress draws from it
        // and the list leaves out its group.
        mainNinja = ninja;
        mainNinja.set_skin(defaultSkin(ninja));
        shownNinja = ninja;
        refreshPanel();
        updateProgress(33);
        rebuildList();
        sendStep(3);
        return;
    }
    // The helper is only parked here. Its slot is filled when the type dialog confirms, so closing
    // that dialog without a choice leaves the line-up as it was.
    pendingHelper = ninja;
    openHelperTypeDialog(isChosen(helperNinja1) ? 2 : 1, false);
}

void NinjaLineUp::openHelperTypeDialog(int helper, bool skinRoad) {
    sendStep(helper == 1 ? 5 : 8);
    SelectNinjaHelperTypeDialog* dialog = SelectNinjaHelperTypeDialog::create(owner, pendingHelper);
    if (!dialog) return;
    dialog->setCallback([this, dialog, helper, skinRoad](cocos2d::Ref*) {
        ptc::ninja_entity chosen = dialog->getNinja();
        // On the skin road the record already carries the skin the user picked, which the default
        // one must not overwrite.
        if (!skinRoad) chosen.set_skin(defaultSkin(chosen));
        (helper == 1 ? helperNinja1 : helperNinja2) = chosen;
        // The slot was filled just above, so the progress can draw the helper and the list can
        // drop its group.
        updateProgress(helper == 1 ? 76 : 100);
        rebuildList();
        dismissLater(dialog);
        // Not sent on the skin road, where the dismiss callback below sends the same step and
        // would repeat it.
        if (!skinRoad) sendStep(helper == 1 ? 6 : 9);
    });
    if (skinRoad) {
        // On the skin road the guide moves on however the dialog closes.
        dialog->setDismissCallback([helper](Dialog*) {
            sendStep(helper == 1 ? 6 : 9);
            return true;
        });
    }
    dialog->show();
}

void NinjaLineUp::chooseWithSkinDialog(const ptc::ninja_entity& ninja, std::vector<ptc::ninja_skin_entity> usable) {
    // Step 2 for the main ninja, 4 for the first helper and 7 for the second.
    sendStep(!isChosen(mainNinja) ? 2 : !isChosen(helperNinja1) ? 4 : 7);
    // Only the offered copy is cut down to the usable skins; the full record is what the panel
    // shows later.
    ptc::ninja_entity offered = ninja;
    offered.set_skins(std::move(usable));
    // onPicked has already turned full line-ups away, so in practice this is true once the main
    // ninja is chosen.
    const bool forHelper = isChosen(mainNinja) && !isChosen(helperNinja2);
    NinjaSelectSkinDialog* dialog = NinjaSelectSkinDialog::create(owner, offered, forHelper);
    if (!dialog) return;
    // Set once Next has handed a helper on to its type dialog: the guide is
    // past step 3 then, and the closing must not send it back there.
    auto handedOn = std::make_shared<bool>(false);
    dialog->setNextCallback([this, dialog, ninja, handedOn](cocos2d::Ref*) {
        NinjaListItemLayout* card = dialog->getSelectedCard();
        // Next without a chosen skin leaves the dialog open and the line-up unchanged.
        if (!card) {
            ToastManager::showKey("ninja_not_select_skin");
            return;
        }
        if (!isChosen(mainNinja)) {
            mainNinja = card->getNinjaWithSelectedSkin();
            updateProgress(33);
            shownNinja = ninja;
            refreshPanel();
            // Has to follow refreshPanel, which draws the default skin; this puts the picked skin
            // in its place.
            showSkin(card->getNinja().skin());
            rebuildList();
        } else if (!isChosen(helperNinja1) || !isChosen(helperNinja2)) {
            pendingHelper = card->getNinjaWithSelectedSkin();
            *handedOn = true;
            openHelperTypeDialog(isChosen(helperNinja1) ? 2 : 1, true);
        }
        dismissLater(dialog);
    });
    // Step 3 is sent in two cases: the main ninja has just been chosen, or the dialog for the
    // first helper was closed without a pick, which takes the guide back from step 4. Closing it
    // before there is a main ninja, or while choosing the second helper, sends nothing.
    dialog->setDismissCallback([this, handedOn](Dialog*) {
        if (isChosen(mainNinja) && !isChosen(helperNinja1) && !*handedOn) sendStep(3);
        return true;
    });
    dialog->show();
}

void NinjaLineUp::reselect() {
    // Takes back one choice per call, the latest first. Each slot is emptied before
    // updateProgress, which draws from the slots; going from two helpers to one, for example, sets
    // 76 and clears the second picture.
    if (isChosen(helperNinja2)) {
        helperNinja2 = ptc::ninja_entity();
        updateProgress(76);
    } else if (isChosen(helperNinja1)) {
        helperNinja1 = ptc::ninja_entity();
        updateProgress(33);
    } else if (isChosen(mainNinja)) {
        mainNinja = ptc::ninja_entity();
        shownNinja = ptc::ninja_entity();
        // Takes the portrait, texts and stars away, while the progress call after it puts the
        // placeholder back into the frame.
        refreshPanel();
        updateProgress(0);
    }
    // Brings the freed ninja's group back into the grid, or, with no main ninja left, goes back to
    // the list without support ninjas.
    rebuildList();
}
