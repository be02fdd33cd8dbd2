#pragma once

#include "ui/UILayout.h"

namespace cocos2d {

// A page of the program. The director keeps a stack of these and shows the
// top one inside its single real Scene, beneath everything else added to
// that scene, so overlays and toasts outlive page changes.
class ZervaVirtualScene : public ui::Layout {
public:
    static ZervaVirtualScene* create();
    bool init() override;

    // A per-page flag the program sets on its catalogue pages; the engine
    // only stores it.
    void setVirtualSceneFlag(int flag) { virtualSceneFlag_ = flag; }
    int getVirtualSceneFlag() const { return virtualSceneFlag_; }

protected:
    ZervaVirtualScene();
    ~ZervaVirtualScene() override;

    int virtualSceneFlag_ = 0;
};

} // namespace cocos2d
