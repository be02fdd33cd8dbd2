#include <string>
#include <vector>

#include "ListsTestSupport.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/UIScale9Sprite.h"

using namespace cocos2d;
using cocos2d::ui::TextField;

namespace {

class TextInputTest : public ListsTest {
protected:
    void TearDown() override {
        // The fields call back (detached from the input method) as they
        // leave: that must happen while this fixture's lists still exist,
        // not when the base's frame pump tears the director down after them.
        if (page) page->removeAllChildren();
        pump.frames(1);
        ListsTest::TearDown();
    }

    // The typical owner's set-up, placed at (200, 500).
    TextInput* makeField(Size size = Size(600, 80)) {
        TextInput* input = TextInput::create(true);
        input->setContentSize(size);
        input->setFocusEnabled(true);
        input->setTextHorizontalAlignment(TextHAlignment::LEFT);
        input->setTextVerticalAlignment(TextVAlignment::CENTER);
        input->setFontSize(30);
        input->setPosition(Vec2(200, 500));
        input->setCallback([this, input](Ref* sender, TextField::EventType type) {
            events.push_back(type);
            texts.push_back(input->getString());
            senders.push_back(sender);
        });
        page->addChild(input);
        pump.frames(1);
        return input;
    }

    std::vector<TextField::EventType> events;
    std::vector<std::string> texts;
    std::vector<Ref*> senders;
};

TEST_F(TextInputTest, TypedTextReachesTheCallbackOnlyWhileFocused) {
    TextInput* input = makeField();
    EXPECT_FALSE(TextField::dispatchInsertText("lost"));
    FocusManager::setFocus(input);
    EXPECT_TRUE(input->getTextField()->isAttachedWithIME());
    EXPECT_TRUE(input->getSelectedBackground()->isVisible());
    EXPECT_FALSE(input->getNormalBackground()->isVisible());
    EXPECT_TRUE(TextField::dispatchInsertText("zerva"));
    EXPECT_TRUE(TextField::dispatchDeleteBackward());
    EXPECT_EQ(input->getString(), "zerv");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "zerv");
    EXPECT_EQ(events.back(), TextField::EventType::DELETE_BACKWARD);
    EXPECT_EQ(senders.back(), input->getTextField());

    auto* other = ui::Widget::create();
    other->setFocusEnabled(true);
    page->addChild(other);
    FocusManager::setFocus(other);
    EXPECT_FALSE(input->getTextField()->isAttachedWithIME());
    EXPECT_TRUE(input->getNormalBackground()->isVisible());
    EXPECT_FALSE(TextField::dispatchInsertText("more"));
    EXPECT_EQ(input->getString(), "zerv");
    EXPECT_EQ(events.back(), TextField::EventType::DETACH_WITH_IME);
}

TEST_F(TextInputTest, PasswordFieldWithLengthLimitKeepsTheRealTextUpToTheLimit) {
    TextInput* input = makeField();
    input->setPasswordEnabled(true);
    input->setMaxLengthEnabled(true);
    input->setMaxLength(6);
    FocusManager::setFocus(input);
    TextField::dispatchInsertText("abc");
    TextField::dispatchInsertText("密码12345");
    EXPECT_EQ(input->getString(), "abc密码1");
    EXPECT_EQ(texts.back(), "abc密码1");
    EXPECT_EQ(input->getTextField()->getShownText().find("abc"), std::string::npos);
}

TEST_F(TextInputTest, CharactersOutsideTheBasicPlaneEmptyTheField) {
    TextInput* input = makeField();
    FocusManager::setFocus(input);
    TextField::dispatchInsertText("abc");
    TextField::dispatchInsertText("\xF0\x9F\x98\x80");
    EXPECT_EQ(input->getString(), "");
    EXPECT_EQ(texts.back(), "");

    struct Case {
        const char* text;
        bool refused;
    };
    const Case cases[] = {
        {"Latin 123 !?", false},
        {"中文输入", false},
        {"\xE2\x82\xAC\xC2\xA9", false},  // euro sign, copyright sign
        {"a\xF0\x9F\x8E\xAE", true},      // video game emoji
    };
    // A byte that never occurs in UTF-8 counts too (the engine field already
    // turns such bytes into replacement characters before we see them).
    EXPECT_TRUE(TextInput::hasCharacterOutsideBasicPlane("\xF8"));
    for (const Case& c : cases) {
        EXPECT_EQ(TextInput::hasCharacterOutsideBasicPlane(c.text), c.refused) << c.text;
        input->setString("");
        TextField::dispatchInsertText(c.text);
        EXPECT_EQ(input->getString(), c.refused ? std::string() : std::string(c.text)) << c.text;
    }
}

TEST_F(TextInputTest, DefaultSkinInsetsTheClippingAreaAndAFixedTextAreaStays) {
    TextInput* input = makeField(Size(300, 66));
    EXPECT_EQ(input->getClippingArea()->getContentSize(), Size(280, 46));
    EXPECT_EQ(input->getClippingArea()->getPosition(), Vec2(10, 10));
    input->setTextArea(Rect(5, 6, 200, 30));
    input->setContentSize(Size(400, 80));
    EXPECT_EQ(input->getClippingArea()->getContentSize(), Size(200, 30));
    EXPECT_EQ(input->getClippingArea()->getPosition(), Vec2(5, 6));
    EXPECT_EQ(input->getTextField()->getContentSize(), Size(380, 60));

    // Without backgrounds there are no margins.
    TextInput* bare = TextInput::create("", "", 0);
    ASSERT_NE(bare, nullptr);
    bare->setContentSize(Size(300, 66));
    EXPECT_EQ(bare->getClippingArea()->getContentSize(), Size(300, 66));
    EXPECT_EQ(bare->getNormalBackground(), nullptr);
}

TEST_F(TextInputTest, OverLongSingleLineKeepsItsTypingEndVisible) {
    TextInput* input = makeField(Size(300, 66));
    const float clip = input->getClippingArea()->getContentSize().width;
    TextField* field = input->getTextField();
    input->setString("ab");
    EXPECT_EQ(field->getAnchorPoint(), Vec2::ZERO);
    std::string longText;
    while (Utils::getTextWidth(longText, 30) < clip * 2) {
        longText += "w";
    }
    input->setString(longText);
    EXPECT_EQ(field->getAnchorPoint(), Vec2(1, 0));
    EXPECT_FLOAT_EQ(field->getPositionX(), clip);
    EXPECT_FLOAT_EQ(field->getContentSize().width, Utils::getTextWidth(longText, 30));
    // Password mode measures the real text too.
    input->setPasswordEnabled(true);
    input->setString(longText);
    EXPECT_EQ(field->getAnchorPoint(), Vec2(1, 0));
}

TEST_F(TextInputTest, MultiLineGrowsUpwardsAndTakesEffectAtTheNextRelayout) {
    TextInput* input = makeField(Size(300, 66));
    std::string longText;
    while (Utils::getTextWidth(longText, 30) < 2000) {
        longText += "word ";
    }
    input->setMultiLine(true);
    TextField* field = input->getTextField();
    EXPECT_EQ(field->getAnchorPoint(), Vec2::ZERO);
    input->setString(longText);
    const Size clip = input->getClippingArea()->getContentSize();
    EXPECT_EQ(field->getAnchorPoint(), Vec2(1, 0));
    EXPECT_FLOAT_EQ(field->getContentSize().width, clip.width);
    EXPECT_GT(field->getContentSize().height, clip.height);
    // Back to one line: nothing moves until the next relayout.
    input->setMultiLine(false);
    EXPECT_FLOAT_EQ(field->getContentSize().width, clip.width);
    input->updateTextLayout();
    EXPECT_FLOAT_EQ(field->getContentSize().width, Utils::getTextWidth(longText, 30));
    input->setString("short");
    EXPECT_EQ(field->getAnchorPoint(), Vec2::ZERO);
}

} // namespace
