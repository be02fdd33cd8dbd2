/*
 * Implements the tagged value: one type tag says which storage holds the content, and assignment,
 * comparison and conversion all branch on it. Typed assignments go through reset(), which drops
 * the old content and allocates the container the new kind needs, and most constructors simply
 * forward to an assignment. Numeric reads meet in asDouble(), with separate paths where text or
 * 32-bit integers need them. Container reads return references into the value itself, or to shared
 * empty containers when a const value holds another kind.
 */
#include "base/CCValue.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace cocos2d {

namespace {
// Returned by reference from the const container getters on a kind mismatch, so those getters need
// neither allocate nor change the value.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const ValueMapIntKey kEmptyIntKeyMap;

// Seven significant digits hide float noise: 0.1f prints as "0.1". Larger numbers lose digits and
// turn to exponent form, so 1234567.8 becomes "1.234568e+06".
std::string numberText(double v) {
    std::ostringstream out;
    out.precision(7);
    out << v;
    return out.str();
}
} // namespace

const Value Value::Null;

// The default member initialisers have already set the kind to NONE and the pointers to null,
// which is what lets the other constructors call assignments that begin by clearing.
Value::Value() = default;
Value::Value(unsigned char v) { *this = v; }
Value::Value(int v) { *this = v; }
Value::Value(unsigned int v) { *this = v; }
Value::Value(float v) { *this = v; }
Value::Value(double v) { *this = v; }
Value::Value(bool v) { *this = v; }
Value::Value(const char* v) { *this = v; }
Value::Value(const std::string& v) { *this = v; }
Value::Value(const ValueVector& v) { *this = v; }
Value::Value(ValueVector&& v) {
    reset(Type::VECTOR);
    *vectorVal_ = std::move(v);
}
Value::Value(const ValueMap& v) { *this = v; }
Value::Value(ValueMap&& v) {
    reset(Type::MAP);
    *mapVal_ = std::move(v);
}
Value::Value(const ValueMapIntKey& v) { *this = v; }
Value::Value(const Value& other) { *this = other; }
Value::Value(Value&& other) noexcept { *this = std::move(other); }
Value::~Value() { clear(); }

// At most one pointer is set and deleting null does nothing, so no branch on the kind is needed.
// Deleting a container destroys the values nested in it as well.
void Value::clear() {
    delete vectorVal_;
    delete mapVal_;
    delete intKeyMapVal_;
    vectorVal_ = nullptr;
    mapVal_ = nullptr;
    intKeyMapVal_ = nullptr;
    stringVal_.clear();
    field_.doubleVal = 0;
    type_ = Type::NONE;
}

// Keeps the rule the rest of the class relies on: a container pointer is non-null exactly when the
// tag names its kind. Comparison and getDescription() dereference without checking because of it.
void Value::reset(Type type) {
    clear();
    type_ = type;
    if (type == Type::VECTOR) vectorVal_ = new ValueVector();
    if (type == Type::MAP) mapVal_ = new ValueMap();
    if (type == Type::INT_KEY_MAP) intKeyMapVal_ = new ValueMapIntKey();
}

Value& Value::operator=(const Value& other) {
    // Without this check reset() would empty the source before it was copied.
    if (this == &other) return *this;
    reset(other.type_);
    field_ = other.field_;
    stringVal_ = other.stringVal_;
    // Copies are deep: reset() has just made an empty container of the same kind, and the elements
    // are copied into it, so the two values share nothing afterwards.
    if (other.vectorVal_) *vectorVal_ = *other.vectorVal_;
    if (other.mapVal_) *mapVal_ = *other.mapVal_;
    if (other.intKeyMapVal_) *intKeyMapVal_ = *other.intKeyMapVal_;
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this == &other) return *this;
    clear();
    type_ = other.type_;
    field_ = other.field_;
    stringVal_ = std::move(other.stringVal_);
    vectorVal_ = other.vectorVal_;
    mapVal_ = other.mapVal_;
    intKeyMapVal_ = other.intKeyMapVal_;
    // Ownership has moved here, so the source must forget the pointers or both destructors would
    // delete them. Its tag goes to NONE too, since a VECTOR tag with a null pointer would break
    // the rule kept by reset().
    other.vectorVal_ = nullptr;
    other.mapVal_ = nullptr;
    other.intKeyMapVal_ = nullptr;
    other.type_ = Type::NONE;
    return *this;
}

Value& Value::operator=(unsigned char v) { reset(Type::BYTE); field_.byteVal = v; return *this; }
Value& Value::operator=(int v) { reset(Type::INTEGER); field_.intVal = v; return *this; }
Value& Value::operator=(unsigned int v) { reset(Type::UNSIGNED); field_.unsignedVal = v; return *this; }
Value& Value::operator=(float v) { reset(Type::FLOAT); field_.floatVal = v; return *this; }
Value& Value::operator=(double v) { reset(Type::DOUBLE); field_.doubleVal = v; return *this; }
Value& Value::operator=(bool v) { reset(Type::BOOLEAN); field_.boolVal = v; return *this; }
// A null pointer becomes an empty string of kind STRING, not a null value, so isNull() is false
// afterwards.
Value& Value::operator=(const char* v) { reset(Type::STRING); stringVal_ = v ? v : ""; return *this; }
Value& Value::operator=(const std::string& v) { reset(Type::STRING); stringVal_ = v; return *this; }
Value& Value::operator=(const ValueVector& v) { reset(Type::VECTOR); *vectorVal_ = v; return *this; }
Value& Value::operator=(const ValueMap& v) { reset(Type::MAP); *mapVal_ = v; return *this; }
Value& Value::operator=(const ValueMapIntKey& v) { reset(Type::INT_KEY_MAP); *intKeyMapVal_ = v; return *this; }

bool Value::operator==(const Value& other) const {
    // Kinds are never converted for comparison: an INTEGER 1 and a BYTE 1 are different.
    if (type_ != other.type_) return false;
    switch (type_) {
    case Type::NONE: return true;
    case Type::BYTE: return field_.byteVal == other.field_.byteVal;
    case Type::INTEGER: return field_.intVal == other.field_.intVal;
    case Type::UNSIGNED: return field_.unsignedVal == other.field_.unsignedVal;
    // The tolerance is absolute, not relative to the size of the numbers: 0.5 equals 0.5000005,
    // while large floats must match exactly.
    case Type::FLOAT: return std::fabs(field_.floatVal - other.field_.floatVal) <= 1e-6f;
    case Type::DOUBLE: return std::fabs(field_.doubleVal - other.field_.doubleVal) <= 1e-12;
    case Type::BOOLEAN: return field_.boolVal == other.field_.boolVal;
    case Type::STRING: return stringVal_ == other.stringVal_;
    case Type::VECTOR: return *vectorVal_ == *other.vectorVal_;
    case Type::MAP: return *mapVal_ == *other.mapVal_;
    case Type::INT_KEY_MAP: return *intKeyMapVal_ == *other.intKeyMapVal_;
    }
    return false;
}

double Value::asDouble() const {
    switch (type_) {
    case Type::BYTE: return field_.byteVal;
    case Type::INTEGER: return field_.intVal;
    case Type::UNSIGNED: return field_.unsignedVal;
    case Type::FLOAT: return field_.floatVal;
    case Type::DOUBLE: return field_.doubleVal;
    case Type::BOOLEAN: return field_.boolVal ? 1.0 : 0.0;
    // Parses the leading number and ignores what follows: "2.5px" gives 2.5, and text with no
    // number gives 0.
    case Type::STRING: return std::strtod(stringVal_.c_str(), nullptr);
    default: return 0.0;
    }
}

int Value::asInt() const {
    // Read as a decimal integer, so "3.7" gives 3 and "abc" gives 0.
    if (type_ == Type::STRING) return static_cast<int>(std::strtol(stringVal_.c_str(), nullptr, 10));
    // Cast directly because values above INT_MAX do not fit an int when they come from a double;
    // here 4294967295 becomes -1.
    if (type_ == Type::UNSIGNED) return static_cast<int>(field_.unsignedVal);
    return static_cast<int>(asDouble());
}

unsigned int Value::asUnsignedInt() const {
    if (type_ == Type::STRING) return static_cast<unsigned int>(std::strtoul(stringVal_.c_str(), nullptr, 10));
    // The mirror case: -1 becomes 4294967295, whereas a negative double has no defined conversion
    // to unsigned.
    if (type_ == Type::INTEGER) return static_cast<unsigned int>(field_.intVal);
    return static_cast<unsigned int>(asDouble());
}

// Keeps the low eight bits of the integer, so 300 gives 44.
unsigned char Value::asByte() const { return static_cast<unsigned char>(asInt()); }
float Value::asFloat() const { return static_cast<float>(asDouble()); }

bool Value::asBool() const {
    // Only the empty string, "0" and "false" are false. The match is exact, so "0.0" and "False"
    // are true.
    if (type_ == Type::STRING) return !(stringVal_.empty() || stringVal_ == "0" || stringVal_ == "false");
    if (type_ == Type::BOOLEAN) return field_.boolVal;
    return asDouble() != 0.0;
}

std::string Value::asString() const {
    switch (type_) {
    case Type::STRING: return stringVal_;
    case Type::BYTE: return std::to_string(field_.byteVal);
    case Type::INTEGER: return std::to_string(field_.intVal);
    case Type::UNSIGNED: return std::to_string(field_.unsignedVal);
    case Type::FLOAT: return numberText(field_.floatVal);
    case Type::DOUBLE: return numberText(field_.doubleVal);
    case Type::BOOLEAN: return field_.boolVal ? "true" : "false";
    default: return "";
    }
}

// The non-const form converts the value in place: any other kind is discarded and replaced by an
// empty vector. Use the const form to look without changing.
ValueVector& Value::asValueVector() {
    if (type_ != Type::VECTOR) reset(Type::VECTOR);
    return *vectorVal_;
}
const ValueVector& Value::asValueVector() const { return vectorVal_ ? *vectorVal_ : kEmptyVector; }
ValueMap& Value::asValueMap() {
    if (type_ != Type::MAP) reset(Type::MAP);
    return *mapVal_;
}
const ValueMap& Value::asValueMap() const { return mapVal_ ? *mapVal_ : kEmptyMap; }
ValueMapIntKey& Value::asIntKeyMap() {
    if (type_ != Type::INT_KEY_MAP) reset(Type::INT_KEY_MAP);
    return *intKeyMapVal_;
}
const ValueMapIntKey& Value::asIntKeyMap() const { return intKeyMapVal_ ? *intKeyMapVal_ : kEmptyIntKeyMap; }

std::string Value::getDescription() const {
    switch (type_) {
    case Type::NONE: return "null";
    case Type::VECTOR: {
        std::string out = "[";
        for (size_t i = 0; i < vectorVal_->size(); ++i) {
            if (i) out += ", ";
            // Recurses through nested containers; strings are printed without quotes, so the text
            // is for reading and not for parsing back.
            out += (*vectorVal_)[i].getDescription();
        }
        return out + "]";
    }
    case Type::MAP: {
        std::string out = "{";
        bool first = true;
        // The map is unordered, so the order of entries in the text is unspecified.
        for (const auto& entry : *mapVal_) {
            if (!first) out += ", ";
            first = false;
            out += entry.first + ": " + entry.second.getDescription();
        }
        return out + "}";
    }
    case Type::INT_KEY_MAP: {
        std::string out = "{";
        bool first = true;
        for (const auto& entry : *intKeyMapVal_) {
            if (!first) out += ", ";
            first = false;
            out += std::to_string(entry.first) + ": " + entry.second.getDescription();
        }
        return out + "}";
    }
    default: return asString();
    }
}

} // namespace cocos2d
