/*
 * Tests loading a script file into a fixed text record. Loading clears the record, copies the
 * bytes with their CR LF, and stores the name cut to the name field. A missing file gives 0 and an
 * all-zero record, and a file as large as the text buffer stops. One test then reads a loaded text
 * through ScriptCore, showing that line numbers count from the file's first line.
 */
#include "system/script/script_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "support/stop_matchers.h"
#include "system/script/scriptcore.h"

namespace {

// A folder of its own for files the test writes; removed afterwards.
class ScriptFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep each test's folder apart from other runs and from
        // the other tests.
        folder_ = std::filesystem::temp_directory_path() /
                  ("vm_script_text_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        text_ = std::make_unique<ScriptText>();
        std::fill(std::begin(text_->text), std::end(text_->text), 'q');  // loading must clear it
        std::fill(std::begin(text_->name), std::end(text_->name), 'q');
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Write(const std::string& name, std::size_t size, char fill) {
        std::string path = (folder_ / name).string();
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before its path is returned.
        std::ofstream(path, std::ios::binary) << std::string(size, fill);
        return path;
    }
    bool AllZero() const {
        return std::all_of(std::begin(text_->text), std::end(text_->text), [](char c) { return c == 0; }) &&
               std::all_of(std::begin(text_->name), std::end(text_->name), [](char c) { return c == 0; });
    }

    std::filesystem::path folder_;
    std::unique_ptr<ScriptText> text_;
};

}  // namespace

TEST_F(ScriptFileTest, ClearZeroesTextAndName) {
    ClearScriptText(*text_);
    EXPECT_TRUE(AllZero());
}

TEST_F(ScriptFileTest, LoadsAFileWithItsCrLfAndReadsIt) {
    const std::string path = VM_TEST_DATA_DIR "/script/small.txt";
    ASSERT_EQ(1, LoadScriptFile(*text_, path.c_str()));
    EXPECT_EQ(std::string("// a small script kept with CR LF\r\n*init\r\n@SET flag 5\r\n  // indented comment\r\n@END\r\n"),
              text_->text);
    // The stored name is the path as given, cut to kScriptFileNameSize - 1 characters.
    EXPECT_EQ(path.substr(0, kScriptFileNameSize - 1), text_->name);

    ScriptCore core;
    core.Attach(*text_);
    ASSERT_TRUE(core.FindLabel("*init"));
    ScriptCommandRecord r = core.NextCommand();
    EXPECT_STREQ("@SET", r.head);
    EXPECT_EQ(3, r.line);
    r = core.NextCommand();
    EXPECT_STREQ("@END", r.head);
    EXPECT_EQ(5, r.line);
    // A result of 0 marks that the text has no more commands.
    EXPECT_EQ(0, core.NextCommand().result);
}

TEST_F(ScriptFileTest, NameKeepsFortyNineCharacters) {
    Write("s.txt", 3, 'a');
    // Switches the current folder for this block and restores it in the destructor, even when an
    // assertion returns early.
    struct InFolder {  // names as the game gives them: relative to the current folder
        std::filesystem::path before = std::filesystem::current_path();
        explicit InFolder(const std::filesystem::path& f) { std::filesystem::current_path(f); }
        ~InFolder() { std::filesystem::current_path(before); }
    } inFolder(folder_);
    ASSERT_EQ(1, LoadScriptFile(*text_, "s.txt"));
    EXPECT_STREQ("s.txt", text_->name);

    const std::string longName(60, 'n');
    Write(longName, 3, 'a');
    ASSERT_EQ(1, LoadScriptFile(*text_, longName.c_str()));
    // A 60-character name keeps only its first 49 characters.
    EXPECT_EQ(longName.substr(0, 49), text_->name);
}

TEST_F(ScriptFileTest, MissingFileGivesZeroAndAZeroRecord) {
    EXPECT_EQ(0, LoadScriptFile(*text_, (folder_ / "none.txt").string().c_str()));
    EXPECT_TRUE(AllZero());
    // A null path also gives 0 without stopping.
    EXPECT_EQ(0, LoadScriptFile(*text_, nullptr));
}

TEST_F(ScriptFileTest, SizeLimitIsBelowTheTextBuffer) {
    // TEXTBUFF_SIZE - 1 bytes is the largest file accepted, which leaves the last byte for the
    // terminating zero.
    const std::string fits = Write("fits.txt", TEXTBUFF_SIZE - 1, 'x');
    ASSERT_EQ(1, LoadScriptFile(*text_, fits.c_str()));
    EXPECT_EQ('x', text_->text[TEXTBUFF_SIZE - 2]);
    EXPECT_EQ(0, text_->text[TEXTBUFF_SIZE - 1]);  // the text always ends in a zero

    const std::string big = Write("big.txt", TEXTBUFF_SIZE, 'x');
    ::testing::internal::CaptureStderr();
    // A file of exactly TEXTBUFF_SIZE bytes fails the size check and stops with that check's text.
    EXPECT_STOP(LoadScriptFile(*text_, big.c_str()), "dwSize<TEXTBUFF_SIZE");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find(big)) << err;  // the report names the file
}
