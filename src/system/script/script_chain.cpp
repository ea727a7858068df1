/*
 * Runs the two singly linked chains of a script system, each ending at a null next link. Commands
 * are offered a line in order, and variables are searched for an operand name. Dispatch installs a
 * stop source that names the script's file and line while the line runs. It then executes the
 * first matching command and records that command and its result in the context. The file also
 * names the running text for reports and checks that script paths stay inside the world folder.
 */
#include "system/script/script_chain.h"

#include <cstring>
#include <string>

#include "common/stop_source.h"
#include "system/file/file_path.h"
#include "system/script/script_report.h"
#include "system/script/scriptcore.h"
#include "system/script/script_words.h"
#include "system/tools/util.h"

bool ScriptChainCommand::IsMatch(ScriptContext& context) {
    // A null name, used by commands that override IsMatch, never matches here.
    return name_ != nullptr && std::strcmp(context.head, name_) == 0;
}

void ScriptChainCommand::Append(ScriptChainCommand* command) {
    // The walk runs from this command to the tail. The appended command keeps its own next link,
    // so a whole chain can be attached at once.
    ScriptChainCommand* last = this;
    while (last->next_ != nullptr) last = last->next_;
    last->next_ = command;
}

bool ScriptChainCommand::Contains(const ScriptChainCommand* command) const {
    for (const ScriptChainCommand* c = this; c != nullptr; c = c->next_)
        if (c == command) return true;
    return false;
}

namespace {

std::string DescribeScriptLine(const void* subject) {
    const auto& context = *static_cast<const ScriptContext*>(subject);
    return ScriptStopSourceText(ScriptFileName(context), context.line);
}

}  // namespace

const char* ScriptFileName(const ScriptContext& context) {
    // With no reader or no text, reports still get a string ("").
    const ScriptText* text = context.core != nullptr ? context.core->Text() : nullptr;
    return text != nullptr ? text->name : "";
}

bool IsScriptPathAllowed(const ScriptContext& context, const char* path) {
    if (IsWorldPath(path)) return true;
    ReportRefusedScriptPath(ScriptFileName(context), context.line, path);
    return false;
}

int ScriptChainCommand::Dispatch(ScriptContext& context) {
    // A stop while the line is carried out names the script's file and line first.
    const StopSource source(&DescribeScriptLine, &context);
    for (ScriptChainCommand* c = this; c != nullptr; c = c->next_) {
        if (c->IsMatch(context)) {
            const int result = c->Execute(context);
            // Both are stored only after Execute returns.
            context.command = c;
            context.result = result;
            return result;
        }
    }
    // A line no command accepts gives 0, the same as a failed command.
    context.command = nullptr;
    context.result = 0;
    return 0;
}

void ScriptChainCommand::ListWords(ScriptWordList& words) const {
    // "@XXX" is the placeholder for commands that match through their own IsMatch; they list their
    // words themselves or not at all.
    if (name_ != nullptr && std::strcmp(name_, "@XXX") != 0) words.Head(name_);
}

void ScriptFlag::ListWords(ScriptWordList& words) const {
    if (name_ != nullptr) words.Variable(name_);
}

bool ScriptFlag::IsMatch(const char* name) { return name_ != nullptr && name != nullptr && std::strcmp(name, name_) == 0; }

void ScriptFlag::Append(ScriptFlag* flag) {
    ScriptFlag* last = this;
    while (last->next_ != nullptr) last = last->next_;
    last->next_ = flag;
}

bool ScriptFlag::Contains(const ScriptFlag* flag) const {
    for (const ScriptFlag* f = this; f != nullptr; f = f->next_)
        if (f == flag) return true;
    return false;
}

ScriptFlag* ScriptFlag::Find(const char* name) {
    // The first match wins, so the order of appending decides which flag takes a name that several
    // accept.
    for (ScriptFlag* f = this; f != nullptr; f = f->next_)
        if (f->IsMatch(name)) return f;
    return nullptr;
}

std::int32_t ScriptDecimal(const char* text) { return ClampedDecimal(text); }
