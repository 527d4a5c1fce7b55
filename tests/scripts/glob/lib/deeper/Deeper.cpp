int Deeper() { return 3; }
