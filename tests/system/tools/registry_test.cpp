/*
 * Tests the registry emulation, which reads an ini file in the configuration folder and keeps new
 * keys in memory. Sections in the file are named by the root and the key path, and lookups of keys
 * and value names ignore case. A write into a key already in the file rewrites the file. Writes to
 * other keys stay volatile for the process until ClearVolatileRegistryKeys. Each test gets its own
 * configuration folder through XDG_CONFIG_HOME.
 */
#include "system/tools/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "system/file/test_folder.h"

namespace {

// Points the configuration folder at a test folder and starts without volatile keys.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The earlier value is saved so that TearDown can put it back, or unset the variable,
        // leaving the process environment as it was.
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadOld_ = old != nullptr;
        if (hadOld_) old_ = old;
        setenv("XDG_CONFIG_HOME", folder_.path().c_str(), 1);
        std::filesystem::create_directories(folder_ / "velmora3d");
        // Volatile keys last for the whole process, so they are cleared here and again in TearDown
        // to keep tests apart.
        ClearVolatileRegistryKeys();
    }
    void TearDown() override {
        ClearVolatileRegistryKeys();
        if (hadOld_) setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
    }
    void WriteFile(const std::string& text) { folder_.Write("velmora3d/registry.ini", text); }
    std::string ReadFile() { return TestFolder::Read(folder_ / "velmora3d/registry.ini"); }

    TestFolder folder_;
    bool hadOld_ = false;
    std::string old_;
};

TEST_F(RegistryTest, ReadsKeysOfTheFile) {
    EXPECT_EQ(folder_ / "velmora3d/registry.ini", RegistryFilePath());
    WriteFile("[HKEY_CURRENT_USER\\Software\\Velmora]\nInstallDir=/opt/velmora\nLong=" + std::string(200, 'v') + "\n");
    EXPECT_STREQ("/opt/velmora", ReadRegistryString(RegistryRoot::CurrentUser, "software\\velmora", "installdir"));
    // A 200-character value reads back cut to 127 characters. The same key under another root, and
    // an unknown value name, both read as empty.
    EXPECT_EQ(std::string(127, 'v'), ReadRegistryString(RegistryRoot::CurrentUser, "Software\\Velmora", "Long"));
    EXPECT_STREQ("", ReadRegistryString(RegistryRoot::LocalMachine, "Software\\Velmora", "InstallDir"));
    EXPECT_STREQ("", ReadRegistryString(RegistryRoot::CurrentUser, "Software\\Velmora", "Missing"));
}

TEST_F(RegistryTest, NewKeysAreVolatileAndLiveOnlyForTheProcess) {
    EXPECT_TRUE(WriteRegistryString(RegistryRoot::CurrentUser, "Software\\Velmora", "Run", "1"));
    EXPECT_STREQ("1", ReadRegistryString(RegistryRoot::CurrentUser, "Software\\Velmora", "Run"));
    EXPECT_TRUE(WriteRegistryString(RegistryRoot::CurrentUser, "Software\\Velmora", "Run", "2"));
    EXPECT_STREQ("2", ReadRegistryString(RegistryRoot::CurrentUser, "Software\\Velmora", "Run"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "velmora3d/registry.ini"));
    ClearVolatileRegistryKeys();  // as at the next start
    EXPECT_STREQ("", ReadRegistryString(RegistryRoot::CurrentUser, "Software\\Velmora", "Run"));
}

TEST_F(RegistryTest, WritesIntoKeysOfTheFileStayInTheFile) {
    WriteFile("[HKEY_LOCAL_MACHINE\\Software\\Velmora]\nA=1\n");
    // The file keeps its own spelling of the section and of A even when written in another case,
    // and the new value B is added after A. After the volatile keys are cleared, B is still read
    // from the file.
    EXPECT_TRUE(WriteRegistryString(RegistryRoot::LocalMachine, "SOFTWARE\\Velmora", "B", "two words"));
    EXPECT_TRUE(WriteRegistryString(RegistryRoot::LocalMachine, "Software\\Velmora", "a", "3"));
    EXPECT_EQ("[HKEY_LOCAL_MACHINE\\Software\\Velmora]\nA=3\nB=two words\n", ReadFile());
    ClearVolatileRegistryKeys();
    EXPECT_STREQ("two words", ReadRegistryString(RegistryRoot::LocalMachine, "Software\\Velmora", "B"));
}

TEST_F(RegistryTest, RefusesTextsTheFileCannotHold) {
    // A value with a line break, a name containing =, a key containing ] and a null key each make
    // the write return false.
    EXPECT_FALSE(WriteRegistryString(RegistryRoot::CurrentUser, "Key", "Value", "line\nbreak"));
    EXPECT_FALSE(WriteRegistryString(RegistryRoot::CurrentUser, "Key", "a=b", "x"));
    EXPECT_FALSE(WriteRegistryString(RegistryRoot::CurrentUser, "Key]", "a", "x"));
    EXPECT_FALSE(WriteRegistryString(RegistryRoot::CurrentUser, nullptr, "a", "x"));
}

TEST_F(RegistryTest, DeleteRemovesVolatileAndFileKeys) {
    WriteFile("[HKEY_USERS\\Keep]\nK=1\n[HKEY_USERS\\Gone]\nG=1\n");
    WriteRegistryString(RegistryRoot::ClassesRoot, "Temp", "T", "1");
    // DeleteRegistryKey returns 1 when it removes a key, matching without regard to case, and 0
    // once the key is gone. A file section is cut out together with its values.
    EXPECT_EQ(1, DeleteRegistryKey(RegistryRoot::ClassesRoot, "temp"));
    EXPECT_STREQ("", ReadRegistryString(RegistryRoot::ClassesRoot, "Temp", "T"));
    EXPECT_EQ(1, DeleteRegistryKey(RegistryRoot::Users, "Gone"));
    EXPECT_EQ("[HKEY_USERS\\Keep]\nK=1\n", ReadFile());
    EXPECT_EQ(0, DeleteRegistryKey(RegistryRoot::Users, "Gone"));
}

}  // namespace
