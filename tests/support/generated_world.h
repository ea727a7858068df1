// A suite that reads back the sample world as the generator writes it: "vm_worldgen" runs once
// for the suite into a temporary folder of its own, and every test fails at its start when it did
// not run. `Base` is the suite's own fixture (its SetUp runs first).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "system/file/test_folder.h"

template <class Base = ::testing::Test>
class GeneratedWorldTest : public Base {
protected:
    static void SetUpTestSuite() {
        folder_ = new TestFolder;
        const auto generator = std::filesystem::path(VM_WORLD_DIR).parent_path() / "vm_worldgen";
        generated_ = std::system(("\"" + generator.string() + "\" \"" + folder_->path() + "\"").c_str()) == 0;
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override {
        Base::SetUp();
        ASSERT_TRUE(generated_) << "vm_worldgen did not run";
    }
    // The full path of a file of the generated world.
    static std::string WorldFile(const std::string& name) { return *folder_ / name; }
    // The generated world's folder `name` copied, whole, into the folder `into` (a test's own world).
    static void CopyWorldFolder(const std::string& name, const std::string& into) {
        std::filesystem::copy(WorldFile(name), std::filesystem::path(into) / name,
                              std::filesystem::copy_options::recursive);
    }

private:
    static inline TestFolder* folder_ = nullptr;
    static inline bool generated_ = false;
};
