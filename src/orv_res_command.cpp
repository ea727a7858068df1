// "@RES": the global script's resource lines. Token 1 names the kind (TASK, TEXTURE, MESHFILE,
// MATERIALSET, SOUND, MUSIC), token 2 the operation; in the lines with a slot number the number is
// token 3 and the file token 4, in the MUSIC lines the file, the word LOOP or the volume token 3.
// A slot number outside its table (negative ones included) stops on "0" with the result 0; an
// unknown word in token 1 or token 2 gives 0, and so does a LOAD of a file outside the world
// folder (refused and reported with the script's file and line).
#include <cstdint>
#include <cstring>

#include "common/report.h"
#include "orv_script.h"
#include "orvcore.h"
#include "orvservice_parse.h"
#include "render_camera.h"
#include "runflags.h"
#include "system/resource/model_slots.h"
#include "system/resource/resource.h"
#include "system/script/script_chain.h"
#include "system/script/script_words.h"
#include "system/sound/sound_calls.h"

namespace {

bool Is(const char* token, const char* word) { return std::strcmp(token, word) == 0; }

// The slot number of token 3 when it lies below `count`; otherwise the stop on "0" and -1.
int SlotNumber(const ScriptContext& context, int count) {
    const int n = ScriptDecimal(context.Token(3));
    if (n < 0 || n >= count) {
        VM_STOP("0");
        return -1;
    }
    return n;
}

std::uint8_t ByteOf(const char* token) { return static_cast<std::uint8_t>(ScriptDecimal(token)); }

int ExecuteTask(const ScriptContext& context) {
    if (Is(context.token2, "PAUSE")) {
        std::uint32_t mask = 0;
        ParseBitList(mask, context.Token(3));
        SetGameTaskPause(1, mask);
        return 1;
    }
    if (Is(context.token2, "RESUME")) {
        SetGameTaskPause(0, 0);
        return 1;
    }
    return 0;
}

int ExecuteTexture(const ScriptContext& context) {
    if (!Is(context.token2, "LOAD")) return 0;
    const int n = SlotNumber(context, RESTEXTURE_FIXED);
    if (n < 0 || !IsScriptPathAllowed(context, context.Token(4))) return 0;
    return cResTexture.LoadTextureSlot(n, context.Token(4));
}

int ExecuteMeshFile(const ScriptContext& context) {
    const bool load = Is(context.token2, "LOAD");
    if (!load && !Is(context.token2, "LIGHTING")) return 0;
    const int n = SlotNumber(context, RESMESHFILE_MAX);
    if (n < 0) return 0;
    if (load) {
        if (!IsScriptPathAllowed(context, context.Token(4))) return 0;
        LoadMeshFileSlot(static_cast<unsigned>(n), context.Token(4));
        return 1;
    }
    // LIGHTING n x y z r1 g1 b1 r2 g2 b2 k: the light direction, the base and the lit colour.
    const Vector3 light{OrvTokenFloat(context.Token(4)), OrvTokenFloat(context.Token(5)),
                        OrvTokenFloat(context.Token(6))};
    const std::uint8_t base[3] = {ByteOf(context.Token(7)), ByteOf(context.Token(8)), ByteOf(context.Token(9))};
    const std::uint8_t lit[3] = {ByteOf(context.Token(10)), ByteOf(context.Token(11)), ByteOf(context.Token(12))};
    LightMeshFileSlot(static_cast<unsigned>(n), light, base, lit, ScriptDecimal(context.Token(13)),
                      gRenderCamera.GetView());
    return 1;
}

int ExecuteMaterialSet(const ScriptContext& context) {
    if (!Is(context.token2, "LOAD")) return 0;
    const int n = SlotNumber(context, RESMATERIALSET_MAX);
    if (n < 0 || !IsScriptPathAllowed(context, context.Token(4))) return 0;
    LoadMaterialSetSlot(static_cast<unsigned>(n), context.Token(4));
    return 1;
}

int ExecuteSound(const ScriptContext& context) {
    const char* operation = context.token2;
    if (!Is(operation, "LOAD") && !Is(operation, "PLAY") && !Is(operation, "STOP") && !Is(operation, "MASTERVOLUME"))
        return 0;
    // Every SOUND line passes the slot check on token 3, the master volume's value included.
    const int n = SlotNumber(context, SOUND_SLOT_NUM);
    if (n < 0) return 0;
    SoundSystem& sound = GetSystemCore().soundSystem;
    if (Is(operation, "LOAD"))
        return IsScriptPathAllowed(context, context.Token(4)) ? sound.LoadSoundSlot(n, context.Token(4)) : 0;
    if (Is(operation, "STOP")) return sound.StopSoundSlot(n);
    if (Is(operation, "MASTERVOLUME")) {
        sound.SetSoundMasterVolume(OrvTokenFloat(context.Token(3)));
        return 1;
    }
    // PLAY n [LOOP] or PLAY n VOLUME v [LOOP].
    if (Is(context.Token(4), "VOLUME"))
        return sound.PlaySoundSlot(n, OrvTokenFloat(context.Token(5)), Is(context.Token(6), "LOOP") ? 1 : 0);
    return PlaySe(n, Is(context.Token(4), "LOOP") ? 1 : 0);
}

int ExecuteMusic(const ScriptContext& context) {
    MusicPlayer& music = GetSystemCore().musicPlayer;
    const char* argument = context.Token(3);
    if (Is(context.token2, "LOAD")) {
        if (!IsScriptPathAllowed(context, argument)) return 0;
        if (!music.IsMusicLoaded(argument)) music.LoadMusic(argument);
        return 1;
    }
    if (Is(context.token2, "PLAY")) {
        if (!music.IsMusicPlaying()) PlayBgm(Is(argument, "LOOP") ? 1 : 0);
        return 1;
    }
    if (Is(context.token2, "STOP")) {
        music.UnloadMusic();
        return 1;
    }
    if (Is(context.token2, "VOLUME")) {
        music.SetMusicVolume(OrvTokenFloat(argument));
        return 1;
    }
    return 0;
}

class ResCommand : public ScriptCommand {
public:
    ScriptCommand* IsMatch(ScriptContext& context) override {
        return std::strcmp(context.head, "@RES") == 0 ? this : nullptr;
    }
    int Execute(ScriptContext& context) override {
        const char* kind = context.token1;
        if (Is(kind, "TASK")) return ExecuteTask(context);
        if (Is(kind, "TEXTURE")) return ExecuteTexture(context);
        if (Is(kind, "MESHFILE")) return ExecuteMeshFile(context);
        if (Is(kind, "MATERIALSET")) return ExecuteMaterialSet(context);
        if (Is(kind, "SOUND")) return ExecuteSound(context);
        if (Is(kind, "MUSIC")) return ExecuteMusic(context);
        return 0;
    }
    void ListWords(ScriptWordList& words) const override {
        words.Head("@RES");
        words.Subs({"TASK", "PAUSE", "RESUME", "TEXTURE", "MESHFILE", "LIGHTING", "MATERIALSET", "SOUND",
                    "MASTERVOLUME", "MUSIC", "LOAD", "PLAY", "STOP", "VOLUME", "LOOP"});
    }
};

ResCommand s_ResCommand;

}  // namespace

ScriptCommand* GetOrvResCommand() { return &s_ResCommand; }
