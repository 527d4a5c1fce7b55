int Inner() { return 2; }
