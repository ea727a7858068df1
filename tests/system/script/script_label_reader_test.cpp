/*
 * Checks that the label reader, begun at a label, yields its commands one at a time, skipping
 * comment and # lines, and stops on a missing label or on a text that ends before @END.
 */
#include "system/script/script_label_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/stop_matchers.h"
#include "system/script/script_test_text.h"

TEST(ScriptLabelReader, WalksTheCommandsOfALabelUpToEnd) {
    auto text = MakeScriptText(CrLfLines({"*a", "@X", "@END", "*b", "// c", "@ONE 1", "  # note", "@TWO 2", "@END", "@AFTER"}));
    ScriptLabelReader reader;
    // Begin returns the label's first command, so only its head is kept here; Next then returns
    // null at @END.
    std::vector<std::string> seen{reader.Begin(*text, "*b").head};
    while (const ScriptCommandRecord* r = reader.Next()) seen.push_back(std::string(r->head) + " " + r->token1);
    EXPECT_EQ((std::vector<std::string>{"@ONE", "@TWO 2"}), seen);
}

TEST(ScriptLabelReader, MissingLabelAndTextEndStop) {
    ScriptLabelReader reader;
    auto text = MakeScriptText(CrLfLines({"*a", "@X"}));
    EXPECT_STOP(reader.Begin(*text, "*b"), "!\"ラベルがありません\"");

    auto empty = MakeScriptText(CrLfLines({"*a", "# nothing"}));
    EXPECT_STOP(reader.Begin(*empty, "*a"), "!\"エラー\"");

    reader.Begin(*text, "*a");
    EXPECT_STOP(reader.Next(), "!\"エラー\"");
}
