#pragma once

#include <string>
#include <vector>

#include "api/records/calls_arena.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class DanmakuView;
class TextInput;

// Types a bullet comment for the video being played and sends it with the
// second at which it is to appear: a random second from 1 to 15 that a
// short video has, the opening second for a compete video, and for a fight
// video that second but at least five seconds before the end. A default
// text of the video's is put in at opening; the change button takes another.
class SendDanmuDialog : public Dialog {
public:
    // The longest comment, in UTF-16 code units.
    static constexpr size_t kMaxUnits = 30;

    static SendDanmuDialog* create(int videoId, int showTime, int kind, std::vector<std::string> danmus,
                                   DanmakuView* danmakuView);

    ~SendDanmuDialog() override;
    bool init() override;
    void onEnter() override;

    // The video's length in milliseconds (0: unknown); its whole seconds
    // bound a fight video's comment.
    void setDurationMs(int milliseconds) {
        durationMs = milliseconds;
        duration = milliseconds / 1000;
    }
    int getDuration() const { return duration; }
    int getShowTime() const { return showTime; }
    int getDanmuIndex() const { return danmuIndex; }

    void sendDanmu(std::string text);
    void onSendAnswer(int code, const std::string& body, ptc::ret_msg_response* response, const std::string& text);
    void changeDanmu();

    TextInput* getInput() const { return input; }
    cocos2d::ui::Button* getChangeButton() const { return changeButton; }
    cocos2d::ui::Button* getCancelButton() const { return cancelButton; }
    cocos2d::ui::Button* getSubmitButton() const { return submitButton; }

private:
    friend struct CreateNodeAccess;
    SendDanmuDialog(int id, int second, int kind, std::vector<std::string> texts, DanmakuView* view)
        : Dialog(nullptr), danmus(std::move(texts)), videoId(id), videoKind(kind), showTime(second),
          danmakuView(view) {}

    void putDefaultText();

    int duration = 0;
    int durationMs = 0;
    std::vector<std::string> danmus;
    int danmuIndex = 0;
    int videoId = 0;
    int videoKind = 0;
    int showTime = 0;
    cocos2d::ui::Layout* contentLayout = nullptr;
    DanmakuView* danmakuView = nullptr;
    TextInput* input = nullptr;
    cocos2d::ui::Button* changeButton = nullptr;
    cocos2d::ui::Button* cancelButton = nullptr;
    cocos2d::ui::Button* submitButton = nullptr;
};
