/*
 * Drives a text field through the platform's text input and checks the string it holds, the text
 * it shows and the events it reports; the last two tests lay out a rich text and a loading bar on
 * the plain widget fixture. Typed text arrives through the static dispatch calls, which go to
 * whichever field is attached, or through insertText on the field itself. The fixture gathers the
 * field's events in order, so a test can compare the whole sequence or clear it before the step it
 * is about.
 */
#include "WidgetTestSupport.h"

#include "2d/CCLabel.h"
#include "platform/CCGLView.h"
#include "2d/CCSpriteFrameCache.h"
#include "ui/CocosGUI.h"

#include <vector>

using namespace cocos2d;
using ui::TextField;

class TextEntry : public WidgetTest {
protected:
    // The base set-up has to run first, as it creates the page that the field is added to.
    void SetUp() override {
        WidgetTest::SetUp();
        // The first argument is the placeholder, which getShownText gives while the string is
        // empty.
        field = TextField::create("请输入", "", 30);
        field->setPosition(Vec2(300, 300));
        field->addEventListener([this](Ref*, TextField::EventType type) { events.push_back(type); });
        page->addChild(field);
        pump.frames(1);
    }

    void TearDown() override {
        // The director outlives this fixture's members; the field must not report into them.
        field->addEventListener(nullptr);
        WidgetTest::TearDown();
    }

    TextField* field = nullptr;
    std::vector<TextField::EventType> events;
};

TEST_F(TextEntry, TakesTypedTextOnlyWhileAttached) {
    // With no field attached nothing takes the text: the dispatch returns false, and the string
    // stays empty.
    EXPECT_FALSE(TextField::dispatchInsertText("abc"));
    EXPECT_EQ(field->getString(), "");
    EXPECT_EQ(field->getShownText(), "请输入");

    field->attachWithIME();
    EXPECT_TRUE(field->isAttachedWithIME());
    EXPECT_EQ(TextField::getAttachedField(), field);
    EXPECT_TRUE(Director::getInstance()->getOpenGLView()->isIMEKeyboardOpen());
    EXPECT_TRUE(TextField::dispatchInsertText("ab中"));
    EXPECT_EQ(field->getString(), "ab中");
    // The last character is three bytes long in UTF-8, and one delete takes all of it, leaving
    // "ab" and no broken sequence.
    EXPECT_TRUE(TextField::dispatchDeleteBackward());
    EXPECT_EQ(field->getString(), "ab");
    field->detachWithIME();
    EXPECT_FALSE(Director::getInstance()->getOpenGLView()->isIMEKeyboardOpen());
    EXPECT_FALSE(TextField::dispatchInsertText("x"));
    // The refused "abc" and "x" leave no event. One insertion reports twice, first INSERT_TEXT and
    // then TYPED_TEXT_INSERTED, while a deletion reports once.
    EXPECT_EQ(events, (std::vector<TextField::EventType>{TextField::EventType::ATTACH_WITH_IME,
                                                         TextField::EventType::INSERT_TEXT,
                                                         TextField::EventType::TYPED_TEXT_INSERTED,
                                                         TextField::EventType::DELETE_BACKWARD,
                                                         TextField::EventType::DETACH_WITH_IME}));
}

TEST_F(TextEntry, TapAttachesAndAnotherFieldTakesTheInputOver) {
    // Taps are given in world coordinates, so the middle of the field's own box is converted
    // first.
    tap(field->convertToWorldSpace(Vec2(field->getContentSize().width / 2, field->getContentSize().height / 2)));
    EXPECT_TRUE(field->isAttachedWithIME());
    auto* other = TextField::create();
    page->addChild(other);
    // Only one field holds the input: attaching the second detaches the first.
    other->attachWithIME();
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_EQ(TextField::getAttachedField(), other);
    other->removeFromParent();
    EXPECT_EQ(TextField::getAttachedField(), nullptr) << "a field leaving the screen lets go of the input";
}

TEST_F(TextEntry, MaximumLengthCountsCharactersAndPasswordMasksThem) {
    field->setMaxLengthEnabled(true);
    field->setMaxLength(4);
    field->attachWithIME();
    field->insertText("中文");
    // Two characters are in already, six bytes of them, so a limit of 4 characters has room for
    // "ab" and drops the "c".
    field->insertText("abc");
    EXPECT_EQ(field->getString(), "中文ab");
    EXPECT_EQ(field->getStringLength(), 4);
    // The earlier insertions have reported by now; without clearing them the check below could not
    // speak for "z" alone.
    events.clear();
    field->insertText("z");
    EXPECT_TRUE(events.empty()) << "a refused character reports nothing";
    field->setPasswordEnabled(true);
    // One asterisk stands for each character, not each byte: "中文ab" is eight bytes and shows four.
    EXPECT_EQ(field->getShownText(), "****");
    EXPECT_EQ(field->getTextRenderer()->getString(), "****");
    // The limit holds for a string set by the program too, which is cut to its first four
    // characters.
    field->setString("longer than four");
    EXPECT_EQ(field->getString(), "long");
}

TEST_F(TextEntry, ReturnKeyEndsTheInputAndTypesAreKept) {
    field->setInputType(TextField::INPUT_EMAIL);
    field->setReturnType(TextField::RETURN_DONE);
    // The getters return plain numbers, so renumbering either constant fails here.
    EXPECT_EQ(field->getInputType(), 2);
    EXPECT_EQ(field->getReturnType(), 1);
    field->attachWithIME();
    // The newline acts as the return key: it ends the input and is not stored in the string.
    field->insertText("me@x\n");
    EXPECT_EQ(field->getString(), "me@x");
    EXPECT_FALSE(field->isAttachedWithIME());
}

// A chat's input, whose return key sends: the field stays attached, so
// the next text is typed into it.
TEST_F(TextEntry, ASendingReturnKeyLeavesTheFieldTakingText) {
    field->setReturnType(TextField::RETURN_SEND);
    field->attachWithIME();
    field->insertText("你好\n");
    EXPECT_EQ(field->getString(), "你好");
    EXPECT_TRUE(field->isAttachedWithIME());
    // Emptying the string does not detach the field, so the next dispatched text still reaches it.
    field->setString("");
    EXPECT_TRUE(TextField::dispatchInsertText("再见"));
    EXPECT_EQ(field->getString(), "再见");
}

TEST_F(WidgetTest, RichTextLaysOutLazilyAndWrapsAtItsWidth) {
    auto* rich = ui::RichText::create();
    rich->pushBackElement(ui::RichElementText::create(1, Color3B::WHITE, 255, "开始游戏(", "", 36));
    rich->pushBackElement(ui::RichElementImage::create(2, Color3B::WHITE, 255, "loading_dot.png", "",
                                                       ui::Widget::TextureResType::PLIST));
    rich->pushBackElement(ui::RichElementText::create(3, Color3B::WHITE, 255, "12)", "", 36));
    EXPECT_TRUE(rich->isFormatTextDirty());
    // The image element was made from a frame name alone; the sheet that holds the frame is added
    // before formatText builds the nodes.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("image/texturepacker.plist");
    rich->formatText();
    EXPECT_FALSE(rich->isFormatTextDirty());
    ASSERT_EQ(rich->getRenderedNodes().size(), 3);
    const float first = rich->getRenderedNodes().at(0)->getContentSize().width;
    // The picture starts where the first text ends, with no gap between them.
    EXPECT_FLOAT_EQ(rich->getRenderedNodes().at(1)->getPositionX(), first);
    const Size oneLine = rich->getContentSize();
    EXPECT_GT(oneLine.width, first + 16.0f);

    auto* wrapped = ui::RichText::create();
    // Until this is turned off a set content size is ignored, and the width below would not wrap
    // the text.
    wrapped->ignoreContentAdaptWithSize(false);
    wrapped->setContentSize(Size(oneLine.width * 0.6f, 200));
    wrapped->pushBackElement(ui::RichElementText::create(1, Color3B::WHITE, 255, "开始游戏(", "", 36));
    wrapped->pushBackElement(ui::RichElementText::create(3, Color3B::WHITE, 255, "一二三四五六", "", 36));
    page->addChild(wrapped);
    pump.frames(1);   // drawing formats it
    EXPECT_FALSE(wrapped->isFormatTextDirty());
    // Both start far outside the page, so the first node replaces them.
    float lowest = 1e9f;
    float highest = -1e9f;
    for (Node* node : wrapped->getRenderedNodes()) {
        EXPECT_LE(node->getPositionX() + node->getContentSize().width, oneLine.width * 0.6f + 0.5f);
        lowest = std::min(lowest, node->getPositionY());
        highest = std::max(highest, node->getPositionY());
    }
    EXPECT_GT(highest - lowest, 30.0f) << "the text went on a second line";
}

TEST_F(WidgetTest, LoadingBarShowsItsPercentFromTheChosenSide) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("image/texturepacker.plist");
    auto* bar = ui::LoadingBar::create("button_pressed.png", ui::Widget::TextureResType::PLIST, 25);
    bar->setScale9Enabled(true);
    bar->setContentSize(Size(1000, 10));
    // At a width of 1000 one percent is 10 units, so 25 percent covers 250 from the left edge.
    EXPECT_EQ(bar->getShownRect(), Rect(0, 0, 250, 10));
    EXPECT_EQ(bar->getBarRenderer()->getContentSize(), Size(250, 10));
    bar->setDirection(ui::LoadingBar::Direction::RIGHT);
    bar->setPercent(140);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100.0f);
    bar->setPercent(40);
    // From the right, 40 percent is 400 wide and begins at 1000 - 400 = 600.
    EXPECT_EQ(bar->getShownRect(), Rect(600, 0, 400, 10));
    // A percent below zero leaves nothing to show, and the renderer is hidden.
    bar->setPercent(-5);
    EXPECT_FALSE(bar->getBarRenderer()->isVisible());
}
