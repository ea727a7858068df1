/*
 * Binds names to typed storage that lives elsewhere, so settings can be read and written as text.
 * A Property holds a type and a pointer to an int32, float, string or bool. Its setters refuse a
 * mismatched type and leave the storage alone. PropertyRegistry owns the Property objects in
 * buckets and forwards its setters to them. SetOrCreateProperty reads the type from the value's
 * spelling and updates a property or makes one in gMCB memory.
 */
#include "system/tools/property.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "common/report.h"
#include "system/tools/util.h"
#include "typesafeprocess/p_system/mcb.h"

namespace {

// strtod stops at the first character it cannot use, so "2.5F" gives 2.5, and text with no number
// gives 0.
float FloatValue(const char* text) { return static_cast<float>(std::strtod(text, nullptr)); }

}  // namespace

Property::Property(const char* name, Type type, void* storage)
    : m_value(storage), m_type(type), m_name(name != nullptr ? name : "") {}

std::int32_t Property::GetInt() const {
    // Reading the wrong type stops here, whereas the setters only return false.
    VM_VERIFY(m_type == INT);
    return *static_cast<const std::int32_t*>(m_value);
}

bool Property::GetBool() const {
    VM_VERIFY(m_type == BOOL);
    return *static_cast<const bool*>(m_value);
}

bool Property::SetInt(std::int32_t value) {
    // A mismatch returns false with the storage unchanged. The registry's setters and SetFromText
    // pass this result on.
    if (m_type != INT) return false;
    *static_cast<std::int32_t*>(m_value) = value;
    return true;
}

bool Property::SetFloat(float value) {
    if (m_type != FLOAT) return false;
    *static_cast<float*>(m_value) = value;
    return true;
}

bool Property::SetBool(bool value) {
    if (m_type != BOOL) return false;
    *static_cast<bool*>(m_value) = value;
    return true;
}

bool Property::SetString(const char* value) {
    if (m_type != STRING) return false;
    *static_cast<std::string*>(m_value) = value != nullptr ? value : "";
    return true;
}

bool Property::SetFromText(const char* text) {
    if (text == nullptr) text = "";
    switch (m_type) {
        case INT: return SetInt(ClampedDecimal(text));
        case FLOAT: return SetFloat(FloatValue(text));
        case STRING: return SetString(text);
        // Only the exact spellings true and TRUE give true. True, 1 or any other text gives false.
        case BOOL: return SetBool(std::strcmp(text, "true") == 0 || std::strcmp(text, "TRUE") == 0);
    }
    return false;
}

std::string Property::ToText() const {
    char buffer[512];  // "%f" of the largest float takes 47 characters
    switch (m_type) {
        case INT:
            std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(*static_cast<const std::int32_t*>(m_value)));
            return buffer;
        case FLOAT:
            // %f prints six decimals, so 1.5 becomes 1.500000.
            std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(*static_cast<const float*>(m_value)));
            return buffer;
        case STRING: return *static_cast<const std::string*>(m_value);
        case BOOL: return *static_cast<const bool*>(m_value) ? "true" : "false";
    }
    return {};
}

std::uint32_t PropertyRegistry::Hash(const char* name) {
    std::uint32_t h = 0;
    for (const char* p = name; p != nullptr && *p != 0; ++p) {
        // Widening through int8_t sign-extends a byte above 127 before the XOR.
        const std::int32_t c = static_cast<std::int8_t>(*p);
        // Each step moves earlier characters one more bit left, so only the last 31 characters
        // reach the result, and bit 0 is always 0. Example: "ab" gives 97 << 1 = 194, then (194 ^
        // 98) << 1 = 320.
        h = (h ^ static_cast<std::uint32_t>(c)) << 1;
    }
    return h;
}

Property* PropertyRegistry::Insert(const char* name, Property::Type type, void* storage) {
    auto& bucket = buckets_[BucketOf(name)];
    // Nothing checks for an existing name: a second registration is appended after the first, and
    // Find returns the first. The Property lives on the heap, so the returned pointer stays valid
    // when the bucket grows.
    bucket.push_back(std::make_unique<Property>(name, type, storage));
    ++count_;
    return bucket.back().get();
}

Property* PropertyRegistry::RegisterInt(const char* name, std::int32_t* storage) { return Insert(name, Property::INT, storage); }
Property* PropertyRegistry::RegisterFloat(const char* name, float* storage) { return Insert(name, Property::FLOAT, storage); }
Property* PropertyRegistry::RegisterString(const char* name, std::string* storage) { return Insert(name, Property::STRING, storage); }
Property* PropertyRegistry::RegisterBool(const char* name, bool* storage) { return Insert(name, Property::BOOL, storage); }

Property* PropertyRegistry::Find(const char* name) const {
    if (name == nullptr) return nullptr;
    for (const auto& property : buckets_[BucketOf(name)])
        if (property->GetName() == name) return property.get();
    return nullptr;
}

bool PropertyRegistry::SetFromText(const char* name, const char* text) {
    Property* property = Find(name);
    return property != nullptr && property->SetFromText(text);
}
bool PropertyRegistry::SetString(const char* name, const char* text) {
    Property* property = Find(name);
    return property != nullptr && property->SetString(text);
}
bool PropertyRegistry::SetInt(const char* name, std::int32_t value) {
    Property* property = Find(name);
    return property != nullptr && property->SetInt(value);
}
bool PropertyRegistry::SetFloat(const char* name, float value) {
    Property* property = Find(name);
    return property != nullptr && property->SetFloat(value);
}
bool PropertyRegistry::SetBool(const char* name, bool value) {
    Property* property = Find(name);
    return property != nullptr && property->SetBool(value);
}

std::vector<std::string> PropertyRegistry::BucketNames(int bucket) const {
    std::vector<std::string> names;
    // An index outside 0..kBucketCount−1 gives an empty list. Names come in registration order.
    if (bucket < 0 || bucket >= kBucketCount) return names;
    for (const auto& property : buckets_[bucket]) names.push_back(property->GetName());
    return names;
}

Property::Type ClassifyPropertyValue(const char* text) {
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    // The checks run in order. A quoted text is a string even when it ends in F, 1.5F is a float,
    // exactly TRUE or FALSE is a bool, and anything else is an int, the empty text included.
    if (length > 0 && text[0] == '"' && text[length - 1] == '"') return Property::STRING;
    if (length > 0 && text[length - 1] == 'F') return Property::FLOAT;
    if (length > 0 && (std::strcmp(text, "TRUE") == 0 || std::strcmp(text, "FALSE") == 0)) return Property::BOOL;
    return Property::INT;
}

int SetOrCreateProperty(PropertyRegistry& registry, const char* name, const char* valueText) {
    if (valueText == nullptr) valueText = "";
    const Property::Type kind = ClassifyPropertyValue(valueText);
    Property* property = registry.Find(name);
    if (property != nullptr) {
        bool bRet = false;
        switch (kind) {
            case Property::STRING: {
                const std::string str = valueText;
                // At least one character must sit between the quotes. The quotes are cut off
                // before storing, so a value written "abc" stores abc.
                VM_VERIFY(str.size()>2);
                bRet = property->SetString(str.substr(1, str.size() - 2).c_str());
                break;
            }
            case Property::FLOAT: bRet = property->SetFloat(FloatValue(valueText)); break;
            case Property::BOOL: bRet = property->SetBool(std::strcmp(valueText, "TRUE") == 0); break;
            case Property::INT: bRet = property->SetInt(ClampedDecimal(valueText)); break;
        }
        // The spelling must match the registered type. For example, 2.5F sent to an int property
        // makes SetFloat return false and stops here.
        VM_VERIFY(bRet);
        return 1;
    }
    // A new name: string properties are made only by code.
    if (kind == Property::STRING) VM_STOP("");
    // When gMCB is full (McbAlloc has reported it) the property is not made.
    switch (kind) {
        case Property::FLOAT:
            if (void* storage = gMCB.McbAlloc(sizeof(float)))
                registry.RegisterFloat(name, ::new (storage) float(FloatValue(valueText)));
            break;
        case Property::BOOL:
            if (void* storage = gMCB.McbAlloc(sizeof(bool)))
                registry.RegisterBool(name, ::new (storage) bool(std::strcmp(valueText, "TRUE") == 0));
            break;
        default:
            if (void* storage = gMCB.McbAlloc(sizeof(std::int32_t)))
                registry.RegisterInt(name, ::new (storage) std::int32_t(ClampedDecimal(valueText)));
            break;
    }
    return 1;
}
