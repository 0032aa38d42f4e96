// Entry point: arrives with the application shell.
int main() { return 0; }
