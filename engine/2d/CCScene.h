#pragma once

#include "2d/CCNode.h"

namespace cocos2d {

// The director's one real scene. It holds the shown virtual scene at the
// bottom and, above it, whatever is added directly (dialogs, toasts).
class Scene : public Node {
public:
    static Scene* create();
    static Scene* createWithSize(const Size& size);

    bool init() override;
    bool initWithSize(const Size& size);
    Scene* getScene() const override { return const_cast<Scene*>(this); }

protected:
    Scene();
    ~Scene() override;
};

} // namespace cocos2d
