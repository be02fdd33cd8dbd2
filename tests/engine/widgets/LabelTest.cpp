#include "WidgetTestSupport.h"

#include "2d/CCLabel.h"
#include "renderer/CCTexture2D.h"
#include "ui/UIText.h"

using namespace cocos2d;

TEST_F(WidgetTest, LabelSizeIsExactRightAfterSetStringAndFollowsThePointSize) {
    Label* big = Label::createWithSystemFont("开始游戏 Play", "", 36);
    Label* again = Label::createWithSystemFont("开始游戏 Play", "", 36);
    Label* small = Label::createWithSystemFont("开始游戏 Play", "", 24);
    EXPECT_EQ(big->getContentSize(), again->getContentSize());
    EXPECT_GT(big->getContentSize().width, small->getContentSize().width);
    EXPECT_GT(big->getContentSize().height, small->getContentSize().height);

    const float before = big->getContentSize().width;
    big->setString("开始游戏 Play now");
    EXPECT_GT(big->getContentSize().width, before);
    big->setString("");
    EXPECT_EQ(big->getContentSize().width, 0.0f);
}

TEST_F(WidgetTest, LabelWrapsInItsDimensionsAndRasterisesItsPixels) {
    Label* label = Label::createWithSystemFont("第一行的文字很长很长很长很长很长", "", 30, Size(200, 0),
                                               TextHAlignment::CENTER);
    EXPECT_EQ(label->getContentSize().width, 200.0f);
    EXPECT_GT(label->getStringNumLines(), 1);
    const float twoLines = label->getContentSize().height;
    label->setLineSpacing(12);
    EXPECT_NEAR(label->getContentSize().height - twoLines, 12.0f * (label->getStringNumLines() - 1), 1.0f);

    int w = 0, h = 0;
    const std::vector<unsigned char>& pixels = label->getRenderedPixels(&w, &h);
    EXPECT_EQ(w, 200);
    ASSERT_EQ(pixels.size(), static_cast<size_t>(w) * h * 4);
    size_t inked = 0;
    for (size_t i = 3; i < pixels.size(); i += 4) {
        inked += pixels[i] > 0 ? 1 : 0;
    }
    EXPECT_GT(inked, 100u);

    Texture2D* texture = label->getTexture();
    ASSERT_NE(texture, nullptr);
    const uint64_t generation = texture->getGeneration();
    label->setString("改了");
    ASSERT_EQ(label->getTexture(), texture);
    EXPECT_GT(texture->getGeneration(), generation) << "a renderer sees the new text as a new upload";
}

// The text's pixels are held once, in its texture, and drawn afresh when
// asked for; the texture follows the text through its changes.
TEST_F(WidgetTest, ALabelsTextureHoldsItsPixelsOnce) {
    Label* label = Label::createWithSystemFont("一页的文字 A page of text", "", 30, Size(300, 0));
    int w = 0, h = 0;
    const std::vector<unsigned char> drawn = label->getRenderedPixels(&w, &h);
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    ASSERT_EQ(drawn.size(), bytes);
    Texture2D* texture = label->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(label->getHeldPixelBytes(), bytes);
    EXPECT_EQ(label->getTexture(), texture);
    EXPECT_EQ(label->getHeldPixelBytes(), bytes) << "the texture as it stands is not drawn again";
    EXPECT_EQ(label->getRenderedPixels(nullptr, nullptr), drawn);

    const uint64_t generation = texture->getGeneration();
    label->setString("短");
    ASSERT_EQ(label->getTexture(), texture);
    EXPECT_GT(texture->getGeneration(), generation);
    label->getRenderedPixels(&w, &h);
    EXPECT_EQ(texture->getPixelsWide(), w);
    EXPECT_EQ(texture->getPixelsHigh(), h);
    label->setString("");
    EXPECT_EQ(label->getTexture(), nullptr);
}

TEST_F(WidgetTest, TextWidgetAdaptsToItsTextOrLaysItOutInItsArea) {
    auto* text = ui::Text::create("提示", "", 36);
    Label* reference = Label::createWithSystemFont("提示", "", 36);
    EXPECT_EQ(text->getContentSize(), reference->getContentSize());
    text->setString("提示提示");
    EXPECT_GT(text->getContentSize().width, reference->getContentSize().width);

    text->ignoreContentAdaptWithSize(false);
    text->setContentSize(Size(756, 275));
    text->setTextHorizontalAlignment(TextHAlignment::CENTER);
    text->setTextVerticalAlignment(TextVAlignment::CENTER);
    EXPECT_EQ(text->getContentSize(), Size(756, 275));
    EXPECT_EQ(text->getLabel()->getContentSize(), Size(756, 275));
    EXPECT_EQ(text->getString(), "提示提示");
}
