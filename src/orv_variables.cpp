// The variables of "ORV": RNDn (a random value below n), IS(task,text) (a named task's answer to
// a question) and PROPERTY?name (a property's byte). All three are read-only: Set does nothing.
#include <cstdint>
#include <cstring>

#include "common/report.h"
#include "orv_script.h"
#include "orvcore.h"
#include "orvcore_random.h"
#include "orvservice.h"
#include "system/script/script_words.h"
#include "system/tools/property.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/task.h"

namespace {

class ReadOnlyVariable : public ScriptVariable {
public:
    void Set(std::uint8_t) override {}
};

// RNDn: "RND" and exactly one digit n from 2 to 9; each read draws a value 0 to n - 1.
class RndVariable : public ReadOnlyVariable {
public:
    ScriptVariable* IsMatch(const char* name) override {
        if (std::strncmp(name, "RND", 3) != 0) return nullptr;
        if (name[3] < '2' || name[3] > '9' || name[4] != '\0') return nullptr;
        n_ = name[3] - '0';
        return this;
    }
    void ListWords(ScriptWordList& words) const override { words.Variable("RND", WordMatch::Indexed); }
    std::uint8_t Get() override { return RandomBelow(static_cast<std::uint8_t>(n_)); }

private:
    std::int32_t n_ = 2;
};

// IS(task,text): the live task of that name among the services' sub-tasks is asked
// `MsgQueryString` with the text at every lookup; Get is 1 when it answered nonzero.
class IsVariable : public ReadOnlyVariable {
public:
    static constexpr int NAME_SZ = 128;

    ScriptVariable* IsMatch(const char* name) override {
        if (std::strncmp(name, "IS(", 3) != 0) return nullptr;
        std::strncpy(name_, name, NAME_SZ);
        name_[NAME_SZ] = '\0';
        char* pMsg = std::strchr(name_ + 3, ',');
        if (pMsg == nullptr) {
            VM_STOP("pMsg");
            return nullptr;
        }
        *pMsg++ = '\0';
        char* pTojiKakko = std::strchr(pMsg, ')');
        if (pTojiKakko == nullptr) {
            VM_STOP("pTojiKakko");
            return nullptr;
        }
        *pTojiKakko = '\0';
        const Handle hTask = gServiceP0.FindSubTask(name_ + 3, true);
        if (!RESTCB::EnableHandle(hTask)) return nullptr;
        reply_ = MsgQueryString.Send(hTask, static_cast<const char*>(pMsg), Handle());
        return this;
    }
    void ListWords(ScriptWordList& words) const override { words.Variable("IS(", WordMatch::Prefix); }
    std::uint8_t Get() override { return reply_ != 0 ? 1 : 0; }

private:
    char name_[NAME_SZ + 1] = {};
    std::int32_t reply_ = 0;
};

// PROPERTY?name: "PROPERTY", one separating character, then the name of an integer property
// holding 0 to 255 or of a boolean. "PROPERTY" with no separator is refused (the name would begin
// past its end); a missing property (the empty name too) or one of another kind or range stops
// on "0".
class PropertyVariable : public ReadOnlyVariable {
public:
    static constexpr std::size_t PREFIX_LENGTH = 9;  // "PROPERTY" and the separator

    void ListWords(ScriptWordList& words) const override { words.Variable("PROPERTY", WordMatch::Prefix); }
    ScriptVariable* IsMatch(const char* name) override {
        if (std::strncmp(name, "PROPERTY", 8) != 0) return nullptr;
        if (std::strlen(name) < PREFIX_LENGTH) return nullptr;
        const Property* property = GetSystemCore().properties.Find(name + PREFIX_LENGTH);
        if (property != nullptr && property->GetType() == Property::BOOL) {
            value_ = property->GetBool() ? 1 : 0;
            return this;
        }
        if (property != nullptr && property->GetType() == Property::INT && property->GetInt() >= 0 &&
            property->GetInt() <= 255) {
            value_ = static_cast<std::uint8_t>(property->GetInt());
            return this;
        }
        VM_STOP("0");
        return nullptr;
    }
    std::uint8_t Get() override { return value_; }

private:
    std::uint8_t value_ = 0;
};

RndVariable s_RndVariable;
IsVariable s_IsVariable;
PropertyVariable s_PropertyVariable;

ScriptVariable* const kVariables[] = {&s_RndVariable, &s_IsVariable, &s_PropertyVariable};

}  // namespace

ScriptVariable* FindOrvFlag(const char* name) {
    for (ScriptVariable* variable : kVariables)
        if (ScriptVariable* found = variable->IsMatch(name)) return found;
    return nullptr;
}
