/*
 * Tests the small platform helpers: switching text input off through the null devices, the current
 * and module folders, UTF-8 to wide conversion, token splitting, character replacement into static
 * buffers, path joining, folder and file operations, disk sizes and ini reading. Tests that touch
 * the file system work in a fresh TestFolder, and InFolder makes it the current folder for the
 * test.
 */
#include "system/tools/util.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/null/null_devices.h"
#include "system/file/test_folder.h"

namespace {

TEST(ImeOff, SwitchesTheWindowsTextInputOff) {
    NullLog log;
    NullInput input(log);
    // NullInput records each call in the log, so a single StopTextInput entry shows that ImeOff
    // made exactly one call.
    ImeOff(input);
    EXPECT_TRUE(input.IsTextInputStopped());
    EXPECT_EQ(std::vector<std::string>{"StopTextInput"}, log.entries());
}

TEST(CurrentFolder, HasNoTrailingSeparator) {
    TestFolder folder;
    InFolder in(folder.path());
    EXPECT_EQ(std::filesystem::current_path().string(), CurrentFolder());
    ASSERT_TRUE(SetCurrentFolder("/"));
    // The root's only character is the trailing separator, which is cut, leaving the empty text.
    EXPECT_STREQ("", CurrentFolder());  // the root, as a drive root gives its bare name
    // Returns to the test folder before InFolder goes out of scope. A missing folder makes
    // SetCurrentFolder return false.
    ASSERT_TRUE(SetCurrentFolder(folder.path().c_str()));
    EXPECT_FALSE(SetCurrentFolder((folder / "missing").c_str()));
}

TEST(AnsiToWide, ConvertsUtf8WithItsTerminator) {
    wchar_t wide[16];
    // The count includes the terminator, so abc gives 4.
    EXPECT_EQ(4, AnsiToWide("abc", wide, 16));
    EXPECT_EQ(std::wstring(L"abc"), wide);
    // Eleven characters plus the terminator fill the 12 places exactly.
    EXPECT_EQ(12, AnsiToWide("ゲームを終了しますか？", wide, 12));  // cut to the capacity
    EXPECT_EQ(std::wstring(L"ゲームを終了しますか？").substr(0, 11), wide);
    // é and the emoji become one wide character each, so the count with the terminator is 3.
    EXPECT_EQ(3, AnsiToWide(wide, 16, "é😀"));  // the other argument order
    EXPECT_EQ(std::wstring(L"é😀"), wide);
    // A null source gives an empty string and counts its terminator. A capacity of 0 returns 0.
    EXPECT_EQ(1, AnsiToWide(nullptr, wide, 16));
    EXPECT_EQ(L'\0', wide[0]);
    EXPECT_EQ(0, AnsiToWide("abc", wide, 0));
}

TEST(AnsiToWide, InvalidBytesBecomeReplacementCharacters) {
    struct Case {
        const char* text;
        std::wstring expected;
    };
    // Each bad sequence turns into U+FFFD and decoding goes on after it, so the ( after a lone
    // lead byte and the x after a stray continuation byte both survive.
    const Case cases[] = {
        {"a\xFF" "b", L"a\uFFFDb"},
        {"\xC3", L"\uFFFD"},                 // cut at the terminator
        {"\xC3(", L"\uFFFD("},               // a lead without its continuation
        {"\xC0\xAF", L"\uFFFD\uFFFD"},       // an overlong form
        {"\xED\xA0\x80", L"\uFFFD"},         // a surrogate
        {"\xF4\x90\x80\x80", L"\uFFFD"},     // beyond U+10FFFF
        {"\x80x", L"\uFFFDx"},
    };
    for (const Case& c : cases) {
        wchar_t wide[16];
        AnsiToWide(c.text, wide, 16);
        EXPECT_EQ(c.expected, wide) << c.text;
    }
}

TEST(ForEachToken, SplitsAtBlanksAndSlashes) {
    std::vector<std::pair<int, std::string>> tokens;
    auto collect = [&](int index, const char* token) { tokens.emplace_back(index, token); };
    // Blanks and slashes both split the text, and runs of them give no empty tokens. The index
    // counts only the tokens handed on. Empty input, input made only of separators and null input
    // call nothing.
    ForEachToken(" script/stage0  stage0x.txt/", collect);
    std::vector<std::pair<int, std::string>> expected{{0, "script"}, {1, "stage0"}, {2, "stage0x.txt"}};
    EXPECT_EQ(expected, tokens);
    tokens.clear();
    ForEachToken("", collect);
    ForEachToken(" // ", collect);
    ForEachToken(nullptr, collect);
    EXPECT_TRUE(tokens.empty());
}

TEST(ReplaceChar, CopiesIntoTheSecondBuffer) {
    // The results live in a buffer held by the helpers. CurrentFolder uses a different buffer, so
    // marks still reads the same after it is called.
    const char* marks = BlanksToQuestionMarks("my save file");
    EXPECT_STREQ("my?save?file", marks);
    const char* folder = CurrentFolder();  // the first buffer does not disturb the second
    (void)folder;
    EXPECT_STREQ("my?save?file", marks);
    EXPECT_STREQ("a b c", QuestionMarksToBlanks("a?b?c"));
    EXPECT_STREQ("x-y", ReplaceChar("x.y", '.', '-'));
}

TEST(JoinPath, AddsOneSeparatorWithinTheCapacity) {
    char path[16] = "save";
    // A slash is added only when the path is non-empty and does not already end in / or \. On
    // failure the path is left as it was: abc/defg with its terminator needs 9 bytes, one more
    // than 8, while abc/def needs exactly 8.
    EXPECT_TRUE(JoinPath(path, sizeof path, "00.dat"));
    EXPECT_STREQ("save/00.dat", path);
    char slash[16] = "save/";
    EXPECT_TRUE(JoinPath(slash, sizeof slash, "a"));
    EXPECT_STREQ("save/a", slash);
    char backslash[16] = "save\\";
    EXPECT_TRUE(JoinPath(backslash, sizeof backslash, "a"));
    EXPECT_STREQ("save\\a", backslash);
    char empty[16] = "";
    EXPECT_TRUE(JoinPath(empty, sizeof empty, "a"));
    EXPECT_STREQ("a", empty);
    char tight[8] = "abc";
    EXPECT_FALSE(JoinPath(tight, sizeof tight, "defg"));  // "abc/defg" needs 9 bytes
    EXPECT_STREQ("abc", tight);
    EXPECT_TRUE(JoinPath(tight, sizeof tight, "def"));
}

TEST(FolderUtilities, CreateFindCopyAndDelete) {
    TestFolder folder;
    InFolder in(folder.path());
    // Names and patterns match without regard to case and accept backslashes, and FileExists
    // returns 1 or 0. CopyFileOver replaces the content of 01.DAT under its existing name.
    // FindFirst with * lists only Save, not . or .., and after FindEnd FindNext gives null.
    // RemoveFolder fails while files are still inside, and deleting the same file twice fails the
    // second time.
    EXPECT_TRUE(CreateFolder("Save"));
    EXPECT_TRUE(IsFolder("save"));
    EXPECT_FALSE(IsFolder("missing"));
    folder.Write("Save/00.dat", "slot0");
    folder.Write("Save/01.DAT", "slot1");
    EXPECT_EQ(1, FileExists("save\\*.dat"));
    EXPECT_EQ(0, FileExists("save\\*.bmp"));
    EXPECT_TRUE(CopyFileOver("save/00.dat", "save/01.dat"));
    EXPECT_EQ("slot0", TestFolder::Read(folder / "Save/01.DAT"));

    std::vector<std::string> names;
    for (const char* name = FindFirst("*"); name != nullptr; name = FindNext()) {
        names.push_back(name);
        EXPECT_TRUE(IsFoundFolder());
    }
    FindEnd();
    EXPECT_EQ(std::vector<std::string>{"Save"}, names);
    EXPECT_EQ(nullptr, FindNext());

    EXPECT_FALSE(RemoveFolder("save"));
    EXPECT_TRUE(DeleteFileAt("save/00.dat"));
    EXPECT_TRUE(DeleteFileAt("save/01.dat"));
    EXPECT_FALSE(DeleteFileAt("save/01.dat"));
    EXPECT_TRUE(RemoveFolder("save"));
}

TEST(FolderUtilities, ModuleFolderAndDiskSizes) {
    // The module folder has no trailing slash, and a path that does not exist gives 0 for both
    // disk sizes.
    std::string module = ModuleFolder();
    EXPECT_FALSE(module.empty());
    EXPECT_NE('/', module.back());
    EXPECT_TRUE(IsFolder(module.c_str()));
    EXPECT_GT(DiskTotalBytes("/"), 0u);
    EXPECT_LE(DiskFreeBytes("/"), DiskTotalBytes("/"));
    EXPECT_EQ(0u, DiskFreeBytes("/no/such/folder"));
    EXPECT_EQ(0u, DiskTotalBytes("/no/such/folder"));
}

TEST(ReadIniString, ReadsValuesWithoutRegardToCase) {
    TestFolder folder;
    // Section and key match without regard to case, and blanks around key and value are dropped.
    // CRLF endings and ; comment lines are read through. A 300-character value comes back cut to
    // 260, and a missing key, section or file gives the empty text.
    std::string file = folder.Write("setup.ini", "; settings\r\n[Window]\r\n Width = 640 \r\nTitle=Velmora 3D\r\n"
                                                 "[Other]\r\nwidth=1\r\nlong=" + std::string(300, 'x') + "\r\n");
    EXPECT_STREQ("640", ReadIniString("window", "WIDTH", file.c_str()));
    EXPECT_STREQ("Velmora 3D", ReadIniString("Window", "Title", file.c_str()));
    EXPECT_STREQ("1", ReadIniString("Other", "width", file.c_str()));
    EXPECT_EQ(std::string(260, 'x'), ReadIniString("Other", "long", file.c_str()));
    EXPECT_STREQ("", ReadIniString("Window", "Height", file.c_str()));
    EXPECT_STREQ("", ReadIniString("None", "Width", file.c_str()));
    EXPECT_STREQ("", ReadIniString("Window", "Width", (folder / "missing.ini").c_str()));
}

}  // namespace
