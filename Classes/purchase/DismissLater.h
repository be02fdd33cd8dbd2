// Closing a purchase dialog from inside one of its own click handlers: the
// dialog closes on the UI thread's next turn, once the handler and the
// dispatch of its event have finished, and stays alive until then.
#pragma once

class Dialog;

void dismissLater(Dialog* dialog);
