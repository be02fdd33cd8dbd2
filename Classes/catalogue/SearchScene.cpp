/*
 * Builds the search page and turns its kinds of input into searches of the result list. Letters
 * from the text field, characters from the soft pad and chosen hot words meet in one method, which
 * shows either the hot list or the results and passes the keyword on as JSON. The pad and the hot
 * list reach the page through named custom events, heard only between entering and leaving. A
 * search given as action parameters goes to the result list directly. The result list ignores
 * searches while it is hidden, so it is made visible before each one.
 */
#include "catalogue/SearchScene.h"

#include <cstdint>
#include <new>

#include "api/records/messages.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "catalogue/GameListScene.h"
#include "catalogue/HotSearchNPlayList.h"
#include "catalogue/SearchResultList.h"
#include "core/CreateNode.h"
#include "core/Utf16.h"
#include "core/Utils.h"
#include "platform/CCGLView.h"
#include "ui/PageHeader.h"
#include "ui/SoftPad.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::TextField;
using cocos2d::ui::Widget;

namespace {

constexpr int kActionOpened = 28;
constexpr int kBackspace = 8;
const cocos2d::Color4B kPlaceholderColour(136, 142, 152, 255);

// Content adaptation has to be off before the size is set; otherwise the widget would take the
// size of its picture instead of the given one.
ImageView* stretchedFrame(const char* frame, const Size& size, const Vec2& centre) {
    ImageView* image = ImageView::create(frame, Widget::TextureResType::PLIST);
    image->setScale9Enabled(true);
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    image->setAnchorPoint(Vec2(0.5f, 0.5f));
    image->setPosition(centre);
    return image;
}

}  // namespace

SearchScene* SearchScene::create() {
    return createNode<SearchScene>();
}

// Fails as soon as the field, the pad or one of the lists cannot be made. The other methods rely
// on this and use textInput, resultList and hotList without a check.
bool SearchScene::init() {
    if (!ZervaScene::init()) return false;
    setVirtualSceneFlag(1);

    addChild(stretchedFrame("searchscene_leftbg.png", Size(518, 1080), Vec2(259, 540)));
    addChild(stretchedFrame("searchscene_middleline.png", Size(2, 1080), Vec2(519, 540)));
    addChild(stretchedFrame("searchscene_text_bg.png", Size(374, 66), Vec2(277, 986)));

    if (!addInputColumn()) return false;

    // Both lists stand at the same place and only one is meant to show. The page opens with an
    // empty field, so the results start hidden and the hot list visible.
    resultList = SearchResultList::create();
    if (!resultList) return false;
    resultList->setContentSize(Size(1264, 896));
    resultList->setPosition(Vec2(560, 120));
    resultList->setVisible(false);
    addChild(resultList);

    hotList = HotSearchNPlayList::create();
    if (!hotList) return false;
    hotList->setContentSize(Size(1264, 840));
    hotList->setAnchorPoint(Vec2::ZERO);
    hotList->setPosition(Vec2(560, 120));
    // Has to be the name that onEnter listens for, or a chosen word would not reach the field.
    hotList->setTagEventName(kHotWordEvent);
    addChild(hotList);

    page_header::addKeyHints(this, {1004, 1005, 1016});

    setBackEnabled(true);
    setBackCallback([this] { onBack(); });
    Utils::reportAction(kActionOpened, "");
    return true;
}

// The left column: the typed words, the tip under them, the soft keyboard and the category button.
bool SearchScene::addInputColumn() {
    // The clip has the size of the field and cuts off whatever is drawn outside it, so a long
    // keyword does not run over the rest of the column.
    cocos2d::ui::Layout* clip = cocos2d::ui::Layout::create();
    clip->setClippingEnabled(true);
    clip->ignoreContentAdaptWithSize(false);
    clip->setContentSize(Size(300, 66));
    clip->setAnchorPoint(Vec2::ZERO);
    clip->setPosition(Vec2(160, 953));
    addChild(clip);
    textInput = TextInput::create("general_empty.png", "general_empty.png", 1);
    if (!textInput) return false;
    textInput->setContentSize(Size(300, 66));
    textInput->setAnchorPoint(Vec2::ZERO);
    textInput->setPosition(Vec2::ZERO);
    textInput->setFontSize(36);
    textInput->setTextColor(cocos2d::Color4B(255, 255, 255, 255));
    textInput->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    textInput->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    textInput->setPlaceHolderColor(kPlaceholderColour);
    // Only inserting and deleting change the text. The attach and detach events, which onEnter and
    // onExit cause through the IME, must not start a search.
    textInput->setCallback([this](cocos2d::Ref*, TextField::EventType type) {
        if (type == TextField::EventType::DELETE_BACKWARD || type == TextField::EventType::TYPED_TEXT_INSERTED) {
            showAndSearch(textInput->getString());
        }
    });
    clip->addChild(textInput);

    cocos2d::ui::Text* tip = cocos2d::ui::Text::create(Utils::getString("search_searchtip"), "", 32);
    tip->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
    tip->setAnchorPoint(Vec2(0.5f, 0));
    tip->setPosition(Vec2(277, 906));
    addChild(tip);

    softPad = SoftPad::create();
    if (!softPad) return false;
    softPad->setContentSize(Size(418, 545));
    softPad->setAnchorPoint(Vec2::ZERO);
    softPad->setPosition(Vec2(60, 294));
    // The pad sends its characters under this name, and onPadCharacter receives them through the
    // listener added in onEnter.
    softPad->setEventName(kInputEvent);
    addChild(softPad);

    categoryButton = cocos2d::ui::Button::create("seachscene_category_normal.png", "seachscene_category_press.png", "",
                                                 Widget::TextureResType::PLIST);
    categoryButton->setScale9Enabled(true);
    categoryButton->ignoreContentAdaptWithSize(false);
    categoryButton->setContentSize(Size(302, 128));
    categoryButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    categoryButton->setPosition(Vec2(280, 152));
    categoryButton->setTitleFontSize(36);
    categoryButton->setTitleText(Utils::getString("search_category"));
    categoryButton->setFocusEnabled(true);
    // Nothing of this page is captured. If the category page cannot be made, the click does
    // nothing.
    categoryButton->addClickEventListener([](cocos2d::Ref*) {
        if (GameListScene* list = GameListScene::create()) cocos2d::Director::getInstance()->pushScene(list);
    });
    addChild(categoryButton);
    return true;
}

// Custom listeners are not tied to a node's place in the scene graph, so they are added on each
// entry and removed on each exit. Otherwise a search page lying under another scene would go on
// reacting to the events.
void SearchScene::onEnter() {
    ZervaScene::onEnter();
    cocos2d::EventDispatcher* dispatcher = getEventDispatcher();
    inputListener = dispatcher->addCustomEventListener(kInputEvent, [this](cocos2d::EventCustom* event) {
        // The character code travels in the pointer value itself, so nothing is dereferenced;
        // going through intptr_t keeps the conversion from pointer to int valid.
        onPadCharacter(static_cast<int>(reinterpret_cast<intptr_t>(event->getUserData())));
    });
    hotWordListener = dispatcher->addCustomEventListener(kHotWordEvent, [this](cocos2d::EventCustom* event) {
        // Unlike the pad's event, this one points to a std::string. An event without data is
        // ignored.
        if (const auto* word = static_cast<const std::string*>(event->getUserData())) onHotWord(*word);
    });
    // Only a pad that enters without showing its focus leaves room for the
    // hint in the field.
    if (softPad && !softPad->isFocusShownOnEnter()) {
        textInput->setPlaceHolderColor(kPlaceholderColour);
        textInput->setPlaceHolder(Utils::getString("search_textinput_hint"));
    }
    // The keyword field is the page's one text field: typed letters go into
    // it at once, while the keys and the pad keep moving over the keypad.
    textInput->getTextField()->attachWithIME();
}

void SearchScene::onExit() {
    cocos2d::EventDispatcher* dispatcher = getEventDispatcher();
    // Both pointers are cleared after the removal, since the dispatcher may free the listeners and
    // the next entry sets new ones.
    for (cocos2d::EventListenerCustom** listener : {&inputListener, &hotWordListener}) {
        if (*listener) dispatcher->removeEventListener(*listener);
        *listener = nullptr;
    }
    // A page over this one (or none) takes no letters into the hidden field.
    textInput->getTextField()->detachWithIME();
    if (cocos2d::GLView* view = cocos2d::Director::getInstance()->getOpenGLView()) view->setIMEKeyboardState(false);
    ZervaScene::onExit();
}

// Does not go through showAndSearch, which passes on a keyword alone and shows the hot list for an
// empty one: a search by levels would be lost there.
void SearchScene::searchByActionParams(const std::string& json) {
    ptc::action_params_entity params;
    params.parse(json);
    if (params.keyword().empty() && params.startlevel() < 1 && params.endlevel() < 1) return;
    resultList->setVisible(true);
    // As given: a level range searches without a keyword.
    resultList->search(json);
    hotList->setVisible(false);
    textInput->setString(params.keyword());
}

void SearchScene::showAndSearch(const std::string& text) {
    // Only the visibility changes here. The result list keeps its last text and tiles until the
    // next search replaces them.
    if (text.empty()) {
        resultList->setVisible(false);
        hotList->setVisible(true);
        return;
    }
    hotList->setVisible(false);
    resultList->setVisible(true);
    // Wrapping the keyword in the record gives the result list the same kind of text that
    // searchByActionParams hands it.
    ptc::action_params_entity params;
    params.set_keyword(text);
    resultList->search(params.toJsonString());
}

// Code 65 appends "A" and code 8 removes the last unit. Codes that are neither backspace nor
// printable ASCII, such as 10, return without touching the text or starting a search.
void SearchScene::onPadCharacter(int code) {
    std::string text = textInput->getString();
    if (code == kBackspace) {
        // One UTF-16 unit: a Chinese character goes whole, not byte by byte.
        std::u16string units = Utf16::fromUtf8(text);
        // Calling pop_back on an empty string is undefined, and with nothing to delete there is
        // nothing new to search.
        if (units.empty()) return;
        // "ab中" is five bytes in UTF-8 but three units here, so one backspace leaves "ab".
        units.pop_back();
        text = Utf16::toUtf8(units);
    } else if (code >= 0x20 && code <= 0x7e) {
        text.push_back(static_cast<char>(code));
    } else {
        return;
    }
    textInput->setString(text);
    showAndSearch(text);
}

void SearchScene::onHotWord(const std::string& word) {
    resultList->setFromHotSearch(true);
    textInput->setString(word);
    showAndSearch(word);
}

// The first back closes an open Char5Pad and stays on the page; with none open, back leaves the
// page.
void SearchScene::onBack() {
    if (softPad && softPad->isChar5PadShown()) {
        softPad->hideChar5Pad();
        return;
    }
    cocos2d::Director::getInstance()->popScene();
}
