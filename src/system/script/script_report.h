// The script errors written to the debug output for the authors of scripts.
#pragma once

#include <cstdint>
#include <string>

// The syntax-error report: "<current folder>/<file name>(<line>) : スクリプトコマンドシンタックスエラー"
// between two lines of "@". A null file name prints as empty.
void ReportSyntaxError(const char* fileName, std::int32_t line);
// The label-not-found report: "<current folder>/<file name>(<label>) : 指定のラベルが見つかりません"
// between two lines of "@".
void ReportLabelNotFound(const char* fileName, const char* label);
// The over-long-token report: the nine lines of hints on the usual causes (last line without CR LF,
// trailing blanks, a missing label, a comment without its blank, a label above 12 characters).
void ReportOverlongToken();
// What a stop that comes while a script line is carried out reports before itself:
// "<current folder>/<file name>(<line>) : the game stops on this script line".
std::string ScriptStopSourceText(const char* fileName, std::int32_t line);
// The report of a path a script line names that leads outside the world folder:
// "<current folder>/<file name>(<line>) : refused path "<path>": outside the world folder".
void ReportRefusedScriptPath(const char* fileName, std::int32_t line, const char* path);
