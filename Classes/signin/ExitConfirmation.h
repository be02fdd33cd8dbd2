// The question whether to leave the client, which the welcome scene and the
// home page ask on their back key: "common_cancel" (focused) closes it, B
// closes it too, "common_sure" ends the application.
#pragma once

namespace cocos2d {
class Node;
}

class DialogMessage;

DialogMessage* confirmClientExit(cocos2d::Node* over);
