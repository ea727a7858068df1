// Reports and stops: the assertion facility of the whole program.
//
// A report names the failed expression (or none), the source file and the line, and goes to the
// debug output; the program goes on with the outcome its caller gives. A stop is a report after
// which the program ends. Tests and fuzz targets switch stops to throwing `StopError`, so a stop
// that bad input is meant to cause can be observed instead of ending the process.
#pragma once

#include <exception>
#include <string>
#include <vector>

struct ReportRecord {
    std::string expr;  // the expression text, e.g. `!"空きメモリー領域がなかった "`; empty when none
    std::string file;  // the source file, relative to src/
    int line = 0;
    bool stop = false;
};

// Thrown by a stop while stops are set to throw (tests, fuzz targets).
class StopError : public std::exception {
public:
    explicit StopError(ReportRecord record);
    const char* what() const noexcept override { return text_.c_str(); }
    const ReportRecord& record() const { return record_; }

private:
    ReportRecord record_;
    std::string text_;
};

enum class StopAction { Exit, Throw };

// What a stop does after its report: end the process (the default) or throw `StopError`.
void SetStopAction(StopAction action);
StopAction GetStopAction();

void ReportFailure(const char* expr, const char* file, int line);
[[noreturn]] void StopFailure(const char* expr, const char* file, int line);

// Collects every report and stop made while it lives, in order; while any capture is open the
// reports are not printed. Captures nest: the innermost one receives.
class ReportCapture {
public:
    ReportCapture();
    ~ReportCapture();
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    const std::vector<ReportRecord>& records() const { return records_; }
    // True when some record carries exactly this expression text.
    bool Has(const std::string& expr) const;
    std::size_t Count() const { return records_.size(); }
    void Clear() { records_.clear(); }

private:
    friend void DeliverReport(const ReportRecord& record);
    std::vector<ReportRecord> records_;
    ReportCapture* outer_;
};

// Reports the expression text when the condition fails; the program goes on.
#define VM_ASSERT(cond) \
    do { if (!(cond)) ::ReportFailure(#cond, __FILE__, __LINE__); } while (0)
// Stops with the expression text when the condition fails.
#define VM_VERIFY(cond) \
    do { if (!(cond)) ::StopFailure(#cond, __FILE__, __LINE__); } while (0)
// An unconditional report or stop with a given text ("" for a report without expression).
#define VM_REPORT(text) ::ReportFailure(text, __FILE__, __LINE__)
#define VM_STOP(text) ::StopFailure(text, __FILE__, __LINE__)
