#include "account/QuestionListItemLayout.h"

#include <new>

#include "account/RegisterParts.h"
#include "core/CreateNode.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

QuestionListItemLayout* QuestionListItemLayout::create() {
    return createNode<QuestionListItemLayout>();
}

bool QuestionListItemLayout::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(kWidth, kHeight));
    highlight = addSelectedFrame();
    if (!highlight) return false;
    text = cocos2d::ui::Text::create("", "", 36);
    text->setTextColor(register_parts::kGrey);
    register_parts::place(text, this, Vec2(0, 0.5f), Vec2(22, kHeight / 2));
    setFocusEnabled(true);
    setTouchEnabled(true);
    return true;
}

void QuestionListItemLayout::setQuestion(ptc::safe_question_entity question) {
    if (text) text->setString(question.safe_question());
}

std::string QuestionListItemLayout::getQuestionText() const { return text ? text->getString() : std::string(); }
