/*
 * Builds the command and variable chains and runs labels through them. RunScript attaches the text
 * to the shared reader, finds the label and offers each command record to the command chain until
 * a command returns 0 or sets endFlag. RequestScript only queues a request together with a marker
 * task in P1. Because both paths share core_, context_ and the chains, a synchronous run refuses
 * to start while the last request's marker is alive.
 */
#include "system/script/scriptsystem.h"

#include <cstring>

#include "common/report.h"
#include "system/script/script_report.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

bool IsLabelArgument(const ScriptText* text, const char* label) {
    // An empty label fails as well, because its first byte is zero and not "*".
    return text != nullptr && label != nullptr && label[0] == '*';
}

}  // namespace

ScriptSystem::ScriptSystem() = default;
ScriptSystem::~ScriptSystem() = default;

void ScriptSystem::Init() {
    flagHead_ = &number_;
    number_.SetNext(nullptr);
    ScriptChainCommand* const builtins[] = {&add_, &goto_, &if_, &set_, &sub_, &wait_, &gosub_, &end_};
    commandHead_ = builtins[0];
    // Links each built-in to the next one, from add_ through to end_.
    for (std::size_t i = 0; i + 1 < std::size(builtins); ++i) builtins[i]->SetNext(builtins[i + 1]);
    end_.SetNext(nullptr);
    context_.core = &core_;
    context_.flags = flagHead_;
    context_.value = 0;
    context_.endFlag = 0;
}

void ScriptSystem::RegisterScriptFlag(ScriptFlag* pFlag) {
    // The last flag of the chain has no next link yet: appending it again would link it to itself.
    if (pFlag->IsRegistered() || (flagHead_ != nullptr && flagHead_->Contains(pFlag)))
        VM_STOP("FALSE==pFlag->IsRegistered()");
    if (flagHead_ == nullptr) {
        flagHead_ = pFlag;
        // The context reads variables through its own copy of the head, so a new head must be
        // stored there too.
        context_.flags = flagHead_;
    } else {
        flagHead_->Append(pFlag);
    }
}

void ScriptSystem::RegisterScriptCommand(ScriptChainCommand* pCom) {
    if (pCom->IsRegistered() || (commandHead_ != nullptr && commandHead_->Contains(pCom)))
        VM_STOP("FALSE==pCom->IsRegistered()");
    if (commandHead_ == nullptr) {
        commandHead_ = pCom;
    } else {
        commandHead_->Append(pCom);
    }
}

void ScriptSystem::Start() {
    current_ = ScriptRequest{};
    queue_.clear();
    task_ = P1::CreateTask(ScriptIdleProc, kScriptTaskPriority, this);
    core_.Reset();
}

const char* ScriptSystem::TextName() const {
    const ScriptText* text = core_.Text();
    return text != nullptr ? text->name : "";
}

void ScriptSystem::FinishRun() {
    core_.Reset();
    // A null marker, or one whose task is already gone, is left alone.
    if (!current_.marker.IsNull() && P1::EnableTaskHandle(current_.marker)) P1::KillTask(current_.marker);
}

int ScriptSystem::RunScript(const ScriptText* text, const char* label, std::int32_t value) {
    if (!IsLabelArgument(text, label)) return 0;
    const Handle hhhhh = context_.requestMarker;
    // The handle from the last RequestScript; while its marker is enabled, that request is still
    // queued or running on the same reader.
    if (!hhhhh.IsNull() && P1::EnableTaskHandle(hhhhh)) VM_STOP("FALSE==P1::EnableTaskHandle(hhhhh)");

    core_.Attach(*text);
    if (!core_.FindLabel(label)) {
        ReportLabelNotFound(text->name, label);
        VM_VERIFY(!"ア）スクリプトが実行中の可能性があります。非同期タイプで実行中では？");
        VM_VERIFY(!"イ）ラベルが見つから無かった。指定したラベルはありますか？");
        return 0;
    }
    int result = 0;
    do {
        context_.SetRecord(core_.NextCommand());
        if (context_.result == 0) {
            FinishRun();
            return 0;  // the text ran out
        }
        // Value and endFlag are reset before every command, so a change made by one command never
        // reaches the next.
        context_.value = value;
        context_.endFlag = 0;
        result = commandHead_ != nullptr ? commandHead_->Dispatch(context_) : 0;
    } while (result != 0 && context_.endFlag == 0);

    const char* name = TextName();
    FinishRun();
    if (result != 0) return 1;
    // Reached only when a command returned 0; the report names the line of that command.
    ReportSyntaxError(name, context_.line);
    return 0;
}

Handle ScriptSystem::RequestScript(const ScriptText* text, const char* label, std::int32_t value) {
    if (!IsLabelArgument(text, label)) return Handle();
    ScriptRequest request;
    request.text = text;
    // At most 24 bytes are copied, and the zero-initialized last byte keeps the label terminated.
    std::strncpy(request.label, label, sizeof request.label - 1);
    request.value = value;
    request.marker = P1::CreateTask(ScriptMarkerProc, kScriptMarkerPriority, nullptr);
    queue_.push_back(request);
    // Only the newest request's marker is kept, so RunScript checks that one alone.
    context_.requestMarker = request.marker;
    return request.marker;
}
