/*
 * JsonParser::parse reads a text into a document held by a shared pointer, and each JsonValue is a
 * pointer to one node in it plus a share of that ownership. Indexing makes further values on the
 * same document, so a child stays valid after its root value is gone. The document is not changed
 * after parsing, which keeps the node pointers good.
 */
#include "common/Json.h"

#include <rapidjson/error/en.h>

#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/base/JsonDepth.h"
#include "engine/base/Log.h"

namespace {

JsonValue::Type typeOf(const rapidjson::Value& node) {
    switch (node.GetType()) {
        case rapidjson::kFalseType:
        case rapidjson::kTrueType:
            return JsonValue::BOOL;
        case rapidjson::kObjectType:
            return JsonValue::OBJECT;
        case rapidjson::kArrayType:
            return JsonValue::ARRAY;
        case rapidjson::kStringType:
            return JsonValue::STRING;
        case rapidjson::kNumberType:
            return JsonValue::NUMBER;
        default:
            return JsonValue::NONE;
    }
}

}  // namespace

// A null node gives type NONE, and the accessors test type or node before they read.
JsonValue::JsonValue(std::shared_ptr<const JsonParser> parser, const rapidjson::Value* node)
    : parser_(std::move(parser)), node_(node), type_(node ? typeOf(*node) : NONE) {}

std::size_t JsonValue::size() const {
    if (type_ == ARRAY) return node_->Size();
    if (type_ == OBJECT) return node_->MemberCount();
    return 0;
}

JsonValue JsonValue::operator[](std::size_t index) const {
    if (type_ != ARRAY || index >= node_->Size()) return JsonValue();
    return JsonValue(parser_, &(*node_)[static_cast<rapidjson::SizeType>(index)]);
}

JsonValue JsonValue::operator[](const std::string& key) const {
    if (type_ != OBJECT) return JsonValue();
    // The key is wrapped with its length and not copied; it need only outlive this lookup.
    auto member = node_->FindMember(rapidjson::Value(
        rapidjson::StringRef(key.data(), static_cast<rapidjson::SizeType>(key.size()))));
    if (member == node_->MemberEnd()) return JsonValue();
    return JsonValue(parser_, &member->value);
}

bool JsonValue::asBool() const {
    return node_ && node_->IsTrue();
}

int JsonValue::asInt() const {
    if (type_ != NUMBER) return 0;
    if (node_->IsInt()) return node_->GetInt();
    // Numbers outside int, and fractions, go through double: 4000000000 becomes INT_MAX and -2.7
    // becomes -2. The range checks must come before the cast, which is undefined for values that
    // do not fit.
    double value = node_->GetDouble();
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

float JsonValue::asFloat() const {
    if (type_ != NUMBER) return 0.0f;
    // Integers are converted straight from their own type; a 64-bit one sent through double first
    // could be rounded twice.
    if (node_->IsInt()) return static_cast<float>(node_->GetInt());
    if (node_->IsUint()) return static_cast<float>(node_->GetUint());
    if (node_->IsInt64()) return static_cast<float>(node_->GetInt64());
    if (node_->IsUint64()) return static_cast<float>(node_->GetUint64());
    const double value = node_->GetDouble();
    // Out of float range the conversion is undefined; saturate to infinity.
    if (value > FLT_MAX) return HUGE_VALF;
    if (value < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(value);
}

std::string JsonValue::asString() const {
    if (type_ != STRING) return "";
    // The explicit length keeps text that contains a zero character whole.
    return std::string(node_->GetString(), node_->GetStringLength());
}

JsonValue JsonParser::parse(const std::string& text, std::string* error) {
    // Deep texts are refused before parsing: reading and walking them would exhaust the stack.
    if (engine::jsonNestingDepth(text) > engine::kMaxJsonDepth) {
        if (error) *error = "nested deeper than " + std::to_string(engine::kMaxJsonDepth) + " levels";
        else engine::log("JSON: text nested deeper than %zu levels; refused", engine::kMaxJsonDepth);
        return JsonValue();
    }
    // The constructor is private, so make_shared could not call it.
    std::shared_ptr<JsonParser> parser(new JsonParser());
    // The iterative flag keeps the parser from recursing once per nesting level.
    parser->document_.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    // An empty text, or anything but white space after the root value, also ends here.
    if (parser->document_.HasParseError()) {
        if (error) {
            *error = "not valid JSON at offset " + std::to_string(parser->document_.GetErrorOffset()) +
                     ": " + rapidjson::GetParseError_En(parser->document_.GetParseError());
        }
        return JsonValue();
    }
    if (error) error->clear();
    return JsonValue(parser, &parser->document_);
}
