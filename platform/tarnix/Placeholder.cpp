// Keeps the streaming library non-empty until its first real source lands.
namespace Tarnix { int tarnixLinkAnchor() { return 0; } }
