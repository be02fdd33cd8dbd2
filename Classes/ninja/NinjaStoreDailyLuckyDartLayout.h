// The transparent layer of the daily lucky draw in which the darts fly, and
// the draw's request side. A draw checks its price against the user's gold,
// blocks the screen, sends its request and launches one dart every half
// second; its answer is handled no earlier than two seconds after the
// request, then every dart runs up and brakes onto the slot the service
// answered, explodes, and the result dialog shows what was won. The client
// never picks a prize: darts land only on the answer's positions. A refresh
// loads the new board's pictures before it announces the board.
#pragma once

#include <memory>
#include <vector>

#include "api/records/calls_shop.h"
#include "base/CCRefPtr.h"
#include "core/LivenessToken.h"
#include "net/NetImageBatch.h"
#include "ui/Dialog.h"
#include "ui/UILayout.h"

class NinjaStoreDailyLuckyDart;

class NinjaStoreDailyLuckyDartLayout : public cocos2d::ui::Layout {
public:
    static constexpr int kTag = 101;
    static constexpr int kFirstDart = 1000;
    static constexpr float kLaunchInterval = 0.5f;
    static constexpr float kMinimumSpin = 2.0f;
    static constexpr const char* kBlockingDialogName = "NINJASTOREDAILYLUCKY_TRUNCATE_DIALOG";

    static NinjaStoreDailyLuckyDartLayout* create(const ptc::turntable_entity& turntable);
    // A draw the page leaves unfinished takes its blocking dialog along.
    ~NinjaStoreDailyLuckyDartLayout() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // The launch timer's tick: one pending dart leaves.
    void update(float) override;

    // "NINJASTORETRUN_CHOU": the price check, then the draw.
    void onTurnChou(int count);
    // "NINJASTORE_DAILYLUCK_REFRESH": the price check, then the refresh.
    void onRefresh();
    // Sends a draw of 1 or 10; refused while a draw's darts are still to
    // launch or on the track.
    void requestDraw(int count);
    // Brings the darts to rest on `positions` (one slot per dart in launch
    // order) and then shows `result`; no positions remove every dart and end
    // the draw.
    void landDarts(std::vector<int> positions, ptc::turn_ten_result_entity result, int count);
    void addDart(int slot);

    int getPendingDarts() const { return pendingDarts; }
    int getDartsOnTrack() const { return dartsOnTrack; }
    const ptc::turntable_entity& getTurntable() const { return turntable; }
    NinjaStoreDailyLuckyDart* getDart(int i) const;
    // A draw's request is out and its answer has not come yet.
    bool isWaitingForAnswer() const { return waitingForAnswer; }
    // The dialog that holds input off while a draw runs (null when none).
    Dialog* getBlockingDialog() const { return blocking.get(); }

    // The value of a stopped dart's user data, which its card reads.
    static void* stoppedMark();

protected:
    friend struct CreateNodeAccess;
    explicit NinjaStoreDailyLuckyDartLayout(const ptc::turntable_entity& turntable) : turntable(turntable) {}

private:
    struct DrawAnswer;
    bool checkPrice(const ptc::turn_button_entity& button) const;
    void onDrawAnswer(const std::shared_ptr<DrawAnswer>& answer);
    void stopDart(NinjaStoreDailyLuckyDart* dart, const std::shared_ptr<int>& landing,
                  const ptc::turn_ten_result_entity& result, int count);
    void closeBlockingDialog();
    void endDraw();
    void removeDarts();
    void onRefreshSuccess(const ptc::NinjaStoreRefresh::response& response);

    int pendingDarts = 0;
    int dartsOnTrack = 0;
    ptc::turntable_entity turntable;
    NetImageBatch imageBatch;
    ptc::NinjaStoreRefresh::response refreshed;
    cocos2d::RefPtr<Dialog> blocking;
    // The draw's least spin, in the scene's time (it runs with the darts):
    // an answer that comes earlier waits for its end.
    bool spinDone = false;
    std::shared_ptr<DrawAnswer> earlyAnswer;
    bool waitingForAnswer = false;
    LivenessToken alive;
};
