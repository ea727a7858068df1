// The script errors written to the debug output for the authors of scripts.
#pragma once

#include <cstdint>

// The syntax-error report: "<current folder>/<file name>(<line>) : スクリプトコマンドシンタックスエラー"
// between two lines of "@". A null file name prints as empty.
void ReportSyntaxError(const char* fileName, std::int32_t line);
// The label-not-found report: "<current folder>/<file name>(<label>) : 指定のラベルが見つかりません"
// between two lines of "@".
void ReportLabelNotFound(const char* fileName, const char* label);
// The over-long-token report: the nine lines of hints on the usual causes (last line without CR LF,
// trailing blanks, a missing label, a comment without its blank, a label above 12 characters).
void ReportOverlongToken();
