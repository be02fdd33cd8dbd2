#pragma once

// The process-wide queue of toasts. This first form is only created and
// released by the application; showing toasts grows here.
class ToastManager {
public:
    static ToastManager* getInstance();
    static void destroyInstance();

private:
    ToastManager() = default;
};
