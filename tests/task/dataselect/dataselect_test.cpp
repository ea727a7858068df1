// The data select on the null backend with slot files in its world folder: the previews of good,
// missing and rejected files, loading a file, a missing or rejected file becoming a new game in
// its slot, deleting, the menus' cursors and sounds, and the way out.
#include "task/dataselect/dataselect.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file.h"
#include "system/file/record_file.h"
#include "task/game/status_screen_fixture.h"
#include "task/gamedata_service.h"

namespace {

// Every test here starts from a reset game data that differs from a new game in each previewed
// value, so a preview shows whether a slot was read or replaced by a new game.
class DataSelectTest : public StatusScreenTest {
protected:
    void SetUp() override {
        StatusScreenTest::SetUp();
        ResetGameData(fixture);
        // Life 5 of max 8 shows as three visible hearts, the third one 8 pixels wide, inside four
        // containers; the load test checks exactly this.
        fixture.status.life = 5;
        fixture.status.lifeMax = 8;
        fixture.status.gold = 42;
        // 3725000 ms is 3725 s, which is 1 h 2 min 5 s, so this file's slot previews as
        // "01:02:05".
        fixture.nPlayTime = 3725000;
        // The new game's stage script: a slot loads only when its stage script can be started.
        folder.Write("script/stage0/stage0x.txt", "*start\r\n@END\r\n");
    }
    // Slot 1 is stored as "01.dat", as the later direct reads of that file show.
    void WriteSlot(int slot, const GameData& data) { ASSERT_TRUE(WriteGameDataFile(kGameDataFileNames[slot], &data)); }
    static std::wstring Text(const TextSprite* text) { return text->rec.text; }
    // Counts visible heart sprites, so a half heart counts as a whole one.
    static int Hearts(const HeartRow& row) {
        int n = 0;
        for (Sprite2D* heart : row.hearts) n += IsSpriteVisible(heart);
        return n;
    }
    // Counts visible containers, one for each heart of the maximum.
    static int Containers(const HeartRow& row) {
        int n = 0;
        for (Sprite2D* c : row.containers) n += IsSpriteVisible(c);
        return n;
    }
    // Starts the screen and runs its first frame (the fade-in's, which shows the main menu).
    void Start() {
        StartScreen("DATASELECT");
        Frames(1);
        // Empties the backend log, so a test's sound counts leave out the fade-in's sound 11 and
        // start with its own input.
        TakeLog();
    }
    static Param MenuState() { return reinterpret_cast<Param>(nullptr); }

    // The game data that a test writes into slots; SetUp fills it.
    GameData fixture;
};

TEST_F(DataSelectTest, StartsWithItsMusicTheMainMenuAndEachFilesPlayTime) {
    // Only slot 1 exists, so rows 0 and 2 preview as new games with zero play time.
    WriteSlot(1, fixture);
    StartScreen("DATASELECT");
    // The music is loaded and started when the screen starts, before any frame runs.
    EXPECT_EQ(1, LogCount("LoadMusic bgm\\ah1_rrm.mid"));
    EXPECT_EQ(1, LogCount("PlayMusic bgm\\ah1_rrm.mid loop"));
    EXPECT_FALSE(IsSpriteVisible(cMainMenu.title)) << "built hidden";
    // The first frame is the fade-in. It pushes overlay code 1, plays sound 11 and shows the main
    // menu.
    Frames(1);
    EXPECT_EQ((std::vector<int>{1}), FakeOverlayCodes());
    EXPECT_EQ(1, Sounds(11));
    EXPECT_TRUE(IsSpriteVisible(cMainMenu.title));
    for (Sprite2D* row : cMainMenu.rows) EXPECT_TRUE(IsSpriteVisible(row));
    EXPECT_FALSE(IsSpriteVisible(cMainMenu.note));
    EXPECT_FALSE(IsSpriteVisible(cConfirmPanel.title));
    EXPECT_FALSE(IsSpriteVisible(cDelFileMenu.title));
    EXPECT_EQ(L"00:00:00", Text(cMainMenu.times[0].text));
    EXPECT_EQ(L"01:02:05", Text(cMainMenu.times[1].text));
    EXPECT_EQ(L"00:00:00", Text(cMainMenu.times[2].text));
    // The third slot's time text sits at (130, 128).
    EXPECT_EQ(130, cMainMenu.times[2].text->rec.x);
    EXPECT_EQ(128, cMainMenu.times[2].text->rec.y);
    EXPECT_EQ(0xFF0064FFu, cMainMenu.cursor->rec.colour);
    EXPECT_EQ(0x4030000u, cMainMenu.cursor->rec.attribute);
    // 300 frames with no input: the screen has no timeout.
    Frames(300);
    EXPECT_TRUE(Running()) << "it waits for a choice";
}

// A missing file and a file of another version both preview as a new game: full hearts, 0/99,
// 00:00:00, never what the buffer held before.
TEST_F(DataSelectTest, MissingAndRejectedFilesPreviewAsANewGame) {
    // 272 bytes of 'x' are not a valid slot file, so slot 2 is rejected while slot 0 is simply
    // missing.
    folder.Write("02.dat", std::string(272, 'x'));
    Start();
    for (int slot : {0, 2}) {
        const GameData& preview = GetDataSelectWork()->previews[slot].data;
        EXPECT_EQ(slot, GetDataSelectWork()->previews[slot].nFileNo);
        // A new game starts with life 6 and gold max 99. Neither preview keeps the fixture's
        // values.
        EXPECT_EQ(6, preview.status.life) << slot;
        EXPECT_EQ(99, preview.status.goldMax) << slot;
        EXPECT_EQ(0, preview.nPlayTime) << slot;
    }
    // From row 0, Up wraps to row 4, then goes to 3 and then 2. The zero words release the button,
    // so each Up is a new press.
    Input({CTLBIT_UP, 0, CTLBIT_UP, 0, CTLBIT_UP, 0, CTLBIT_A});  // row 2
    const DataSelectWork& work = *GetDataSelectWork();
    // Life 6 of max 6 gives three full hearts in three containers.
    EXPECT_EQ(3, Hearts(work.hearts));
    EXPECT_EQ(3, Containers(work.hearts));
    EXPECT_EQ(L"0/99", Text(work.counter.text));
    EXPECT_EQ(L"00:00:00", Text(cConfirmPanel.time.text));
}

// Down, decide: the panel with the preview; decide: the slot is loaded and the screen ends with 1.
TEST_F(DataSelectTest, DownDecideDecideLoadsSlotOneAndEndsWithOne) {
    WriteSlot(1, fixture);
    Start();
    // Down moves to row 1 and plays sound 10. A opens the load panel for file 1.
    Input({CTLBIT_DOWN, 0, CTLBIT_A});
    EXPECT_EQ(1, Sounds(10));
    EXPECT_EQ(2, Sounds(11)) << "the decide and the panel's opening";
    EXPECT_FALSE(IsSpriteVisible(cMainMenu.title));
    EXPECT_TRUE(IsSpriteVisible(cConfirmPanel.title));
    EXPECT_EQ(80, cConfirmPanel.title->rec.srcY) << "the load title";
    EXPECT_EQ(80, cConfirmPanel.fileLabel->rec.srcY) << "file 1's row";
    EXPECT_EQ(L"01:02:05", Text(cConfirmPanel.time.text));
    // The time text has its TEXT_HIDE bit clear, so it is shown.
    EXPECT_EQ(0u, cConfirmPanel.time.text->rec.attribute & TEXT_HIDE);
    const DataSelectWork& work = *GetDataSelectWork();
    EXPECT_EQ(3, Hearts(work.hearts)) << "two and a half";
    // The third heart is 8 pixels wide: it is the half heart that comes from life 5.
    EXPECT_EQ(8, work.hearts.hearts[2]->rec.srcWidth);
    EXPECT_EQ(4, Containers(work.hearts));
    EXPECT_EQ(100, work.hearts.hearts[0]->rec.x);
    EXPECT_EQ(L"42/99", Text(work.counter.text));
    EXPECT_EQ(56, work.counter.text->rec.x);
    EXPECT_EQ(136, work.counter.text->rec.y);
    EXPECT_TRUE(IsSpriteVisible(work.gaugeA.background));
    EXPECT_TRUE(IsSpriteVisible(work.gaugeB.background));
    // busy stays 1 while the panel waits for yes or no.
    EXPECT_EQ(1, cConfirmPanel.busy);

    // The zero word releases A, so the next A counts as a fresh decide. It answers yes on the
    // default choice.
    Input({0, CTLBIT_A});
    EXPECT_EQ(2, Sounds(13)) << "the panel's yes and the state's";
    EXPECT_EQ(1, GetCurrentGameDataNo());
    EXPECT_EQ(3725000, GetGameDataRecord().nPlayTime);
    // Loading pushes overlay code 0 after the fade-in's 1.
    EXPECT_EQ((std::vector<int>{1, 0}), FakeOverlayCodes());
    EXPECT_EQ(1, FramesUntilFinished(3)) << "the end state finishes in its first frame";
    // The result is the loaded slot's number. The new-game and rejected-slot tests also end with
    // their slot number.
    EXPECT_EQ(1, GetGamenManager().Result());
}

TEST_F(DataSelectTest, AMissingSlotChosenStartsANewGameThereThatSaves) {
    Start();
    // Row 0 is missing, so the first A opens the panel and the second A confirms a new game in
    // slot 0.
    Input({CTLBIT_A, 0, CTLBIT_A});
    EXPECT_EQ(0, GetCurrentGameDataNo());
    EXPECT_TRUE(HostFileExists("00.dat"));
    GameData saved;
    ASSERT_TRUE(ReadGameDataFile("00.dat", &saved));
    EXPECT_EQ(6, saved.status.life);
    // Once a slot is current, saving writes it and returns 1.
    EXPECT_EQ(1, SaveCurrentGameDataSlot()) << "a slot is current: saving does not stop";
    EXPECT_EQ(1, FramesUntilFinished(3));
    EXPECT_EQ(0, GetGamenManager().Result());
}

TEST_F(DataSelectTest, ARejectedSlotChosenIsSetAsideReportedAndStartsANewGame) {
    const std::string bad(272, 'x');
    folder.Write("02.dat", bad);
    // A file named "02.dat.bad" already exists, so setting the rejected file aside must pick the
    // next free name, "02.dat.bad1".
    folder.Write("02.dat.bad", "an older one");
    Start();
    // Clears whatever the previews reported, so the error text holds only what the choice reports.
    ClearFileError();
    Input({CTLBIT_UP, 0, CTLBIT_UP, 0, CTLBIT_UP, 0, CTLBIT_A, 0, CTLBIT_A});
    // The existing ".bad" file is left untouched.
    EXPECT_EQ("an older one", TestFolder::Read(folder / "02.dat.bad")) << "never overwritten";
    EXPECT_EQ(bad, TestFolder::Read(folder / "02.dat.bad1")) << "the rejected file, kept whole";
    EXPECT_NE(std::string::npos, FileErrorText().find("02.dat")) << FileErrorText();
    EXPECT_EQ(2, GetCurrentGameDataNo());
    GameData saved;
    // A new game was written over slot 2, so it now reads as valid.
    EXPECT_TRUE(ReadGameDataFile("02.dat", &saved));
    EXPECT_EQ(1, FramesUntilFinished(3));
    EXPECT_EQ(2, GetGamenManager().Result());
}

TEST_F(DataSelectTest, AFolderWhereASlotFileBelongsIsReportedLeftAloneAndTheMenuStays) {
    std::filesystem::create_directory(folder / "01.dat");
    ::testing::internal::CaptureStderr();
    Start();
    EXPECT_EQ(L"00:00:00", Text(cMainMenu.times[1].text)) << "previewed as a missing file";
    Input({CTLBIT_DOWN, 0, CTLBIT_A, 0, CTLBIT_A});
    const std::string output = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, output.find("\"01.dat\": is a folder, not a file: read as a missing file")) << output;
    EXPECT_NE(std::string::npos, output.find("\"01.dat\": cannot hold a new game")) << output;
    // A folder cannot be replaced by a new game, so nothing is set aside and no slot becomes
    // current.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "01.dat")) << "the folder is not moved or replaced";
    EXPECT_FALSE(HostFileExists("01.dat.bad"));
    EXPECT_EQ(-1, GetCurrentGameDataNo());
    EXPECT_TRUE(IsSpriteVisible(cMainMenu.title)) << "back on the main menu";
    EXPECT_TRUE(Running());
}

TEST_F(DataSelectTest, ASlotWhoseStageScriptIsMissingIsReportedAndNotLoaded) {
    // Only stage0's script exists (SetUp writes it), so a slot that points at stage3's script
    // cannot be started.
    SetStageScriptPath(fixture, "script/stage3/stage3x.txt");
    WriteSlot(1, fixture);
    // A copy of the stored file, to show that the refused load leaves it byte for byte.
    const std::string stored = TestFolder::Read(folder / "01.dat");
    Start();
    ClearFileError();
    Input({CTLBIT_DOWN, 0, CTLBIT_A, 0, CTLBIT_A});
    EXPECT_NE(std::string::npos, FileErrorText().find("\"01.dat\": stage script \"script/stage3/stage3x.txt\" refused"))
        << FileErrorText();
    EXPECT_EQ(stored, TestFolder::Read(folder / "01.dat"));
    EXPECT_EQ(-1, GetCurrentGameDataNo());
    EXPECT_TRUE(IsSpriteVisible(cMainMenu.title));
    EXPECT_TRUE(Running());
}

TEST_F(DataSelectTest, NoOrCancelOnThePanelGoesBackToTheMainMenu) {
    WriteSlot(1, fixture);
    Start();
    // The free sprite count before the panel opens. Closing the panel must restore it.
    const int sprites = P1::GetSpriteFreeCount();
    // Right moves the panel's cursor to choice 1 (no), 52 pixels right of yes at x 80.
    Input({CTLBIT_DOWN, 0, CTLBIT_A, 0, CTLBIT_RIGHT, 0});
    EXPECT_EQ(1, cConfirmPanel.choice);
    EXPECT_EQ(80 + 52, cConfirmPanel.cursor->rec.x);
    Input({CTLBIT_A});
    // Sound 12 plays twice: once for the panel's no and once for the state's.
    EXPECT_EQ(2, Sounds(12)) << "the panel's no and the state's";
    EXPECT_FALSE(IsSpriteVisible(cConfirmPanel.title));
    EXPECT_TRUE(IsSpriteVisible(cMainMenu.title));
    EXPECT_EQ(sprites, P1::GetSpriteFreeCount()) << "the preview widgets are released";
    // A reopens the panel for file 1 and B cancels it. After the cancel, choice reads 3 and no
    // slot is loaded.
    Input({0, CTLBIT_A, 0, CTLBIT_B});
    EXPECT_EQ(3, cConfirmPanel.choice);
    EXPECT_TRUE(IsSpriteVisible(cMainMenu.title));
    EXPECT_EQ(-1, GetCurrentGameDataNo());
    EXPECT_TRUE(Running());
}

TEST_F(DataSelectTest, DeletingSlotOneWritesANewGameAndShowsThePanelAgain) {
    WriteSlot(1, fixture);
    Start();
    // From row 0, Up wraps to row 4, which opens the delete menu.
    Input({CTLBIT_UP, 0, CTLBIT_A});  // row 4: the delete menu
    EXPECT_TRUE(IsSpriteVisible(cDelFileMenu.title));
    EXPECT_FALSE(IsSpriteVisible(cMainMenu.title));
    // In the delete menu, Down selects file 1 and A opens the panel. The panel uses the delete
    // title and a cursor colour different from the main menu's.
    Input({0, CTLBIT_DOWN, 0, CTLBIT_A});
    EXPECT_EQ(112, cConfirmPanel.title->rec.srcY) << "the delete title";
    EXPECT_EQ(0xFFFF6400u, cConfirmPanel.cursor->rec.colour);
    EXPECT_EQ(L"01:02:05", Text(cConfirmPanel.time.text));
    // Empties the log so that the counts below cover only the delete's yes.
    TakeLog();
    Input({0, CTLBIT_A});
    EXPECT_EQ(2, Sounds(13));
    EXPECT_EQ(1, Sounds(11)) << "the delete state entered again";
    GameData written;
    ASSERT_TRUE(ReadGameDataFile("01.dat", &written));
    // Deleting writes a new game into the file: zero play time and life 6.
    EXPECT_EQ(0, written.nPlayTime);
    EXPECT_EQ(6, written.status.life);
    EXPECT_TRUE(IsSpriteVisible(cConfirmPanel.title)) << "the panel again, for the emptied file";
    EXPECT_EQ(L"00:00:00", Text(cConfirmPanel.time.text));
    EXPECT_EQ(3, Hearts(GetDataSelectWork()->hearts));
    // Right then A answers no, which closes the panel and returns to the delete menu.
    Input({0, CTLBIT_RIGHT, 0, CTLBIT_A});
    EXPECT_TRUE(IsSpriteVisible(cDelFileMenu.title));
    EXPECT_FALSE(IsSpriteVisible(cConfirmPanel.title));
    // Both menus now preview the emptied slot 1 as "00:00:00".
    EXPECT_EQ(L"00:00:00", Text(cDelFileMenu.times[1].text));
    EXPECT_EQ(L"00:00:00", Text(cMainMenu.times[1].text));
    // B leaves the delete menu for the main menu.
    Input({0, CTLBIT_B});
    EXPECT_TRUE(IsSpriteVisible(cMainMenu.title)) << "cancel leaves the delete menu";
}

TEST_F(DataSelectTest, TheMainCursorWrapsAndUpAndDownInOneFrameCancelOut) {
    Start();
    // Each step gives the input word, the row it should reach, how often sound 10 plays, and
    // whether the note is shown. Row 3 is the only row that shows the note.
    const struct {
        std::uint32_t word;
        int cursor;
        int sounds;
        bool note;
    } steps[] = {
        {CTLBIT_UP, 4, 1, false},   {CTLBIT_DOWN, 0, 1, false}, {CTLBIT_UP | CTLBIT_DOWN, 0, 2, false},
        {CTLBIT_DOWN, 1, 1, false}, {CTLBIT_DOWN, 2, 1, false}, {CTLBIT_DOWN, 3, 1, true},
        {CTLBIT_UP | CTLBIT_DOWN, 3, 2, true}, {CTLBIT_DOWN, 4, 1, false},
    };
    for (const auto& s : steps) {
        TakeLog();
        // The trailing zero releases the word, so the next step is a new press.
        Input({s.word, 0});
        EXPECT_EQ(s.cursor, cMainMenu.s_nCursol) << s.word;
        // Rows are 16 pixels apart from y 96: row 4 puts the cursor at y 160.
        EXPECT_EQ(96 + 16 * s.cursor, cMainMenu.cursor->rec.y) << s.word;
        // Up and Down pressed in the same frame leave the row unchanged but play sound 10 twice.
        EXPECT_EQ(s.sounds, Sounds(10)) << s.word;
        EXPECT_EQ(s.note, IsSpriteVisible(cMainMenu.note)) << s.word;
    }
}

TEST_F(DataSelectTest, DecideOnTheInactiveRowOnlySoundsAndCancelDoesNothing) {
    Start();
    // Three Downs from row 0 reach row 3, the row that shows the note.
    Input({CTLBIT_DOWN, 0, CTLBIT_DOWN, 0, CTLBIT_DOWN, 0});
    TakeLog();
    // On row 3, A only plays sound 11 and changes no state, and B plays no sound 12.
    Input({CTLBIT_A, 0, CTLBIT_B, 0});
    EXPECT_EQ(1, Sounds(11));
    EXPECT_EQ(0, Sounds(12));
    EXPECT_EQ(3, cMainMenu.s_nCursol);
    EXPECT_TRUE(IsSpriteVisible(cMainMenu.title));
    EXPECT_TRUE(IsSpriteVisible(cMainMenu.note));
    EXPECT_FALSE(IsSpriteVisible(cConfirmPanel.title));
}

TEST_F(DataSelectTest, TheEndReturnsItsMemorySpritesAndTasksAndStopsTheMusic) {
    std::uint32_t usedBefore = 0, freeBefore = 0;
    // Memory, sprite and task counts are taken before the screen starts; after it ends they must
    // match again.
    P1::GetMemoryUsage(&usedBefore, &freeBefore);
    const int sprites = P1::GetSpriteFreeCount();
    const int tasks = P1::GetTaskFreeCount();
    WriteSlot(1, fixture);
    Start();
    // Loads slot 1, which takes the screen to its end state.
    Input({CTLBIT_DOWN, 0, CTLBIT_A, 0, CTLBIT_A});
    ASSERT_EQ(1, FramesUntilFinished(3));
    Frames(2);  // the manager's turn ends the screen
    std::uint32_t usedAfter = 0, freeAfter = 0;
    P1::GetMemoryUsage(&usedAfter, &freeAfter);
    EXPECT_EQ(usedBefore, usedAfter);
    EXPECT_EQ(sprites, P1::GetSpriteFreeCount());
    EXPECT_EQ(tasks, P1::GetTaskFreeCount());
    // The screen's work is released when the screen ends.
    EXPECT_EQ(nullptr, GetDataSelectWork());
    EXPECT_GE(LogCount("StopMusic"), 1);
    // A second run starts afresh.
    Start();
    // The second run starts with its cursor on row 0 and reads slot 1's time from the file again.
    EXPECT_EQ(0, cMainMenu.s_nCursol);
    EXPECT_EQ(L"01:02:05", Text(cMainMenu.times[1].text));
}

}  // namespace
