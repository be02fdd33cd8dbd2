// Asks for the name under which the service keeps a battle's video, shows
// the price in gold and the keeping rules, and hands the name, with its
// spaces removed, to its opener, who sends the request.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/LivenessToken.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class TextInput;
namespace cocos2d {
class Ref;
}  // namespace cocos2d

class SaveVideoDialog : public Dialog {
public:
    static constexpr int kNameLimit = 18;

    static SaveVideoDialog* create(cocos2d::Node* parent, std::string videoName, int goldCost);

    ~SaveVideoDialog() override { alive.end(); }

    bool init() override;
    void onEnter() override;

    void setCancelCallback(std::function<void(cocos2d::Ref*)> callback);
    void setSaveCallback(std::function<void(std::string)> callback);
    // Keeping the video costs gold: while the opener's request is under
    // way the save button refuses further presses. The opener marks the
    // request sent and answered.
    void setRequestInFlight(bool inFlight) { requestInFlight = inFlight; }
    bool isRequestInFlight() const { return requestInFlight; }

    const std::string& getVideoName() const { return videoName; }
    TextInput* getNameInput() const { return nameInput; }
    cocos2d::ui::Button* getSaveButton() const { return saveButton; }
    cocos2d::ui::Button* getCancelButton() const { return cancelButton; }
    // Reads true until the dialog is freed.
    LivenessToken::Share liveness() const { return alive.share(); }

private:
    friend struct CreateNodeAccess;
    SaveVideoDialog(cocos2d::Node* parent, std::string videoName, int goldCost)
        : Dialog(parent), videoName(std::move(videoName)), goldCost(goldCost) {}
    void onSave();
    void addPriceBadge();

    std::function<void(cocos2d::Ref*)> cancelCallback;
    std::string videoName;
    std::function<void(std::string)> saveCallback;
    cocos2d::ui::Layout* panelLayout = nullptr;
    cocos2d::ui::Button* cancelButton = nullptr;
    cocos2d::ui::Button* saveButton = nullptr;
    TextInput* nameInput = nullptr;
    int goldCost = 0;
    bool requestInFlight = false;
    LivenessToken alive;
};
