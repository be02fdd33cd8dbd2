/*
 * Builds the on-screen keyboard dialog: a bar of mode, move and close buttons above three rows of
 * keys, with the focus links between them and the gamepad shortcuts. Mode changes are broadcast as
 * an event that the keys and the dialog both listen to, so the dialog's own record of the mode
 * follows the broadcast. Entering the scene reports the keyboard as visible to the game's record;
 * dismissal first lets up whatever is held and then reports it hidden. The record is reached
 * through liveParam, which can give null, so each use checks it.
 */
#include "ingame/GameKeyboard.h"

#include <new>
#include <string>

#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "ingame/GameKey.h"
#include "ingame/GameKeyboardButtons.h"
#include "lobby/GameSceneParam.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

constexpr auto kSheet = cocos2d::ui::Widget::TextureResType::PLIST;
constexpr float kScreenWidth = 1920;
constexpr float kScreenHeight = 1080;
constexpr float kPanelHeight = 550;
constexpr float kBarY = 485;
// Measured from the panel's bottom edge, so the top row has the largest value. Rows are 110 apart
// like the columns in buildKeys, which leaves 15 between keys 95 wide.
const float kRowY[3] = {370, 260, 150};
// Must equal the name GameKey.cpp listens for. The user data is a pointer to an int for this event
// and to a bool for the next.
const char* const kChangeMode = "GAME_KEYBOARD_CHANGE_MODE";
const char* const kChangePosition = "GAME_KEYBOARD_CHANGE_POSITION";
constexpr int kRows = 3;

// Little, capital and symbol label of each key; a key with one label has the
// other two empty. "" in the first place stands for the space key.
struct KeyLabels {
    const char* little;
    const char* capital;
    const char* symbol;
};

// The order is the layout: an index gives row and column, and buildKeys and linkFocus pick out
// certain keys by position, so inserting or moving an entry shifts them. Digit keys repeat the
// digit as capital label because buildKeys takes an empty capital to mean a key with one label,
// and would drop the symbol.
const KeyLabels kLayout[GameKeyboard::kKeyCount] = {
    // top row
    {"q", "Q", "`"}, {"w", "W", "~"}, {"e", "E", "^"}, {"r", "R", "_"}, {"t", "T", "("},
    {"y", "Y", ")"}, {"u", "U", "::"}, {"i", "I", ";"}, {"o", "O", "\""}, {"p", "P", "@"},
    {"game_keyboard_key_back.png", "", ""}, {"1", "1", "+"}, {"2", "2", "-"}, {"3", "3", "*"}, {":Esc", "", ""},
    // middle row
    {"a", "A", "$"}, {"s", "S", "#"}, {"d", "D", "\\"}, {"f", "F", "|"}, {"g", "G", "["},
    {"h", "H", "]"}, {"j", "J", ","}, {"k", "K", "."}, {"l", "L", "'"}, {"game_keyboard_key_up.png", "", ""},
    {":Del", "", ""}, {"4", "4", "/"}, {"5", "5", "="}, {"6", "6", "%"}, {":Enter", "", ""},
    // bottom row
    {"", "", ""}, {"z", "Z", "&"}, {"x", "X", "{"}, {"c", "C", "}"}, {"v", "V", "<"},
    {"b", "B", ">"}, {"n", "N", "?"}, {"m", "M", "!"}, {"game_keyboard_key_left.png", "", ""},
    {"game_keyboard_key_down.png", "", ""}, {"game_keyboard_key_right.png", "", ""},
    {"7", "7", ".com"}, {"8", "8", ".cn"}, {"9", "9", ".net"}, {"0", "0", "www."},
};

// Sends the address of its own parameter, so listeners must copy the number during the dispatch.
void dispatchMode(int next) {
    ui_thread::dispatch(kChangeMode, &next);
}

} // namespace

// A null param is accepted and leaves the liveness share empty. The share is taken here, while the
// record is known to exist, and later calls ask it before touching the record.
GameKeyboard::GameKeyboard(cocos2d::Node* parent, GameSceneParam* param)
    : Dialog(parent), param(param), paramAlive(param ? param->liveness() : nullptr) {
    setDismissCallback([this](Dialog*) {
        // Key-ups come before the hidden report, so that the game is not left with a key down
        // after the keyboard has gone.
        releaseEverything();
        if (GameSceneParam* game = liveParam()) game->setVirtualKeyboardVisible(false);
        return true;
    });
    // Closing is wired up in init instead, through the close button and the gamepad's B.
    setDismissOnBack(false);
}

GameKeyboard* GameKeyboard::create(cocos2d::Node* parent, GameSceneParam* param) {
    return createNode<GameKeyboard>(parent, param);
}

GameKeyboard::~GameKeyboard() = default;

// The order matters: the bar's buttons and the keys must exist before linkFocus joins them, and
// the content must be set before switchPosition can move it.
bool GameKeyboard::init() {
    if (!Dialog::init()) return false;
    auto* panel = cocos2d::ui::Layout::create();
    panel->setBackGroundImage("game_keyboard_background.png", kSheet);
    panel->setBackGroundImageScale9Enabled(true);
    panel->setContentSize(Size(kScreenWidth, kPanelHeight));

    auto* lb = GameKeyboardLBRB::create(0, "game_key_lb_highlight.png", "game_key_lb_gray.png");
    lb->setAnchorPoint(Vec2(0.5f, 0.5f));
    lb->setPosition(Vec2(175, kBarY));
    panel->addChild(lb);
    const float modeX[3] = {360, 680, 1000};
    // Pushed in mode order, so the index in modeButtons is the mode number; linkFocus counts on
    // that.
    for (int m = 0; m < 3; ++m) {
        auto* button = GameKeyboardMode::create(m);
        button->setPosition(Vec2(modeX[m], kBarY));
        panel->addChild(button);
        modeButtons.push_back(button);
    }
    auto* rb = GameKeyboardLBRB::create(2, "game_key_rb_highlight.png", "game_key_rb_gray.png");
    rb->setAnchorPoint(Vec2(0.5f, 0.5f));
    rb->setPosition(Vec2(1185, kBarY));
    panel->addChild(rb);
    moveButton = GameKeyboardMove::create();
    moveButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    moveButton->setPosition(Vec2(1600, kBarY));
    moveButton->addClickEventListener([this](cocos2d::Ref*) { switchPosition(); });
    panel->addChild(moveButton);
    closeButton = cocos2d::ui::Button::create("game_keyboard_close_normal.png", "game_keyboard_close_select.png", "",
                                              kSheet);
    closeButton->setName("closeButton");
    closeButton->setPosition(Vec2(1730, kBarY));
    closeButton->addClickEventListener([this](cocos2d::Ref*) { dismissLater(this); });
    panel->addChild(closeButton);

    buildKeys(panel);
    linkFocus();

    auto* tip = cocos2d::ui::Text::create(Utils::getString("game_keyboard_tips"), "", 36);
    tip->setTextColor(cocos2d::Color4B(135, 135, 135, 255));
    tip->setPosition(Vec2(kScreenWidth / 2, 50));
    // The tag lets switchPosition find the tip again to hide it.
    panel->addChild(tip, 0, kTipTag);

    setContent(panel);
    // Placed after setContent so that these values stand. They match the state in which atTop is
    // false.
    panel->setAnchorPoint(Vec2::ZERO);
    panel->setPosition(Vec2::ZERO);

    auto* controller = cocos2d::EventListenerController::create();
    // X works as a Backspace key that can be held: down on press, up on release. The other buttons
    // act on release only.
    controller->onKeyDown = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
        if (key == cocos2d::Controller::BUTTON_X) sendBackspace(true);
    };
    controller->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
        switch (key) {
        case cocos2d::Controller::BUTTON_X: sendBackspace(false); break;
        case cocos2d::Controller::BUTTON_B: dismissLater(this); break;
        case cocos2d::Controller::BUTTON_Y: switchPosition(); break;
        case cocos2d::Controller::BUTTON_LEFT_SHOULDER: stepMode(-1); break;
        case cocos2d::Controller::BUTTON_RIGHT_SHOULDER: stepMode(1); break;
        default: break;
        }
    };
    setControllerListener(controller);

    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    const char* const viewEvent = GameSceneParam::EventCuscomName;
    // Several messages share this event name, so the text in the user data is compared by content.
    // The keyboard hides while another input view is on top and shows again afterwards; it is not
    // dismissed, and nothing happens once the game's record is gone.
    auto* views = cocos2d::EventListenerCustom::create(viewEvent, [this](cocos2d::EventCustom* event) {
        const auto* marker = static_cast<const char*>(event->getUserData());
        GameSceneParam* game = liveParam();
        if (!marker || std::string(marker) != GameSceneParam::kInputViewStackVisible || !game) return;
        setVisible(game->isInputViewOnTop(GameSceneParam::kInputViewKeyboard));
    });
    dispatcher->addEventListenerWithSceneGraphPriority(views, this);
    // Captures the pointer to the mode and not the dialog. This is where a broadcast mode is
    // stored, whoever sent it, and stepMode counts from that value.
    auto* modes = cocos2d::EventListenerCustom::create(kChangeMode, [shared = mode](cocos2d::EventCustom* event) {
        if (const auto* next = static_cast<const int*>(event->getUserData())) *shared = *next;
    });
    dispatcher->addEventListenerWithSceneGraphPriority(modes, this);
    return true;
}

void GameKeyboard::buildKeys(cocos2d::Node* panel) {
    const std::string space = Utils::getString("game_keyboard_key_space");
    for (int i = 0; i < kKeyCount; ++i) {
        const KeyLabels& labels = kLayout[i];
        // Three cases: an empty first label becomes the space key, which must carry the same
        // string as its row in GameKey's table; an empty capital, as with ":Esc", makes a key with
        // one label; the rest get all three.
        GameKey* key = *labels.little == 0        ? GameKey::create(space)
                       : *labels.capital == 0     ? GameKey::create(labels.little)
                                                  : GameKey::create(labels.little, labels.capital, labels.symbol);
        // Index 10 is the Backspace picture key. Its focus picture is set for mode 0, which
        // GameKey falls back to in the other modes.
        if (i == 10) key->setFocusLabel(0, "game_keyboard_key_back_focus.png");
        // With 15 columns, index 17 ("d") is column 2 of row 1 and lands at 400, 260.
        key->setPosition(Vec2(180 + 110 * (i % kColumns), kRowY[i / kColumns]));
        panel->addChild(key);
        keys.push_back(key);
    }
}

// Sets just the links at the edges of the grid and those of the bar. Left and right wrap within a
// row; down from the bottom row returns to the top row in the same column.
void GameKeyboard::linkFocus() {
    for (int row = 0; row < kRows; ++row) {
        keyAt(row, 0)->setLeftFocusWidget(keyAt(row, kColumns - 1));
        keyAt(row, kColumns - 1)->setRightFocusWidget(keyAt(row, 0));
    }
    for (int column = 0; column < kColumns; ++column) {
        keyAt(0, column)->setUpFocusWidget(modeButtons[0]);
        keyAt(kRows - 1, column)->setDownFocusWidget(keyAt(0, column));
    }
    Widget* const first = keyAt(0, 0);
    modeButtons[0]->setLeftFocusWidget(Widget::INVALIDP);
    // Going up from the bar wraps to the bottom row, to the key nearest in x: columns 2, 5 and 7
    // stand at 400, 730 and 950, below buttons at 360, 680 and 1000. Columns 13 and 14 do the same
    // for the move and close buttons. If positions change, these numbers need to change too.
    const int upColumn[3] = {2, 5, 7};
    for (int m = 0; m < 3; ++m) {
        modeButtons[m]->setUpFocusWidget(keyAt(2, upColumn[m]));
        modeButtons[m]->setDownFocusWidget(first);
    }
    moveButton->setUpFocusWidget(keyAt(2, 13));
    moveButton->setDownFocusWidget(first);
    closeButton->setUpFocusWidget(keyAt(2, 14));
    closeButton->setDownFocusWidget(first);
}

// Reported on entering the scene and not on creation, so a dialog that was built but not shown
// does not count as visible. The dismiss callback is the counterpart.
void GameKeyboard::onEnter() {
    Dialog::onEnter();
    if (GameSceneParam* game = liveParam()) game->setVirtualKeyboardVisible(true);
}

void GameKeyboard::switchPosition() {
    atTop = !atTop;
    // The anchor changes along with the position: with the top left corner at 1080 the panel
    // covers 530 to 1080, and with the bottom left corner at 0 it covers 0 to 550.
    content->setAnchorPoint(atTop ? Vec2(0, 1) : Vec2::ZERO);
    content->setPosition(atTop ? Vec2(0, kScreenHeight) : Vec2::ZERO);
    content->getChildByTag(kTipTag)->setVisible(!atTop);
    // A local copy whose address is sent; listeners have to read it during the dispatch.
    bool top = atTop;
    ui_thread::dispatch(kChangePosition, &top);
}

// Stops at the ends without wrapping: from mode 2 a step of 1 does nothing. The stored mode is not
// written here but by the listener in init.
void GameKeyboard::stepMode(int by) {
    const int next = *mode + by;
    if (next < 0 || next > 2) return;
    dispatchMode(next);
}

void GameKeyboard::sendBackspace(bool down) {
    // Only a change of state is sent, so repeated key-downs are dropped and letting up an unheld
    // Backspace is harmless. The flag changes before the dispatch, so a listener that closes the
    // keyboard meanwhile still gets the key-up sent.
    if (down == backspaceHeld) return;
    backspaceHeld = down;
    // Sent directly and not through a GameKey, so it works wherever the focus is.
    cocos2d::EventKeyboard event(cocos2d::EventKeyboard::KeyCode::KEY_BACKSPACE, down);
    event.setTag(ZERVAKEYBOARD_DEFAULTNAME);
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

// Can be called at any time and more than once, as both steps send nothing when nothing is held.
// All keys are asked, not just the focused one, because a key can lose the focus while its codes
// are down.
void GameKeyboard::releaseEverything() {
    sendBackspace(false);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) (*key)->releaseHeld();
}
