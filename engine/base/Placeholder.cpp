// Keeps the engine library non-empty until its first real source lands.
namespace cocos2d { int engineLinkAnchor() { return 0; } }
