/*
 * Makes the script-driven display effects: named mesh and 2D sprites, a timed area-name caption
 * and a UV scroll on a resident mesh item. Each is an effect made by CreateEffect, whose sprites
 * come from the PG pool and are linked at once. Each frees its sprites in ReleaseParts. Script
 * commands reach the sprite records through the pointer messages and change the sprite's draw
 * record with the setters. The task procs answer a name and a pointer message and leave all else
 * to AnswerEffect or AnswerNamedEffect with a per-frame function.
 */
#include "task/game/map_script_sprites.h"

#include <cstring>

#include "common/report.h"
#include "d3dservice.h"
#include "system/resource/model_slots.h"
#include "system/spellcasting/spellname.h"
#include "system/tools/util.h"
#include "task/game/effect_common.h"
#include "xgy/mesh.h"
#include "xgy/motion_matrix.h"

// Both messages answer a pointer to the effect's record, which the setters below work on.
TypedMessage<void, ScrMeshSpr*> MsgGetScrMeshSpr;
TypedMessage<void, Scr2DSpr*> MsgGetScr2DSpr;

namespace {

void SetBits(std::uint32_t& word, std::uint32_t bits, bool on) {
    if (on) {
        word |= bits;
    } else {
        word &= ~bits;
    }
}

// Changes the draw priority by unlinking the sprite and linking it again at the new priority, with
// sub-order 0.
void Relink(Sprite* sprite, int priority) {
    PG::UnlinkSprite(sprite);
    PG::LinkSprite(sprite, priority, 0);
}

bool IsNamed(const char* field, const TaskMessage& message) {
    const char* name = MsgIsName.FromParam(message);
    return name != nullptr && SpellNameEquals(field, name);
}

void SpinFrame(Handle, ScrMeshSpr& w) {
    // The angle builds up by one step each frame, and the matrix is rebuilt from the stored
    // position so the spin keeps the place SetPos gave.
    w.angle += SCRMESHSPR_SPIN_STEP;
    TransformMatrix t;
    t.RotateZXY(0.0f, 0.0f, w.angle);
    t.Translate(w.pos.x, w.pos.y, w.pos.z);
    w.pSprite->rec.world.matrix = t.m;
}

void NoFrame(Handle, Scr2DSpr&) {}

void CaptionFrame(Handle, DisplayAreaName& w) {
    // The counter starts at 0, so the caption deletes itself on its AREANAME_FRAMES-th frame.
    if (++w.frameCounter >= AREANAME_FRAMES) DeleteGameObject(w.entry);
}

void ScrollFrame(Handle, TextureScroll& w) {
    // The item is looked up again each frame; a missing item is skipped.
    if (MeshItem* pItem = FindResMeshItem(w.slot, w.item)) ScrollMeshItemU(*pItem, w.speed);
}

}  // namespace

// ---- Script mesh sprites ----

void ScrMeshSpr::Show() { SetSpriteShown(pSprite->rec.attribute, true); }
void ScrMeshSpr::Hide() { SetSpriteShown(pSprite->rec.attribute, false); }
void ScrMeshSpr::SetMeshFile(int n) { pSprite->rec.hMesh = GetResMeshFile(static_cast<unsigned>(n)); }
void ScrMeshSpr::SetMeshItem(int n) { pSprite->rec.meshIndex = static_cast<std::uint8_t>(n); }
void ScrMeshSpr::SetTexture(int n) { pSprite->rec.textureSlot = static_cast<std::uint8_t>(n); }
// The position is stored for SpinFrame; the matrix becomes a pure translation until the next spin
// frame rotates it.
void ScrMeshSpr::SetPos(float x, float y, float z) {
    pos = {x, y, z};
    pSprite->rec.world.matrix = TranslationMatrix(x, y, z);
}
void ScrMeshSpr::SetAttribute(std::uint32_t bits, bool on) { SetBits(pSprite->rec.attribute, bits, on); }
void ScrMeshSpr::SetColor(std::uint32_t c) { pSprite->rec.colour = c; }
void ScrMeshSpr::SetAlpha(std::uint8_t a) { pSprite->rec.alpha = a; }
void ScrMeshSpr::SetPriority(int p) { Relink(pSprite, p); }
// Only the task priority changes here; the rotation itself is done by SpinFrame.
void ScrMeshSpr::StartRotateZ() { PG::ChangeTaskPriority(hTask, SCRMESHSPR_SPIN_PRIORITY); }
void ScrMeshSpr::ReleaseParts() { FreeEffectSprite(pSprite); }

Handle CreateScrMeshSpr(const char* name) {
    Handle hTask;
    ScrMeshSpr& w = CreateEffect<ScrMeshSpr>(&ScrMeshSprTaskProc, &hTask, SCRMESHSPR_PRIORITY);
    w.hTask = hTask;
    // The copied name is what MsgIsName compares against, so several script sprites can be told
    // apart.
    CopySpellName(w.name, name);
    w.pSprite = PG::NewSprite<MeshSprite>();
    // The effect is already created when the pool turns out empty; the stop ends the run there.
    if (w.pSprite == nullptr) VM_STOP("スプライトプールが空！");
    MeshDrawRec& rec = w.pSprite->rec;
    rec.hMesh = GetResMeshFile(SCRMESHSPR_MESH_FILE);
    rec.meshIndex = 0;
    rec.textureSlot = 0;
    rec.attribute = 0;
    rec.colour = SCRMESHSPR_COLOUR;
    rec.alpha = 255;
    // The identity matrix matches the zero position set below.
    rec.world.matrix = Matrix4::Identity();
    PG::LinkSprite(w.pSprite, SCRMESHSPR_SPRITE_PRIORITY, 0);
    w.pos = {};
    w.angle = 0.0f;
    return hTask;
}

Param ScrMeshSprTaskProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    // The name check is done here rather than through AnswerNamedEffect because each sprite
    // carries its own name.
    if (type == MsgIsName.GetId()) {
        const ScrMeshSpr* w = EffectWorkOf<ScrMeshSpr>(self);
        return w != nullptr && IsNamed(w->name, message) ? 1 : 0;
    }
    if (type == MsgGetScrMeshSpr.GetId()) return MsgGetScrMeshSpr.ToParam(EffectWorkOf<ScrMeshSpr>(self));
    return AnswerEffect<ScrMeshSpr>(self, message, &SpinFrame);
}

// ---- Script 2D sprites ----

void Scr2DSpr::Show() { SetSpriteShown(pSprite->rec.attribute, true); }
void Scr2DSpr::Hide() { SetSpriteShown(pSprite->rec.attribute, false); }
void Scr2DSpr::SetTexture(int n) { pSprite->rec.textureSlot = static_cast<std::uint8_t>(n); }
// Values are cast to 16 bits, so they are taken modulo 65536.
void Scr2DSpr::SetData(int u, int v, int w, int h) {
    Sprite2DDrawRec& rec = pSprite->rec;
    rec.srcX = static_cast<std::uint16_t>(u);
    rec.srcY = static_cast<std::uint16_t>(v);
    rec.srcWidth = static_cast<std::uint16_t>(w);
    rec.srcHeight = static_cast<std::uint16_t>(h);
}
void Scr2DSpr::SetPos(int x, int y) {
    pSprite->rec.x = x;
    pSprite->rec.y = y;
}
void Scr2DSpr::SetAttribute(std::uint32_t bits, bool on) { SetBits(pSprite->rec.attribute, bits, on); }
void Scr2DSpr::SetColor(std::uint32_t c) { pSprite->rec.colour = c; }
void Scr2DSpr::SetPriority(int p) { Relink(pSprite, p); }
void Scr2DSpr::ReleaseParts() { FreeEffectSprite(pSprite); }

Handle CreateScr2DSpr(const char* name) {
    Handle hTask;
    Scr2DSpr& w = CreateEffect<Scr2DSpr>(&Scr2DSprTaskProc, &hTask, SCR2DSPR_PRIORITY);
    CopySpellName(w.name, name);
    w.pSprite = PG::NewSprite<Sprite2D>();
    if (w.pSprite == nullptr) VM_STOP("スプライトプールが空！");
    Sprite2DDrawRec& rec = w.pSprite->rec;
    rec.x = 0;
    rec.y = 0;
    rec.textureSlot = 0;
    rec.srcX = 0;
    rec.srcY = 0;
    // By default the whole 256 by 256 region of the texture slot is shown.
    rec.srcWidth = 256;
    rec.srcHeight = 256;
    rec.attribute = SCR2DSPR_ATTRIBUTE;
    rec.colour = SCRMESHSPR_COLOUR;
    rec.alpha = 255;
    PG::LinkSprite(w.pSprite, SCR2DSPR_SPRITE_PRIORITY, 0);
    return hTask;
}

Param Scr2DSprTaskProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == MsgIsName.GetId()) {
        const Scr2DSpr* w = EffectWorkOf<Scr2DSpr>(self);
        return w != nullptr && IsNamed(w->name, message) ? 1 : 0;
    }
    if (type == MsgGetScr2DSpr.GetId()) return MsgGetScr2DSpr.ToParam(EffectWorkOf<Scr2DSpr>(self));
    return AnswerEffect<Scr2DSpr>(self, message, &NoFrame);
}

// ---- The area-name caption ----

void DisplayAreaName::SetText(const char* utf8) {
    // Both the box and the text are centred on AREANAME_CENTRE on both axes. A text 120 wide and
    // 20 high is placed at (AREANAME_CENTRE - 60, AREANAME_CENTRE - 10), and the box takes the
    // text's size.
    AnsiToWide(utf8, text, AREANAME_TEXT_SZ);
    int w = 0, h = 0;
    MeasureTextFontB(&w, &h, text, 1);
    const int x = AREANAME_CENTRE - w / 2, y = AREANAME_CENTRE - h / 2;
    pBox->rec.x = x;
    pBox->rec.y = y;
    pBox->rec.displayWidth = static_cast<std::uint16_t>(w);
    pBox->rec.displayHeight = static_cast<std::uint16_t>(h);
    pText->rec.x = x;
    pText->rec.y = y;
}

void DisplayAreaName::Show(Handle self) {
    SetSpriteShown(pBox->rec.attribute, true);
    SetSpriteShown(pText->rec.attribute, true);
    // Raising the task to the show priority is part of showing; creation calls this at once.
    PG::ChangeTaskPriority(self, AREANAME_SHOW_PRIORITY);
}

void DisplayAreaName::ReleaseParts() {
    FreeEffectSprite(pBox);
    FreeEffectSprite(pText);
}

Handle CreateDisplayAreaName(const char* text) {
    Handle hTask;
    DisplayAreaName& w = CreateEffect<DisplayAreaName>(&DisplayAreaNameTaskProc, &hTask, AREANAME_PRIORITY);
    w.frameCounter = 0;
    const int fontHeight = GetFontBHeight();
    w.pBox = PG::NewSprite<Sprite2D>();
    w.pText = PG::NewSprite<TextSprite>();
    // Both sprites are taken before the test, so the stop covers either pool running out.
    if (w.pBox == nullptr || w.pText == nullptr) VM_STOP("スプライトプールが空！");
    Sprite2DDrawRec& box = w.pBox->rec;
    // These placements and sizes are overwritten by SetText before creation returns.
    box.x = 100;
    box.y = 100;
    box.displayWidth = 300;
    box.displayHeight = static_cast<std::uint16_t>(fontHeight);
    box.colour = AREANAME_BOX_COLOUR;
    box.alpha = AREANAME_BOX_ALPHA;
    box.attribute = AREANAME_BOX_ATTRIBUTE;
    PG::LinkSprite(w.pBox, SCR2DSPR_SPRITE_PRIORITY, 1);
    TextDrawRec& label = w.pText->rec;
    label.x = 100;
    label.y = 100;
    label.clipWidth = 300;
    label.clipHeight = static_cast<std::uint16_t>(fontHeight);
    label.attribute = AREANAME_TEXT_ATTRIBUTE;
    label.colour = 0xFFFFFFFF;
    // The text sprite draws straight from the record's buffer, so SetText's conversion is what
    // appears.
    label.text = w.text;
    PG::LinkSprite(w.pText, 1, 1);
    w.SetText(text);
    w.Show(hTask);
    return hTask;
}

Param DisplayAreaNameTaskProc(Handle self) { return AnswerNamedEffect<DisplayAreaName>(self, AREANAME_NAME, &CaptionFrame); }

// ---- Texture scroll ----

void ScrollMeshItemU(MeshItem& item, float speed) {
    MeshVertex* v = item.pVertices;
    // The speed is added to every vertex's u on each call, so the offset keeps growing frame by
    // frame. MeshItemChanged follows so the change is taken up.
    for (int i = 0; i < item.nVerticesNum; ++i) v[i].u += speed;
    MeshItemChanged(item);
}

Handle CreateTextureScroll(int slot, int item, float speed) {
    // The look-up is made only for its stops, so a slot or item number with no item stops at
    // creation instead of being skipped each frame.
    GetResMeshItem(static_cast<unsigned>(slot), item);  // the stops for numbers without an item
    Handle hTask;
    TextureScroll& w = CreateEffect<TextureScroll>(&TextureScrollTaskProc, &hTask, TEXTURESCROLL_PRIORITY);
    w.slot = static_cast<unsigned>(slot);
    w.item = item;
    w.speed = speed;
    return hTask;
}

Param TextureScrollTaskProc(Handle self) { return AnswerNamedEffect<TextureScroll>(self, "TextureScroll", &ScrollFrame); }
