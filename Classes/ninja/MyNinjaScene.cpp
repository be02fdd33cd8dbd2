/*
 * Shows the user's ninjas in a list on the left and one of them, currentNinja, in a panel on the
 * right with its skins and actions. onEnter requests the list; the answer runs through
 * onNinjaListResult and refreshNinjaList, which builds the rows and refreshes currentNinja by its
 * id. Picking a card or receiving new data leads to showNinja, which redraws the whole panel,
 * chooses the visible buttons and reloads the skin strip. Purchases and level-ups do not edit the
 * data here but request the list again. focusTarget remembers the focus and also tells whether a
 * first ninja was already picked.
 */
#include "ninja/MyNinjaScene.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "2d/CCProgressTimer.h"
#include "2d/CCSprite.h"
#include "api/social/RequestWithWaiting.h"
#include "arena/ArenaParts.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "extension/CCTableViewCell.h"
#include "ninja/BuyNinjaSelectSkinDialog.h"
#include "ninja/FirestEnterMyNinjaDialog.h"
#include "ninja/LevelUpDialog.h"
#include "ninja/NinjaListHorItemLayout.h"
#include "ninja/NinjaListItemLayout.h"
#include "ninja/NinjaLooks.h"
#include "ninja/NinjaSkinItem.h"
#include "ninja/NinjaStoreScene.h"
#include "ninja/RecruitDialog.h"
#include "platform/CCFileUtils.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using TextureResType = cocos2d::ui::Widget::TextureResType;

namespace {

constexpr int kReportOpened = 111;
constexpr int kReportRecruitOrLevelUp = 123;
// Also the highest card tag that appendRows asks a row for, so rows and paging must use the same
// number.
constexpr int kCardsPerRow = NinjaListHorItemLayout::kCards;
// Where the strip starts on screen: a tile left of it scrolls in.
constexpr float kStripLeft = 1170;
// Shared by the get-soul and level-up buttons. showNinja moves the first one away whenever it
// shows both.
const Vec2 kGetSoulPlace(1533, 268);

// With adapting switched off, a picture loaded later is fitted into this size; otherwise the view
// would take the size of each new texture. The focus is disabled so that direction keys pass over
// plain pictures.
ImageView* pictureView(ImageView* view, Vec2 position, Size size) {
    view->setAnchorPoint(Vec2::ZERO);
    view->setPosition(position);
    view->ignoreContentAdaptWithSize(false);
    view->setContentSize(size);
    view->setFocusEnabled(false);
    return view;
}

}  // namespace

MyNinjaScene* MyNinjaScene::create(int gameId, int fightGameId) {
    return createNode<MyNinjaScene>(gameId, fightGameId);
}

bool MyNinjaScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);

    auto* background = ImageView::create("image/ninja_scene_bk.webp");
    background->setAnchorPoint(Vec2::ZERO);
    background->setPosition(Vec2::ZERO);
    addChild(background);
    addChild(page_header::backIcon());
    addChild(page_header::title(Utils::getString("my_ninja_scene_title")));

    ninjaListView = cocos2d::ui::ListView::create();
    ninjaListView->setAnchorPoint(Vec2::ZERO);
    ninjaListView->setPosition(Vec2(90, 125));
    ninjaListView->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    ninjaListView->setScrollBarEnabled(true);
    ninjaListView->setContentSize(Size(1030, 797));
    ninjaListView->setBackGroundImage("advset_item_bk.png", TextureResType::PLIST);
    ninjaListView->setBackGroundImageScale9Enabled(true);
    addChild(ninjaListView);

    arena_parts::addKeyHints(this);

    buildPanel();
    Utils::reportAction(kReportOpened, "");
    return true;
}

// Adds the label to the scene as well, so callers need the result only for texts that change
// later.
cocos2d::ui::Text* MyNinjaScene::panelText(const std::string& text, Vec2 anchor, Vec2 position, float size) {
    auto* label = cocos2d::ui::Text::create(text, "", size);
    label->setTextColor(cocos2d::Color4B::WHITE);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    addChild(label);
    return label;
}

// Buttons start hidden, because which of them apply is known only once showNinja has a ninja to
// judge.
cocos2d::ui::Button* MyNinjaScene::actionButton(const char* titleKey, Vec2 anchor, Vec2 position) {
    cocos2d::ui::Button* button = ninja_looks::button(titleKey);
    button->setAnchorPoint(anchor);
    button->setPosition(position);
    button->setVisible(false);
    addChild(button);
    return button;
}

void MyNinjaScene::buildPanel() {
    // The background goes in before the portrait with the same frame, so the portrait is drawn
    // over it.
    portraitBackground = pictureView(ImageView::create(), Vec2(1175, 413), Size(300, 440));
    addChild(portraitBackground);
    portrait = AnyImageView::create(false);
    pictureView(portrait, Vec2(1175, 413), Size(300, 440));
    addChild(portrait);

    nameBackground = ImageView::create("my_ninja_ninjanamebk.png", TextureResType::PLIST);
    nameBackground->setAnchorPoint(Vec2::ZERO);
    nameBackground->setPosition(Vec2(1175, 873));
    addChild(nameBackground);
    nameLabel = cocos2d::ui::Text::create("", "", 30);
    nameLabel->setTextColor(cocos2d::Color4B::WHITE);
    nameLabel->setAnchorPoint(Vec2::ZERO);
    nameLabel->setPosition(Vec2(32, 8));
    nameBackground->addChild(nameLabel);

    // The skill texts hang from their top edge: a text of several lines grows downwards from its
    // place and not up into its title.
    const Vec2 topLeft(0, 1);
    panelText(Utils::getString("my_ninja_ultra_skill_lab"), topLeft, Vec2(1523, 830), 26);
    ultraSkillLabel = panelText("", topLeft, Vec2(1523, 782), 26);
    panelText(Utils::getString("my_ninja_skill_lab"), topLeft, Vec2(1523, 692), 26);
    skillLabel = panelText("", topLeft, Vec2(1523, 644), 26);
    levelTitleLabel = panelText(Utils::getString("my_ninja_level_lab"), Vec2::ZERO, Vec2(1523, 519), 26);
    piecesLabel = panelText("", Vec2::ZERO, Vec2(1523, 473), 26);

    starBox = cocos2d::ui::Layout::create();
    starBox->setAnchorPoint(Vec2::ZERO);
    starBox->setPosition(Vec2(1578, 503));
    addChild(starBox);

    buySkinButton = actionButton("my_ninja_buyskin_btn_title", Vec2::ZERO, Vec2(1176, 268));
    buySkinButton->addClickEventListener([this](cocos2d::Ref*) { openBuySkin(); });
    getSoulButton = actionButton("my_ninja_getsoul_btn_title", Vec2::ZERO, kGetSoulPlace);
    getSoulButton->addClickEventListener([this](cocos2d::Ref*) { openStore(); });
    levelUpButton = actionButton("my_ninja_levelup_btn_title", Vec2::ZERO, kGetSoulPlace);
    levelUpButton->addClickEventListener([this](cocos2d::Ref*) { requestLevelUp(); });
    compoundButton = actionButton("my_ninja_compound_btn_title", Vec2(0.5f, 0), Vec2(1503, 268));
    // Compounding and levelling up send the same request; onLevelUpResult tells them apart by the
    // star count.
    compoundButton->addClickEventListener([this](cocos2d::Ref*) { requestLevelUp(); });
    buySkinButton->setUpFocusWidget(buySkinButton);
    getSoulButton->setUpFocusWidget(getSoulButton);
    levelUpButton->setUpFocusWidget(buySkinButton);
    compoundButton->setUpFocusWidget(buySkinButton);

    // The scene is the table's data source: the strip asks it for count, size and cells.
    skinTable = cocos2d::extension::TableView::create(this, Size(750, 126));
    skinTable->setDirection(cocos2d::extension::ScrollView::Direction::HORIZONTAL);
    skinTable->setAnchorPoint(Vec2::ZERO);
    skinTable->setPosition(Vec2(kStripLeft, 120));
    skinTable->setContentOffset(Vec2::ZERO);
    addChild(skinTable);

    levelProgressBackground = ImageView::create("select_ninja_progressnormal.png", TextureResType::PLIST);
    levelProgressBackground->setScale9Enabled(true);
    levelProgressBackground->ignoreContentAdaptWithSize(false);
    levelProgressBackground->setContentSize(Size(296, 8));
    levelProgressBackground->setAnchorPoint(Vec2(0.5f, 0.5f));
    levelProgressBackground->setPosition(Vec2(1676, 446));
    addChild(levelProgressBackground);
    levelProgress = cocos2d::ProgressTimer::create(cocos2d::Sprite::createWithSpriteFrameName("my_ninja_level_progress_bar.png"));
    levelProgress->setType(cocos2d::ProgressTimer::Type::BAR);
    // A midpoint at the left and a change rate in x only make the bar grow from left to right at
    // full height.
    levelProgress->setMidpoint(Vec2::ZERO);
    levelProgress->setBarChangeRate(Vec2(1, 0));
    levelProgress->setPercentage(0);
    levelProgress->setAnchorPoint(Vec2(0.5f, 0.5f));
    levelProgress->setPosition(Vec2(1676, 446));
    addChild(levelProgress);
}

void MyNinjaScene::onEnter() {
    ZervaScene::onEnter();
    // Requested at each entry, so coming back from the store shows what was gained there.
    requestNinjaList();
    // The answer comes later, so until then the focus goes to what had it before; when the list
    // arrives, showNinja may choose another button.
    FocusManager::setFocus(focusTarget);
    UserProfile* profile = UserProfile::getInstance();
    if (profile->getCustomIsFirestEnterMyNinjaDialog()) {
        if (FirestEnterMyNinjaDialog* guide = FirestEnterMyNinjaDialog::create()) {
            guide->setDismissCallback([](Dialog*) {
                // The flag is cleared on dismissal and not on showing, so a guide that was never
                // dismissed comes up again at the next entry.
                UserProfile::getInstance()->setCustomIsFirestEnterMyNinjaDialog(false);
                return true;
            });
            guide->show();
        }
    }
}

void MyNinjaScene::onExit() {
    ZervaScene::onExit();
    // What had the focus gets it back when the user returns (from the
    // store, say). A focus outside this page is no target here.
    cocos2d::ui::Widget* focused = FocusManager::getFocusedWidget();
    // When the focus is elsewhere, the earlier target is kept.
    if (focused && NodeUtils::isDescendant(this, focused)) focusTarget = focused;
}

// ----- the list ----------------------------------------------------------------

void MyNinjaScene::requestNinjaList() {
    // Called on entry, after a skin purchase and after the level-up or recruit dialog, which makes
    // it the one way new data reaches the page.
    UserProfile* profile = UserProfile::getInstance();
    ptc::getNinjaList::request request;
    request.set_m("G16");
    request.set_a("my_ninja");
    request.set_deviceid(profile->getDeviceId());
    request.set_logintoken(profile->getAccountLoginToken());
    requestWithWaiting(
        request,
        [this](int code, const std::string& body, ptc::getNinjaList::response* response) {
            onNinjaListResult(code, body, response);
        },
        kRequestErrorToast, this, this);
}

void MyNinjaScene::onNinjaListResult(int code, const std::string&, ptc::getNinjaList::response* response) {
    // Both the code and the answer's own ret must be 0, and the response is tested for null before
    // it is read. On failure the old list and panel stay as they are.
    if (code != 0 || !response || response->ret() != 0) return;
    // refreshNinjaList only appends, so the old rows must go first.
    ninjaListView->removeAllItems();
    allNinjas = response->info();
    refreshNinjaList();
}

void MyNinjaScene::refreshNinjaList() {
    // Splits allNinjas by stars: one or more means owned, zero or less means unowned. Both groups
    // keep the order of the answer.
    ownedNinjas.clear();
    unownedNinjas.clear();
    for (const ptc::ninja_entity& ninja : allNinjas) {
        (ninja.star_level() > 0 ? ownedNinjas : unownedNinjas).push_back(ninja);
        // The fresh copy replaces the shown one, which brings new stars, pieces and skins into the
        // panel after a purchase or level-up. When no entry has the id, the panel keeps its old
        // data.
        if (ninja.ninja_id() == currentNinja.ninja_id()) {
            currentNinja = ninja;
            showNinja();
        }
    }
    appendRows(ownedNinjas, 0, true);
    ninjaListView->pushBackCustomItem(ImageView::create("ninjalist_scene_unexist_line.png", TextureResType::PLIST));
    // Rounds up, so a partly filled row counts as one. With four cards to a row, 5 owned ninjas
    // would give (5 + 3) / 4 = 2 rows with tags 0 and 1, and the unowned rows would go on from tag
    // 2. With none owned the result is 0.
    const int ownedRows = static_cast<int>((ownedNinjas.size() + kCardsPerRow - 1) / kCardsPerRow);
    appendRows(unownedNinjas, ownedRows, false);

    auto* tip = cocos2d::ui::Text::create(Utils::getString("my_ninja_list_bottom_tips"), "", 36);
    // A fixed size as wide as the list is what lets the alignment centre the text.
    tip->ignoreContentAdaptWithSize(false);
    tip->setContentSize(Size(1030, 60));
    tip->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    tip->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    tip->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
    ninjaListView->pushBackCustomItem(tip);
}

// Cuts the ninjas into rows and tags them upwards from firstTag. An empty list adds nothing, and
// then picks no ninja either.
void MyNinjaScene::appendRows(const std::vector<ptc::ninja_entity>& ninjas, int firstTag, bool pickFirst) {
    for (size_t start = 0, r = 0; start < ninjas.size(); start += kCardsPerRow, ++r) {
        NinjaListHorItemLayout* row = NinjaListHorItemLayout::create();
        row->setTag(firstTag + static_cast<int>(r));
        // The first load shows the first owned ninja.
        if (pickFirst && r == 0 && !focusTarget) {
            currentNinja = ninjas.front();
            showNinja();
        }
        // The last row may be shorter: with four to a row, 5 ninjas give the ranges 0 to 4 and 4
        // to 5, the end not included.
        const size_t end = std::min(ninjas.size(), start + kCardsPerRow);
        row->setNinjas(std::vector<ptc::ninja_entity>(ninjas.begin() + static_cast<long>(start),
                                                     ninjas.begin() + static_cast<long>(end)));
        // Card tags count from 1, unlike the row tags.
        for (int tag = 1; tag <= kCardsPerRow; ++tag) {
            NinjaListItemLayout* card = row->cardAt(tag);
            card->addClickEventListener([this, card](cocos2d::Ref*) {
                // The card is asked for its ninja at the time of the click. The assignment must
                // precede showNinja, which takes all it draws from currentNinja.
                currentNinja = card->getNinja();
                showNinja();
            });
        }
        ninjaListView->pushBackCustomItem(row);
    }
}

// ----- the panel ---------------------------------------------------------------

void MyNinjaScene::showNinja() {
    // Redraws everything from currentNinja and can be called again at will, since each part is
    // reset before it is filled. Without a skin marked as default, an empty one is shown; with
    // several, the last one wins.
    ptc::ninja_skin_entity defaultSkin;
    int buyableCount = 0;
    for (const ptc::ninja_skin_entity& skin : currentNinja.skins()) {
        if (skin.default_() == 1) defaultSkin = skin;
        if (ninja_looks::isSkinBuyable(skin)) ++buyableCount;
    }

    // An up_pieces of 0 means there is no next step to count towards. The pieces and the bar are
    // then hidden, and the division below is not reached.
    const bool hasSteps = currentNinja.up_pieces() != 0;
    piecesLabel->setVisible(hasSteps);
    levelProgressBackground->setVisible(hasSteps);
    levelProgress->setVisible(hasSteps);
    levelTitleLabel->setVisible(currentNinja.star_level() > 0);
    if (hasSteps) {
        piecesLabel->setString(
            Utils::formatLocalized("my_ninja_ghost_lab", currentNinja.pieces(), currentNinja.up_pieces()));
        // The cast keeps the fraction: 30 of 40 pieces give 75, where whole numbers would give 0.
        levelProgress->setPercentage(static_cast<float>(currentNinja.pieces()) / currentNinja.up_pieces() * 100);
    }

    // The stars of the ninja shown before would otherwise stay under the new ones.
    starBox->removeAllChildren();
    showSkin(defaultSkin);
    portraitBackground->loadTexture(ninja_looks::levelBackground(currentNinja.star_level()));
    const int stars = std::max(0, currentNinja.star_level());
    for (int i = 1; i <= stars; ++i) {
        auto* star = ImageView::create("ninja_star_icon.png", TextureResType::PLIST);
        star->setAnchorPoint(Vec2::ZERO);
        // The stars stand 32.5 apart: the first at 2.5, the second at 35, the third at 67.5.
        star->setPosition(Vec2(2.5f * i + 30 * (i - 1), 0));
        starBox->addChild(star);
    }
    starBox->ignoreContentAdaptWithSize(false);
    starBox->setContentSize(Size(60.0f * stars, 60));

    // Clears the choice made for the previous ninja. The get-soul button also gets its usual
    // anchor and place back, as two of the cases below move it.
    for (cocos2d::ui::Button* button : {buySkinButton, getSoulButton, levelUpButton, compoundButton}) {
        button->setVisible(false);
    }
    getSoulButton->setAnchorPoint(Vec2::ZERO);
    getSoulButton->setPosition(kGetSoulPlace);
    const bool owned = currentNinja.star_level() > 0;
    const bool canUpgrade = currentNinja.can_upgrade() != 0;
    // Four cases. Owned with skins to buy: level-up if possible, else get-soul, at the right, with
    // buy-skin at the left unless every skin is still buyable (2 of 4 shows it, 4 of 4 does not).
    // No upgrade possible: get-soul alone in the middle. Owned and upgradable with no skin to buy:
    // level-up at the right and get-soul in buy-skin's place. Not owned but upgradable: compound
    // alone.
    if (owned && buyableCount > 0) {
        buySkinButton->setVisible(buyableCount != static_cast<int>(currentNinja.skins().size()));
        (canUpgrade ? levelUpButton : getSoulButton)->setVisible(true);
    } else if (!canUpgrade) {
        getSoulButton->setAnchorPoint(Vec2(0.5f, 0));
        getSoulButton->setPosition(Vec2(1503, 268));
        getSoulButton->setVisible(true);
    } else if (owned) {
        levelUpButton->setVisible(true);
        getSoulButton->setPosition(Vec2(1176, 268));
        getSoulButton->setVisible(true);
    } else {
        compoundButton->setVisible(true);
    }

    // The order is the priority for the focus, level-up first. Each case above shows at least one
    // button, so focusTarget is set from here on, which appendRows relies on.
    for (cocos2d::ui::Button* button : {levelUpButton, buySkinButton, getSoulButton, compoundButton}) {
        if (button->isVisible()) {
            focusTarget = button;
            break;
        }
    }
    FocusManager::setFocus(focusTarget);
    // Has to follow the change of currentNinja, because the reload makes the strip rebuild
    // skinList from it.
    skinTable->reloadData();
}

// Changes only what is displayed: looking at a skin in the strip leaves currentNinja and the
// buttons untouched. The portrait chosen here is also the one handed to the recruit dialog.
void MyNinjaScene::showSkin(const ptc::ninja_skin_entity& skin) {
    ultraSkillLabel->setString(skin.ultra_skill());
    skillLabel->setString(skin.skill());
    portrait->loadImage(skin.pic(), nullptr, true);
    nameLabel->setString(skin.name());
}

// ----- the skin strip ------------------------------------------------------------

bool MyNinjaScene::skinComesFirst(const ptc::ninja_skin_entity& a, const ptc::ninja_skin_entity& b) {
    // The default skin leads, then permanent ones, then those with the greater valid_time. Two
    // skins equal in all three compare as false both ways, as std::sort requires.
    if (a.default_() != b.default_()) return a.default_() > b.default_();
    if (a.permanent() != b.permanent()) return a.permanent() > b.permanent();
    return a.valid_time() > b.valid_time();
}

ssize_t MyNinjaScene::numberOfCellsInTableView(cocos2d::extension::TableView*) {
    // Counting also refills skinList, so the list that tableCellAtIndex reads matches the count
    // just given. A repeated call for the same ninja only builds the same list again.
    skinList = currentNinja.skins();
    std::sort(skinList.begin(), skinList.end(), skinComesFirst);
    return static_cast<ssize_t>(skinList.size());
}

Size MyNinjaScene::cellSizeForTable(cocos2d::extension::TableView*) { return Size(145, 126); }

cocos2d::extension::TableViewCell* MyNinjaScene::tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t idx) {
    cocos2d::extension::TableViewCell* cell = table->dequeueCell();
    NinjaSkinItem* item = nullptr;
    if (cell) {
        // A recycled cell still carries its skin item, found by its tag, so it is given new data
        // rather than a second item.
        item = dynamic_cast<NinjaSkinItem*>(cell->getChildByTag(kSkinItemTag));
    } else {
        cell = cocos2d::extension::TableViewCell::create();
    }
    if (!item) {
        item = NinjaSkinItem::create();
        item->setTag(kSkinItemTag);
        item->setAnchorPoint(Vec2::ZERO);
        item->setPosition(Vec2(1, 0));
        cell->addChild(item);
    }
    // The strip still gets a cell for an index outside the list, but no skin is set on it.
    if (idx < 0 || static_cast<size_t>(idx) >= skinList.size()) return cell;
    // A copy, because the click handler below keeps it and skinList is rebuilt at every reload.
    const ptc::ninja_skin_entity skin = skinList[static_cast<size_t>(idx)];
    item->setData(currentNinja, skin);
    // Assigned anew for each use of the item, replacing the previous handler. It also runs when
    // the item loses the focus, hence the test for the gaining widget.
    item->onFocusChanged = [this, item](cocos2d::ui::Widget*, cocos2d::ui::Widget* gaining) {
        if (gaining == item) keepSkinItemVisible(item);
    };
    item->addClickEventListener([this, skin](cocos2d::Ref*) { showSkin(skin); });
    return cell;
}

// Scrolls only as far as needed to bring a focused item into view, comparing its place on screen
// with the strip's left edge and the right edge of the visible area.
void MyNinjaScene::keepSkinItemVisible(cocos2d::ui::Widget* item) {
    const WorldFrame frame = NodeUtils::getWorldFrame(item);
    const float offsetX = skinTable->getContentOffset().x;
    const float visibleWidth = cocos2d::Director::getInstance()->getVisibleSize().width;
    float x = offsetX;
    if (frame.left <= kStripLeft) {
        // With the item's left edge at 1100 and an offset of -145, this gives 1170 - 1100 - 145 +
        // 13 = -62; the item moves 83 to the right and ends 13 inside the edge. The limit keeps
        // the strip from scrolling past its start.
        x = std::min(static_cast<float>(static_cast<int>(kStripLeft - frame.left + offsetX + 13)),
                     skinTable->maxContainerOffset().x);
    } else if (frame.right < visibleWidth) {
        return;
    } else {
        // The same towards the left: with a visible width of 1920, a right edge at 1960 and an
        // offset of 0, the result is -70, which puts the item's right edge at 1890, 30 inside. The
        // limit here is the strip's end.
        x = std::max(static_cast<float>(static_cast<int>(visibleWidth - frame.right - 30 + offsetX)),
                     skinTable->minContainerOffset().x);
    }
    skinTable->setContentOffset(Vec2(x, 0), true);
}

// ----- actions -----------------------------------------------------------------

void MyNinjaScene::openBuySkin() {
    // The dialog gets a pointer to the member, not a copy, so it depends on this scene staying
    // alive, and a list refresh rewrites the ninja it points to.
    BuyNinjaSelectSkinDialog* dialog = BuyNinjaSelectSkinDialog::create(this, &currentNinja);
    if (!dialog) return;
    dialog->setCallback([this] {
        focusTarget = buySkinButton;
        requestNinjaList();
    });
    dialog->show();
}

void MyNinjaScene::openStore() {
    // Set before the store covers the page, so that onEnter can give the focus back on return. The
    // pushed scene leaves this one on the stack below it.
    focusTarget = getSoulButton;
    if (NinjaStoreScene* store = NinjaStoreScene::create()) cocos2d::Director::getInstance()->pushScene(store);
}

void MyNinjaScene::requestLevelUp() {
    UserProfile* profile = UserProfile::getInstance();
    ptc::NinjaLevelUp::request request;
    request.set_m("G16");
    request.set_a("upgrade_ninja");
    request.set_deviceid(profile->getDeviceId());
    request.set_logintoken(profile->getAccountLoginToken());
    // The id is all that names the ninja; whether this is a first compound or a further star is
    // not part of the request.
    request.set_ninja_id(currentNinja.ninja_id());
    requestWithWaiting(
        request,
        [this](int code, const std::string& body, ptc::NinjaLevelUp::response* response) {
            onLevelUpResult(code, body, response);
        },
        kRequestErrorToast, this, this);
}

void MyNinjaScene::onLevelUpResult(int code, const std::string&, ptc::NinjaLevelUp::response* response) {
    if (code != 0 || !response || response->ret() != 0) return;
    Dialog* dialog = nullptr;
    // The list has not been reloaded yet, so currentNinja still has the count from before the
    // request: 0 means the ninja was just won, anything else means a star was added.
    if (currentNinja.star_level() == 0) {
        Utils::reportAction(kReportRecruitOrLevelUp, Utils::format("ninjaid=%d", currentNinja.ninja_id()));
        dialog = RecruitDialog::create(this, currentNinja, portrait->getFileName(),
                                       cocos2d::FileUtils::getInstance()->fullPathForFilename(
                                           portraitBackground->getFileName()));
    } else {
        Utils::reportAction(kReportRecruitOrLevelUp, Utils::format("ninjaid=%d-level=%d", currentNinja.ninja_id(),
                                                                   currentNinja.star_level() + 1));
        // The dialog takes the old count and adds the new star itself, while the report above adds
        // it here: from 3 stars, the report says 4 and the dialog receives 3.
        dialog = LevelUpDialog::create(this, currentNinja.star_level());
    }
    if (!dialog) return;
    // The reload waits until the dialog is dismissed, so the panel behind it keeps the old state
    // during the celebration.
    dialog->setDismissCallback([this](Dialog*) {
        requestNinjaList();
        return true;
    });
    dialog->show();
}
