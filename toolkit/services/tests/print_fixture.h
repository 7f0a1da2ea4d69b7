// A headless machine whose printer writes a file of the test's own, with a
// desktop to print from; what reached the printer is read back whole.
#pragma once

#include "toolkit/controls/critical_error.h"
#include "toolkit/core/tests/fixture.h"
#include "toolkit/testkit/toolkit_machine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

namespace kvltest {

// Counts the views it runs modally.
struct CountingDesktop : kvl::Desktop {
    CountingDesktop() : Desktop({0, 30}, {640, 420}, 5) {}
    std::uint16_t execView(kvl::View* view) override {
        ++runs;
        return Desktop::execView(view);
    }
    int runs = 0;
};

class PrintTest : public ::testing::Test {
  protected:
    PrintTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        printerPath_ = ::testing::TempDir() + "prn-" + info->test_suite_name() + "-" + info->name();
        std::remove(printerPath_.c_str());
    }
    ~PrintTest() override {
        machine_.reset();
        std::remove(printerPath_.c_str());
    }
    // A fresh machine under this script, printing to `printer` (the test's
    // file, emptied, when empty). Without a script ten minutes pass untouched.
    void start(const std::string& script, const std::string& printer = {}) {
        machine_.reset();
        std::remove(printerPath_.c_str());
        pc::Settings settings =
            pc::testing::headlessSettings(script.empty() ? "wait 600000\n" : script);
        settings.printer = printer.empty() ? printerPath_ : printer;
        machine_ = std::make_unique<kvl::testkit::ToolkitMachine>(settings);
        kvl::setVideoMode(18, 0);
    }
    // Everything printed so far.
    std::string printed() const {
        std::ifstream in(printerPath_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    const std::string& printerPath() const { return printerPath_; }
    static pc::testkit::Picture screen() { return pc::testkit::pagePicture(0); }

  private:
    std::string printerPath_;
    std::unique_ptr<kvl::testkit::ToolkitMachine> machine_;
};

// An application with a counting desktop, drawn.
struct PrintApp : TestApp {
    CountingDesktop* desk = new CountingDesktop;
    PrintApp() {
        kvl::criticalErrorHandler().install();
        kvl::desktop = desk;
        insert(desk);
        drawView();
    }
};

} // namespace kvltest
