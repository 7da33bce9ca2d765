#include <gtest/gtest.h>
TEST(Win, Builds) {}
