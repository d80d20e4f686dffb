#include "engine/base/Value.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/base/CharConv.h"

namespace engine {

namespace {

const ValueList& emptyList() {
    static const ValueList list;
    return list;
}

const ValueMap& emptyMap() {
    static const ValueMap map;
    return map;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A real converted to an integer truncates toward zero; out-of-range values saturate and NaN
// reads as 0 instead of being undefined.
long long truncateToInt64(double d) {
    if (std::isnan(d)) return 0;
    // The literal rounds to 2^63 as a double, one past LLONG_MAX, so >= catches the first value
    // the cast could not hold.
    if (d >= 9223372036854775807.0) return LLONG_MAX;
    if (d <= -9223372036854775808.0) return LLONG_MIN;
    return static_cast<long long>(d);
}

int clampToInt(long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Decimal text as a number, read from its leading part ("12px" reads 12); text that does not
// start with a number reads 0. `isReal` tells whether a fraction or exponent was present.
struct ParsedNumber {
    long long i = 0;
    double d = 0.0;
    bool isReal = false;
};

ParsedNumber parseDecimal(const std::string& s) {
    ParsedNumber r;
    const char* p = s.data();
    const char* end = p + s.size();
    while (p < end && isSpace(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p >= end) return r;
    if (!(*p >= '0' && *p <= '9') && *p != '.') return r;  // no "inf", "nan" or hex

    // Integer part first so that large integers stay exact.
    unsigned long long mag = 0;
    auto ir = std::from_chars(p, end, mag);
    bool intOk = ir.ec == std::errc();
    const char* afterInt = intOk ? ir.ptr : p;
    bool hasFraction = afterInt < end && (*afterInt == '.' || *afterInt == 'e' || *afterInt == 'E');
    if (intOk && !hasFraction) {
        if (negative) {
            r.i = mag > 9223372036854775808ULL ? LLONG_MIN : static_cast<long long>(0ULL - mag);
        } else {
            r.i = mag > static_cast<unsigned long long>(LLONG_MAX) ? LLONG_MAX : static_cast<long long>(mag);
        }
        r.d = negative ? -static_cast<double>(mag) : static_cast<double>(mag);
        return r;
    }
    double d = 0.0;
    auto dr = fromCharsGeneral(p, end, d);
    if (dr.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value untouched here; strtod gives the saturated value or 0.
        d = std::strtod(std::string(p, dr.ptr).c_str(), nullptr);
    } else if (dr.ec != std::errc()) {
        if (!intOk) return r;  // "." or ".e" alone
        d = static_cast<double>(mag);
    }
    if (negative) d = -d;
    r.d = d;
    r.i = truncateToInt64(d);
    r.isReal = true;
    return r;
}

std::string realToText(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
    char buf[64];
    auto res = toCharsShortest(buf, buf + sizeof buf, d);  // shortest text that reads back exactly
    return std::string(buf, res.ptr);
}

}  // namespace

Value::Value(ValueList v) : type_(Type::List), list_(std::make_unique<ValueList>(std::move(v))) {}

Value::Value(ValueMap v) : type_(Type::Map), map_(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& o) { copyFrom(o); }

Value::Value(Value&& o) noexcept
    : type_(o.type_), s_(std::move(o.s_)), list_(std::move(o.list_)), map_(std::move(o.map_)) {
    // Only the live union member may be read, so the type picks it.
    if (type_ == Type::Float) d_ = o.d_;
    else if (type_ == Type::Bool) b_ = o.b_;
    else i_ = o.i_;
    // The containers have moved away, so the source must not keep a List or Map type.
    o.type_ = Type::Null;
    o.i_ = 0;
    o.s_.clear();
}

Value& Value::operator=(const Value& o) {
    if (this != &o) {
        // The copy is complete before anything here changes, so an exception while copying leaves
        // this value as it was.
        Value copy(o);  // o may live inside this value's own containers
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& o) noexcept {
    if (this != &o) {
        // Take o's parts before releasing ours: o may be owned by one of our containers.
        Type type = o.type_;
        long long i = type == Type::Int ? o.i_ : 0;
        double d = type == Type::Float ? o.d_ : 0.0;
        bool b = type == Type::Bool ? o.b_ : false;
        std::string s = std::move(o.s_);
        std::unique_ptr<ValueList> list = std::move(o.list_);
        std::unique_ptr<ValueMap> map = std::move(o.map_);
        o.type_ = Type::Null;
        o.i_ = 0;

        // For v = std::move(v.asList()[0]) this frees the list that holds o, so o must not be
        // touched from here on.
        destroy();
        type_ = type;
        if (type_ == Type::Float) d_ = d;
        else if (type_ == Type::Bool) b_ = b;
        else i_ = i;
        s_ = std::move(s);
        list_ = std::move(list);
        map_ = std::move(map);
    }
    return *this;
}

Value::~Value() = default;

void Value::destroy() {
    type_ = Type::Null;
    i_ = 0;
    s_.clear();
    list_.reset();
    map_.reset();
}

// Expects a freshly constructed value: it fills only the storage that o's type uses and does not
// clear the rest. Lists and maps are duplicated with all their elements.
void Value::copyFrom(const Value& o) {
    type_ = o.type_;
    switch (o.type_) {
        case Type::Null: i_ = 0; break;
        case Type::Int: i_ = o.i_; break;
        case Type::Float: d_ = o.d_; break;
        case Type::Bool: b_ = o.b_; break;
        case Type::String: s_ = o.s_; break;
        case Type::List: list_ = std::make_unique<ValueList>(o.list_ ? *o.list_ : ValueList{}); break;
        case Type::Map: map_ = std::make_unique<ValueMap>(o.map_ ? *o.map_ : ValueMap{}); break;
    }
}

long long Value::asInt64() const {
    switch (type_) {
        case Type::Int: return i_;
        case Type::Float: return truncateToInt64(d_);
        case Type::Bool: return b_ ? 1 : 0;
        case Type::String: return parseDecimal(s_).i;
        default: return 0;
    }
}

// Goes through 64 bits, so 3000000000 reads as INT_MAX instead of wrapping.
int Value::asInt() const { return clampToInt(asInt64()); }

double Value::asDouble() const {
    switch (type_) {
        case Type::Int: return static_cast<double>(i_);
        case Type::Float: return d_;
        case Type::Bool: return b_ ? 1.0 : 0.0;
        case Type::String: return parseDecimal(s_).d;
        default: return 0.0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

bool Value::asBool() const {
    switch (type_) {
        case Type::Int: return i_ != 0;
        case Type::Float: return d_ != 0.0;
        case Type::Bool: return b_;
        case Type::String: {
            if (s_ == "true") return true;
            ParsedNumber n = parseDecimal(s_);
            // "0.5" has i = 0 but isReal set, so d decides and it reads true; "yes" parses as 0
            // and reads false.
            return n.isReal ? n.d != 0.0 : n.i != 0;
        }
        default: return false;
    }
}

std::string Value::asString() const {
    switch (type_) {
        case Type::Int: return std::to_string(i_);
        // A real without a fraction loses its type in text: 1.0 becomes "1".
        case Type::Float: return realToText(d_);
        case Type::Bool: return b_ ? "true" : "false";
        case Type::String: return s_;
        default: return std::string();
    }
}

const ValueList& Value::asList() const {
    return type_ == Type::List && list_ ? *list_ : emptyList();
}

const ValueMap& Value::asMap() const {
    return type_ == Type::Map && map_ ? *map_ : emptyMap();
}

ValueList& Value::asList() {
    // A value of another type loses its content here: asList() on a non-const Value holding 5
    // leaves an empty list. Read through a const reference to avoid the conversion.
    if (type_ != Type::List || !list_) {
        destroy();
        type_ = Type::List;
        list_ = std::make_unique<ValueList>();
    }
    return *list_;
}

ValueMap& Value::asMap() {
    if (type_ != Type::Map || !map_) {
        destroy();
        type_ = Type::Map;
        map_ = std::make_unique<ValueMap>();
    }
    return *map_;
}

// Uses the mutable asMap(), so a non-map is replaced by a map first; get() looks up without
// changing anything.
Value& Value::operator[](const std::string& key) { return asMap()[key]; }

const Value& Value::get(const std::string& key) const {
    if (type_ != Type::Map || !map_) return null();
    auto it = map_->find(key);
    return it == map_->end() ? null() : it->second;
}

// Int 1 equals Float 1.0, but Bool true does not equal Int 1, since isNumber() excludes booleans.
// Mixed numbers compare as doubles, so an integer past 2^53 can equal a real that is only close to
// it. Lists and maps apply the same rule to their elements.
bool Value::operator==(const Value& o) const {
    if (type_ != o.type_) {
        // An integer and a real holding the same number are equal.
        if (isNumber() && o.isNumber()) return asDouble() == o.asDouble();
        return false;
    }
    switch (type_) {
        case Type::Null: return true;
        case Type::Int: return i_ == o.i_;
        case Type::Float: return d_ == o.d_;
        case Type::Bool: return b_ == o.b_;
        case Type::String: return s_ == o.s_;
        case Type::List: return asList() == o.asList();
        case Type::Map: return asMap() == o.asMap();
    }
    return false;
}

const Value& Value::null() {
    static const Value value{};
    return value;
}

}  // namespace engine
