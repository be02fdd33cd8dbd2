#pragma once

#include "ui/Dialog.h"

// The tips picture shown over the video player the first time a user opens
// it: centred, no shade, closed by a click on it or by the gamepad's B.
class FirestEnterPlayVideoSceneDialog : public Dialog {
public:
    static constexpr const char* kPicture = "image/firest_enter_playvideoscene_tips.png";

    // On `parent`; null: the running scene.
    static FirestEnterPlayVideoSceneDialog* create(cocos2d::Node* parent = nullptr);

    bool init() override;

protected:
    friend struct CreateNodeAccess;
    explicit FirestEnterPlayVideoSceneDialog(cocos2d::Node* parent) : Dialog(parent) {}
};
