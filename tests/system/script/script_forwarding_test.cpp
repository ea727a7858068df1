// The forwarding command: module commands and variables found through the services, in the
// services' order, behind the built-ins; sub-command objects; the two operands of one line.
#include "system/script/script_forwarding.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "support/stop_matchers.h"
#include "system/script/script_test_text.h"
#include "system/script/scriptsystem.h"
#include "typesafeprocess/p_system/service_fixture.h"
#include "typesafeprocess/p_system/task_frame.h"

namespace {

// A module command: answers its word and writes "owner:word token1" into the log when executed;
// its Update answers the queued values (0 when they run out).
class WordCommand : public ScriptCommand {
public:
    // `log` is held by reference, so the vector passed in must outlive the command.
    WordCommand(std::string owner, std::string word, std::vector<std::string>& log)
        : owner_(std::move(owner)), word_(std::move(word)), log_(log) {}
    // Only an exact match of the line's head is accepted.
    ScriptCommand* IsMatch(ScriptContext& context) override { return word_ == context.head ? this : nullptr; }
    int Execute(ScriptContext& context) override {
        // The first token is logged only when the line carries one, so "@MONS VIEW" logs no
        // trailing blank.
        log_.push_back(owner_ + ":" + word_ + (context.token1[0] != 0 ? std::string(" ") + context.token1 : ""));
        return 1;
    }
    // Every call is logged, even once the queue is empty. The default answer of 0 ends the
    // command.
    int Update() override {
        log_.push_back(owner_ + ":update");
        if (updates.empty()) return 0;
        const int answer = updates.front();
        updates.pop_front();
        return answer;
    }
    std::deque<int> updates;

private:
    std::string owner_, word_;
    std::vector<std::string>& log_;
};

// A module command with sub-commands: "@MONS VIEW ..." and "@MONS DOC ..." are carried out by
// member objects.
class MonsterCommand : public ScriptCommand {
public:
    // Both members answer the head "@MONS" and log under the owners "view" and "doc", which
    // identifies the member that ran in the log.
    explicit MonsterCommand(std::vector<std::string>& log) : view_("view", "@MONS", log), doc_("doc", "@MONS", log) {}
    // The member object is returned instead of `this`, so the forwarding executes and updates that
    // member. Any other first token is refused.
    ScriptCommand* IsMatch(ScriptContext& context) override {
        if (std::strcmp(context.head, "@MONS") != 0) return nullptr;
        if (std::strcmp(context.token1, "VIEW") == 0) return &view_;
        if (std::strcmp(context.token1, "DOC") == 0) return &doc_;
        return nullptr;
    }
    int Execute(ScriptContext&) override {
        ADD_FAILURE() << "the owner itself is never executed";
        return 0;
    }
    WordCommand& View() { return view_; }

private:
    WordCommand view_, doc_;
};

// A family of module variables "<prefix>nn": keeps the index parsed from the name it accepted.
class IndexedVariable : public ScriptVariable {
public:
    explicit IndexedVariable(std::string prefix) : prefix_(std::move(prefix)) {}
    // The name must start with the prefix, and the rest is read by atoi as an index from 0 to 15:
    // "GFLG01" gives 1. With an empty prefix, "7A" gives 7 and "-1" is refused.
    ScriptVariable* IsMatch(const char* name) override {
        if (std::strncmp(name, prefix_.c_str(), prefix_.size()) != 0) return nullptr;
        const int index = std::atoi(name + prefix_.size());
        if (index < 0 || index >= 16) return nullptr;
        m_idx = index;
        return this;
    }
    // Get and Set use the index of the last accepted name, so two names on one line share this
    // object's single index.
    std::uint8_t Get() override { return values[m_idx]; }
    void Set(std::uint8_t value) override { values[m_idx] = value; }
    std::uint8_t values[16] = {};
    std::int32_t m_idx = 0;

private:
    std::string prefix_;
};

// A stand-in resident module task: answers the lookups with the first of its objects that
// accepts, as every resident task does.
struct Module {
    std::string name;
    std::vector<ScriptCommand*> commands;
    std::vector<ScriptVariable*> variables;
    // This pointer is shared with the fixture's `asked` list.
    std::vector<std::string>* asked = nullptr;  // "name:line head" / "name:flag name"
};

// Receives the lookup messages for the Module stored in the task's user pointer. A command or flag
// lookup is recorded and then answered with the first object that accepts, or null when none does.
// A name query answers 1 on an exact match. Any other message answers 0.
Param ModuleProc(Handle self) {
    TaskRecord* task = RESTCB::GetTask(self);
    const TaskMessage message = task->message;
    Module* module = static_cast<Module*>(task->pUser);
    const Param type = message.GetType();
    if (type == MsgFindCommand.GetId()) {
        ScriptContext& context = ScriptContextOf(*MsgFindCommand.FromParam(message));
        // The lookup is recorded before searching, so `asked` lists every module consulted,
        // including those that accept nothing.
        module->asked->push_back(module->name + ":line " + context.head);
        for (ScriptCommand* command : module->commands)
            if (ScriptCommand* found = command->IsMatch(context)) return MsgFindCommand.ToParam(found);
        return MsgFindCommand.ToParam(static_cast<ScriptCommand*>(nullptr));
    }
    if (type == MsgFindFlag.GetId()) {
        const char* name = MsgFindFlag.FromParam(message);
        module->asked->push_back(module->name + ":flag " + name);
        for (ScriptVariable* variable : module->variables)
            if (ScriptVariable* found = variable->IsMatch(name)) return MsgFindFlag.ToParam(found);
        return MsgFindFlag.ToParam(static_cast<ScriptVariable*>(nullptr));
    }
    if (type == MsgIsName.GetId()) return MsgIsName.ToParam(module->name == MsgIsName.FromParam(message) ? 1 : 0);
    return 0;
}

class ForwardingTest : public ServiceTest {
protected:
    // Both parts of one ForwardingCommand are registered in the system's chains, between Init and
    // Start.
    void SetUp() override {
        ServiceTest::SetUp();
        system.Init();
        system.RegisterScriptFlag(forwarding.FlagPart());
        system.RegisterScriptCommand(forwarding.CommandPart());
        system.Start();
    }

    // The deques keep earlier Modules and links at fixed addresses as more are added, which
    // matters because a task holds `&modules.back()` as its user pointer.
    Module& AddModule(TypeSafeProcessService& service, const std::string& name) {
        modules.push_back(Module{name, {}, {}, &asked});
        moduleLinks.emplace_back();
        const Handle hTask = P0::CreateTask(&ModuleProc, 14, &modules.back());
        service.GetRegistrationTable().AddEntry(moduleLinks.back(), hTask);
        return modules.back();
    }
    // The fixture owns each command through `words`, while the module keeps only a raw pointer to
    // it.
    WordCommand& Word(Module& module, const std::string& word) {
        words.push_back(std::make_unique<WordCommand>(module.name, word, log));
        module.commands.push_back(words.back().get());
        return *words.back();
    }
    int Run(std::vector<std::string> lines) {
        lines.insert(lines.begin(), "*t");
        lines.push_back("@END");
        // Each text is kept in `texts` until the test ends.
        texts.push_back(MakeScriptText(CrLfLines(lines), "module.txt"));
        return system.RunScript(texts.back().get(), "*t", 0);
    }
    // The list is cleared after joining, so each check sees only the entries since the previous
    // Take.
    std::string Take(std::vector<std::string>& list) {
        std::string text;
        for (const auto& entry : list) text += (text.empty() ? "" : " | ") + entry;
        list.clear();
        return text;
    }

    ScriptSystem system;
    ForwardingCommand forwarding;
    std::deque<Module> modules;
    std::deque<ServiceLink> moduleLinks;
    std::vector<std::unique_ptr<WordCommand>> words;
    std::vector<std::string> log, asked;
    std::vector<std::unique_ptr<ScriptText>> texts;
};

// Modules are asked in this order: the P0 entries in registration order, then P1, then PG, and the
// search stops at the first that accepts. @SAME is taken by ORV, the second P0 entry, before
// GAMEHELPER is reached. @FIRST is taken by ORVPREV, so ORV is never asked.
TEST_F(ForwardingTest, TheTaskRegisteredWithP0WinsOverLaterServices) {
    Module& game = AddModule(gServicePG, "GAMEHELPER");
    Module& screens = AddModule(gServiceP1, "TITLE");
    Module& first = AddModule(gServiceP0, "ORVPREV");
    Module& second = AddModule(gServiceP0, "ORV");
    Word(game, "@SAME");
    Word(game, "@GAMEONLY");
    Word(screens, "@SCREENONLY");
    Word(second, "@SAME");
    Word(first, "@FIRST");
    Word(second, "@FIRST");
    EXPECT_EQ(1, Run({"@SAME a", "@GAMEONLY b", "@SCREENONLY c", "@FIRST d"}));
    EXPECT_EQ("ORV:@SAME a | GAMEHELPER:@GAMEONLY b | TITLE:@SCREENONLY c | ORVPREV:@FIRST d", Take(log));
    EXPECT_EQ("ORVPREV:line @SAME | ORV:line @SAME | "
              "ORVPREV:line @GAMEONLY | ORV:line @GAMEONLY | TITLE:line @GAMEONLY | GAMEHELPER:line @GAMEONLY | "
              "ORVPREV:line @SCREENONLY | ORV:line @SCREENONLY | TITLE:line @SCREENONLY | "
              "ORVPREV:line @FIRST",
              Take(asked));
}

TEST_F(ForwardingTest, BuiltInWordsNeverReachTheModules) {
    Module& module = AddModule(gServiceP0, "GREEDY");
    for (const char* word : {"@ADD", "@SUB", "@SET", "@GOTO", "@IF", "@IFNOT", "@ENDIF", "@ENDIFX", "@WAIT", "@GOSUB",
                             "@RETURN", "@END"})
        Word(module, word);
    IndexedVariable flags("GFLG");
    module.variables.push_back(&flags);
    // All 12 built-in heads are handled before the forwarding, so GREEDY executes nothing and
    // receives only flag lookups. GFLG01 becomes 0+5-1=4 and is copied to GFLG02.
    EXPECT_EQ(1, Run({"@ADD GFLG01 5", "@SUB GFLG01 1", "@SET GFLG02 GFLG01", "@IF GFLG02 = 4", "@IFNOT 1 = 1",
                      "@ENDIFX", "@ENDIF", "@WAIT 2", "@GOSUB *sub", "@GOTO *tail", "*sub", "@RETURN", "*tail"}));
    EXPECT_EQ("", Take(log));
    for (const std::string& entry : asked) EXPECT_EQ(0u, entry.find("GREEDY:flag GFLG")) << "only variable names: " << entry;
    EXPECT_EQ(4, flags.values[2]);
}

TEST_F(ForwardingTest, DigitLedNamesAreConstantsAndNeverReachTheModules) {
    Module& module = AddModule(gServiceP0, "VARS");
    IndexedVariable digits("X");
    // atoi reads "7A" as 7, so this variable would accept "7A" if it were asked.
    IndexedVariable any("");  // would accept digit-led names such as "7A"
    module.variables.push_back(&digits);
    module.variables.push_back(&any);
    // "7A" is taken as the constant 7, so no module is asked at all.
    EXPECT_EQ(1, Run({"@SET 7A 3"}));
    EXPECT_EQ("", Take(asked));
    // This value is set first so the test can show it overwritten with 3.
    digits.values[5] = 9;
    EXPECT_EQ(1, Run({"@SET X05 3"}));
    EXPECT_EQ("VARS:flag X05", Take(asked));
    EXPECT_EQ(3, digits.values[5]);
    ::testing::internal::CaptureStderr();
    // "-1" is refused by both variables: `digits` by its prefix, and `any` because atoi gives -1.
    EXPECT_EQ(0, Run({"@SET -1 3"})) << "the catch-all rejects the index -1";
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ("VARS:flag -1", Take(asked)) << "a leading minus is no constant: the name goes on to the modules";
}

// One object serves both names, yet each operand is read and written under its own name. GFLG01
// 200+GFLG02 100 clamps to 255 and leaves GFLG02 at 100, and 10-250 gives 0.
TEST_F(ForwardingTest, TwoModuleVariablesOfOneLineAreEachReadAndWrittenForTheirOwnName) {
    Module& module = AddModule(gServiceP0, "GAMEDATA");
    IndexedVariable flags("GFLG");
    module.variables.push_back(&flags);
    flags.values[1] = 200;
    flags.values[2] = 100;
    EXPECT_EQ(1, Run({"@ADD GFLG01 GFLG02"}));
    EXPECT_EQ(255, flags.values[1]);
    EXPECT_EQ(100, flags.values[2]);
    flags.values[3] = 10;
    EXPECT_EQ(1, Run({"@SUB GFLG03 250"}));
    EXPECT_EQ(0, flags.values[3]);
    flags.values[4] = 1;
    flags.values[5] = 77;
    EXPECT_EQ(1, Run({"@SET GFLG04 GFLG05"}));
    EXPECT_EQ(77, flags.values[4]);
    EXPECT_EQ(77, flags.values[5]);
    ::testing::internal::CaptureStderr();
    // An unknown operand returns 0 and reports line (2) of module.txt. Afterwards no inner flag is
    // held.
    EXPECT_EQ(0, Run({"@SET GFLG04 NOSUCH"}));
    EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find("/module.txt(2) : スクリプトコマンドシンタックスエラー"));
    EXPECT_EQ(nullptr, forwarding.InnerFlag());
}

TEST_F(ForwardingTest, ASubCommandObjectCarriesTheLineOut) {
    Module& module = AddModule(gServicePG, "MONSMGR");
    MonsterCommand monsters(log);
    module.commands.push_back(&monsters);
    monsters.View().updates = {1, 0};
    // The run is asynchronous: RequestScript queues the text, and each ExecuteTaskFrame call
    // advances it by one frame.
    texts.push_back(MakeScriptText(CrLfLines({"*t", "@MONS VIEW", "@MONS DOC", "@END"})));
    system.RequestScript(texts.back().get(), "*t", 0);
    ExecuteTaskFrame(TaskFrameControl{});
    ExecuteTaskFrame(TaskFrameControl{});
    // After two frames, the member has executed and its first Update has returned 1, so the run
    // keeps waiting on it.
    EXPECT_EQ("view:@MONS VIEW | view:update", Take(log));
    EXPECT_EQ(&monsters.View(), forwarding.InnerCommand());
    ExecuteTaskFrame(TaskFrameControl{});
    // The queued 0 ends the member on the third frame, and the fourth frame runs "@MONS DOC". The
    // doc member's empty queue ends it at once.
    EXPECT_EQ("view:update", Take(log)) << "Update goes to the member that executed";
    ExecuteTaskFrame(TaskFrameControl{});
    EXPECT_EQ("doc:@MONS DOC | doc:update", Take(log));
}

TEST_F(ForwardingTest, ALineNoModuleAcceptsIsASyntaxError) {
    Module& module = AddModule(gServiceP0, "ORV");
    Word(module, "@KNOWN");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(0, Run({"@KNOWN", "@UNKNOWN", "@KNOWN never"}));
    EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find("/module.txt(3) : スクリプトコマンドシンタックスエラー"));
    EXPECT_EQ(nullptr, forwarding.InnerCommand());
    EXPECT_EQ("ORV:@KNOWN", Take(log));
}

// A fresh object with nothing found stops on every call that needs an inner command or flag. A
// name that no module accepts gives false instead of a stop.
TEST_F(ForwardingTest, UsingThePartsWithNothingFoundStops) {
    ForwardingCommand fresh;
    ScriptContext context;
    EXPECT_STOP(fresh.Execute(context), "pInnerCmd_");
    EXPECT_STOP(fresh.Update(), "pInnerCmd_");
    EXPECT_STOP(fresh.FlagGet(), "pInnerFlag_");
    EXPECT_STOP(fresh.FlagSet(1), "pInnerFlag_");
    EXPECT_FALSE(fresh.FlagIsMatch("NOBODY"));
    EXPECT_STOP(fresh.Get(), "pInnerFlag_");
}

// Deleting through either chain's pointer runs the whole object's destructor, once.
class CountedForwarding : public ForwardingCommand {
public:
    explicit CountedForwarding(int& destroyed) : destroyed_(destroyed) {}
    ~CountedForwarding() override { ++destroyed_; }

private:
    int& destroyed_;
};

// Each delete through either base pointer raises the count by exactly one.
TEST_F(ForwardingTest, EitherPartDestroysTheWholeObject) {
    int destroyed = 0;
    std::unique_ptr<ScriptFlag> viaFlag(new CountedForwarding(destroyed));
    std::unique_ptr<ScriptChainCommand> viaCommand(new CountedForwarding(destroyed));
    viaFlag.reset();
    EXPECT_EQ(1, destroyed) << "through the variable part";
    viaCommand.reset();
    EXPECT_EQ(2, destroyed) << "through the command part";
}

}  // namespace
