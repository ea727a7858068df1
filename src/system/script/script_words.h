// The words that script commands and variables take, as each object tells them itself: its head
// (or name) and the sub-command words its lines may carry after the head. Nothing in the game
// reads them; the sample world's coverage test gathers them from every command and variable object
// there is and looks for each in the sample scripts.
#pragma once

#include <initializer_list>
#include <vector>

// How a word is found in a script's token: as the whole token, as its beginning ("MESHSPR"_STONE,
// "IS("...), or followed by a decimal index only ("@GFLG"07).
enum class WordMatch { Exact, Prefix, Indexed };

struct ScriptWord {
    const char* head = nullptr;  // "@GAME"; for a variable its name ("GAMEN")
    const char* sub = nullptr;   // a word of the line after the head; null for the head itself
    WordMatch headMatch = WordMatch::Exact;
    WordMatch subMatch = WordMatch::Exact;
    bool variable = false;       // a name in an operand's place, not a line's head
};

class ScriptWordList {
public:
    // A head word; the Sub calls after it belong to it.
    void Head(const char* head, WordMatch match = WordMatch::Exact) {
        head_ = head;
        match_ = match;
        words_.push_back({head, nullptr, match});
    }
    void Sub(const char* sub, WordMatch match = WordMatch::Exact) { words_.push_back({head_, sub, match_, match}); }
    void Subs(std::initializer_list<const char*> subs) {
        for (const char* sub : subs) Sub(sub);
    }
    // A variable's name (or its family's beginning: "GFLG" indexed, "IS(" a prefix).
    void Variable(const char* name, WordMatch match = WordMatch::Exact) {
        words_.push_back({name, nullptr, match, WordMatch::Exact, true});
    }

    const std::vector<ScriptWord>& Words() const { return words_; }

private:
    std::vector<ScriptWord> words_;
    const char* head_ = nullptr;
    WordMatch match_ = WordMatch::Exact;
};
