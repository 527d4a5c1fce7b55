int Outer() { return 1; }
