// daro-command, the command processor of the emulated PC.

int main() { return 1; }
