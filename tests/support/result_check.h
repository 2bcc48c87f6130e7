// Checks of a Result in tests: a failure prints its reason.
#pragma once

#include <gtest/gtest.h>

#include "system/result.h"

// Evaluates an expression once into a local Result, so its side effects happen once, and hands ok
// and reason() to gtest.
#define EXPECT_OK(expr)                                          \
  do {                                                           \
    const ::tavorin::Result result_of_check = (expr);            \
    EXPECT_TRUE(result_of_check.ok) << result_of_check.reason(); \
  } while (0)
// A failure returns from the enclosing function, which must therefore return void.
#define ASSERT_OK(expr)                                          \
  do {                                                           \
    const ::tavorin::Result result_of_check = (expr);            \
    ASSERT_TRUE(result_of_check.ok) << result_of_check.reason(); \
  } while (0)
