// Placeholder: the arena's playground and substitute of the user's setting; an empty dialog until the ninja mode builds it.
#pragma once

#include <vector>

#include "api/records/ninja.h"
#include "ui/Dialog.h"

class NinjaArenaSelectPlaygroudSubstituteDialog : public Dialog {
public:
    // The lists and the setting are the caller's and outlive the dialog.
    static NinjaArenaSelectPlaygroudSubstituteDialog* create(cocos2d::Node* parent,
                                                             std::vector<ptc::ninja_bg_entity>* backgrounds,
                                                             std::vector<ptc::ninja_sub_entity>* substitutes,
                                                             ptc::ninja_playground_entity* setting);

    std::vector<ptc::ninja_bg_entity>* getBackgrounds() const { return backgrounds; }
    std::vector<ptc::ninja_sub_entity>* getSubstitutes() const { return substitutes; }
    ptc::ninja_playground_entity* getSetting() const { return setting; }

private:
    NinjaArenaSelectPlaygroudSubstituteDialog(cocos2d::Node* parent, std::vector<ptc::ninja_bg_entity>* bg,
                                              std::vector<ptc::ninja_sub_entity>* sub,
                                              ptc::ninja_playground_entity* playground)
        : Dialog(parent), backgrounds(bg), substitutes(sub), setting(playground) {}

    std::vector<ptc::ninja_bg_entity>* backgrounds;
    std::vector<ptc::ninja_sub_entity>* substitutes;
    ptc::ninja_playground_entity* setting;
};
