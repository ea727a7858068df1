// Every script word the program offers is used by some sample script. The words are gathered at
// run time from the objects that take them: every command and variable object tells its head and
// sub-command words (`ListWords`), and a script system's chains tell the built-in ones. The sample
// scripts are content/*.txt and everything under content/script/. Only three words are left out:
// "@BRUMBO" (no service offers its kind), "@MONS" (a syntax error by design) and "@CAMERA" "WORK"
// (a stop by design).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "system/script/script_command.h"
#include "system/script/script_words.h"
#include "system/script/scriptsystem.h"

namespace {

using Tokens = std::vector<std::string>;

// The command and label lines of every sample script, split at blanks; comments left out.
std::vector<Tokens> SampleLines() {
    std::vector<Tokens> lines;
    const std::filesystem::path content = std::filesystem::path(VM_SOURCE_ROOT) / "content";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(content))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content / "script"))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("//", 0) == 0) continue;
            std::istringstream words(line);
            Tokens tokens{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
            if (!tokens.empty()) lines.push_back(std::move(tokens));
        }
    }
    return lines;
}

bool Matches(const std::string& token, const char* word, WordMatch match) {
    const std::size_t length = std::strlen(word);
    switch (match) {
        case WordMatch::Exact:
            return token == word;
        case WordMatch::Prefix:
            return token.compare(0, length, word) == 0;
        case WordMatch::Indexed:
            if (token.compare(0, length, word) != 0 || token.size() == length) return false;
            for (std::size_t i = length; i < token.size(); ++i)
                if (!std::isdigit(static_cast<unsigned char>(token[i]))) return false;
            return true;
    }
    return false;
}

// A command word is used by a line with its head; a sub-word by such a line that carries it after
// the head; a variable by any token after a line's head.
bool IsUsed(const ScriptWord& word, const std::vector<Tokens>& lines) {
    for (const Tokens& line : lines) {
        if (word.variable) {
            for (std::size_t i = 1; i < line.size(); ++i)
                if (Matches(line[i], word.head, word.headMatch)) return true;
            continue;
        }
        if (!Matches(line[0], word.head, word.headMatch)) continue;
        if (word.sub == nullptr) return true;
        for (std::size_t i = 1; i < line.size(); ++i)
            if (Matches(line[i], word.sub, word.subMatch)) return true;
    }
    return false;
}

std::string Describe(const ScriptWord& word) {
    std::string text = std::string(word.variable ? "variable " : "") + word.head;
    if (word.headMatch == WordMatch::Indexed) text += "nn";
    if (word.sub != nullptr) text += std::string(" ") + word.sub;
    return text;
}

// What no sample script may be asked for.
bool IsExempt(const ScriptWord& word) {
    const std::string head = word.head;
    if (head == "@BRUMBO" || head == "@MONS") return true;
    return head == "@CAMERA" && word.sub != nullptr && std::strcmp(word.sub, "WORK") == 0;
}

// Every word of every registered object and of a fresh script system's chains, each once.
std::vector<ScriptWord> GatherWords() {
    ScriptWordList list;
    for (const ScriptCommand* c = ScriptObjectRegistry<ScriptCommand>::First(); c != nullptr; c = c->NextRegistered())
        c->ListWords(list);
    for (const ScriptVariable* v = ScriptObjectRegistry<ScriptVariable>::First(); v != nullptr; v = v->NextRegistered())
        v->ListWords(list);
    ScriptSystem system;
    system.Init();
    for (const ScriptChainCommand* c = system.CommandChain(); c != nullptr; c = c->Next()) c->ListWords(list);
    for (const ScriptFlag* f = system.FlagChain(); f != nullptr; f = f->Next()) f->ListWords(list);
    std::vector<ScriptWord> words;
    std::set<std::string> seen;
    for (const ScriptWord& word : list.Words())
        if (seen.insert(Describe(word)).second) words.push_back(word);
    return words;
}

TEST(ScriptCoverage, TheWordsComeFromEveryKindOfCommandObject) {
    std::set<std::string> heads;
    for (const ScriptWord& word : GatherWords()) heads.insert(word.head);
    // One word of each module that offers script words: a registry that lost a module's objects
    // would pass the coverage below without looking at them.
    for (const char* head : {"@IF", "@ENDIF", "@GOSUB", "@RETURN", "@WAIT", "@END", "@SET", "@RES", "@PREV", "@OFLG",
                             "@SENDMSG", "@SCREEN", "@GAMEN", "@ENDGAMEN", "GAMEN", "@GAMEDATA", "@GFLG", "GFLG",
                             "OUTFIT_SWORD", "@GAME", "@STAGE", "@REPLAY", "@LFLG", "LFLG", "@FIELD", "@3DMAP",
                             "@CAMERA", "@SKY", "@COLLIGHT", "@MSG", "@MENU", "MENU", "@PCHR", "@ZEL", "@GIANT",
                             "@SMALLEYE", "@GENERALPUB", "@BUTA", "@WOMANA", "@NAVIY", "IS(", "RND"})
        EXPECT_TRUE(heads.count(head)) << head << " was not gathered";
}

TEST(ScriptCoverage, EverySampleScriptWordIsUsedBySomeSampleScript) {
    const std::vector<Tokens> lines = SampleLines();
    ASSERT_GT(lines.size(), 500u) << "the sample scripts were not found under " VM_SOURCE_ROOT "content";
    const std::vector<ScriptWord> words = GatherWords();
    std::string missing;
    int count = 0;
    for (const ScriptWord& word : words) {
        if (IsExempt(word) || IsUsed(word, lines)) continue;
        missing += "\n  " + Describe(word);
        ++count;
    }
    std::printf("%zu script words gathered, %d unused\n", words.size(), count);
    EXPECT_TRUE(missing.empty()) << count << " words that no sample script uses:" << missing;
}

// The matching itself: the three ways a word is found, and a sub-word only on its own head's lines.
TEST(ScriptCoverage, WordsAreFoundOnlyWhereTheyStand) {
    const std::vector<Tokens> lines = {{"@GFLG22", "ON"}, {"@3DMAP", "MESHSPR_SAVE", "SET", "POS"}, {"@IF", "IS(X,open)", "=", "1"}};
    const auto used = [&](ScriptWord w) { return IsUsed(w, lines); };
    EXPECT_TRUE(used({"@GFLG", "ON", WordMatch::Indexed}));
    EXPECT_FALSE(used({"@GFLG", "OFF", WordMatch::Indexed}));
    EXPECT_FALSE(used({"@GFL", nullptr, WordMatch::Indexed})) << "the rest must be digits";
    EXPECT_FALSE(used({"@GFLG", nullptr})) << "an exact head";
    EXPECT_TRUE(used({"@3DMAP", "MESHSPR", WordMatch::Exact, WordMatch::Prefix}));
    EXPECT_FALSE(used({"@3DMAP", "MESHSPR"}));
    EXPECT_FALSE(used({"@GAME", "POS"})) << "POS stands on a line of another head";
    EXPECT_TRUE(used({"IS(", nullptr, WordMatch::Prefix, WordMatch::Exact, true}));
    EXPECT_FALSE(used({"@IF", nullptr, WordMatch::Exact, WordMatch::Exact, true})) << "a head is no variable's place";
}

}  // namespace
