// Copy and verify: TODO
#include <gtest/gtest.h>
