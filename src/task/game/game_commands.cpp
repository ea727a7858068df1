// The game run's script commands and variables. Commands answer 1 when they carried the line out
// and 0 for a syntax error (which ends the running script). A file that a line cannot read or
// write is named on the debug output and the line still answers 1: the line itself was right.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/report.h"
#include "fieldsystem/fieldservice.h"
#include "orvcore.h"
#include "orvservice_parse.h"
#include "platform/debug_output.h"
#include "platform/file.h"
#include "system/file/file_path.h"
#include "system/file/input_file.h"
#include "system/resource/resource.h"
#include "system/script/script_builtins.h"
#include "system/script/script_indexed_word.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/game_run.h"
#include "task/game/game_script.h"
#include "task/game/task_staffroll.h"
#include "task/game/task_statusview.h"
#include "task/gamedata_script.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

// std::atof gives 0 for a token that is not a number.
float Number(const ScriptContext& context, int n) { return static_cast<float>(std::atof(context.Token(n))); }
// Reads three tokens in a row: Vector(context, 2) takes tokens 2, 3 and 4 as x, y and z.
Vector3 Vector(const ScriptContext& context, int first) {
    return Vector3{Number(context, first), Number(context, first + 1), Number(context, first + 2)};
}

// Opens the file only to test that it can be read; nothing is read from it.
bool IsReadable(const char* path) {
    InputFile probe;
    return probe.OpenReadFile(path);
}

// "@GAME" and its sub-commands.
class GameCommand : public ScriptCommand {
public:
    // Matches on the head alone; the sub-command is checked in Execute, so a bad sub-word still
    // matches here and then fails as a syntax error.
    ScriptCommand* IsMatch(ScriptContext& context) override {
        return std::strcmp(context.head, "@GAME") == 0 ? this : nullptr;
    }
    // The sub-command is token 1. An unknown one falls through to 0, a syntax error, and the
    // helpers return their own 1 or 0.
    int Execute(ScriptContext& context) override {
        GameRun& run = GetGameRun();
        const char* what = context.token1;
        if (std::strcmp(what, "LOCKEDPLAYSTATE") == 0) {
            run.LockPlayState();
            return 1;
        }
        if (std::strcmp(what, "UNLOCKEDPLAYSTATE") == 0) {
            run.UnlockPlayState();
            return 1;
        }
        if (std::strcmp(what, "STSVIEW") == 0) return StatusView(context.token2);
        if (std::strcmp(what, "STAFFROLL") == 0) {
            CreateGameStaffRollTask();
            return 1;
        }
        if (std::strcmp(what, "TEXTURE") == 0) return Texture(run, context);
        // Only the first 11 characters are compared, so "HEIGHTFIELD3" matches, and HeightField
        // reads the digits after them.
        if (std::strncmp(what, "HEIGHTFIELD", 11) == 0) return HeightField(run, context);
        if (std::strcmp(what, "SEPARATE") == 0) {
            // Tokens 2-4 and 5-7 give the two vectors and token 8 the name; SECTOR below reads the
            // same layout.
            run.GetSpaceSystem().SplitSpace(Vector(context, 2), Vector(context, 5), context.Token(8));
            return 1;
        }
        if (std::strcmp(what, "SECTOR") == 0) {
            run.GetSpaceSystem().CreateSector(Vector(context, 2), Vector(context, 5), context.Token(8));
            return 1;
        }
        if (std::strcmp(what, "SPACE") == 0) return SpaceCommand(run, context);
        return 0;
    }
    // The listed words include those that follow a sub-command, such as HIDE after STSVIEW and
    // FIXED after SPACE.
    void ListWords(ScriptWordList& words) const override {
        words.Head("@GAME");
        words.Subs({"LOCKEDPLAYSTATE", "UNLOCKEDPLAYSTATE", "STSVIEW", "HIDE", "UNHIDE", "STAFFROLL", "TEXTURE",
                    "LOAD", "SEPARATE", "SECTOR", "SPACE", "FIXED", "OUTPUT", "CHNGNAME", "ATR"});
        words.Sub("HEIGHTFIELD", WordMatch::Prefix);  // "HEIGHTFIELD"n, and the space's word
    }

private:
    // "HIDE" sends 0 and "UNHIDE" sends 1 to the status view found by its field name; any other
    // word is a syntax error and sends nothing.
    static int StatusView(const char* word) {
        int visible;
        if (std::strcmp(word, "HIDE") == 0) {
            visible = 0;
        } else if (std::strcmp(word, "UNHIDE") == 0) {
            visible = 1;
        } else {
            return 0;
        }
        SpellField* field = FindSpellField(GetSystemCore().spellSystem, STATUSVIEW_FIELD_NAME);
        MsgSetVisible.Send(field->GetTaskHandle(), visible, Handle());
        return 1;
    }

    // "TEXTURE" "LOAD" n file: n must name one of the run's 8 slots; a negative one would write
    // outside them and stops like one too large.
    static int Texture(GameRun& run, const ScriptContext& context) {
        if (std::strcmp(context.token2, "LOAD") != 0) return 0;
        const std::int32_t nNo = ScriptDecimal(context.Token(3));
        // The range is checked before the path, so a bad slot stops even for a refused or missing
        // file.
        if (nNo < 0 || nNo >= GAME_TEXTURE_MAX) VM_STOP("nNo<GAME_TEXTURE_MAX");
        const char* file = context.Token(4);
        if (!IsScriptPathAllowed(context, file)) return 1;  // refused and reported, as an unreadable file
        if (!IsReadable(file)) {
            ReportFileError(file, "cannot be read: the game texture stays as it was");
            return 1;
        }
        // Reached only for an allowed, readable file, so a failed probe leaves the slot's texture
        // as it was.
        cResTexture.LoadTextureSlot(run.gameTextures[nNo], file);
        return 1;
    }

    // "HEIGHTFIELD"n "LOAD" file. A slot outside the run's ten is refused like a wrong word, so
    // that the script engine names the file and line.
    static int HeightField(GameRun& run, const ScriptContext& context) {
        if (std::strcmp(context.token2, "LOAD") != 0) return 0;
        // Skips the 11 characters of "HEIGHTFIELD": "HEIGHTFIELD4" gives slot 4.
        const std::int32_t n = ScriptDecimal(context.token1 + 11);
        if (n < 0 || n >= HEIGHTFIELD_SLOT_NUM) return 0;
        // The path check comes after the slot check, so a refused path with a valid slot answers 1
        // and leaves the slot unchanged.
        if (!IsScriptPathAllowed(context, context.Token(3))) return 1;  // refused and reported; the slot stays
        run.LoadHeightFieldFile(n, context.Token(3));
        return 1;
    }

    // "FIXED" and "OUTPUT" are checked before the name lookup, so they act on all spaces and a
    // space with either name cannot be addressed here.
    static int SpaceCommand(GameRun& run, const ScriptContext& context) {
        SpaceSystem& spaces = run.GetSpaceSystem();
        const char* name = context.token2;
        if (std::strcmp(name, "FIXED") == 0) {
            spaces.PropagateHeightFieldSlots();
            return 1;
        }
        if (std::strcmp(name, "OUTPUT") == 0) {
            spaces.DumpSpaces();
            return 1;
        }
        Space* space = spaces.FindSpace(name);
        // An unknown name prints a debug line and answers 0, a syntax error.
        if (space == nullptr) {
            DebugPrintf("@@@@ 指定した名前の空間は存在しません\n");
            return 0;
        }
        const char* what = context.Token(3);
        if (std::strcmp(what, "HEIGHTFIELD") == 0) {
            // The slot number is taken as written; no range is checked here.
            space->SetHeightFieldSlot(ScriptDecimal(context.Token(4)));
            return 1;
        }
        if (std::strcmp(what, "CHNGNAME") == 0) {
            space->ChangeName(context.Token(4));
            return 1;
        }
        if (std::strcmp(what, "ATR") == 0) {
            space->SetAttributeMode();
            return 1;
        }
        return 0;
    }
};

// "@STAGE", "@SCENE" and "@EVENT": the request is made when the line is looked up.
class StageCommand : public ScriptCommand {
public:
    // Returns this even when the path is refused, so the line still counts as matched and goes on
    // to Execute.
    ScriptCommand* IsMatch(ScriptContext& context) override {
        StageController& stage = GetGameRun().stage;
        // A stage or scene file outside the world folder is refused: reported, no request made.
        if (std::strcmp(context.head, "@STAGE") == 0) {
            if (IsScriptPathAllowed(context, context.token1)) stage.RequestStage(context.token1);
            return this;
        }
        if (std::strcmp(context.head, "@SCENE") == 0) {
            std::uint32_t bits = 0;
            // Token 3 is parsed into the scene's bit list; bits starts at 0, so no bits are set
            // beyond those that the parse sets.
            ParseBitList(bits, context.Token(3));
            // The scene path is the folder of the current stage plus token 2; the buffer has room
            // for two long tokens and their terminator, and snprintf cuts anything longer.
            char path[2 * kScriptLongTokenMax + 2];
            std::snprintf(path, sizeof path, "%s%s", DirectoryOfPath(stage.stagePath), context.token2);
            // When no scene file is given the request is made without a path check; otherwise only
            // an allowed path makes it.
            if (!IsSceneFileGiven(context.token2) || IsScriptPathAllowed(context, path))
                stage.RequestScene(context.token1, context.token2, bits);
            return this;
        }
        if (std::strcmp(context.head, "@EVENT") == 0) {
            stage.RequestEvent(context.token1);
            return this;
        }
        return nullptr;
    }
    int Execute(ScriptContext& context) override {
        // The request already went out in IsMatch; Execute only raises the context's end flag and
        // answers 1.
        context.endFlag = 1;
        return 1;
    }
    void ListWords(ScriptWordList& words) const override {
        words.Head("@STAGE");
        words.Head("@SCENE");
        words.Head("@EVENT");
    }
};

// "@REPLAY" "SAVE" / "LOAD" file: the replay record to or from the file.
class ReplayCommand : public ScriptCommand {
public:
    ScriptCommand* IsMatch(ScriptContext& context) override {
        return std::strcmp(context.head, "@REPLAY") == 0 ? this : nullptr;
    }
    int Execute(ScriptContext& context) override {
        ReplayRecord& record = GetSystemCore().replayRecord;
        // The path is checked only for SAVE and LOAD; any other word does nothing and still
        // answers 1.
        const bool save = std::strcmp(context.token1, "SAVE") == 0;
        if ((save || std::strcmp(context.token1, "LOAD") == 0) && !IsScriptPathAllowed(context, context.token2))
            return 1;  // refused and reported; the record and the files stay as they were
        if (save) {
            SaveReplayRecord(context.token2, record);  // a failure is named by the writer
        } else if (std::strcmp(context.token1, "LOAD") == 0) {
            LoadReplayRecord(context.token2, record);  // a rejected file is named, the record kept
        }
        return 1;
    }
    void ListWords(ScriptWordList& words) const override {
        words.Head("@REPLAY");
        words.Sub("SAVE");
        words.Sub("LOAD");
    }
};

// bit must be 0 to 31; bit 3 on sets word |= 8, and off clears that bit alone.
void SetFlagBit(std::uint32_t& word, int bit, bool on) {
    if (on) {
        word |= 1u << bit;
    } else {
        word &= ~(1u << bit);
    }
}

using IndexedCommand = IndexedScriptCommand<GameDataWordIndex>;
using IndexedVariable = IndexedScriptVariable<GameDataWordIndex>;

// "@LFLG"nn and "@MFLG"nn "ON"/"OFF".
class FlagCommand : public IndexedCommand {
public:
    // The member pointer picks which GameRun word this keyword writes, so one class serves both
    // "@LFLG" and "@MFLG".
    FlagCommand(const char* keyword, std::uint32_t GameRun::*flags) : IndexedCommand(keyword, "ON", "OFF"), flags_(flags) {}
    int Execute(ScriptContext& context) override {
        const int on = ScriptOnOff(context.token1);
        // A word other than ON or OFF gives a negative value and fails as a syntax error, as does
        // an index of MAPFLAG_NUM or more.
        if (!IndexBelow(MAPFLAG_NUM) || on < 0) return 0;
        SetFlagBit(GetGameRun().*flags_, m_idx, on != 0);
        return 1;
    }

private:
    std::uint32_t GameRun::*flags_;
};

// "@LVAR"nn and "@MVAR"nn "=" X.
class VariableCommand : public IndexedCommand {
public:
    VariableCommand(const char* keyword, std::uint8_t (GameRun::*values)[MAPFLAG_NUM])
        : IndexedCommand(keyword, "="), values_(values) {}
    int Execute(ScriptContext& context) override {
        if (!IndexBelow(MAPFLAG_NUM) || std::strcmp(context.token1, "=") != 0) return 0;
        // The right side is resolved as a script operand; an unknown one is a syntax error and the
        // variable keeps its value.
        ScriptFlag* source = ResolveScriptOperand(context, context.token2);
        if (source == nullptr) return 0;
        (GetGameRun().*values_)[m_idx] = source->Get();
        return 1;
    }

private:
    std::uint8_t (GameRun::*values_)[MAPFLAG_NUM];
};

class FlagVariable : public IndexedVariable {
public:
    FlagVariable(const char* prefix, std::uint32_t GameRun::*flags) : IndexedVariable(prefix, MAPFLAG_NUM), flags_(flags) {}
    // Reads bit m_idx as 0 or 1: with a word of 0b1010, index 1 gives 1 and index 2 gives 0.
    std::uint8_t Get() override { return static_cast<std::uint8_t>((GetGameRun().*flags_ >> m_idx) & 1u); }
    // Any non-zero value sets the bit, so 5 reads back as 1.
    void Set(std::uint8_t value) override { SetFlagBit(GetGameRun().*flags_, m_idx, value != 0); }

private:
    std::uint32_t GameRun::*flags_;
};

class ValueVariable : public IndexedVariable {
public:
    ValueVariable(const char* prefix, std::uint8_t (GameRun::*values)[MAPFLAG_NUM])
        : IndexedVariable(prefix, MAPFLAG_NUM), values_(values) {}
    // Reads and writes the whole byte at m_idx; unlike the flag variables, values 0 to 255 are
    // kept as written.
    std::uint8_t Get() override { return (GetGameRun().*values_)[m_idx]; }
    void Set(std::uint8_t value) override { (GetGameRun().*values_)[m_idx] = value; }

private:
    std::uint8_t (GameRun::*values_)[MAPFLAG_NUM];
};

// One instance serves each keyword; the member pointers tie "@LFLG" and "@MFLG" to different words
// of the same run.
GameCommand s_GameCommand;
StageCommand s_StageCommand;
ReplayCommand s_ReplayCommand;
FlagCommand s_LflgCommand("@LFLG", &GameRun::lflg);
VariableCommand s_LvarCommand("@LVAR", &GameRun::lvar);
VariableCommand s_MvarCommand("@MVAR", &GameRun::mvar);
FlagCommand s_MflgCommand("@MFLG", &GameRun::mflg);

// FindGameCommand stops at the first match. Because StageCommand makes its requests inside
// IsMatch, it runs only for heads that GameCommand and ReplayCommand do not claim.
ScriptCommand* const kCommands[] = {&s_GameCommand, &s_StageCommand, &s_ReplayCommand, &s_LflgCommand,
                                    &s_LvarCommand, &s_MvarCommand,  &s_MflgCommand};

// The variable prefixes carry no "@"; each instance reads and writes the same GameRun field as the
// matching command.
FlagVariable s_LflgVariable("LFLG", &GameRun::lflg);
ValueVariable s_LvarVariable("LVAR", &GameRun::lvar);
FlagVariable s_MflgVariable("MFLG", &GameRun::mflg);
ValueVariable s_MvarVariable("MVAR", &GameRun::mvar);

ScriptVariable* const kVariables[] = {&s_LflgVariable, &s_LvarVariable, &s_MflgVariable, &s_MvarVariable};

}  // namespace

// Returns the first command whose IsMatch answers non-null, which may be a command other than the
// one asked; null when none matches.
ScriptCommand* FindGameCommand(ScriptContext& context) {
    for (ScriptCommand* command : kCommands)
        if (ScriptCommand* found = command->IsMatch(context)) return found;
    return nullptr;
}

// Returns the first variable that matches the name, or null when none does.
ScriptVariable* FindGameFlag(const char* name) {
    for (ScriptVariable* variable : kVariables)
        if (ScriptVariable* found = variable->IsMatch(name)) return found;
    return nullptr;
}
