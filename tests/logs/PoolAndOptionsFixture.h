// A test whose rows read this run's option record and the string pool: both start empty and are
// released after the test.
#pragma once

#include <gtest/gtest.h>

#include "logs/StringPool.h"
#include "settings/Options.h"

struct PoolAndOptionsTest : ::testing::Test {
    void SetUp() override {
        StringPool::Clear();
        SetProgramOptions(&options);
    }
    void TearDown() override {
        SetProgramOptions(nullptr);
        StringPool::Clear();
    }
    Options options;
};
