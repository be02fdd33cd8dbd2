// The display-only slider: value, range and the layout of its three sprites.
#include "WidgetTestSupport.h"

#include "2d/CCSprite.h"
#include "extension/CCControlSlider.h"
#include "renderer/CCTexture2D.h"

#include <vector>

using cocos2d::Sprite;
using cocos2d::extension::ControlSlider;

namespace {

Sprite* bar(int width, int height) {
    // Four bytes of 0xff a pixel make an opaque white picture of the wanted size.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4, 0xff);
    auto* texture = new cocos2d::Texture2D();
    texture->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()), cocos2d::Texture2D::PixelFormat::RGBA8888,
                          width, height, cocos2d::Size(static_cast<float>(width), static_cast<float>(height)));
    Sprite* sprite = Sprite::createWithTexture(texture);
    // This gives up the reference from new; the sprite holds its own, so the texture lives as long
    // as the sprite needs it.
    texture->release();
    return sprite;
}

}  // namespace

TEST_F(WidgetTest, ControlSliderShowsTheValueAsTheFilledPartAndTheThumb) {
    ControlSlider* slider = ControlSlider::create(bar(8, 8), bar(810, 6), bar(12, 24));
    ASSERT_NE(slider, nullptr);
    slider->setMinimumValue(0);
    slider->setMaximumValue(100);
    slider->setContentSize(cocos2d::Size(1620, 24));
    slider->setEnabled(false);
    page->addChild(slider);
    // Disabling the slider is what dims the thumb to half opacity.
    EXPECT_EQ(slider->getThumbSprite()->getOpacity(), 128);

    // The slider is 1620 wide and the filled picture 810, so it is drawn at scale 2. Value 25 cuts
    // the picture to 810 * 0.25 = 202.5, which covers 405 on screen, where the thumb stands. 150
    // and -3 fall outside the range and end at 100 and 0.
    const struct {
        float value;
        float shown;     // the value after clamping
        float filled;    // width of the filled picture's rectangle
        float thumbX;
    } cases[] = {{0, 0, 0, 0}, {25, 25, 202.5f, 405}, {100, 100, 810, 1620}, {150, 100, 810, 1620}, {-3, 0, 0, 0}};
    for (const auto& c : cases) {
        slider->setValue(c.value);
        EXPECT_FLOAT_EQ(slider->getValue(), c.shown) << c.value;
        EXPECT_FLOAT_EQ(slider->getProgressSprite()->getTextureRect().size.width, c.filled) << c.value;
        // The scale stays the same for every value; only the texture rectangle changes.
        EXPECT_FLOAT_EQ(slider->getProgressSprite()->getScaleX(), 2.0f) << c.value;
        EXPECT_FLOAT_EQ(slider->getThumbSprite()->getPositionX(), c.thumbX) << c.value;
        // Half of the slider's height of 24.
        EXPECT_FLOAT_EQ(slider->getThumbSprite()->getPositionY(), 12) << c.value;
    }
    EXPECT_FLOAT_EQ(slider->getBackgroundSprite()->getScaleX(), 1620.0f / 8);
    // A missing sprite makes create fail as a whole.
    EXPECT_EQ(ControlSlider::create(bar(8, 8), nullptr, bar(2, 2)), nullptr);
}
