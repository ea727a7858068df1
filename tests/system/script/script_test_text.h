// Builds in-memory script texts for the reader's tests.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "system/script/script_text.h"
#include "system/tools/util.h"
#include "system/script/scriptsystem.h"

// A zero-filled text record holding the given bytes (cut to the record) under the given name.
inline std::unique_ptr<ScriptText> MakeScriptText(const std::string& bytes, const char* name = "test.txt") {
    auto text = std::make_unique<ScriptText>();
    ClearScriptText(*text);
    std::memcpy(text->text, bytes.data(), std::min<std::size_t>(bytes.size(), sizeof text->text));
    std::strncpy(text->name, name, sizeof text->name - 1);
    return text;
}

// Joins lines, ending every one with CR LF.
inline std::string CrLfLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

// The syntax-error report naming a file (in the current folder) and a line.
inline std::string SyntaxErrorReport(const std::string& file, int line) {
    const std::string rule = "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@\n";
    return rule + CurrentFolder() + "/" + file + "(" + std::to_string(line) + ") : スクリプトコマンドシンタックスエラー\n" + rule;
}

// Runs the lines as one label "*test" ended by @END through the script system; RunScript's result
// (1 only when @END was reached).
inline int RunLinesAsLabel(ScriptSystem& system, const std::vector<std::string>& lines) {
    std::vector<std::string> text{"*test"};
    text.insert(text.end(), lines.begin(), lines.end());
    text.push_back("@END");
    auto script = MakeScriptText(CrLfLines(text), "lines.txt");
    return system.RunScript(script.get(), "*test", 0);
}

// The nine-line over-long-token report, as the reader writes it.
inline const char* OverlongTokenReport() {
    return "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@\n"
           "++ 現在の問題点・制限事項 ++++++++++++++++++++++++++\n"
           " ア）スクリプトの最後のコマンドに改行されていない場合に起こる\n"
           " イ）スクリプトの最後の行は改行でなければならず、スペースや、タブも不可\n"
           "\t\tスペースやタブの空白文字ではありませんか？\n"
           " ウ）ラベルが見つから無かった。指定したラベルはありますか？\n"
           " エ）コメントの書き方として //△コメント　のように//の後にスペースを１つ空ける\n"
           " オ）ラベル名が１２文字を超えていませんか？\n"
           "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@\n";
}

// What the reader writes for an over-long token: where, as for a syntax error, then the causes.
inline std::string OverlongTokenReport(const std::string& file, int line) {
    return SyntaxErrorReport(file, line) + OverlongTokenReport();
}
