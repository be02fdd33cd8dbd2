#include "core/UiThread.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"

namespace ui_thread {

void post(std::function<void()> task) { cocos2d::Director::runOnCocosThread(std::move(task)); }

void dispatch(std::string_view name, void* data) { dispatcher()->dispatchCustomEvent(name, data); }

cocos2d::EventDispatcher* dispatcher() { return cocos2d::Director::getInstance()->getEventDispatcher(); }

} // namespace ui_thread
