// A context with its work and temporary files in a scratch folder of its own, and file helpers.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/clock.h"
#include "engine/context_table.h"
#include "engine/zev_core.h"
#include "platform/files.h"
#include "platform/services.h"

namespace rpt::engine::testing {

// Gives each engine test a fresh context whose files lie in a scratch folder of its own, with
// helpers that read and write whole files as bytes. SetUp fixes the clock, recreates the folder
// and only then makes the first context, because newContext builds its paths from the folder name.
// Contexts are collected as they are made, and TearDown releases them before it restores services
// and clock and deletes the folder.
inline std::vector<u8> readBytes(const std::string& path) {
    // A file that cannot be opened yields an empty vector, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeBytes(const std::string& path, const std::vector<u8>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class FormFileTest : public ::testing::Test {
protected:
    static constexpr std::time_t kT0 = 1700000000;

    void SetUp() override {
        rpt::fixClock(kT0);
        // Process id and test name keep parallel runs apart.
        dir = "/tmp/rpt_formfile_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        handle = newContext();
        ctx = findContext(handle);
    }
    void TearDown() override {
        for (auto h : handles) zevTermMemFree(h);
        rpt::platform::resetServices();
        rpt::resetClock();
        std::filesystem::remove_all(dir);
    }

    // A context whose work and temporary files are its own in the scratch folder.
    std::int32_t newContext() {
        const std::int32_t h = zevInitMemAlloc();
        EXPECT_GT(h, 0);
        EngineContext* c = findContext(h);
        // The suffix is the number of contexts made before: the first gets work0 and temp0, the
        // second work1 and temp1.
        const std::string n = std::to_string(handles.size());
        setPath(c->workFilePath, path("work" + n).c_str());
        setPath(c->tempFilePath, path("temp" + n).c_str());
        handles.push_back(h);
        return h;
    }

    std::string path(const std::string& name) const { return dir + "/" + name; }
    std::string file(const std::string& name, const std::vector<u8>& bytes) const {
        writeBytes(path(name), bytes);
        return path(name);
    }

    std::string dir;
    std::int32_t handle = 0;
    EngineContext* ctx = nullptr;
    std::vector<std::int32_t> handles;
};

}  // namespace rpt::engine::testing
