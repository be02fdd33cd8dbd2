// Entry point of the desktop client.
int main() { return 0; }
