/*
 * Holds the hero's shared state: motion names, counters and clocks, pointers to the work record,
 * the run, the game data and the fields, the held-object handle, and a debug display. The debug
 * display shows the hero's position and his space's name. Create makes and links its text and line
 * sprites, and Release unlinks and frees them. Update rewrites the text buffer that the text
 * sprite points to. The motion helpers read motion lengths from the handles in s_cPlayerResources.
 */
#include "task/game/objpchar/pchar_records.h"

#include <cstdio>

#include "debug_display_flags.h"
#include "spacesystem/space.h"
#include "system/tools/util.h"
#include "task/gamedata_record.h"
#include "typesafeprocess/p_system/pools.h"

// Indexed by motion number, so the entries must keep their order.
const char* const kPlayerMotionNames[PLAYER_MOTION_NUM] = {
    "run4",     "walk2",    "wait",      "swim",      "swim_wait", "sitdown",   "jump",    "jump2",
    "jump_noboru", "jump_noboru2", "hashigo", "korobu", "bigDamage", "lifting", "lifting4", "throwing",
    "lift_walk", "attack5", "defense",   "defense2",  "zenncyuu",  "zennten",   "bakuten", "sokuten_r",
    "sokuten_l", "powerUp", "push",      "yasumu",
};

float s_fMotionPhase = 0.0f;
int s_nStateCounter = 0;
float s_fSecondClock = 0.0f;
float s_fWobble = 0.0f;
float s_fFallSpeed = 0.0f;
int s_nPushFrames = 0;
int s_nRunLatch = 0;
Handle s_hTalkScript;

PlayerWork* s_pPlayerWork = nullptr;
Handle s_hPlayerTask;
GameRun* s_pGameRun = nullptr;
SpellField* s_pGameDataField = nullptr;
GameData* s_pGameData = nullptr;
ItemButtonState* s_pItemUse = nullptr;
SpellField* s_pPlayerField = nullptr;
StateSystem s_cStateSystem;
PlayerResources s_cPlayerResources;
PlayerDebugText s_cDebugText;
Handle s_hLiftObject;

namespace {

CameraWorkRequest s_cCameraRequest;

constexpr int PLAYER_DEBUG_TEXT_X = 140;
constexpr int PLAYER_DEBUG_TEXT_Y = 490;
constexpr int PLAYER_DEBUG_NAME_MAX = 30;

}  // namespace

void PlayerDebugText::Create() {
    szText[0] = L'\0';
    pText = PG::NewSprite<TextSprite>();
    // The sprite shows szText by pointer, so later Update calls change what is drawn without
    // touching the sprite.
    pText->rec.text = szText;
    pText->rec.x = PLAYER_DEBUG_TEXT_X;
    pText->rec.y = PLAYER_DEBUG_TEXT_Y;
    pText->rec.colour = PLAYER_DEBUG_COLOUR;
    PG::LinkSprite(pText, 1, 0);
    pLine = PG::NewSprite<LineSprite>();
    pLine->rec.colour = PLAYER_DEBUG_COLOUR;
    PG::LinkSprite(pLine, PLAYER_DEBUG_LINE_PRIORITY, 0);
    // New sprites start with the current debug-display switch.
    Show(IsDebugDisplayShown());
}

void PlayerDebugText::Release() {
    // Either pointer may be null, and both are reset afterwards, so a second Release does nothing.
    for (Sprite* sprite : {static_cast<Sprite*>(pText), static_cast<Sprite*>(pLine)}) {
        if (sprite == nullptr) continue;
        PG::UnlinkSprite(sprite);
        PG::FreeSprite(sprite);
    }
    pText = nullptr;
    pLine = nullptr;
}

void PlayerDebugText::Show(int shown) {
    if (pText != nullptr) SetSpriteShown(pText->rec.attribute, shown != 0);
    if (pLine != nullptr) SetSpriteShown(pLine->rec.attribute, shown != 0);
}

void PlayerDebugText::Update(const PlayerWork& work) {
    char name[PLAYER_DEBUG_NAME_MAX + 1] = {};
    // The space name is cut to 30 characters, and it stays empty when there is no space.
    if (work.pSector != nullptr) std::snprintf(name, sizeof name, "%s", work.pSector->szName);
    char text[PLAYER_DEBUG_TEXT_SZ];
    std::snprintf(text, sizeof text, "(%0.2f,%0.2f,%0.2f):%s", work.vPos.x, work.vPos.y, work.vPos.z, name);
    // Example text: (12.50,0.00,3.25): followed by the space name.
    AnsiToWide(szText, PLAYER_DEBUG_TEXT_SZ, text);
}

CameraWorkRequest& GetPlayerCameraRequest() { return s_cCameraRequest; }

// With no GameData, the hero counts as wearing no mask.
int PlayerWornMask() { return s_pGameData != nullptr ? s_pGameData->status.mask.equip : OUTFIT_EQUIP_NONE; }

bool IsPlayerAlive() { return !s_hPlayerTask.IsNull() && PG::EnableTaskHandle(s_hPlayerTask); }

int PlayerMotionLength(int motion) {
    // An out-of-range motion, an invalid handle, or a length of zero or less gives 1, so
    // MotionPhaseOfFrame never divides by zero.
    if (motion < 0 || motion >= PLAYER_MOTION_NUM) return 1;
    const KeyFileServiceP1::ResourceHandle& h = s_cPlayerResources.hMotion[motion];
    if (h.IsNull() || !KeyFileServiceP1::IsValid(h)) return 1;
    const int length = KeyFileServiceP1::GetData(h)->GetLength();
    return length > 0 ? length : 1;
}

float MotionPhaseOfFrame(int motion, int n) {
    // Example: frame 15 of a 30-frame motion gives 0.5.
    return static_cast<float>(n) / static_cast<float>(PlayerMotionLength(motion));
}
