// Command words and variable names followed by an index: "@GFLG07", "OVAR12" and the like. The
// characters after the keyword are read by a reader of the word family's own choosing, as the
// families differ in what they take for an index; a negative reading means the word has none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "system/script/script_command.h"
#include "system/script/script_words.h"

using ScriptIndexReader = int (*)(const char* text);

// The switch word of the flag commands ("@GFLG07 ON"): 1 for "ON", 0 for "OFF", -1 for any other.
inline int ScriptOnOff(const char* word) {
    if (std::strcmp(word, "ON") == 0) return 1;
    if (std::strcmp(word, "OFF") == 0) return 0;
    return -1;
}

// A command whose head begins with `keyword`. IsMatch accepts every such head and keeps the index
// read from the rest for the Execute that follows, which refuses an index out of its range.
template <ScriptIndexReader ReadIndex>
class IndexedScriptCommand : public ScriptCommand {
public:
    // `first` and `second`: the words the lines take after the head ("ON", "OFF"; "=").
    explicit IndexedScriptCommand(const char* keyword, const char* first = nullptr, const char* second = nullptr)
        : keyword_(keyword), subs_{first, second} {}
    ScriptCommand* IsMatch(ScriptContext& context) override {
        const std::size_t length = std::strlen(keyword_);
        if (std::strncmp(context.head, keyword_, length) != 0) return nullptr;
        m_idx = ReadIndex(context.head + length);
        return this;
    }
    void ListWords(ScriptWordList& words) const override {
        words.Head(keyword_, WordMatch::Indexed);
        for (const char* sub : subs_)
            if (sub != nullptr) words.Sub(sub);
    }

protected:
    // True when the kept index lies in 0..count - 1 (a negative one never does).
    bool IndexBelow(int count) const { return m_idx >= 0 && m_idx < count; }

    std::int32_t m_idx = -1;

private:
    const char* keyword_;
    const char* subs_[2];
};

// A variable whose name is `prefix` followed by an index below `count`; IsMatch refuses any other
// name and keeps the index for the Get or Set that follows.
template <ScriptIndexReader ReadIndex>
class IndexedScriptVariable : public ScriptVariable {
public:
    IndexedScriptVariable(const char* prefix, int count) : prefix_(prefix), count_(count) {}
    ScriptVariable* IsMatch(const char* name) override {
        const std::size_t length = std::strlen(prefix_);
        if (std::strncmp(name, prefix_, length) != 0) return nullptr;
        const int index = ReadIndex(name + length);
        if (index < 0 || index >= count_) return nullptr;
        m_idx = index;
        return this;
    }
    void ListWords(ScriptWordList& words) const override { words.Variable(prefix_, WordMatch::Indexed); }

protected:
    std::int32_t m_idx = 0;

private:
    const char* prefix_;
    int count_;
};
