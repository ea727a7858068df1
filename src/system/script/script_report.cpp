/*
 * Writes script errors to the debug output. Each location is the current folder followed by the
 * script's file name, and a null file name or path prints as empty. Every report except
 * ScriptStopSourceText, which returns its text instead of writing it, stands between two kRule
 * lines.
 */
#include "system/script/script_report.h"

#include "platform/debug_output.h"
#include "system/tools/util.h"

namespace {

// One rule line, written before and after each report.
constexpr const char* kRule = "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@\n";

}  // namespace

void ReportSyntaxError(const char* fileName, std::int32_t line) {
    DebugOutput(kRule);
    DebugPrintf("%s/%s(%d) : スクリプトコマンドシンタックスエラー\n", CurrentFolder(),
                fileName != nullptr ? fileName : "", static_cast<int>(line));
    DebugOutput(kRule);
}

// The text is returned, not written, with the line number formatted by std::to_string.
std::string ScriptStopSourceText(const char* fileName, std::int32_t line) {
    return std::string(CurrentFolder()) + "/" + (fileName != nullptr ? fileName : "") + "(" + std::to_string(line) +
           ") : the game stops on this script line";
}

void ReportRefusedScriptPath(const char* fileName, std::int32_t line, const char* path) {
    DebugOutput(kRule);
    DebugPrintf("%s/%s(%d) : refused path \"%s\": outside the world folder\n", CurrentFolder(),
                fileName != nullptr ? fileName : "", static_cast<int>(line), path != nullptr ? path : "");
    DebugOutput(kRule);
}

void ReportLabelNotFound(const char* fileName, const char* label) {
    DebugOutput(kRule);
    // The label takes the place where the other reports put the line number, inside the
    // parentheses.
    DebugPrintf("%s/%s(%s) : 指定のラベルが見つかりません\n", CurrentFolder(), fileName != nullptr ? fileName : "",
                label != nullptr ? label : "");
    DebugOutput(kRule);
}

// Takes no location: the tokenizer calls ReportCurrentLine just before it, so the file and line
// come first.
void ReportOverlongToken() {
    DebugOutput(kRule);
    DebugOutput("++ 現在の問題点・制限事項 ++++++++++++++++++++++++++\n");
    DebugOutput(" ア）スクリプトの最後のコマンドに改行されていない場合に起こる\n");
    DebugOutput(" イ）スクリプトの最後の行は改行でなければならず、スペースや、タブも不可\n");
    DebugOutput("\t\tスペースやタブの空白文字ではありませんか？\n");
    DebugOutput(" ウ）ラベルが見つから無かった。指定したラベルはありますか？\n");
    DebugOutput(" エ）コメントの書き方として //△コメント　のように//の後にスペースを１つ空ける\n");
    DebugOutput(" オ）ラベル名が１２文字を超えていませんか？\n");
    DebugOutput(kRule);
}
