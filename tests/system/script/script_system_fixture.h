// Test support for the script system: a started task system with one script system, named byte
// variables, and test commands that record the lines they run with the frame they ran in.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "system/script/script_test_text.h"
#include "system/script/scriptsystem.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/task_system_fixture.h"

// A variable of its own name holding one byte.
class ByteFlag : public ScriptFlag {
public:
    ByteFlag(const char* name, std::uint8_t value) : ScriptFlag(name), value(value) {}
    std::uint8_t Get() override { return value; }
    void Set(std::uint8_t v) override { value = v; }
    std::uint8_t value;
};

// One flag object for a whole family of names that keeps only the name it accepted last, as a
// module variable reached through the forwarding flag does.
class LastNameFlag : public ScriptFlag {
public:
    LastNameFlag() : ScriptFlag(nullptr) {}
    bool IsMatch(const char* name) override {
        if (values.count(name) == 0) return false;
        current = name;
        return true;
    }
    std::uint8_t Get() override { return values[current]; }
    void Set(std::uint8_t v) override { values[current] = v; }
    std::map<std::string, std::uint8_t> values;
    std::string current;
};

// "@MARK x": records "x@frame".
class MarkCommand : public ScriptChainCommand {
public:
    MarkCommand(std::vector<std::string>& log, const int& frame) : ScriptChainCommand("@MARK"), log_(log), frame_(frame) {}
    int Execute(ScriptContext& context) override {
        log_.push_back(std::string(context.token1) + "@" + std::to_string(frame_));
        return 1;
    }

private:
    std::vector<std::string>& log_;
    const int& frame_;
};

// "@HOLD": succeeds and then answers Update with the queued values (0 once they run out).
class HoldCommand : public ScriptChainCommand {
public:
    HoldCommand() : ScriptChainCommand("@HOLD") {}
    int Execute(ScriptContext&) override { return 1; }
    int Update() override {
        ++updates;
        if (answers.empty()) return 0;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<int> answers;
    int updates = 0;
};

class ScriptSystemTest : public TaskSystemTest {
protected:
    void SetUp() override {
        TaskSystemTest::SetUp();
        system.Init();
        system.RegisterScriptFlag(&x);
        system.RegisterScriptFlag(&y);
        system.RegisterScriptCommand(&mark);
        system.RegisterScriptCommand(&hold);
        system.Start();
    }

    // A text kept alive for the test, its lines joined with CR LF.
    const ScriptText* Text(const std::vector<std::string>& lines, const char* name = "test.txt") {
        texts.push_back(MakeScriptText(CrLfLines(lines), name));
        return texts.back().get();
    }
    void RunFrame() {
        ++frame;
        Frame();
    }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) RunFrame();
    }
    std::string Marks() const {
        std::string text;
        for (const auto& m : marks) text += (text.empty() ? "" : " ") + m;
        return text;
    }

    ScriptSystem system;
    ByteFlag x{"X", 0};
    ByteFlag y{"Y", 0};
    std::vector<std::string> marks;
    int frame = 0;
    MarkCommand mark{marks, frame};
    HoldCommand hold;
    std::vector<std::unique_ptr<ScriptText>> texts;
};
