#pragma once
// The variant value: null, integer, real, boolean, text, list or string-keyed map.
// Conversions follow one rule set: text reads as a decimal number, a number as a boolean
// (non-zero is true), a number as its decimal text; anything else reads as 0, false or "".

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueList = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Int, Float, Bool, String, List, Map };

    Value() = default;
    Value(int v) : type_(Type::Int), i_(v) {}
    Value(long long v) : type_(Type::Int), i_(v) {}
    Value(unsigned v) : type_(Type::Int), i_(v) {}
    Value(float v) : type_(Type::Float), d_(v) {}
    Value(double v) : type_(Type::Float), d_(v) {}
    Value(bool v) : type_(Type::Bool), b_(v) {}
    Value(const char* v) : type_(Type::String), s_(v ? v : "") {}
    Value(std::string v) : type_(Type::String), s_(std::move(v)) {}
    Value(ValueList v);
    Value(ValueMap v);

    Value(const Value& o);
    Value(Value&& o) noexcept;
    Value& operator=(const Value& o);
    Value& operator=(Value&& o) noexcept;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isNumber() const { return type_ == Type::Int || type_ == Type::Float; }
    bool isString() const { return type_ == Type::String; }
    bool isList() const { return type_ == Type::List; }
    bool isMap() const { return type_ == Type::Map; }

    // Scalars. A real converts to an integer by truncation toward zero.
    int asInt() const;
    long long asInt64() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;

    // Containers: the held list or map, or an empty one for any other type.
    const ValueList& asList() const;
    const ValueMap& asMap() const;
    // Mutable access turns a non-list (non-map) value into an empty list (map) first.
    ValueList& asList();
    ValueMap& asMap();

    // Map indexing as on a map: a missing key is inserted as null.
    Value& operator[](const std::string& key);
    // Read-only look-up: a missing key (or a non-map) reads as the shared null value.
    const Value& get(const std::string& key) const;

    bool operator==(const Value& o) const;

    static const Value& null();

private:
    void destroy();
    void copyFrom(const Value& o);

    Type type_ = Type::Null;
    union {
        long long i_ = 0;
        double d_;
        bool b_;
    };
    std::string s_;
    std::unique_ptr<ValueList> list_;
    std::unique_ptr<ValueMap> map_;
};

}  // namespace engine
