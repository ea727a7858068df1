// Test support for the game data: the task system started through the services, a spell system
// with a listener that writes every spell it hears, the task "GAMEDATA" registered with P0 and
// reset by message 10, a script system whose forwarding command reaches it, and a temporary
// current folder for the slot files.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/stop_matchers.h"
#include "system/file/test_folder.h"
#include "system/script/script_forwarding.h"
#include "system/script/script_test_text.h"
#include "system/script/scriptsystem.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/task_gamedata.h"
#include "typesafeprocess/p_system/gamedata_messages.h"
#include "typesafeprocess/p_system/service_fixture.h"

// The stored bytes of a record, for whole-record comparisons.
inline std::string RecordImage(const GameData& data) {
    std::string image(GameData::RECORD_SIZE, '\0');
    data.Serialize(reinterpret_cast<unsigned char*>(image.data()));
    return image;
}

inline std::string NewGameImage() {
    GameData data;
    ResetGameData(data);
    return RecordImage(data);
}

// The spells heard, "68 100 71(null)": the number, marked "(null)" for a null caster and "(?)"
// for a caster other than the expected one.
struct SpellLog {
    Handle expectedCaster;
    std::vector<std::string> heard;

    std::string Take() {
        std::string text;
        for (const std::string& entry : heard) text += (text.empty() ? "" : " ") + entry;
        heard.clear();
        return text;
    }
};

inline Param SpellListenerProc(Handle self) {
    const TaskMessage message = P0::GetTaskMessage(self);
    if (message.GetType() == MsgSpell.GetId()) {
        SpellLog* log = static_cast<SpellLog*>(P0::GetTaskParam(self));
        const Handle caster = message.GetParam2();
        log->heard.push_back(std::to_string(MsgSpell.FromParam(message)->spell) +
                             (caster.IsNull() ? "(null)" : caster == log->expectedCaster ? "" : "(?)"));
    }
    return 0;
}

class GameDataTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        InitSpellcastingSystem(*spells);
        hData = CreateGameDataTask(*spells);
        gServiceP0.GetRegistrationTable().AddEntry(dataLink, hData);
        // A listener under a field of its own, as the status display has: it hears every spell
        // cast from the root.
        spellLog.expectedCaster = hData;
        hListener = P0::CreateTask(&SpellListenerProc, 14, &spellLog);
        SpellField* field = CreateSpellField(*spells, "STSVIEW", hListener);
        LinkSpellField(*spells, nullptr, field);
        AddSpellReceiver(*spells, field, SPELL_ALL_CATCH, hListener);
        gServiceP0.SendToRegistered(TASKMSG_RESET);

        scripts.Init();
        scripts.RegisterScriptFlag(forwarding.FlagPart());
        scripts.RegisterScriptCommand(forwarding.CommandPart());
        scripts.Start();
    }

    GameData& Data() { return GetGameDataRecord(); }
    GameStatus& Status() { return GetGameDataRecord().status; }

    // Runs the lines as one label ending in @END: 1 when all of them succeeded.
    int Run(std::vector<std::string> lines) {
        lines.insert(lines.begin(), "*t");
        lines.push_back("@END");
        texts.push_back(MakeScriptText(CrLfLines(lines), "gamedata.txt"));
        return scripts.RunScript(texts.back().get(), "*t", 0);
    }
    // Runs the lines and expects the first one to fail as a syntax error.
    void ExpectSyntaxError(const std::vector<std::string>& lines) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(0, Run(lines)) << lines.front();
        const std::string output = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, output.find("gamedata.txt(2) : スクリプトコマンドシンタックスエラー"))
            << lines.front() << ": " << output;
    }

    std::unique_ptr<SpellcastingSystem> spells = std::make_unique<SpellcastingSystem>();
    ServiceLink dataLink;
    Handle hData;
    Handle hListener;
    SpellLog spellLog;
    ScriptSystem scripts;
    ForwardingCommand forwarding;
    std::vector<std::unique_ptr<ScriptText>> texts;
    TestFolder folder;
    InFolder inFolder{folder.path()};
};
