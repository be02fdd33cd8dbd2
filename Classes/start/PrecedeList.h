#pragma once

#include <string>
#include <vector>

#include "base/CCRef.h"

class DialogWaiting;
class PrecedeListItem;
class PrecedeParam;

// A pre-start chain: items run strictly one after another, each item's
// success goes to the parameter object under the item's name, and the
// first failure ends the chain. The parameter object hears
// "PRECEDELIST_START" before the first item and "PRECEDELIST_END" after the
// last report, in every case.
//
//   auto* list = PrecedeList::create(PrecedeParamHelper<GameSceneParam>::create(getter, setter));
//   list->add(GamePrecedeGameInfoItem::create());
//   list->add(GamePrecedeStartupGameItem::create());
//   list->start(PrecedeList::kWithWaitingDialog);
//
// Every `Do` runs on the chain's own worker thread, the next one only after
// the previous item has reported (from whatever thread) and its `Do` has
// returned; so the parameter object is never used from two threads at once.
// Each item is released on the UI thread once it is done, the items after a
// failure when the chain stops; an item that reports a second time is
// logged and not heard. There is no overall time limit: every item reports.
class PrecedeList : public cocos2d::Ref {
public:
    static constexpr bool kWithWaitingDialog = true;
    static constexpr bool kOnThisThread = false;

    static PrecedeList* create(PrecedeParam* param);
    ~PrecedeList() override;
    virtual bool init() { return true; }

    // Before start; the order of adding is the order of running.
    void add(PrecedeListItem* item);
    // The names of the items added, in running order (before the start).
    std::vector<std::string> itemNames() const;
    // With the waiting dialog: the chain runs on its worker while the dialog
    // covers the screen (from any thread; the dialog is made on the UI
    // thread). Without: it runs on the calling thread, which it blocks until
    // the chain has ended, so that is refused on the UI thread. A list runs
    // once.
    void start(bool withWaitingDialog);

    // Lists in existence, running or not yet freed: a test ends its case
    // once this is 0, so no chain outlives the director it runs on.
    static int liveCount();

private:
    struct Steps;

    friend struct CreateNodeAccess;
    explicit PrecedeList(PrecedeParam* param);
    void run(DialogWaiting* dialog);
    static void releaseOnUiThread(cocos2d::Ref* object);

    PrecedeParam* param;
    // Each held by one reference until the run gives it back (then null).
    std::vector<PrecedeListItem*> items;
    bool started = false;
};
