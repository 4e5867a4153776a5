// A process that does nothing, built and linked as zqdc is: the floor under
// the time zqdc takes on a small song.
int main() {}
