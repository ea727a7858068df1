// "@3DMAP": which word a line's first argument names, the script sprites' operations (made on the
// first line that names them, kept when the rest fails), the attribute and priority vocabularies,
// the byte arguments, labels too long for their fields, the area name cut at a character boundary,
// and the lines that need the run before a stage or scene change has announced it.
#include "task/game/task_3dmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "map_fixture.h"
#include "support/stop_matchers.h"
#include "task/game/game_run.h"
#include "typesafeprocess/p_system/sprite.h"

namespace {

// Most words must match exactly, so RAINY, NAMES and EVENTDIE2 are refused. EVENTSPHERE, MESHSPR
// and 2DSPR match as prefixes, which is why EVENTSPHEREX and MESHSPR_DOOR are accepted while the
// shorter EVENTSPHER and 2DSP are not.
TEST(Map3DMatch, TheFirstArgumentIsTestedInOrderWithThreePrefixWords) {
    const struct {
        const char* sub;
        Map3DSub expected;
    } cases[] = {
        {"TEXTURESCROLL", Map3DSub::TextureScroll},
        {"FALLENLEAVES", Map3DSub::FallenLeaves},
        {"RAIN", Map3DSub::Rain},
        {"RAINY", Map3DSub::None},
        {"SPOTLIGHT", Map3DSub::SpotLight},
        {"SOUNDEFFECT", Map3DSub::SoundEffect},
        {"NAME", Map3DSub::Name},
        {"NAMES", Map3DSub::None},
        {"EVENTDIE", Map3DSub::EventDie},
        {"EVENTDIE2", Map3DSub::None},  // exact, and no prefix word takes it
        {"EVENTSPHERE", Map3DSub::EventSphere},
        {"EVENTSPHEREX", Map3DSub::EventSphere},
        {"EVENTSPHER", Map3DSub::None},
        {"EVENTTIMER", Map3DSub::EventTimer},
        {"EVENTTIMERS", Map3DSub::None},
        {"SPACEEVENT", Map3DSub::SpaceEvent},
        {"MESHSPR", Map3DSub::MeshSprite},
        {"MESHSPR01", Map3DSub::MeshSprite},
        {"MESHSPR_DOOR", Map3DSub::MeshSprite},
        {"MESHSP", Map3DSub::None},
        {"2DSPRA", Map3DSub::Sprite2D},
        {"2DSP", Map3DSub::None},
        {"", Map3DSub::None},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, MatchMap3DSub(c.sub)) << c.sub;
}

// The mesh and 2D tables share four words. Only the mesh table has the blend, cull, z, fill and
// hide words, and only the 2D table has ATR_ENABLE_TEXTUREALPHA. An unknown word gives 0 in both.
TEST(Map3DMatch, AttributeWordsFollowTheTableAndTheKindsRows) {
    const struct {
        const char* word;
        std::uint32_t mesh, flat;
    } cases[] = {
        {"ATR_ENABLE_COLOR", 0x20000, 0x20000},
        {"ATR_ENABLE_VERTEXCOLOR", 0x10000, 0x10000},
        {"ATR_RENDER_TEXTURE", 0x4000, 0x4000},
        {"ATR_DISABLE_TEXTURE", 0x8000, 0x8000},
        {"ATR_ADD", 0x2, 0},
        {"ATR_ADDALPHA", 0x4, 0},
        {"ATR_CULL_NONE", 0x10, 0},
        {"ATR_ZWRITE_OFF", 0x40, 0},
        {"ATR_ZTEST_OFF", 0x80, 0},
        {"ATR_FILL_WIREFRAME", 0x100, 0},
        {"ATR_HIDE", 0x1, 0},
        {"ATR_ENABLE_TEXTUREALPHA", 0, 0x2000000},
        {"ATR_BOGUS", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.mesh, MeshSpriteAttributeBit(c.word)) << c.word;
        EXPECT_EQ(c.flat, Sprite2DAttributeBit(c.word)) << c.word;
    }
}

TEST(Map3DMatch, PriorityNamesGiveTheirNumbersAndAnUnknownOneStops) {
    // Every table entry round-trips by name. An unlisted name stops instead of returning a
    // default.
    for (const SprPrioName& p : cStrToSprPrio) EXPECT_EQ(p.priority, SpritePriorityByName(p.name)) << p.name;
    EXPECT_EQ(33, SpritePriorityByName("SPRPRIO_P00_20"));
    EXPECT_STOP(SpritePriorityByName("SPRPRIO_P00_99"), "i<NELEMS(cStrToSprPrio)");
}

// Names are cut to 49 bytes of UTF-8, never inside a character. "é" is two bytes, so after 48
// bytes it would end at byte 50 and is dropped whole. "門" is three bytes: after 47 bytes it would
// end at 50 and is dropped, after 46 it ends at 49 and is kept. The field's last byte is always a
// terminator.
TEST(Map3DAreaName, ALongNameIsCutToFortyNineBytesAtACharacterBoundary) {
    const std::string a48(48, 'a');
    const struct {
        std::string name;
        std::string stored;
    } cases[] = {
        {"Meadow", "Meadow"},
        {std::string(49, 'b'), std::string(49, 'b')},
        {std::string(60, 'c'), std::string(49, 'c')},
        {a48 + "é", a48},                  // é takes bytes 49 and 50: it goes whole
        {a48 + "x" + "é", a48 + "x"},      // the cut falls before é
        {std::string(47, 'd') + "門", std::string(47, 'd')},  // 門 is three bytes
        {std::string(46, 'e') + "門", std::string(46, 'e') + "門"},
    };
    for (const auto& c : cases) {
        GameRunField field;
        field.SetAreaName(c.name.c_str());
        EXPECT_EQ(c.stored, std::string(field.szAreaName)) << c.name;
        EXPECT_EQ('\0', field.szAreaName[AREA_NAME_SZ - 1]);
    }
}

class Map3DCommandTest : public MapTest {};

TEST_F(Map3DCommandTest, TheMatchingMakesOneSphereTwoSpritesAndRefusesEventDie2) {
    const int before = ObjectCount();
    // One sphere line adds one object. The refused EVENTDIE2 line adds none.
    EXPECT_EQ(1, Map("EVENTSPHEREX 10 0 10 1 *a"));
    EXPECT_EQ(before + 1, ObjectCount());
    EXPECT_FALSE(Named("EventSphere").IsNull());
    EXPECT_EQ(0, Map("EVENTDIE2 *a PCHR"));
    EXPECT_EQ(before + 1, ObjectCount());
    EXPECT_EQ(1, Map("MESHSPR01 GET"));
    EXPECT_EQ(1, Map("MESHSPR_DOOR GET"));
    // A MESHSPR name already made is found again, so PUT works on the first sprite. PUT leaves it
    // with ATR_HIDE, while GET leaves the door sprite at attribute 0.
    EXPECT_EQ(1, Map("MESHSPR01 PUT"));  // the first one again, not a third
    EXPECT_EQ(before + 3, ObjectCount());
    ASSERT_NE(nullptr, MeshSpr("MESHSPR01"));
    ASSERT_NE(nullptr, MeshSpr("MESHSPR_DOOR"));
    EXPECT_NE(MeshSpr("MESHSPR01"), MeshSpr("MESHSPR_DOOR"));
    EXPECT_EQ(ATR_HIDE, MeshSpr("MESHSPR01")->pSprite->rec.attribute);
    EXPECT_EQ(0u, MeshSpr("MESHSPR_DOOR")->pSprite->rec.attribute);
    // An empty line, an unknown word, SOUNDEFFECT STOP with extra numbers and a bare EVENTTIMER
    // STOP all answer 0.
    for (const char* line : {"", "NOTHING 1 2", "SOUNDEFFECT STOP 1 2 3", "EVENTTIMER STOP"})
        EXPECT_EQ(0, Map(line)) << line;
}

TEST_F(Map3DCommandTest, AnUnknownOperationStillMakesTheSprite) {
    // The sprite is made from the name before the operation is read, so an unknown or refused
    // operation answers 0 and still leaves the sprite.
    EXPECT_EQ(0, Map("MESHSPR_NEW SPIN"));
    EXPECT_NE(nullptr, MeshSpr("MESHSPR_NEW"));
    EXPECT_EQ(0, Map("2DSPRNEW ROTATE Z"));
    EXPECT_EQ(0, Map("2DSPRNEW SET ALPHA 3"));
    EXPECT_NE(nullptr, Spr2D("2DSPRNEW"));
    EXPECT_EQ(0, Map("MESHSPR_NEW ROTATE Y"));
    EXPECT_EQ(0, Map("MESHSPR_NEW SET SIZE 2"));
}

TEST_F(Map3DCommandTest, TheMeshSpritesDefaultsAndItsSettings) {
    ASSERT_EQ(1, Map("MESHSPR01 SET MESHITEM 258"));
    ScrMeshSpr& s = *MeshSpr("MESHSPR01");
    const MeshDrawRec& rec = s.pSprite->rec;
    // MESHITEM keeps the low byte, so 258 becomes 2. The new sprite starts with texture 0, colour
    // 0x00FFFFFF, alpha 255 and priority 22.
    EXPECT_EQ(2, rec.meshIndex);  // the low byte
    EXPECT_EQ(0, rec.textureSlot);
    EXPECT_EQ(0x00FFFFFFu, rec.colour);
    EXPECT_EQ(255, rec.alpha);
    EXPECT_EQ(22, SpritePriorityOf(s.pSprite));
    const struct {
        const char* line;
        int answer;
        std::uint32_t attribute;
    } atr[] = {
        {"MESHSPR01 SET ATR ATR_HIDE", 1, ATR_HIDE},
        {"MESHSPR01 SET ATR ATR_ADD", 1, ATR_HIDE | ATR_ADD},
        {"MESHSPR01 SET ATR ATR_HIDE OFF", 1, ATR_ADD},
        {"MESHSPR01 SET ATR ATR_ADD OFF", 1, 0},
        {"MESHSPR01 SET ATR ATR_ENABLE_TEXTUREALPHA", 0, 0},  // a 2D word only
    };
    for (const auto& c : atr) {
        // Each ATR word sets or, with OFF, clears its own bit and leaves the others. The 2D-only
        // word answers 0 and changes nothing.
        EXPECT_EQ(c.answer, Map(c.line)) << c.line;
        EXPECT_EQ(c.attribute, rec.attribute) << c.line;
    }
    EXPECT_EQ(1, Map("MESHSPR01 SET ALPHA 300"));
    EXPECT_EQ(44, rec.alpha);
    EXPECT_EQ(1, Map("MESHSPR01 SET ALPHA -1"));
    EXPECT_EQ(255, rec.alpha);
    // GCOLOR packs its four numbers from the top byte down, each cut to its low byte: 255 → FF,
    // 300 → 2C, −1 → FF and 16.9 → 16 = 0x10, giving 0xFF2CFF10.
    EXPECT_EQ(1, Map("MESHSPR01 SET GCOLOR 255 300 -1 16.9"));
    EXPECT_EQ(0xFF2CFF10u, rec.colour);
    EXPECT_EQ(1, Map("MESHSPR01 SET TEXTURE 18"));
    EXPECT_EQ(18, rec.textureSlot);
    EXPECT_EQ(1, Map("MESHSPR01 SET PRIORITY SPRPRIO_P00_20"));
    EXPECT_EQ(33, SpritePriorityOf(s.pSprite));  // a list no pass draws
    EXPECT_STOP(Map("MESHSPR01 SET PRIORITY SPRPRIO_NONE"), "i<NELEMS(cStrToSprPrio)");
    // POS writes the translation row of the world matrix.
    EXPECT_EQ(1, Map("MESHSPR01 SET POS 1.5 2 -3"));
    EXPECT_EQ(1.5f, rec.world.matrix.m[3][0]);
    EXPECT_EQ(2.0f, rec.world.matrix.m[3][1]);
    EXPECT_EQ(-3.0f, rec.world.matrix.m[3][2]);
    EXPECT_STOP(Map("MESHSPR01 SET MESHFILE 20"), "no<RESMESHFILE_MAX");
}

TEST_F(Map3DCommandTest, TheTwoDSpriteStartsHiddenAndRefusesTheMeshOnlyWords) {
    // SET DATA keeps 16 bits of the width, so 70000 becomes 4464. A new 2D sprite starts with
    // attribute 0x04000001 and priority 5.
    ASSERT_EQ(1, Map("2DSPRA SET DATA 8 16 70000 48"));
    Scr2DSpr& s = *Spr2D("2DSPRA");
    const Sprite2DDrawRec& rec = s.pSprite->rec;
    EXPECT_EQ(0x04000001u, rec.attribute);
    EXPECT_EQ(8, rec.srcX);
    EXPECT_EQ(16, rec.srcY);
    EXPECT_EQ(70000 & 0xFFFF, rec.srcWidth);  // 16 bits
    EXPECT_EQ(48, rec.srcHeight);
    EXPECT_EQ(5, SpritePriorityOf(s.pSprite));
    // ATR_HIDE and ALPHA are refused for a 2D sprite, so its attribute and alpha stay as they
    // were.
    EXPECT_EQ(0, Map("2DSPRA SET ATR ATR_HIDE"));
    EXPECT_EQ(0x04000001u, rec.attribute);
    EXPECT_EQ(0, Map("2DSPRA SET ALPHA 300"));
    EXPECT_EQ(255, rec.alpha);
    // GET clears the lowest attribute bit and PUT sets it again, as for mesh sprites.
    EXPECT_EQ(1, Map("2DSPRA GET"));
    EXPECT_EQ(0x04000000u, rec.attribute);
    EXPECT_EQ(1, Map("2DSPRA SET ATR ATR_ENABLE_TEXTUREALPHA"));
    EXPECT_EQ(0x06000000u, rec.attribute);
    EXPECT_EQ(1, Map("2DSPRA SET POS -5 300"));
    EXPECT_EQ(-5, rec.x);
    EXPECT_EQ(300, rec.y);
    // TEXTURE keeps the low byte, so 274 − 256 gives 18.
    EXPECT_EQ(1, Map("2DSPRA SET TEXTURE 274"));
    EXPECT_EQ(18, rec.textureSlot);
    EXPECT_EQ(1, Map("2DSPRA SET PRIORITY SPRPRIO_P02_BG01"));
    EXPECT_EQ(10, SpritePriorityOf(s.pSprite));
    EXPECT_EQ(1, Map("2DSPRA PUT"));
    EXPECT_EQ(0x06000001u, rec.attribute);
}

TEST_F(Map3DCommandTest, NamesCountToTwentyFiveCharactersAndStayTerminated) {
    // A name keeps at most 25 characters and stays terminated. A longer name whose first 25
    // characters match finds the same sprite and makes no new object.
    const std::string name25 = "MESHSPR" + std::string(18, 'x');  // 25 characters
    ASSERT_EQ(1, Map(name25 + " GET"));
    ScrMeshSpr* s = MeshSpr(name25.c_str());
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(name25, std::string(s->name));  // a terminated name of 25
    const int objects = ObjectCount();
    EXPECT_EQ(1, Map(name25 + "yy PUT"));  // the same first 25: the same sprite
    EXPECT_EQ(objects, ObjectCount());
    EXPECT_EQ(ATR_HIDE, s->pSprite->rec.attribute);
}

TEST_F(Map3DCommandTest, LabelsLongerThanTheirFieldsAreRefusedBeforeAnythingIsMade) {
    // A label of 27 characters, counting the '*', fits its field and 28 is refused. A timer label
    // fits at 24 and is refused at 25. Refused lines make nothing: only the timer manager is
    // added.
    const std::string label27 = "*" + std::string(26, 'a'), label28 = label27 + "a";
    const std::string timer24 = "*" + std::string(23, 't'), timer25 = timer24 + "t";
    const int before = ObjectCount();
    EXPECT_EQ(0, Map("EVENTSPHERE 1 0 1 1 " + label28));
    EXPECT_EQ(0, Map("EVENTDIE " + label28 + " PCHR"));
    ASSERT_EQ(1, Map("EVENTTIMER INIT"));
    EXPECT_EQ(0, Map("EVENTTIMER TIMER 0 " + timer25 + " 10"));
    EXPECT_EQ(before + 1, ObjectCount());  // only the manager
    EXPECT_EQ(1, Map("EVENTTIMER TIMER 0 " + timer24 + " 10"));
    EXPECT_EQ(1, Map("EVENTSPHERE 1 0 1 1 " + label27));
    Place("5 0 5 0");
    EXPECT_EQ(1, Map("EVENTDIE " + label27 + " PCHR"));
    const Handle hSphere = Named("EventSphere");
    ASSERT_FALSE(hSphere.IsNull());
    // The stored labels read back whole, which shows no character was cut at the field's limit.
    EXPECT_EQ(label27, std::string(MsgGetLabel.Send(hSphere, Handle())));
    EXPECT_EQ(label27, std::string(MsgGetLabel.Send(Named("EventDie"), Handle())));
    EventTimerMgr* mgr = MsgGetEventTimerMgr.Send(Named("EventTimerMgr"), Handle());
    EXPECT_EQ(timer24, std::string(mgr->tbl[0].szLabel_));
}

TEST_F(Map3DCommandTest, EventSphereLinesReadPositionRadiusSpaceAndBits) {
    // The sphere's centre is (10,1,20) and its radius 2.5. A point at z 22.4 is 2.4 away and
    // inside, while z 22.6 is 2.6 away and outside. A line with no BIT argument leaves the flags
    // at 0.
    ASSERT_EQ(1, Map("EVENTSPHERE 10 1 20 2.5 *a"));
    const Handle h = Named("EventSphere");
    ASSERT_FALSE(h.IsNull());
    EXPECT_EQ(0, MsgGetFlags.Send(h, Handle()));
    HitTestParam inside{0, 10.0f, 1.0f, 22.4f}, outside{0, 10.0f, 1.0f, 22.6f};
    EXPECT_EQ(0, MsgHitTest.Send(h, &outside, Handle()));
    EXPECT_EQ(1, MsgHitTest.Send(h, &inside, Handle()));
    // Naming an unknown space stops, while a known space followed by a BIT list is accepted.
    EXPECT_STOP(Map("EVENTSPHERE 10 1 20 2.5 *a Nowhere"), "pSpace");
    ASSERT_EQ(1, Map("EVENTSPHERE 10 1 20 2.5 *b Root BIT(1,5,31)"));
}

TEST_F(Map3DCommandTest, TimerLinesNeedTheManagerAndReadTheirCount) {
    // A TIMER line before EVENTTIMER INIT stops, since there is no manager to find.
    EXPECT_STOP(Map("EVENTTIMER TIMER 0 *tick 10"), "");  // no "EventTimerMgr"
    ASSERT_EQ(1, Map("EVENTTIMER INIT"));
    ASSERT_EQ(1, Map("EVENTTIMER TIMER 1 *tick 4 INFINITY BIT(0)"));
    EventTimerMgr* mgr = MsgGetEventTimerMgr.Send(Named("EventTimerMgr"), Handle());
    ASSERT_NE(nullptr, mgr);
    // The timer line with INFINITY and BIT(0) leaves the flags of entry 1 at 1. Entry 0 keeps an
    // empty label.
    EXPECT_EQ(1, mgr->tbl[1].flags);
    EXPECT_EQ(0, mgr->tbl[0].szLabel_[0]);
    // Reusing a taken id, an id of 5 or −1, or a count of 0 each stops on its own assertion.
    EXPECT_STOP(Map("EVENTTIMER TIMER 1 *tick 4"), "NULL==tbl[id].szLabel_[0]");
    EXPECT_STOP(Map("EVENTTIMER TIMER 5 *tick 4"), "id<EVENTTIMER_MAX");
    EXPECT_STOP(Map("EVENTTIMER TIMER -1 *tick 4"), "id<EVENTTIMER_MAX");
    EXPECT_STOP(Map("EVENTTIMER TIMER 2 *tick 4 0"), "0!=num");
}

TEST_F(Map3DCommandTest, TheSpaceEventIsOneARunOnANamedTask) {
    // The named task must exist. After the first space event, a second SPACEEVENT line stops and
    // adds no object.
    EXPECT_STOP(Map("SPACEEVENT NOBODY"), "!hPchr.IsNull()");
    ASSERT_EQ(1, Place("5 0 5 0"));
    ASSERT_EQ(1, Map("SPACEEVENT PCHR"));
    EXPECT_FALSE(Named("SpaceEvent").IsNull());
    const int objects = ObjectCount();
    EXPECT_STOP(Map("SPACEEVENT PCHR"), "0");
    EXPECT_EQ(objects, ObjectCount());
}

// The area name keeps 49 bytes; the caption shows the line's own text, up to its 49 characters.
TEST_F(Map3DCommandTest, NameStoresTheCutAreaNameAndTheCaptionShowsTheWholeText) {
    // Twenty "門" take 60 bytes. The stored name keeps 16 whole characters (48 bytes), while the
    // caption shows all 20. Sixty 'c's are stored as 49 bytes and shown as 49 characters.
    std::string gates;
    for (int i = 0; i < 20; ++i) gates += "門";  // 20 characters, 60 bytes
    const struct {
        std::string text;
        std::string stored;
        std::wstring shown;
    } cases[] = {
        {std::string(48, 'n') + "門", std::string(48, 'n'), std::wstring(48, L'n') + L"門"},
        {gates, gates.substr(0, 48), std::wstring(20, L'門')},
        {std::string(60, 'c'), std::string(49, 'c'), std::wstring(49, L'c')},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(1, Map("NAME " + c.text));
        EXPECT_EQ(c.stored, std::string(GetGameRun().szAreaName)) << c.text;
        DisplayAreaName* caption = const_cast<DisplayAreaName*>(FindDisplayAreaName(Named("DisplayAreaName")));
        ASSERT_NE(nullptr, caption) << c.text;
        EXPECT_EQ(c.shown, std::wstring(caption->text)) << c.text;
        // The caption is deleted so the next case's lookup by name finds only the new one.
        DeleteGameObject(caption->entry);  // the next case's caption is then the only one
    }
}

TEST_F(Map3DCommandTest, LinesThatNeedTheRunAnswerZeroWithTheirPlaceBeforeOneIsKnown) {
    ASSERT_EQ(1, Map("EVENTTIMER INIT"));
    // After the reset no run is known, and GetMap3DGameRun returns null.
    gServicePG.Reset();  // as at the first play's start: the run is not announced yet
    EXPECT_EQ(nullptr, GetMap3DGameRun());
    for (const char* line : {"NAME Meadow", "EVENTSPHERE 1 0 1 1 *a", "EVENTTIMER INIT", "EVENTTIMER TIMER 0 *a 1",
                             "SPACEEVENT PCHR", "EVENTDIE *a PCHR", "RAIN PCHR", "SPOTLIGHT PCHR"}) {
        // Each line that needs the run answers 0 and writes a message giving the script line and
        // its word. None of them makes an object or sets the area name.
        EXPECT_EQ(0, Map(line)) << line;
        const std::string word = std::string(line).substr(0, std::string(line).find(' '));
        EXPECT_NE(std::string::npos, last_output.find("lines.txt(2) : @3DMAP " + word + ": no map is known yet"))
            << last_output;
    }
    // Script sprites need no run: the MESHSPR line after the refused lines still answers 1.
    EXPECT_EQ(0, ObjectCount());
    EXPECT_EQ('\0', GetGameRun().szAreaName[0]);
    // Script sprites need no run.
    EXPECT_EQ(1, Map("MESHSPR01 GET"));
}

}  // namespace
