/*
 * Declares a value that can hold a number, a flag, text or a container of further values, which
 * lets it form whole trees. The tag selects the live storage; scalars share a union, while text
 * and containers have members of their own. A value owns its content, so copying duplicates the
 * tree and moving hands it over.
 */
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace cocos2d {

// Declared early because the container aliases and the class refer to each other.
class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

// A tagged value for property lists and node user data. Conversions between
// kinds are lenient, as the resource readers expect ("12" reads as 12).
class Value {
public:
    enum class Type { NONE = 0, BYTE, INTEGER, UNSIGNED, FLOAT, DOUBLE, BOOLEAN, STRING, VECTOR, MAP, INT_KEY_MAP };

    static const Value Null;

    Value();
    explicit Value(unsigned char v);
    explicit Value(int v);
    explicit Value(unsigned int v);
    explicit Value(float v);
    explicit Value(double v);
    explicit Value(bool v);
    // Needed beside the std::string form: without it a string literal would convert to bool in
    // preference to std::string.
    explicit Value(const char* v);
    explicit Value(const std::string& v);
    explicit Value(const ValueVector& v);
    explicit Value(ValueVector&& v);
    explicit Value(const ValueMap& v);
    explicit Value(ValueMap&& v);
    explicit Value(const ValueMapIntKey& v);
    Value(const Value& other);
    // Being noexcept lets std::vector move its values instead of deep-copying them when it grows.
    Value(Value&& other) noexcept;
    ~Value();

    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    Value& operator=(unsigned char v);
    Value& operator=(int v);
    Value& operator=(unsigned int v);
    Value& operator=(float v);
    Value& operator=(double v);
    Value& operator=(bool v);
    Value& operator=(const char* v);
    Value& operator=(const std::string& v);
    Value& operator=(const ValueVector& v);
    Value& operator=(const ValueMap& v);
    Value& operator=(const ValueMapIntKey& v);

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    unsigned char asByte() const;
    int asInt() const;
    unsigned int asUnsignedInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;
    // Returns the value's own container, so edits through the reference change the value. The
    // reference ends with the next clear or assignment.
    ValueVector& asValueVector();
    const ValueVector& asValueVector() const;
    ValueMap& asValueMap();
    const ValueMap& asValueMap() const;
    ValueMapIntKey& asIntKeyMap();
    const ValueMapIntKey& asIntKeyMap() const;

    bool isNull() const { return type_ == Type::NONE; }
    Type getType() const { return type_; }
    std::string getDescription() const;
    void clear();

private:
    void reset(Type type);

    Type type_ = Type::NONE;
    // Only the member that matches the tag is meaningful; text stays outside because std::string
    // has its own constructor and destructor.
    union {
        unsigned char byteVal;
        int intVal;
        unsigned int unsignedVal;
        float floatVal;
        double doubleVal;
        bool boolVal;
    } field_{};
    std::string stringVal_;
    // Owned pointers, of which at most one is set, and only while the tag names its kind.
    ValueVector* vectorVal_ = nullptr;
    ValueMap* mapVal_ = nullptr;
    ValueMapIntKey* intKeyMapVal_ = nullptr;
};

} // namespace cocos2d
