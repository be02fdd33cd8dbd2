#pragma once

#include <string>
#include <vector>

#include "api/records/calls_arena.h"
#include "core/CreateNode.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class DialogMessage;
class UpdateVideoNameDialog;

// The four actions on one of the user's own saved battle videos: watch,
// share (a QR code of its link), rename and delete. The dialog closes as
// soon as an action is chosen.
//
// A rename or delete is answered after the dialog has gone, so its handlers
// hold only the page's list and the video's fight id. The list lives in the
// page, which the waiting request holds while the answer is outstanding;
// the handler looks the video up by its fight id when the answer comes (a
// page appended or a video deleted meanwhile moves it) and leaves the list
// alone when the video is no longer in it.
class ProcessBattleVideoDialog : public Dialog {
public:
    enum Action { kWatch = 0, kShare = 1, kRename = 2, kDelete = 3 };
    static constexpr int kListTag = 1001;

    static ProcessBattleVideoDialog* create(std::vector<ptc::arena_video_entity>* videos, int index);

    bool init() override;
    void onEnter() override;

    void onAction(int action);

    static void requestDelete(std::vector<ptc::arena_video_entity>* videos, int fightId, DialogMessage* confirmation);
    static void onDeleteResult(std::vector<ptc::arena_video_entity>* videos, int fightId, int code,
                               ptc::ret_msg_response* response);
    static void requestRename(std::vector<ptc::arena_video_entity>* videos, int fightId, std::string name,
                              UpdateVideoNameDialog* renameDialog);
    static void onRenameResult(std::vector<ptc::arena_video_entity>* videos, int fightId, const std::string& name,
                               int code, ptc::ret_msg_response* response);
    // The QR link of a video: its share link's QR form, else the service's site.
    static std::string shareLink(const ptc::arena_video_entity& video);

private:
    friend struct ::CreateNodeAccess;
    ProcessBattleVideoDialog(std::vector<ptc::arena_video_entity>* list, int at)
        : Dialog(nullptr), videos(list), index(at) {}

    void watch(const ptc::arena_video_entity& video);
    void share(const ptc::arena_video_entity& video);
    void rename(const ptc::arena_video_entity& video);
    void confirmDelete(const ptc::arena_video_entity& video);

    std::vector<ptc::arena_video_entity>* videos;
    int index;
    cocos2d::ui::Widget* watchRow = nullptr;
};
