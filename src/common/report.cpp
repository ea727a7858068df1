/*
 * Carries out reports and stops: each failure becomes a ReportRecord with its file shortened below
 * src/, which goes to the innermost open ReportCapture or, with none, to the debug output. A stop
 * first writes the innermost StopSource's description when nothing captures, then delivers its
 * record, then throws StopError or ends the process with code 3, as the stop action says. Captures
 * and sources are kept as stacks through their outer_ fields: each constructor saves the current
 * head and becomes the head, and each destructor puts the saved head back, so ending them out of
 * order would leave an ended one as the head.
 */
#include "common/report.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/stop_source.h"
#include "platform/debug_output.h"

namespace {

StopAction g_stopAction = StopAction::Exit;
ReportCapture* g_capture = nullptr;
StopSource* g_source = nullptr;

// Shortens an absolute source path to the part below src/ (or the file name).
std::string SourceName(const char* file) {
    if (file == nullptr) return {};
    const char* best = nullptr;
    // The last "src/" in the path wins: "/a/src/b/src/x.cpp" first matches at "src/b", then at
    // "src/x.cpp", so the name is "x.cpp".
    for (const char* p = std::strstr(file, "src/"); p != nullptr; p = std::strstr(p + 1, "src/")) best = p;
    if (best != nullptr) return best + 4;
    const char* slash = std::strrchr(file, '/');
    // Without any "src/", only the part after the last slash is kept, or the whole text when there
    // is no slash.
    return slash != nullptr ? slash + 1 : file;
}

std::string FormatReport(const ReportRecord& record) {
    std::string text = record.file + "(" + std::to_string(record.line) + "): ";
    text += record.stop ? "stop" : "report";
    if (!record.expr.empty()) text += ": " + record.expr;
    return text;
}

}  // namespace

void DeliverReport(const ReportRecord& record) {
    if (g_capture != nullptr) {
        g_capture->records_.push_back(record);
        return;
    }
    DebugOutput((FormatReport(record) + "\n").c_str());
}

StopSource::StopSource(Describe describe, const void* subject)
    : describe_(describe), subject_(subject), outer_(g_source) {
    g_source = this;
}

StopSource::~StopSource() { g_source = outer_; }

std::string StopSource::Current() {
    return g_source != nullptr && g_source->describe_ != nullptr ? g_source->describe_(g_source->subject_) : std::string();
}

StopError::StopError(ReportRecord record) : record_(std::move(record)), text_(FormatReport(record_)) {}

void SetStopAction(StopAction action) { g_stopAction = action; }
StopAction GetStopAction() { return g_stopAction; }

void ReportFailure(const char* expr, const char* file, int line) {
    DeliverReport(ReportRecord{expr != nullptr ? expr : "", SourceName(file), line, false});
}

void StopFailure(const char* expr, const char* file, int line) {
    ReportRecord record{expr != nullptr ? expr : "", SourceName(file), line, true};
    // What the stop came from goes first, on a line of its own (not while reports are captured).
    if (g_capture == nullptr) {
        // The description is asked for only now, so a source costs nothing until a stop happens.
        const std::string source = StopSource::Current();
        if (!source.empty()) DebugOutput((source + "\n").c_str());
    }
    DeliverReport(record);
    // The record is delivered before the throw, so a capture around the throwing code still sees
    // the stop.
    if (g_stopAction == StopAction::Throw) throw StopError(std::move(record));
    // _Exit runs no destructors or exit handlers, so the standard streams are flushed by hand
    // first.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(3);
}

ReportCapture::ReportCapture() : outer_(g_capture) { g_capture = this; }
ReportCapture::~ReportCapture() { g_capture = outer_; }

bool ReportCapture::Has(const std::string& expr) const {
    for (const auto& r : records_)
        if (r.expr == expr) return true;
    return false;
}
