/*
 * Registers one test with no checks, which passes whenever it runs.
 */
#include <gtest/gtest.h>
TEST(E2e, Placeholder) {}
