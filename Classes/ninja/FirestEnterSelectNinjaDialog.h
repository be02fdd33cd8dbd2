// The picture guide laid over the role selection on the first visit: each
// step shows one picture and a transparent hot spot over the table cell the
// user should press (pressing it presses that cell's card). The role choice
// moves it on with the event "firest_enter_step_action", the step number in
// the user-data pointer. After step 9 the closing picture closes it, and
// 0.4 s later any key or gamepad button does too. Escape and B leave it at
// every step, also from the choices its steps open over it (they send
// "firest_enter_leave").
#pragma once

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class GridView;
namespace cocos2d {
class EventListenerCustom;
}  // namespace cocos2d

class FirestEnterSelectNinjaDialog : public Dialog {
public:
    static constexpr const char* kStepEvent = "firest_enter_step_action";
    static constexpr const char* kLeaveEvent = "firest_enter_leave";
    // How long after step 9 a key starts closing the guide.
    static constexpr float kKeyDelay = 0.4f;

    // table: the role selection's ninja table (not owned).
    static FirestEnterSelectNinjaDialog* create(cocos2d::Node* parent, GridView* table);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Steps 1 to 9; others are ignored.
    void onStep(int step);
    // Any released key or gamepad button closes the guide from now on.
    void enableKeys();
    // Presses the card of the table's cell; closes the guide when the table
    // has no such cell.
    void pressCell(int index);

    cocos2d::ui::ImageView* getGuideImage() const { return guideImage; }
    cocos2d::ui::Button* getFirstCellButton() const { return firstCellButton; }
    cocos2d::ui::Button* getSecondCellButton() const { return secondCellButton; }
    cocos2d::ui::Button* getSixthCellButton() const { return sixthCellButton; }
    cocos2d::ui::Button* getFinishButton() const { return finishButton; }
    // The picture the guide shows now.
    const std::string& getPicture() const { return picture; }

    // Sends the step to a guide on the screen.
    static void sendStep(int step);
    // Closes a guide on the screen.
    static void sendLeave();

protected:
    friend struct CreateNodeAccess;
    FirestEnterSelectNinjaDialog(cocos2d::Node* parent, GridView* ninjaTable) : Dialog(parent), table(ninjaTable) {}

private:
    void showPicture(const std::string& file);
    // At the end of the frame: every close comes from one of its handlers.
    void close();
    void moveFocus(cocos2d::ui::Button* from, cocos2d::ui::Button* to);

    GridView* table;
    cocos2d::ui::ImageView* guideImage = nullptr;
    cocos2d::ui::Button* firstCellButton = nullptr;
    cocos2d::ui::Button* secondCellButton = nullptr;
    cocos2d::ui::Button* sixthCellButton = nullptr;
    cocos2d::ui::Button* finishButton = nullptr;
    std::string picture;
    bool closing = false;
    // After step 9 and its delay.
    bool anyKeyCloses = false;
    // Registered while the guide is on the stage.
    cocos2d::EventListenerCustom* stepListener = nullptr;
    cocos2d::EventListenerCustom* leaveListener = nullptr;
};
