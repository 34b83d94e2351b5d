// clang-format must refuse this: the body's line is not where .clang-format puts it.
int Doubled(int value) {
      return 2 * value;
}
