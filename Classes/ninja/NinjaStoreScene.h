// The ninja store: a column of categories on the left and the page of the
// selected one beside it (the daily lucky draw, the day's soul chips, the
// mystery scrolls, the user's scrolls). The first entry asks the server for
// the categories, preloads the draw's pictures, then builds one entry and
// one page per category; the first visit shows a two-picture guide.
#pragma once

#include <memory>

#include "api/records/calls_shop.h"
#include "core/LivenessToken.h"
#include "net/NetImageBatch.h"
#include "ui/ZervaScene.h"

class ProcessWidget;

class NinjaStoreScene : public ZervaScene {
public:
    static constexpr int kCategoryContainerTag = 1001;
    static constexpr int kFirstPageTag = 5000;
    static constexpr float kFirstEntryY = 890;
    static constexpr float kEntryStep = 88;

    static NinjaStoreScene* create();
    bool init() override;
    void onEnter() override;

    cocos2d::Node* getCategoryContainer() const { return categories; }
    // The page of the k-th shown category, or null.
    cocos2d::Node* getPage(int index) const { return getChildByTag(kFirstPageTag + index); }

protected:
    friend struct CreateNodeAccess;
    NinjaStoreScene() = default;
    ~NinjaStoreScene() override { alive.end(); }

private:
    void requestStore();
    void onStoreResult(int code, ptc::NinjaStore::response* response);
    void buildStore();
    void showPage(int index);

    bool requested = false;
    NetImageBatch imageLoader;
    ptc::NinjaStore::response store;
    cocos2d::Node* categories = nullptr;
    ProcessWidget* loading = nullptr;
    LivenessToken alive;
};
