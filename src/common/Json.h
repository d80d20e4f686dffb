#pragma once
// A read-only view over a parsed JSON text. Accessors never fail: a missing member, a bad
// index or an unparsable text gives a value of type NONE.

#include <rapidjson/document.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

class JsonParser;

class JsonValue {
public:
    enum Type { NONE = 0, BOOL = 1, OBJECT = 2, ARRAY = 3, STRING = 4, NUMBER = 5 };

    class Iterator;

    JsonValue() = default;

    Type getType() const { return type_; }
    // Elements of an array, members of an object, otherwise 0.
    std::size_t size() const;
    JsonValue operator[](std::size_t index) const;
    JsonValue operator[](const std::string& key) const;
    JsonValue operator[](const char* key) const { return (*this)[std::string(key)]; }
    JsonValue operator[](int index) const {
        return index < 0 ? JsonValue() : (*this)[static_cast<std::size_t>(index)];
    }

    // True only for the literal true.
    bool asBool() const;
    // Integers as they are, other numbers truncated toward zero (clamped to 32 bits), 0 for
    // anything else.
    int asInt() const;
    float asFloat() const;
    // The text of a string, "" for anything else.
    std::string asString() const;

    Iterator begin() const;
    Iterator end() const;

private:
    friend class JsonParser;
    JsonValue(std::shared_ptr<const JsonParser> parser, const rapidjson::Value* node);

    std::shared_ptr<const JsonParser> parser_;
    const rapidjson::Value* node_ = nullptr;
    Type type_ = NONE;
};

// A position in an array value; it keeps the array (and so its document) alive.
class JsonValue::Iterator {
public:
    Iterator(JsonValue array, std::size_t index) : array_(std::move(array)), index_(index) {}
    JsonValue operator*() const { return array_[index_]; }
    Iterator& operator++() {
        ++index_;
        return *this;
    }
    bool operator==(const Iterator& o) const { return index_ == o.index_; }
    bool operator!=(const Iterator& o) const { return index_ != o.index_; }

private:
    JsonValue array_;
    std::size_t index_;
};

inline JsonValue::Iterator JsonValue::begin() const {
    return Iterator(*this, 0);
}
inline JsonValue::Iterator JsonValue::end() const {
    return Iterator(*this, type_ == ARRAY ? size() : 0);
}

class JsonParser {
public:
    // The root of a newly parsed document (strict JSON, UTF-8); NONE when the text is not
    // valid JSON or nests deeper than 256 levels. With `error`, the reason is put there for
    // the caller's own log line; without, a text refused for its depth logs one line.
    static JsonValue parse(const std::string& text, std::string* error = nullptr);

private:
    JsonParser() = default;
    rapidjson::Document document_;
};
