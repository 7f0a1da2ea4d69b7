// For GoogleTest tests: keeps a PNG of the shown page when the test failed,
// in $DISK_SNAPSHOTS (or the working directory), named after the test.
#pragma once

#include "pc/pc.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace pc::testkit {

class SnapshotOnFailure {
  public:
    SnapshotOnFailure() = default;
    SnapshotOnFailure(const SnapshotOnFailure&) = delete;
    SnapshotOnFailure& operator=(const SnapshotOnFailure&) = delete;
    ~SnapshotOnFailure() {
        if (!::testing::Test::HasFailure() || !pc::haveMachine() || pc::screenWidth() == 0) return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const char* dir = std::getenv("DISK_SNAPSHOTS");
        std::string path = std::string(dir && *dir ? dir : ".") + "/" +
                           (info ? std::string(info->test_suite_name()) + "." + info->name()
                                 : std::string("failure")) +
                           ".png";
        if (pc::snapshot(path)) std::printf("snapshot of the failure: %s\n", path.c_str());
    }
};

} // namespace pc::testkit
