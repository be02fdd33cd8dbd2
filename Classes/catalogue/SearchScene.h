#pragma once

#include <string>

#include "core/CreateNode.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class HotSearchNPlayList;
class SearchResultList;
class SoftPad;
class TextInput;
namespace cocos2d {
class EventListenerCustom;
}  // namespace cocos2d

// The search page: a keyword field with an on-screen keypad for the
// gamepad, a button to the category list, and beside them either the hot
// searches (while the field is empty) or the results of the field's text,
// searched anew on every change.
class SearchScene : public ZervaScene {
public:
    static constexpr const char* kInputEvent = "searchscene_input";
    static constexpr const char* kHotWordEvent = "searchscene_searchstring";

    static SearchScene* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Starts a search from the JSON text of an action parameter record
    // (keyword, startlevel, endlevel), just before or after the push. A text
    // without keyword and without a level range does nothing.
    void searchByActionParams(const std::string& json);

    TextInput* getTextInput() const { return textInput; }
    SoftPad* getSoftPad() const { return softPad; }
    SearchResultList* getResultList() const { return resultList; }
    HotSearchNPlayList* getHotList() const { return hotList; }
    cocos2d::ui::Button* getCategoryButton() const { return categoryButton; }

private:
    friend struct ::CreateNodeAccess;
    SearchScene() = default;
    // The pieces that init builds.
    bool addInputColumn();

    // The hot searches while the text is empty, else its results.
    void showAndSearch(const std::string& text);
    void onPadCharacter(int code);
    void onHotWord(const std::string& word);
    void onBack();

    TextInput* textInput = nullptr;
    SoftPad* softPad = nullptr;
    SearchResultList* resultList = nullptr;
    HotSearchNPlayList* hotList = nullptr;
    cocos2d::ui::Button* categoryButton = nullptr;
    cocos2d::EventListenerCustom* inputListener = nullptr;
    cocos2d::EventListenerCustom* hotWordListener = nullptr;
};
