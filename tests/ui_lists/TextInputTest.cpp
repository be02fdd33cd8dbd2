#include <string>
#include <vector>

#include "ListsTestSupport.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCInputInjector.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIText.h"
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

// The texts of the toasts on the screen and waiting behind it.
std::vector<std::string> toastTexts() {
    std::vector<std::string> texts;
    const auto textOf = [](Toast* toast) {
        auto* text = dynamic_cast<ui::Text*>(toast->getChildByTag(Toast::kTextTag));
        return text ? text->getString() : std::string("<no text>");
    };
    for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
        if (auto* toast = dynamic_cast<Toast*>(child)) texts.push_back(textOf(toast));
    }
    for (Toast* waiting : ToastManager::getInstance()->getQueue()) texts.push_back(textOf(waiting));
    return texts;
}

const char* const kGrin = "\xF0\x9F\x98\x80";      // U+1F600
const char* const kGamepad = "\xF0\x9F\x8E\xAE";   // U+1F3AE

// A refused character typed or pasted (an emoji) is left out: what was typed
// before and around it stays as it was, typing goes on at its end, and the
// toast says why once per text that held one.
TEST_F(TextInputTest, CharactersOutsideTheBasicPlaneAreLeftOutAndTheRestStays) {
    TextInput* input = makeField();
    auto* injector = InputInjector::getInstance();
    const Size size = input->getContentSize();
    const Vec2 inside = input->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    touchDown(inside.x, inside.y);
    touchUp(inside.x, inside.y);
    ASSERT_TRUE(input->getTextField()->isAttachedWithIME()) << "a tap opens the field for typing";

    injector->insertText("hello world ");
    pump.frames(1);
    injector->insertText(kGrin);
    pump.frames(1);
    EXPECT_EQ(input->getString(), "hello world ");
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"不支持输入表情等特殊字符"});
    injector->insertText("again");
    pump.frames(1);
    EXPECT_EQ(input->getString(), "hello world again") << "typing goes on where it stood";
    EXPECT_EQ(texts.back(), "hello world again");

    struct Case {
        const char* what;
        std::string before;  // in the field already
        std::string typed;   // one insertion: a key's text or a paste
        int limit;           // 0: none
        std::string after;
        bool toast;
    };
    const Case cases[] = {
        {"pasted in the middle", "ab", std::string("cd") + kGrin + "ef", 0, "abcdef", true},
        {"several at once", "", std::string(kGrin) + "a" + kGamepad + kGrin + "b" + kGrin, 0, "ab", true},
        {"nothing but one", "abc", kGamepad, 0, "abc", true},
        {"Chinese kept whole", "中文", "输入法，标点。", 0, "中文输入法，标点。", false},
        {"up to three bytes", "", "\xE2\x82\xAC\xC2\xA9 \xEF\xBF\xBF", 0, "\xE2\x82\xAC\xC2\xA9 \xEF\xBF\xBF", false},
        // The limit counts characters, as the engine field counts them, and
        // only those the field takes.
        {"at the limit", "12345678", std::string("a") + kGrin + "b", 10, "12345678ab", true},
        {"past the limit", "1234567", std::string("中") + kGrin + "文字", 9, "1234567中文", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t shownBefore = toastTexts().size();
        input->setMaxLengthEnabled(c.limit > 0);
        input->setMaxLength(c.limit);
        input->setString(c.before);
        injector->insertText(c.typed);
        pump.frames(1);
        EXPECT_EQ(input->getString(), c.after);
        EXPECT_EQ(toastTexts().size() - shownBefore, c.toast ? 1u : 0u);
    }
}

// What an owner put in the field (a draft, a name from the server) loses
// its refused characters at the field's next event, not the rest with them.
TEST_F(TextInputTest, ARefusedCharacterAnOwnerSetGoesAtTheNextEventAlone) {
    TextInput* input = makeField();
    input->setString(std::string("draft ") + kGrin + " kept");
    FocusManager::setFocus(input);
    EXPECT_EQ(input->getString(), "draft  kept");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "draft  kept") << "the owner hears the text as it stays";
    EXPECT_EQ(toastTexts().size(), 1u);

    // A byte that never occurs in UTF-8 counts too; the characters of up to
    // three bytes never do.
    EXPECT_TRUE(TextInput::hasCharacterOutsideBasicPlane("\xF8"));
    EXPECT_FALSE(TextInput::hasCharacterOutsideBasicPlane("Latin 123 !? 中文输入 \xE2\x82\xAC"));
    std::string stray = "a\xF8" "b\xF0\x9F" "c";
    EXPECT_TRUE(TextInput::removeCharactersOutsideBasicPlane(stray));
    EXPECT_EQ(stray, "abc") << "a cut sequence goes with its lead byte";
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
