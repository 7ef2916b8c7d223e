// A fresh kernel on a fresh --root folder for each test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/faults.h"
#include "platform/kernel/drive_view.h"
#include "platform/kernel/file_stamp.h"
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

    // Until a stamp of the file or folder below the root vouches for
    // "unchanged", so that what the kernel keeps of it is used, not read
    // again: a tenth of a second on most file systems, two on whole-second
    // ones.
    void waitUntilSettled(const std::string& relative) const {
        for (int tries = 0; tries < 300; ++tries) {
            const auto stamp = kernel::stampOf(root.path() / relative);
            if (stamp && stamp->settled)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << relative << " never settled";
    }

    testing_support::TempRoot root;
};
