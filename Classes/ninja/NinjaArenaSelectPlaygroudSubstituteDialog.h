// The arena's playground and substitute of the user's setting: the two
// chosen entries as large pictures with their names, each opening its
// choice dialog, and the button that saves the setting to the server.
//
// The dialog works on the caller's setting record through its pointer, so
// a pick in a choice dialog is the caller's at once, saved or not. The lists
// are the caller's until a purchase makes the dialog reload them; from then
// on it shows and hands out its own copies.
#pragma once

#include <vector>

#include "api/records/ninja.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class AnyImageView;
namespace cocos2d {
class EventListenerCustom;
}  // namespace cocos2d

class NinjaArenaSelectPlaygroudSubstituteDialog : public Dialog {
public:
    // The lists and the setting are the caller's and outlive the dialog.
    static NinjaArenaSelectPlaygroudSubstituteDialog* create(cocos2d::Node* parent,
                                                             std::vector<ptc::ninja_bg_entity>* backgrounds,
                                                             std::vector<ptc::ninja_sub_entity>* substitutes,
                                                             ptc::ninja_playground_entity* setting);
    ~NinjaArenaSelectPlaygroudSubstituteDialog() override;
    void onEnter() override;
    void onExit() override;
    bool init() override;

    // The lists shown and handed to the choice dialogs: the caller's, or
    // the dialog's own after a reload.
    std::vector<ptc::ninja_bg_entity>* getBackgrounds() const { return bgList; }
    std::vector<ptc::ninja_sub_entity>* getSubstitutes() const { return subList; }
    ptc::ninja_playground_entity* getSetting() const { return config; }

    cocos2d::ui::Button* getSubstituteButton() const { return substituteButton; }
    cocos2d::ui::Button* getPlaygroundButton() const { return playgroundButton; }
    cocos2d::ui::Button* getSaveButton() const { return saveButton; }
    AnyImageView* getSubstitutePicture() const { return substitutePicture; }
    AnyImageView* getPlaygroundPicture() const { return playgroundPicture; }
    cocos2d::ui::Text* getSubstituteName() const { return substituteName; }
    cocos2d::ui::Text* getPlaygroundName() const { return playgroundName; }
    cocos2d::ui::Text* getTitle() const;

private:
    friend struct CreateNodeAccess;
    NinjaArenaSelectPlaygroudSubstituteDialog(cocos2d::Node* parent, std::vector<ptc::ninja_bg_entity>* bg,
                                              std::vector<ptc::ninja_sub_entity>* sub,
                                              ptc::ninja_playground_entity* playground)
        : Dialog(parent), config(playground), bgList(bg), subList(sub), parentNode(parent) {}

    cocos2d::ui::Button* addGoodsButton(const cocos2d::Size& size, const cocos2d::Vec2& at, const char* defaultPicture,
                                        AnyImageView** picture);
    cocos2d::ui::Text* addName(float x);
    // The pictures and names of the setting's entries; an id that matches
    // nothing leaves its side as it was.
    void showChoice();
    void save();
    void reload();

    ptc::ninja_playground_entity* config;
    std::vector<ptc::ninja_bg_entity> ownBgList;
    std::vector<ptc::ninja_sub_entity> ownSubList;
    std::vector<ptc::ninja_bg_entity>* bgList;
    std::vector<ptc::ninja_sub_entity>* subList;
    cocos2d::Node* parentNode;
    AnyImageView* substitutePicture = nullptr;
    AnyImageView* playgroundPicture = nullptr;
    cocos2d::ui::Text* substituteName = nullptr;
    cocos2d::ui::Text* playgroundName = nullptr;
    cocos2d::ui::Layout* sheet = nullptr;
    cocos2d::ui::Button* substituteButton = nullptr;
    cocos2d::ui::Button* playgroundButton = nullptr;
    cocos2d::ui::Button* saveButton = nullptr;
    std::vector<cocos2d::EventListenerCustom*> listeners;
};
