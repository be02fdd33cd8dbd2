#pragma once

#include <functional>
#include <string_view>

namespace cocos2d {
class EventDispatcher;
}

// The one way onto the UI thread and to its event dispatcher. Only the UI
// thread touches nodes, so a worker hands its result over with post(),
// holding copies of its data (and, for work that may outlive a node, the
// node's LivenessToken share).
namespace ui_thread {

// Runs the task on a later pass of the UI thread's loop; callable from any
// thread, and from the UI thread itself to run after the current handler.
// Handed over while no director runs, it waits for the next one; the end
// of a director drops what it has not run.
void post(std::function<void()> task);

// Dispatches a custom event to its listeners now. UI thread only.
void dispatch(std::string_view name, void* data = nullptr);

// The director's event dispatcher, where listeners are added and removed.
cocos2d::EventDispatcher* dispatcher();

} // namespace ui_thread
