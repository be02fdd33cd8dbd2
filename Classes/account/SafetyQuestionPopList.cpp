#include "account/SafetyQuestionPopList.h"

#include <new>

#include "account/SecurityParts.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIScale9Sprite.h"

using cocos2d::Size;
using cocos2d::Vec2;

SafetyQuestionPopList* SafetyQuestionPopList::create(cocos2d::Node* parent) {
    return createNode<SafetyQuestionPopList>(parent);
}

SafetyQuestionPopList::~SafetyQuestionPopList() = default;

bool SafetyQuestionPopList::init() {
    if (!Dialog::init()) return false;
    auto* background = cocos2d::ui::ImageView::create("pop_list_bk.png", cocos2d::ui::Widget::TextureResType::PLIST);
    background->ignoreContentAdaptWithSize(false);
    background->setScale9Enabled(true);
    background->setCapInsets(cocos2d::Rect(60, 30, 3, 37));
    background->setContentSize(Size(800, 540));
    setContent(background);
    background->setPosition(Vec2(960, 397));
    questionList = cocos2d::ui::ListView::create();
    questionList->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    questionList->ignoreContentAdaptWithSize(false);
    questionList->setContentSize(Size(790, 500));
    questionList->setAnchorPoint(Vec2::ZERO);
    questionList->setPosition(Vec2(5, 5));
    background->addChild(questionList);
    return true;
}

void SafetyQuestionPopList::setData(const ptc::GetQuestionList::response* response) {
    if (!response || response->all_safe_question().empty()) return;
    questionList->removeAllItems();
    questions = *response;
    for (const ptc::safe_question_entity& entry : questions.all_safe_question()) {
        auto* row = cocos2d::ui::Button::create("", "general_input_selected.png", "",
                                                cocos2d::ui::Widget::TextureResType::PLIST);
        row->ignoreContentAdaptWithSize(false);
        row->setScale9Enabled(true);
        row->setCapInsets(cocos2d::Rect(8, 8, 4, 59));
        row->setContentSize(Size(790, 76));
        row->setTitleFontSize(36);
        row->setTitleText(entry.safe_question());
        row->addClickEventListener([this](cocos2d::Ref*) { security_parts::closeLater(this); });
        row->onFocusChanged = [row](cocos2d::ui::Widget*, cocos2d::ui::Widget* gaining) {
            row->setBrightStyle(gaining == row ? cocos2d::ui::Widget::BrightStyle::HIGHLIGHT
                                               : cocos2d::ui::Widget::BrightStyle::NORMAL);
        };
        questionList->pushBackCustomItem(row);
    }
    if (!questionList->getItems().empty()) FocusManager::setFocus(questionList->getItem(0));
}

std::string SafetyQuestionPopList::getSelectedQuestion() const {
    const auto& entries = questions.all_safe_question();
    const ssize_t index = questionList->getCurSelectedIndex();
    if (index >= 0 && static_cast<size_t>(index) < entries.size()) return entries[static_cast<size_t>(index)].safe_question();
    if (questionList->getItems().empty()) {
        return Utils::getString("changequestion_changequestionbindquestion_chooseaquestion");
    }
    return entries.front().safe_question();
}
