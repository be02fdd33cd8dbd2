/*
 * Builds the server choice as a panel with a list of rows and two buttons, and writes the user's
 * ticks to UserProfile. ArenaServerChoice supplies the row order, and the rows themselves hold the
 * tick state until onFinish collects it through getRows. Finishing stores the lists, runs the
 * callback and then closes; testing hands over to SpeedAllTestDialog and closes. The ordinary
 * layout is built even when no region is offered, and init then hides the parts that make no sense
 * without rows.
 */
#include "arena/ArenaServerDialog.h"

#include <new>

#include "arena/ArenaParts.h"
#include "arena/ArenaServerChoice.h"
#include "arena/DialogArenaServerItem.h"
#include "core/CreateNode.h"
#include "core/IdQueue.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "speedtest/SpeedAllTestDialog.h"
#include "ui/CocosGUI.h"
#include "ui/DialogPanel.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

constexpr int kBackKeyB = 1005;
const Size kContentSize(1100, 735);
const Size kListSize(DialogArenaServerItem::kWidth, 390);
constexpr float kListBottom = 195;
constexpr float kHeaderY = 630;
constexpr float kButtonBottom = 40;

cocos2d::ui::Text* header(const char* key, float x) {
    auto* label = cocos2d::ui::Text::create(Utils::getString(key), "", DialogPanel::kFontSize);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(Vec2(x, kHeaderY));
    label->setName("header");
    return label;
}

}  // namespace

ArenaServerDialog* ArenaServerDialog::create(const std::map<int, bool>& regions, const ptc::game_entity& game) {
    return createNode<ArenaServerDialog>(regions, game);
}

ArenaServerDialog::~ArenaServerDialog() = default;

bool ArenaServerDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys(std::set<int>{kBackKeyB});

    cocos2d::ui::Layout* panel = DialogPanel::makePanel(kContentSize);
    DialogPanel::setTitle(panel, Utils::getString("arena_select_server_title"));
    const float listLeft = (kContentSize.width - kListSize.width) / 2;
    cocos2d::Node* headers[] = {header("arena_server_lab", listLeft + 170),
                                header("arena_testresult_lab", listLeft + 500),
                                header("arena_server_select_lab", listLeft + kListSize.width - 150)};
    for (cocos2d::Node* node : headers) panel->addChild(node);

    list = cocos2d::ui::ListView::create();
    list->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    list->setBackGroundImage("advset_item_bk.png", Widget::TextureResType::PLIST);
    list->setBackGroundImageScale9Enabled(true);
    list->ignoreContentAdaptWithSize(false);
    list->setContentSize(kListSize);
    list->setPosition(Vec2(listLeft, kListBottom));
    panel->addChild(list);
    // The list order fixed here is also the order of the stored ids, because onFinish walks the
    // rows from top to bottom. A row that cannot be created is left out.
    for (int id : ArenaServerChoice::byBandwidth(regions)) {
        if (DialogArenaServerItem* row = DialogArenaServerItem::create(id)) list->pushBackCustomItem(row);
    }
    // A callable that does nothing lets onFinish call without a check, since calling an empty
    // std::function throws. As init sets it, setCallback must come after init, or its function is
    // overwritten.
    callback = [](std::vector<int>) {};

    std::vector<cocos2d::ui::Button*> buttons;
    // Both click handlers can end in dismiss(), which may free the dialog and with it the button
    // whose click is still running. The hold therefore comes before the handler's work.
    testAllButton = DialogPanel::addButton(
        panel, buttons, Utils::getString("arena_testall_server"),
        [this](cocos2d::Ref*) {
            arena_parts::holdUntilFrameEnd(this);
            onTestAll();
        },
        false);
    finishButton = DialogPanel::addButton(
        panel, buttons, Utils::getString("arena_select_server_finish_lab"),
        [this](cocos2d::Ref*) {
            arena_parts::holdUntilFrameEnd(this);
            onFinish();
        },
        false);
    DialogPanel::spreadButtons(panel, buttons, kButtonBottom);

    if (regions.empty()) {
        for (cocos2d::Node* node : headers) node->setVisible(false);
        list->setVisible(false);
        finishButton->setVisible(false);
        finishButton->setEnabled(false);
        // This x centres a button placed by its left edge: one 300 wide would start at (1100 -
        // 300) / 2 = 400.
        testAllButton->setPositionX((kContentSize.width - testAllButton->getContentSize().width) / 2);
        auto* empty = cocos2d::ui::ImageView::create("image/list_empty_img.png");
        empty->ignoreContentAdaptWithSize(false);
        empty->setContentSize(Size(284.67f, 321.33f));
        empty->setPosition(Vec2(kContentSize.width / 2, 420));
        empty->setName("empty");
        panel->addChild(empty);
        auto* tip = cocos2d::ui::Text::create(Utils::getString("arena_server_status_bad_tips"), "", 32);
        tip->setTextColor(cocos2d::Color4B::WHITE);
        tip->setPosition(Vec2(kContentSize.width / 2, 225));
        tip->setName("tip");
        panel->addChild(tip);
    }
    setContent(panel);
    // The keys start on 完成, or on the test when there is no server: a
    // press on a row turns its tick, so a Return at once would untick the
    // only server. The rows are a Down away.
    const std::vector<DialogArenaServerItem*> rows = getRows();
    // The rows actually created are tested here, not the regions offered. If every row failed, the
    // focus goes to the test button and no Down target is set.
    if (!rows.empty()) {
        finishButton->setDownFocusWidget(rows.front());
        testAllButton->setDownFocusWidget(rows.front());
    }
    FocusManager::setFocus(rows.empty() ? testAllButton : finishButton);
    return true;
}

// Returns the rows from top to bottom. The pointers belong to the list, so they must not be kept
// beyond the dialog's life.
std::vector<DialogArenaServerItem*> ArenaServerDialog::getRows() const {
    std::vector<DialogArenaServerItem*> rows;
    for (Widget* item : list->getItems()) {
        if (auto* row = dynamic_cast<DialogArenaServerItem*>(item)) rows.push_back(row);
    }
    return rows;
}

void ArenaServerDialog::onFinish() {
    std::vector<int> ticked;
    std::vector<int> unticked;
    for (DialogArenaServerItem* row : getRows()) (row->isTicked() ? ticked : unticked).push_back(row->getRegionId());
    UserProfile* profile = UserProfile::getInstance();
    // Written before the check for an empty choice: a finish with nothing ticked still records
    // every row as unticked, leaves the stored selection as it was and keeps the dialog open.
    profile->setAccountArenaUnSelectServer(IdQueue::joinList(unticked));
    if (ticked.empty()) {
        ToastManager::showKey("arena_noselect_server_toast_tips");
        return;
    }
    profile->setAccountArenaSelectServer(IdQueue::joinList(ticked));
    ToastManager::showKey("arena_select_server_finish_tips");
    // The copy keeps the function alive while it runs, even if it calls setCallback on this dialog
    // and so replaces the member.
    Callback chosen = callback;
    chosen(ticked);
    dismiss();
}

void ArenaServerDialog::onTestAll() {
    UserProfile::getInstance()->setAccountArenaUnSelectServer("");
    // The test covers every region hosting the game, not only the rows offered, so a region that
    // was too slow or never measured gets a chance to qualify. This dialog closes even if the test
    // dialog could not be created.
    if (auto* test = SpeedAllTestDialog::create(ArenaServerChoice::regionsHosting(game.game_id()),
                                                SpeedAllTestDialog::kModeArena, game, nullptr)) {
        test->show();
    }
    dismiss();
}
