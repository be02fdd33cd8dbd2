// Takes no input, keeps no state and returns 1 each time.
int coreAnchor() { return 1; }
