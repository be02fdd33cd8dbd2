// The pictures of the gamepad test view, the advanced settings page, the
// key repair choice and the gamepad help page: a drawn gamepad (its body,
// buttons, triggers, d-pad and sticks, plain and pressed), the key
// configuration pictures of the d-pad and the help pages' two pictures.
#include "Pictures.h"

#include <string>

namespace {

using pictures::Canvas;
using pictures::Colour;

constexpr Colour kClear{0, 0, 0, 0};
constexpr Colour kBody{0x2B, 0x2F, 0x3A, 0xFF};
constexpr Colour kBodyEdge{0x4A, 0x50, 0x60, 0xFF};
constexpr Colour kKey{0x3A, 0x40, 0x4C, 0xFF};
constexpr Colour kKeyEdge{0x6A, 0x72, 0x84, 0xFF};
constexpr Colour kLit{0x31, 0xED, 0x4D, 0xFF};
constexpr Colour kLitEdge{0xB8, 0xFF, 0xC2, 0xFF};
constexpr Colour kMark{0xE6, 0xE6, 0xE6, 0xFF};
constexpr Colour kDark{0x14, 0x16, 0x1C, 0xFF};

// A round or rounded key with a small mark in its middle; lit keys glow green.
Canvas key(int width, int height, bool pressed, Colour mark) {
    Canvas canvas(width, height, kClear);
    const float radius = width == height ? width / 2.0f : height / 2.5f;
    canvas.roundedRect(0, 0, width, height, radius, pressed ? kLitEdge : kKeyEdge);
    canvas.roundedRect(4, 4, width - 8, height - 8, radius - 4, pressed ? kLit : kKey);
    canvas.roundedRect(width * 0.35f, height * 0.42f, width * 0.3f, height * 0.16f, height * 0.08f, mark);
    return canvas;
}

Canvas gamepadBody() {
    Canvas canvas(1323, 824, kClear);
    // Two grips and the middle between them.
    canvas.circle(330, 470, 320, kBodyEdge);
    canvas.circle(993, 470, 320, kBodyEdge);
    canvas.roundedRect(240, 150, 843, 460, 150, kBodyEdge);
    canvas.circle(330, 470, 312, kBody);
    canvas.circle(993, 470, 312, kBody);
    canvas.roundedRect(248, 158, 827, 444, 146, kBody);
    return canvas;
}

Canvas shade() { return Canvas(1323, 824, {0x0B, 0x0D, 0x12, 0xB4}); }

Canvas stickBase(bool pressed) {
    Canvas canvas(295, 295, kClear);
    canvas.circle(147.5f, 147.5f, 146, pressed ? kLit : kKeyEdge);
    canvas.circle(147.5f, 147.5f, 138, kDark);
    return canvas;
}

Canvas stickThumb() {
    Canvas canvas(150, 150, kClear);
    canvas.circle(75, 75, 74, kKeyEdge);
    canvas.circle(75, 75, 64, kKey);
    canvas.circle(75, 75, 30, {0x52, 0x59, 0x6A, 0xFF});
    return canvas;
}

Canvas dpadBackground() {
    Canvas canvas(295, 295, kClear);
    canvas.circle(147.5f, 147.5f, 146, kDark);
    return canvas;
}

// One arm of the cross: a third of the pad, an arrow pointing outwards.
Canvas dpadArm(int direction, bool pressed) {
    Canvas canvas(98, 98, kClear);
    canvas.roundedRect(2, 2, 94, 94, 14, pressed ? kLit : kKey);
    const float cx[4] = {49, 49, 30, 68}, cy[4] = {30, 68, 49, 49};
    canvas.circle(cx[direction], cy[direction], 10, pressed ? kDark : kMark);
    return canvas;
}

// The whole pad with the direction to press lit.
Canvas dpadConfig(int direction) {
    Canvas canvas = dpadBackground();
    const float x[4] = {98, 98, 0, 196}, y[4] = {0, 196, 98, 98};
    canvas.roundedRect(98, 98, 98, 98, 8, kKey);
    for (int i = 0; i < 4; ++i) canvas.roundedRect(x[i] + 2, y[i] + 2, 94, 94, 14, i == direction ? kLit : kKey);
    return canvas;
}

Canvas bottomBar() {
    Canvas canvas(900, 60, kClear);
    canvas.roundedRect(0, 0, 900, 60, 30, {0x20, 0x23, 0x2B, 0xE0});
    canvas.roundedRect(40, 26, 820, 8, 4, kLit);
    return canvas;
}

Canvas restoreButton(bool pressed) {
    Canvas canvas(420, 80, kClear);
    canvas.roundedRect(0, 0, 420, 80, 40, pressed ? kLitEdge : kKeyEdge);
    canvas.roundedRect(3, 3, 414, 74, 37, pressed ? kLit : kKey);
    // the restore mark, then the button's words (the page gives this button no title)
    canvas.roundedFrame(96, 20, 40, 40, 20, 5, pressed ? kDark : kMark);
    canvas.text("恢复默认", 250, 18, 36, pressed ? kDark : kMark, 0, Canvas::Align::Centre);
    return canvas;
}

// A card of the repair choice: one key, or a row of keys, on a panel.
Canvas repairCard(bool allKeys, bool selected) {
    Canvas canvas(367, 320, kClear);
    canvas.roundedRect(0, 0, 367, 320, 24, selected ? kLit : kBodyEdge);
    canvas.roundedRect(5, 5, 357, 310, 20, kBody);
    if (allKeys) {
        for (int i = 0; i < 4; ++i) canvas.circle(95 + i * 60, 150, 24, selected ? kLit : kKeyEdge);
    } else {
        canvas.circle(183, 150, 48, selected ? kLit : kKeyEdge);
    }
    return canvas;
}

Canvas recommended() {
    Canvas canvas(110, 44, kClear);
    canvas.roundedRect(0, 0, 110, 44, 22, {0xFF, 0x6A, 0x00, 0xFF});
    canvas.roundedRect(25, 18, 60, 8, 4, {0xFF, 0xFF, 0xFF, 0xFF});
    return canvas;
}

// The help pictures: a panel with the gamepad and lines of explanation
// around it; the game page adds a screen behind the pad.
Canvas instruction(bool inGame) {
    Canvas canvas(1600, 760, kClear);
    canvas.roundedRect(0, 0, 1600, 760, 28, {0x20, 0x23, 0x2B, 0xE8});
    if (inGame) canvas.roundedRect(420, 130, 760, 420, 20, {0x1E, 0x8E, 0x3E, 0xFF});
    canvas.circle(640, 420, 170, kBodyEdge);
    canvas.circle(960, 420, 170, kBodyEdge);
    canvas.roundedRect(600, 300, 400, 220, 80, kBodyEdge);
    canvas.circle(640, 420, 164, kBody);
    canvas.circle(960, 420, 164, kBody);
    canvas.roundedRect(606, 306, 388, 208, 76, kBody);
    // What each key does, beside the pad: in the client's own pages, and
    // in a game, where the keys reach the game as they are.
    static const char* const kClient[2][4] = {{"A  确认", "B  返回", "", ""}, {"方向键  移动焦点", "RB  消息", "", ""}};
    static const char* const kGame[2][4] = {{"左摇杆  移动", "A B X Y  游戏按键", "LB RB  肩键", "LT RT  扳机"},
                                            {"右摇杆  视角", "方向键  方向", "START  开始", "SELECT  选择"}};
    const char* const(*rows)[4] = inGame ? kGame : kClient;
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 4; ++i) {
            if (!*rows[side][i]) continue;
            canvas.text(rows[side][i], side == 0 ? 255.0f : 1345.0f, 232.0f + i * 90, 34, kMark, 0, Canvas::Align::Centre);
        }
    }
    return canvas;
}

struct KeyPicture {
    const char* name;
    int width, height;
    Colour mark;
};

const KeyPicture kKeys[] = {
    {"a", 113, 113, {0x23, 0xAA, 0x37, 0xFF}},   {"b", 113, 113, {0xC0, 0x39, 0x2B, 0xFF}},
    {"x", 113, 113, {0x2E, 0x86, 0xC1, 0xFF}},   {"y", 113, 113, {0xD4, 0xAC, 0x0D, 0xFF}},
    {"lb", 177, 95, kMark},   {"rb", 177, 95, kMark},   {"select", 213, 92, kMark},
    {"start", 213, 92, kMark}, {"lt", 174, 85, kMark},  {"rt", 174, 85, kMark},
};

const char* const kDirections[4] = {"up", "down", "left", "right"};

// The keys and arms come in families: registered in a loop at start-up.
const bool kFamilies = [] {
    for (const KeyPicture& k : kKeys) {
        const std::string stem = std::string("vgc_xg/button_") + k.name;
        pictures::Registration{stem + "_normal.png", [k] { return pictures::png(key(k.width, k.height, false, k.mark)); }};
        pictures::Registration{stem + "_press.png", [k] { return pictures::png(key(k.width, k.height, true, k.mark)); }};
    }
    for (int i = 0; i < 4; ++i) {
        const std::string stem = std::string("vgc_xg/dpad_direction_") + kDirections[i];
        pictures::Registration{stem + "_normal.png", [i] { return pictures::png(dpadArm(i, false)); }};
        pictures::Registration{stem + "_press.png", [i] { return pictures::png(dpadArm(i, true)); }};
        pictures::Registration{std::string("vgc_xg/dpad_config_custom_") + kDirections[i] + ".png",
                               [i] { return pictures::png(dpadConfig(i)); }};
    }
    return true;
}();

const pictures::Registration kGamepadBody{"vgc_xg/controller_bg.png", [] { return pictures::png(gamepadBody()); }};
const pictures::Registration kShade{"vgc_xg/controller_bg_shade.png", [] { return pictures::png(shade()); }};
const pictures::Registration kBottom{"vgc_xg/test_bottom.png", [] { return pictures::png(bottomBar()); }};
const pictures::Registration kStickBase{"vgc_xg/joystick_l_bg.png", [] { return pictures::png(stickBase(false)); }};
const pictures::Registration kStickEffect{"vgc_xg/joystick_l_effect.png",
                                          [] { return pictures::png(stickBase(true)); }};
const pictures::Registration kStickThumb{"vgc_xg/joystick_l_normal.png", [] { return pictures::png(stickThumb()); }};
const pictures::Registration kDpad{"vgc_xg/dpad_direction_bg.png", [] { return pictures::png(dpadBackground()); }};
const pictures::Registration kRestore{"vgc_xg/restore_default_normal.png",
                                      [] { return pictures::png(restoreButton(false)); }};
const pictures::Registration kRestorePressed{"vgc_xg/restore_default_press.png",
                                             [] { return pictures::png(restoreButton(true)); }};
const pictures::Registration kSingle{"image/single_key_repair_normal.png",
                                     [] { return pictures::png(repairCard(false, false)); }};
const pictures::Registration kSingleSelected{"image/single_key_repair_select.png",
                                             [] { return pictures::png(repairCard(false, true)); }};
const pictures::Registration kAll{"image/all_key_repair_normal.png", [] { return pictures::png(repairCard(true, false)); }};
const pictures::Registration kAllSelected{"image/all_key_repair_select.png",
                                          [] { return pictures::png(repairCard(true, true)); }};
const pictures::Registration kRecommended{"image/key_repair_recommended.png",
                                          [] { return pictures::png(recommended()); }};
const pictures::Registration kClientHelp{"image/controller_instruction_client.webp",
                                         [] { return pictures::webp(instruction(false)); }};
const pictures::Registration kGameHelp{"image/controller_instruction_game.webp",
                                       [] { return pictures::webp(instruction(true)); }};

} // namespace
