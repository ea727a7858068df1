// Properties: named, typed settings that code and scripts share by name. A part of the program
// registers a variable of its own under a name; scripts then set it by name (@PROPERTY) and read
// it (the variable PROPERTY?name) without knowing where it lives.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Property {
public:
    enum Type : std::int32_t { INT = 0, FLOAT = 1, STRING = 2, BOOL = 3 };

    // The storage stays the registrant's; the property only points at it.
    Property(const char* name, Type type, void* storage);

    Type GetType() const { return m_type; }
    const std::string& GetName() const { return m_name; }
    // The value of an INT or BOOL property; any other type stops.
    std::int32_t GetInt() const;
    bool GetBool() const;

    // Store the value when the property has that type (true); otherwise change nothing (false).
    bool SetInt(std::int32_t value);
    bool SetFloat(float value);
    bool SetBool(bool value);
    bool SetString(const char* value);
    // INT: the text's decimal value; FLOAT: its floating value; STRING: the text; BOOL: true
    // exactly for "true" and "TRUE". True for these four types.
    bool SetFromText(const char* text);
    // INT as "%d", FLOAT as "%f", STRING as it is, BOOL as "true" or "false".
    std::string ToText() const;

private:
    void* m_value;
    Type m_type;
    std::string m_name;
};

class PropertyRegistry {
public:
    static constexpr int kBucketCount = 256;

    // h = 0; for each character c (a signed byte widened to 32 bits): h = (h XOR c) << 1, as an
    // unsigned 32-bit number. The bucket is h mod 256.
    static std::uint32_t Hash(const char* name);
    static int BucketOf(const char* name) { return static_cast<int>(Hash(name) % kBucketCount); }

    // Make the property and append it to its bucket; a name may be registered more than once.
    Property* RegisterInt(const char* name, std::int32_t* storage);
    Property* RegisterFloat(const char* name, float* storage);
    Property* RegisterString(const char* name, std::string* storage);
    Property* RegisterBool(const char* name, bool* storage);

    // The first registration of the name (exact comparison), or null.
    Property* Find(const char* name) const;
    // Find, then the property's setter of the same kind; false when the name is not registered
    // or the property has another type.
    bool SetFromText(const char* name, const char* text);
    bool SetString(const char* name, const char* text);
    bool SetInt(const char* name, std::int32_t value);
    bool SetFloat(const char* name, float value);
    bool SetBool(const char* name, bool value);

    std::size_t Count() const { return count_; }
    // The names in one bucket, oldest first.
    std::vector<std::string> BucketNames(int bucket) const;

private:
    Property* Insert(const char* name, Property::Type type, void* storage);

    std::array<std::vector<std::unique_ptr<Property>>, kBucketCount> buckets_;
    std::size_t count_ = 0;
};

// What the value text of a @PROPERTY line stands for: in double quotes a string; else ending in
// a capital F a float; else exactly "TRUE" or "FALSE" a boolean; else an integer.
Property::Type ClassifyPropertyValue(const char* text);

// The @PROPERTY step: sets the named property from the value text by its class, or, for a name
// not registered yet, makes a float, integer or boolean property with storage from gMCB that is
// never freed. A string of fewer than 3 characters with its quotes, a value of another type than
// the property's, and a string for a new name stop. Returns 1.
int SetOrCreateProperty(PropertyRegistry& registry, const char* name, const char* valueText);
