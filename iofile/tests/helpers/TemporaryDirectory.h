// A fresh directory per test, removed with the fixture, and whole-file helpers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace iofiletest {

class TemporaryDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string PathOf(const std::string& name) const { return (directory_ / name).string(); }
    const std::filesystem::path& Directory() const { return directory_; }

private:
    std::filesystem::path directory_;
};

std::string ReadWhole(const std::string& path);
void WriteWhole(const std::string& path, const std::string& text);

} // namespace iofiletest
