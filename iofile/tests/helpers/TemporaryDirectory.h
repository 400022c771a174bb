// A fresh scratch directory per test, removed with the fixture.
#pragma once

#include "kwtest/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace iofiletest {

class TemporaryDirectoryTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return (directory_ / name).string(); }
    const std::filesystem::path& Directory() const { return directory_.Path(); }

private:
    const kwtest::ScratchDirectory directory_{"kwiofile"};
};

} // namespace iofiletest
