// The brace rule must refuse this: a one-line body of an if without its braces.
int Clamped(int value) {
    if (value < 0)
        return 0;
    return value;
}
