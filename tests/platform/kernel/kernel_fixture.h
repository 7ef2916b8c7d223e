// A fresh kernel on a fresh --root folder for each test.
#pragma once

#include <gtest/gtest.h>

#include "platform/faults.h"
#include "platform/kernel/drive_view.h"
#include "platform/kernel/kernel_state.h"
#include "tests/support/temp_root.h"

class KernelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kernel::reset();
        kernel::configureDrives(root.path().string());
    }
    void TearDown() override {
        platform::clearFaults();
        kernel::reset();
    }

    testing_support::TempRoot root;
};
