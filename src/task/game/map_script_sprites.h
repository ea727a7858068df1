// What stage scripts put into a map to be seen: named mesh sprites (a model of a resident mesh file
// that can be moved, coloured, hidden and spun), named 2D sprites (part of a texture on the
// 256 × 256 virtual screen), the area-name caption (90 frames in the middle of the screen) and the
// texture scroll of a resident mesh item. "@3DMAP" lines make and change them (task_3dmap.h); they
// live in PG, registered as game objects, until the pool is re-initialised.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/math3d.h"
#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/sprite_kinds.h"
#include "typesafeprocess/p_system/typedmessage.h"

struct MeshItem;

// A script object's name: 25 significant characters and always a terminator.
constexpr std::size_t SCRSPR_NAME_SZ = 26;

// ---- Script mesh sprites ----

constexpr int SCRMESHSPR_PRIORITY = 14;
constexpr int SCRMESHSPR_SPIN_PRIORITY = 8;
constexpr float SCRMESHSPR_SPIN_STEP = 0.01f;  // radians a frame
constexpr unsigned SCRMESHSPR_MESH_FILE = 0;
constexpr std::uint32_t SCRMESHSPR_COLOUR = 0x00FFFFFF;
constexpr int SCRMESHSPR_SPRITE_PRIORITY = 22;  // SPRPRIO_P00_01

struct ScrMeshSpr {
    GameObjectEntry entry;
    MeshSprite* pSprite = nullptr;
    char name[SCRSPR_NAME_SZ] = {};
    Handle hTask;
    Vector3 pos;
    float angle = 0.0f;

    void Show();
    void Hide();
    // Mesh file of resident slot n ("no<RESMESHFILE_MAX" for a bad one).
    void SetMeshFile(int n);
    void SetMeshItem(int n);   // low byte
    void SetTexture(int n);    // low byte
    // The position; the world matrix becomes the translation to it (a spin's turn comes back in
    // its next frame).
    void SetPos(float x, float y, float z);
    void SetAttribute(std::uint32_t bits, bool on);
    void SetColor(std::uint32_t c);
    void SetAlpha(std::uint8_t a);
    // Linked again at priority p, sub-layer 0.
    void SetPriority(int p);
    // Queues the task's move to priority 8: from then on the sprite turns 0.01 a frame about Z.
    void StartRotateZ();

    void ReleaseParts();
};
extern TypedMessage<void, ScrMeshSpr*> MsgGetScrMeshSpr;

// A control block of PG ("pCcb"), the task at priority 14, registered, the name copied and a mesh
// sprite of PG set up: mesh 0 of resident slot 0, texture 0, shown, colour 0x00FFFFFF, alpha 255,
// at the origin, priority 22.
Handle CreateScrMeshSpr(const char* name);
// 1, 2: 0; 3 (only once spinning): the turn; `MsgIsName`: the name on 25 characters;
// `MsgGetScrMeshSpr`: the record; `MsgDelete`: freed.
Param ScrMeshSprTaskProc(Handle self);

// ---- Script 2D sprites ----

constexpr int SCR2DSPR_PRIORITY = 14;
constexpr std::uint32_t SCR2DSPR_ATTRIBUTE = 0x04000001;  // hidden, in virtual-screen units
constexpr int SCR2DSPR_SPRITE_PRIORITY = 5;  // SPRPRIO_P02_00

struct Scr2DSpr {
    GameObjectEntry entry;
    Sprite2D* pSprite = nullptr;
    char name[SCRSPR_NAME_SZ] = {};

    void Show();
    void Hide();
    void SetTexture(int n);                      // low byte
    void SetData(int u, int v, int w, int h);    // 16 bits each
    void SetPos(int x, int y);
    void SetAttribute(std::uint32_t bits, bool on);
    void SetColor(std::uint32_t c);
    void SetPriority(int p);

    void ReleaseParts();
};
extern TypedMessage<void, Scr2DSpr*> MsgGetScr2DSpr;

// As the mesh sprite, with a hidden 2D sprite: texture 0, source (0, 0, 256, 256), colour
// 0x00FFFFFF, alpha 255, priority 5.
Handle CreateScr2DSpr(const char* name);
Param Scr2DSprTaskProc(Handle self);

// ---- The area-name caption ----

constexpr int AREANAME_TEXT_SZ = 50;  // wide characters with the terminator
constexpr int AREANAME_PRIORITY = 14;
constexpr int AREANAME_FRAMES = 90;
constexpr int AREANAME_SHOW_PRIORITY = 8;
constexpr const char* AREANAME_NAME = "DisplayAreaName";
constexpr std::uint32_t AREANAME_BOX_COLOUR = 0x9B00C832;
constexpr std::uint8_t AREANAME_BOX_ALPHA = 100;
constexpr std::uint32_t AREANAME_BOX_ATTRIBUTE = 0x04208000;   // virtual screen, explicit size, no texture
constexpr std::uint32_t AREANAME_TEXT_ATTRIBUTE = 0x00700001;  // hidden, font B, clipped, scaled
constexpr int AREANAME_CENTRE = 128;

struct DisplayAreaName {
    GameObjectEntry entry;
    Sprite2D* pBox = nullptr;
    TextSprite* pText = nullptr;
    wchar_t text[AREANAME_TEXT_SZ] = {};
    std::int32_t frameCounter = 0;

    // The wide text, measured in font B in virtual-screen units, centred on (128, 128).
    void SetText(const char* utf8);
    // Box and text shown; the task queued to priority 8.
    void Show(Handle self);
    void ReleaseParts();
};

// A control block of PG, the task at priority 14, registered; the box and the text, then the text
// and `Show`. The task ends itself in its 90th running frame.
Handle CreateDisplayAreaName(const char* text);
Param DisplayAreaNameTaskProc(Handle self);

// ---- Texture scroll ----

constexpr int TEXTURESCROLL_PRIORITY = 8;

// The scroll names its item by slot and index and looks it up every frame: loading the slot again
// frees the old items, and the scroll goes on with the item of that index in the new file (none
// while the file has fewer items).
struct TextureScroll {
    GameObjectEntry entry;
    unsigned slot = 0;
    int item = 0;
    float speed = 0.0f;

    void ReleaseParts() {}
};

// u += speed on every vertex of the item (the resident data itself; never wrapped).
void ScrollMeshItemU(MeshItem& item, float speed);
// A control block of PG, the task at priority 8, registered; item `item` of resident slot `slot`
// ("no<RESMESHFILE_MAX", "item < pMeshf->GetNum()" for numbers the slot's file has no item for).
Handle CreateTextureScroll(int slot, int item, float speed);
Param TextureScrollTaskProc(Handle self);
