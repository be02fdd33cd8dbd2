#pragma once

#include <cstdint>
#include <string>

#include "cocos2d.h"
#include "2d/CCClippingNode.h"
#include "2d/CCDrawNode.h"
#include "renderer/CCTexture2D.h"

namespace windowtest {

struct RGBA {
    uint8_t r, g, b, a;
};

// A texture of one colour.
cocos2d::Texture2D* solidTexture(int width, int height, RGBA colour);
// A 30 x 30 PNG for a nine-slice panel: a 10-pixel dark blue frame round a
// green centre. Returns its path.
std::string writePanelPicture(const std::string& folder);

// Opens the window for a test (1280 x 720, design 1920 x 1080 show-all);
// null without a display.
cocos2d::GLView* openWindow(float width = 1280, float height = 720);

// The test scene: a red sprite, a nine-slice panel, Chinese text and a
// round avatar (a blue square clipped by a circle). Returns the scene.
cocos2d::Scene* buildDemoScene(const std::string& folder);

// Design-space places worth looking at in the demo scene.
extern const cocos2d::Vec2 kSpriteCentre;
extern const cocos2d::Vec2 kPanelCentre;
extern const cocos2d::Vec2 kPanelBorder;
extern const cocos2d::Rect kTextBox;
extern const cocos2d::Vec2 kAvatarCentre;
extern const cocos2d::Vec2 kAvatarCorner;

// The pixel of a captured frame at a design point.
RGBA pixelAt(cocos2d::Image* frame, cocos2d::GLView* view, const cocos2d::Vec2& designPoint);

// Whether each colour channel lies within the tolerance (alpha aside).
bool near(const RGBA& seen, const RGBA& expected, int tolerance);
// "(r, g, b)", for failure messages.
std::string show(const RGBA& colour);

} // namespace windowtest
