// Reads the JSON layout format into LayoutFileData, checking every key once.

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string_view>

#include "engine/base/JsonDepth.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/layout/LayoutData.h"

namespace engine {

namespace {

using Json = rapidjson::Value;

// Each value names one check in Reader::convert and also fixes what is stored: Bool gives a bool,
// Number to Byte a double, String and Enum a string, and the remaining ones a vector of two, three
// or four doubles. The typed getters of LayoutNodeData and the builder rely on that pairing.
enum class ValueType { Bool, Number, Positive, NonNegative, Int, NonNegativeInt, Byte, String,
                       Vec2, Size, Scale, Color3, Color4, Insets, Enum };

// Gives each kind its own bit by its place in the enum: Node is 1, Sprite 2, ColorLayer 4. A
// property's set of kinds is then a plain OR of these.
constexpr uint32_t bit(LayoutNodeKind kind) { return 1u << static_cast<unsigned>(kind); }
// Sixteen bits for the sixteen kinds. A kind added to the enum needs another bit here, or
// properties meant for all kinds would be refused on it.
constexpr uint32_t kAllKinds = 0xffffu;
// The kinds that accept the touch and brightness keys. The plain Label and BitmapLabel are left
// out, unlike Text and BitmapText.
constexpr uint32_t kWidgets = bit(LayoutNodeKind::Button) | bit(LayoutNodeKind::ImageView) |
                              bit(LayoutNodeKind::Text) | bit(LayoutNodeKind::BitmapText) |
                              bit(LayoutNodeKind::LoadingBar) | bit(LayoutNodeKind::CheckBox) |
                              bit(LayoutNodeKind::ScrollView) | bit(LayoutNodeKind::Panel) |
                              bit(LayoutNodeKind::TextInput);

// One accepted key: the property it fills, the check its value must pass and the kinds it may
// appear on. `choices` is read for Enum values only.
struct PropSpec {
    LayoutProp prop;
    const char* key;
    ValueType type;
    uint32_t kinds;
    std::initializer_list<const char*> choices = {};
};

using K = LayoutNodeKind;
using P = LayoutProp;

// The full list of node properties the format accepts; a key without a row is reported as unknown.
// One key may have several rows as long as their kinds do not overlap, as "direction" does for
// loading bars and scroll views, because readProp picks the row by the node's kind.
const PropSpec kProps[] = {
    {P::Position, "position", ValueType::Vec2, kAllKinds},
    {P::Anchor, "anchor", ValueType::Vec2, kAllKinds},
    {P::Scale, "scale", ValueType::Scale, kAllKinds},
    {P::Rotation, "rotation", ValueType::Number, kAllKinds},
    {P::Visible, "visible", ValueType::Bool, kAllKinds},
    {P::Opacity, "opacity", ValueType::Byte, kAllKinds},
    {P::Color, "color", ValueType::Color3, kAllKinds},
    {P::Size, "size", ValueType::Size, kAllKinds},
    {P::Z, "z", ValueType::Int, kAllKinds},
    {P::CascadeOpacity, "cascadeOpacity", ValueType::Bool, kAllKinds},
    {P::CascadeColor, "cascadeColor", ValueType::Bool, kAllKinds},
    {P::TouchEnabled, "touchEnabled", ValueType::Bool, kWidgets},
    {P::Bright, "bright", ValueType::Bool, kWidgets},
    {P::SwallowTouches, "swallowTouches", ValueType::Bool, kWidgets},
    {P::Image, "image", ValueType::String,
     bit(K::Sprite) | bit(K::ImageView) | bit(K::LoadingBar)},
    {P::FlipX, "flipX", ValueType::Bool, bit(K::Sprite)},
    {P::FlipY, "flipY", ValueType::Bool, bit(K::Sprite)},
    {P::Blend, "blend", ValueType::Enum, bit(K::Sprite), {"normal", "additive"}},
    {P::Text, "text", ValueType::String,
     bit(K::Label) | bit(K::BitmapLabel) | bit(K::Text) | bit(K::BitmapText) | bit(K::TextInput)},
    {P::Font, "font", ValueType::String,
     bit(K::Label) | bit(K::BitmapLabel) | bit(K::Text) | bit(K::BitmapText) | bit(K::TextInput)},
    {P::FontSize, "fontSize", ValueType::Positive, bit(K::Label) | bit(K::Text) | bit(K::TextInput)},
    {P::TextColor, "textColor", ValueType::Color4, bit(K::Label) | bit(K::Text) | bit(K::TextInput)},
    {P::Align, "align", ValueType::Enum, bit(K::Label) | bit(K::Text), {"left", "center", "right"}},
    {P::MaxLineWidth, "maxLineWidth", ValueType::NonNegative, bit(K::Label)},
    {P::OutlineColor, "outlineColor", ValueType::Color4, bit(K::Label)},
    {P::OutlineWidth, "outlineWidth", ValueType::NonNegativeInt, bit(K::Label)},
    {P::ShadowColor, "shadowColor", ValueType::Color4, bit(K::Label)},
    {P::ShadowOffset, "shadowOffset", ValueType::Vec2, bit(K::Label)},
    {P::File, "file", ValueType::String, bit(K::Particle) | bit(K::File)},
    {P::Play, "play", ValueType::Enum, bit(K::File), {"none", "once", "loop"}},
    {P::Normal, "normal", ValueType::String, bit(K::Button)},
    {P::Pressed, "pressed", ValueType::String, bit(K::Button)},
    {P::Disabled, "disabled", ValueType::String, bit(K::Button)},
    {P::Scale9, "scale9", ValueType::Bool, bit(K::Button) | bit(K::ImageView) | bit(K::LoadingBar)},
    {P::CapInsets, "capInsets", ValueType::Insets,
     bit(K::Button) | bit(K::ImageView) | bit(K::LoadingBar)},
    {P::Title, "title", ValueType::String, bit(K::Button)},
    {P::TitleFont, "titleFont", ValueType::String, bit(K::Button)},
    {P::TitleFontSize, "titleFontSize", ValueType::Positive, bit(K::Button)},
    {P::TitleColor, "titleColor", ValueType::Color3, bit(K::Button)},
    {P::Percent, "percent", ValueType::Number, bit(K::LoadingBar)},
    {P::Direction, "direction", ValueType::Enum, bit(K::LoadingBar), {"left", "right"}},
    {P::ScrollDirection, "direction", ValueType::Enum, bit(K::ScrollView),
     {"none", "vertical", "horizontal", "both"}},
    {P::Box, "box", ValueType::String, bit(K::CheckBox)},
    {P::Cross, "cross", ValueType::String, bit(K::CheckBox)},
    {P::BoxDisabled, "boxDisabled", ValueType::String, bit(K::CheckBox)},
    {P::CrossDisabled, "crossDisabled", ValueType::String, bit(K::CheckBox)},
    {P::Selected, "selected", ValueType::Bool, bit(K::CheckBox)},
    {P::InnerSize, "innerSize", ValueType::Size, bit(K::ScrollView)},
    {P::Clipping, "clipping", ValueType::Bool, bit(K::Panel) | bit(K::ScrollView)},
    {P::BackgroundColor, "backgroundColor", ValueType::Color4, bit(K::Panel) | bit(K::ScrollView)},
    {P::BackgroundImage, "backgroundImage", ValueType::String, bit(K::Panel) | bit(K::ScrollView)},
    {P::Placeholder, "placeholder", ValueType::String, bit(K::TextInput)},
    {P::PlaceholderColor, "placeholderColor", ValueType::Color4, bit(K::TextInput)},
    {P::MaxLength, "maxLength", ValueType::NonNegativeInt, bit(K::TextInput)},
};

// Ties a kind to its spelling in the file.
struct KindName {
    LayoutNodeKind kind;
    const char* name;
};

// Names are compared exactly, with case. A kind missing from this table cannot be reached from a
// layout file.
const KindName kKinds[] = {
    {K::Node, "node"},           {K::Sprite, "sprite"},       {K::ColorLayer, "colorLayer"},
    {K::Label, "label"},         {K::BitmapLabel, "bitmapLabel"}, {K::Particle, "particle"},
    {K::File, "file"},           {K::Button, "button"},       {K::ImageView, "imageView"},
    {K::Text, "text"},           {K::BitmapText, "bitmapText"}, {K::LoadingBar, "loadingBar"},
    {K::CheckBox, "checkBox"},   {K::ScrollView, "scrollView"}, {K::Panel, "panel"},
    {K::TextInput, "textInput"},
};

// Wording for log messages. The tests cover the other JSON types, so what is left at the end is an
// object.
const char* typeName(const Json& v) {
    if (v.IsNull()) return "null";
    if (v.IsBool()) return "a boolean";
    if (v.IsNumber()) return "a number";
    if (v.IsString()) return "a text";
    if (v.IsArray()) return "an array";
    return "an object";
}

// Accepts any number with an integral value, so 5, 5.0 and 1e3 all pass while 5.5 does not. The
// int32 limits make the later casts to int well defined: 2147483648 is refused here instead of
// overflowing there.
bool isInteger(const Json& v) {
    if (v.IsInt()) return true;
    if (!v.IsNumber()) return false;
    const double d = v.GetDouble();
    return std::isfinite(d) && d == std::floor(d) && d >= INT32_MIN && d <= INT32_MAX;
}

bool isFiniteNumber(const Json& v) { return v.IsNumber() && std::isfinite(v.GetDouble()); }

// An array of `count` finite numbers, each within [lo, hi].
bool readNumbers(const Json& v, std::size_t count, double lo, double hi, bool integers,
                 std::vector<double>& out) {
    // The length must match exactly: [1, 2, 3] is not cut down to a pair. After a failure `out`
    // may hold some of the numbers, so callers use it only when the result is true.
    if (!v.IsArray() || v.Size() != count) return false;
    out.clear();
    for (const Json& item : v.GetArray()) {
        if (!isFiniteNumber(item) || (integers && !isInteger(item))) return false;
        const double d = item.GetDouble();
        // Both ends are inclusive. Callers without a limit pass HUGE_VAL, which no finite number
        // exceeds.
        if (d < lo || d > hi) return false;
        out.push_back(d);
    }
    return true;
}

// Context for messages: the file and the node being read.
class Reader {
public:
  // One reader serves one file, since the ids it collects are checked for duplicates and for
  // references within that file alone.
  Reader(const std::string& path) : path_(Files::instance().nameForLog(path)) {}

  // Logs and returns; the caller decides whether to drop the value, the node or nothing.
  void warn(const std::string& where, const std::string& what) const {
      log("Layout \"%s\": %s: %s", path_.c_str(), where.c_str(), what.c_str());
    }

    // Converts `v` as `type`; false when it does not fit.
    static bool convert(const Json& v, const PropSpec& spec, LayoutValue& out, std::string& why) {
        // `out` is assigned just before a successful return, so a failure leaves it unchanged. A
        // case either sets its own `why` and returns, or breaks out to the general message at the
        // end, which names the JSON type that was found.
        std::vector<double> numbers;
        switch (spec.type) {
        case ValueType::Bool:
            if (!v.IsBool()) break;
            out = v.GetBool();
            return true;
        case ValueType::Number:
            if (!isFiniteNumber(v)) break;
            out = v.GetDouble();
            return true;
        case ValueType::Positive:
            if (!isFiniteNumber(v) || v.GetDouble() <= 0) {
                why = "expected a number above 0";
                return false;
            }
            out = v.GetDouble();
            return true;
        case ValueType::NonNegative:
            if (!isFiniteNumber(v) || v.GetDouble() < 0) {
                why = "expected a number of at least 0";
                return false;
            }
            out = v.GetDouble();
            return true;
        case ValueType::Int:
            // The value stays a double although it was checked as an integer, because the variant
            // has no int; readers cast it back, which the range check in isInteger makes exact.
            if (!isInteger(v)) {
                why = "expected an integer";
                return false;
            }
            out = v.GetDouble();
            return true;
        case ValueType::NonNegativeInt:
            if (!isInteger(v) || v.GetDouble() < 0) {
                why = "expected an integer of at least 0";
                return false;
            }
            out = v.GetDouble();
            return true;
        case ValueType::Byte:
            if (!isInteger(v) || v.GetDouble() < 0 || v.GetDouble() > 255) {
                why = "expected an integer from 0 to 255";
                return false;
            }
            out = v.GetDouble();
            return true;
        case ValueType::String:
            if (!v.IsString()) break;
            // Built with the length, so a text containing an escaped zero character is not cut
            // short.
            out = std::string(v.GetString(), v.GetStringLength());
            return true;
        case ValueType::Vec2:
            if (!readNumbers(v, 2, -HUGE_VAL, HUGE_VAL, false, numbers)) {
                why = "expected [x, y]";
                return false;
            }
            out = numbers;
            return true;
        case ValueType::Size:
            if (!readNumbers(v, 2, 0, HUGE_VAL, false, numbers)) {
                why = "expected [width, height], both at least 0";
                return false;
            }
            out = numbers;
            return true;
        case ValueType::Scale:
            // A single number means the same factor on both axes: 0.5 is stored as [0.5, 0.5], so
            // readers deal with pairs only. Negative factors are allowed.
            if (isFiniteNumber(v)) {
                out = std::vector<double>{v.GetDouble(), v.GetDouble()};
                return true;
            }
            if (!readNumbers(v, 2, -HUGE_VAL, HUGE_VAL, false, numbers)) {
                why = "expected a number or [x, y]";
                return false;
            }
            out = numbers;
            return true;
        case ValueType::Color3:
            // The integer check and the limits from 0 to 255 let getColor3 cast each part to
            // uint8_t without loss; Color4 below follows the same rule with alpha added.
            if (!readNumbers(v, 3, 0, 255, true, numbers)) {
                why = "expected [r, g, b], integers from 0 to 255";
                return false;
            }
            out = numbers;
            return true;
        case ValueType::Color4:
            if (!readNumbers(v, 4, 0, 255, true, numbers)) {
                why = "expected [r, g, b, a], integers from 0 to 255";
                return false;
            }
            out = numbers;
            return true;
        case ValueType::Insets:
            if (!readNumbers(v, 4, 0, HUGE_VAL, false, numbers)) {
                why = "expected [left, top, right, bottom], all at least 0";
                return false;
            }
            out = numbers;
            return true;
        case ValueType::Enum: {
            if (!v.IsString()) break;
            // The whole text must equal one of the row's choices. Builder code can therefore
            // compare against a few known words and treat the last one as the default branch.
            const std::string_view text(v.GetString(), v.GetStringLength());
            for (const char* choice : spec.choices) {
                if (text == choice) {
                    out = std::string(text);
                    return true;
                }
            }
            why = "expected one of";
            // Lists the choices in the message, for example: expected one of "none" "once" "loop".
            for (const char* choice : spec.choices) why += std::string(" \"") + choice + "\"";
            return false;
        }
        }
        why = std::string("unexpected ") + typeName(v);
        return false;
    }

    // Reads the node tree; false when `v` cannot be a node (the node is then skipped).
    bool readNode(const Json& v, const std::string& where, LayoutNodeData& out) {
        // The object test comes first because the member lookups below require an object.
        if (!v.IsObject()) {
            warn(where, std::string("a node must be an object, not ") + typeName(v) + "; skipped");
            return false;
        }
        // Messages name a node by its position and, when it has one, its name, such as: root
        // "menu" child 2 "ok". The name is looked up ahead of the main loop since JSON members may
        // come in any order and every later message uses the label.
        std::string label = where;
        if (auto it = v.FindMember("name"); it != v.MemberEnd() && it->value.IsString())
            label = where + " \"" + it->value.GetString() + "\"";

        // The kind must be settled before the other members are read, because readProp accepts or
        // refuses a key by out.kind and "kind" may stand last in the object. Without the key the
        // node stays a plain Node.
        if (auto it = v.FindMember("kind"); it != v.MemberEnd()) {
            if (!it->value.IsString()) {
                warn(label, "\"kind\" must be a text; node skipped");
                return false;
            }
            const std::string_view kind(it->value.GetString(), it->value.GetStringLength());
            bool known = false;
            for (const KindName& k : kKinds) {
                if (kind == k.name) {
                    out.kind = k.kind;
                    known = true;
                }
            }
            // The node goes with its whole subtree. The ids inside are not collected, so tracks
            // that point at them are skipped later as well.
            if (!known) {
                warn(label, "unknown node kind \"" + std::string(kind) + "\"; node skipped");
                return false;
            }
        }

        for (const auto& member : v.GetObject()) {
            const std::string key(member.name.GetString(), member.name.GetStringLength());
            const Json& value = member.value;
            // "kind" was handled above, and "comment" is free text for authors.
            if (key == "kind" || key == "comment") continue;
            if (key == "name") {
                if (value.IsString()) out.name.assign(value.GetString(), value.GetStringLength());
                else warn(label, "\"name\" must be a text; ignored");
            } else if (key == "tag") {
                if (isInteger(value)) out.tag = static_cast<int>(value.GetDouble());
                else warn(label, "\"tag\" must be an integer; ignored");
            } else if (key == "id") {
                if (!isInteger(value) || value.GetDouble() < 0) {
                    warn(label, "\"id\" must be an integer of at least 0; ignored");
                } else {
                    const int id = static_cast<int>(value.GetDouble());
                    // insert reports false for an id already seen. The node whose id was read
                    // first keeps it; the later node is still built, but without an id, so no
                    // track can address it.
                    if (!ids_.insert(id).second) warn(label, "id " + std::to_string(id) + " is used twice; ignored");
                    else out.id = id;
                }
            } else if (key == "children") {
                if (!value.IsArray()) {
                    warn(label, "\"children\" must be an array; ignored");
                    continue;
                }
                for (rapidjson::SizeType i = 0; i < value.Size(); ++i) {
                    LayoutNodeData child;
                    // Recursion goes one call deeper per level, which the nesting check in
                    // parseLayoutFile bounds. An unusable child is dropped and its siblings stay;
                    // the number in the label is the position in the JSON array, which can then
                    // differ from the index in out.children.
                    if (readNode(value[i], label + " child " + std::to_string(i), child))
                        out.children.push_back(std::move(child));
                }
            } else {
                readProp(key, value, label, out);
            }
        }
        // Checked after the loop because "file" may come anywhere in the object, or may have been
        // refused for its value. The node is still accepted, so its children and placement remain.
        if (out.kind == K::File && !out.has(P::File))
            warn(label, "a file node needs \"file\"; it stays an empty node");
        return true;
    }

    void readProp(const std::string& key, const Json& value, const std::string& label,
                  LayoutNodeData& out) const {
        // Two facts are gathered over the whole table: whether the key exists at all, and which
        // row fits this kind. That separates the two messages: "direction" on a panel does not
        // apply to the kind, while a misspelt key is unknown.
        const PropSpec* match = nullptr;
        bool keyKnown = false;
        for (const PropSpec& spec : kProps) {
            if (key != spec.key) continue;
            keyKnown = true;
            if (spec.kinds & bit(out.kind)) match = &spec;
        }
        if (!match) {
            warn(label, keyKnown ? "property \"" + key + "\" does not apply to this kind; ignored"
                                 : "unknown property \"" + key + "\"; ignored");
            return;
        }
        LayoutValue converted;
        std::string why;
        // A refused value is not stored, so the property counts as absent and the reader's
        // fallback applies, just as if the key had not been written.
        if (!convert(value, *match, converted, why)) {
            warn(label, "property \"" + key + "\": " + why + "; ignored");
            return;
        }
        // Entries are appended in file order without a check for repeats. A key written twice
        // yields two entries, and LayoutNodeData::find settles which one counts.
        out.props.emplace_back(match->prop, std::move(converted));
    }

    // Returns an object in every case, since LayoutFileData promises a timeline that is not null.
    // It must run after readNode has covered the whole tree, because events and tracks are checked
    // against the ids collected there.
    std::shared_ptr<TimelineData> readTimeline(const Json* v) {
        auto data = std::make_shared<TimelineData>();
        if (!v) return data;
        const std::string where = "timeline";
        if (!v->IsObject()) {
            warn(where, "must be an object; no animation");
            return data;
        }
        // Tells an explicit "duration": 0 apart from a missing duration; the end frame is worked
        // out only for the latter.
        bool hasEnd = false;
        for (const auto& member : v->GetObject()) {
            const std::string key(member.name.GetString(), member.name.GetStringLength());
            const Json& value = member.value;
            if (key == "comment") continue;
            if (key == "frameRate" || key == "speed") {
                // Zero is refused along with negative values, so the defaults of 60 frames per
                // second and speed 1 stay in force.
                if (!isFiniteNumber(value) || value.GetDouble() <= 0) {
                    warn(where, "\"" + key + "\" must be a number above 0; ignored");
                    continue;
                }
                (key == "frameRate" ? data->frameRate : data->speed) = float(value.GetDouble());
            } else if (key == "duration") {
                if (!isInteger(value) || value.GetDouble() < 0) {
                    warn(where, "\"duration\" must be an integer of at least 0; ignored");
                    continue;
                }
                data->endFrame = static_cast<int>(value.GetDouble());
                hasEnd = true;
            } else if (key == "ranges") {
                readRanges(value, *data);
            } else if (key == "events") {
                readEvents(value, *data);
            } else if (key == "tracks") {
                readTracks(value, *data);
            } else {
                warn(where, "unknown key \"" + key + "\"; ignored");
            }
        }
        // Without a duration the timeline ends at the last frame anything refers to: a range up to
        // 40, an event at 55 and a final key at 60 give 60. This waits until all members are read,
        // as they may come in any order. keys.back() relies on readTracks, which stores no track
        // without keys and sorts the keys it stores. With no content the end stays 0.
        if (!hasEnd) {
            int last = 0;
            for (const auto& r : data->ranges) last = std::max(last, r.endFrame);
            for (const auto& e : data->events) last = std::max(last, e.frame);
            for (const auto& t : data->tracks) last = std::max(last, t.keys.back().frame);
            data->endFrame = last;
        }
        return data;
    }

    void readRanges(const Json& v, TimelineData& data) const {
        if (!v.IsArray()) {
            warn("timeline", "\"ranges\" must be an array; ignored");
            return;
        }
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
            const Json& r = v[i];
            const std::string where = "range " + std::to_string(i);
            // Each HasMember test stands before the matching lookup, because RapidJSON's
            // operator[] asserts on a missing member.
            if (!r.IsObject() || !r.HasMember("name") || !r["name"].IsString() ||
                !r.HasMember("start") || !isInteger(r["start"]) || !r.HasMember("end") ||
                !isInteger(r["end"])) {
                warn(where, "needs \"name\" (text), \"start\" and \"end\" (frames); skipped");
                continue;
            }
            AnimationInfo info{r["name"].GetString(), static_cast<int>(r["start"].GetDouble()),
                               static_cast<int>(r["end"].GetDouble())};
            // Both ends belong to the range as far as this check goes, so start 10 and end 10 is a
            // valid range of one frame. The end is not compared with the timeline's duration.
            if (info.startFrame < 0 || info.endFrame < info.startFrame) {
                warn(where + " \"" + info.name + "\"", "needs 0 <= start <= end; skipped");
                continue;
            }
            warnUnknownKeys(r, where, {"name", "start", "end", "comment"});
            // Here the first entry wins and later ones are dropped, the reverse of repeated
            // property keys on a node. Names therefore stay unique in data.ranges.
            bool duplicate = std::any_of(data.ranges.begin(), data.ranges.end(),
                                         [&](const AnimationInfo& a) { return a.name == info.name; });
            if (duplicate) {
                warn(where, "range name \"" + info.name + "\" is used twice; the first counts");
                continue;
            }
            data.ranges.push_back(std::move(info));
        }
    }

    void readEvents(const Json& v, TimelineData& data) const {
        if (!v.IsArray()) {
            warn("timeline", "\"events\" must be an array; ignored");
            return;
        }
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
            const Json& e = v[i];
            const std::string where = "event " + std::to_string(i);
            // The required parts are checked together, so one bad part drops the event with a
            // single message. The optional "node" is handled apart and cannot cost the event.
            if (!e.IsObject() || !e.HasMember("frame") || !isInteger(e["frame"]) ||
                e["frame"].GetDouble() < 0 || !e.HasMember("name") || !e["name"].IsString()) {
                warn(where, "needs \"frame\" (at least 0) and \"name\" (text); skipped");
                continue;
            }
            FrameEventData event{static_cast<int>(e["frame"].GetDouble()), e["name"].GetString()};
            if (auto it = e.FindMember("node"); it != e.MemberEnd()) {
                // Ids of nested files are not in the set, since this reader does not open them; an
                // event can address nodes written in this file only. Otherwise nodeId keeps its
                // default of no id.
                if (isInteger(it->value) && ids_.count(static_cast<int>(it->value.GetDouble())))
                    event.nodeId = static_cast<int>(it->value.GetDouble());
                else
                    warn(where, "\"node\" names no node id of this file; the event stays on the timeline's node");
            }
            warnUnknownKeys(e, where, {"frame", "name", "node", "comment"});
            data.events.push_back(std::move(event));
        }
        // The stable sort keeps events on the same frame in the order they were written: frames
        // 20, 5, 20 become 5, then the first 20, then the second.
        std::stable_sort(data.events.begin(), data.events.end(),
                         [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
    }

    void readTracks(const Json& v, TimelineData& data) const {
        if (!v.IsArray()) {
            warn("timeline", "\"tracks\" must be an array; ignored");
            return;
        }
        // The names a track's "property" may have. They cover part of what a node can carry: size,
        // anchor or z, for instance, cannot be animated.
        static const std::pair<const char*, TrackProperty> kTrackProps[] = {
            {"position", TrackProperty::Position}, {"scale", TrackProperty::Scale},
            {"rotation", TrackProperty::Rotation}, {"visible", TrackProperty::Visible},
            {"opacity", TrackProperty::Opacity},   {"color", TrackProperty::Color},
            {"texture", TrackProperty::Texture},
        };
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
            const Json& t = v[i];
            const std::string where = "track " + std::to_string(i);
            if (!t.IsObject() || !t.HasMember("node") || !isInteger(t["node"]) ||
                !t.HasMember("property") || !t["property"].IsString() || !t.HasMember("keys") ||
                !t["keys"].IsArray()) {
                warn(where, "needs \"node\" (id), \"property\" (text) and \"keys\" (array); skipped");
                continue;
            }
            TimelineTrack track;
            track.nodeId = static_cast<int>(t["node"].GetDouble());
            // A track without its node has nothing to act on, so it is dropped, unlike an event,
            // which has the timeline's node to fall back on.
            if (!ids_.count(track.nodeId)) {
                warn(where, "node id " + std::to_string(track.nodeId) + " is not in this file; skipped");
                continue;
            }
            const std::string property = t["property"].GetString();
            bool known = false;
            for (const auto& [name, prop] : kTrackProps) {
                if (property == name) {
                    track.property = prop;
                    known = true;
                }
            }
            if (!known) {
                warn(where, "unknown track property \"" + property + "\"; skipped");
                continue;
            }
            warnUnknownKeys(t, where, {"node", "property", "keys", "comment"});
            const Json& keys = t["keys"];
            for (rapidjson::SizeType k = 0; k < keys.Size(); ++k) {
                KeyFrame key;
                // Bad keys are left out one at a time and the rest of the track is kept; the index
                // in the message is the position in the file, before sorting.
                if (readKey(keys[k], track.property, where + " key " + std::to_string(k), key))
                    track.keys.push_back(std::move(key));
            }
            // Keeps the promise that a stored track has at least one key, which the end frame
            // calculation in readTimeline depends on.
            if (track.keys.empty()) {
                warn(where, "has no usable key; skipped");
                continue;
            }
            // Keys may be written in any order: 30, 0, 15 becomes 0, 15, 30. Keys on the same
            // frame keep their file order.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const KeyFrame& a, const KeyFrame& b) { return a.frame < b.frame; });
            data.tracks.push_back(std::move(track));
        }
    }

    bool readKey(const Json& k, TrackProperty property, const std::string& where,
                 KeyFrame& key) const {
        // The value just has to be present at this point; its type depends on the track's property
        // and is checked in the switch.
        if (!k.IsObject() || !k.HasMember("frame") || !isInteger(k["frame"]) ||
            k["frame"].GetDouble() < 0 || !k.HasMember("value")) {
            warn(where, "needs \"frame\" (at least 0) and \"value\"; skipped");
            return false;
        }
        key.frame = static_cast<int>(k["frame"].GetDouble());
        // Each case fills the one KeyFrame field its property uses and leaves the others at their
        // defaults. The limits match those for the node property of the same name, so an animated
        // value cannot leave the range a static one may have.
        const Json& value = k["value"];
        std::vector<double> n;
        bool ok = false;
        switch (property) {
        case TrackProperty::Position:
            ok = readNumbers(value, 2, -HUGE_VAL, HUGE_VAL, false, n);
            if (ok) key.v = Vec2(float(n[0]), float(n[1]));
            break;
        case TrackProperty::Scale:
            // As with the node property, one number scales both axes equally: 2 becomes (2, 2).
            if (isFiniteNumber(value)) {
                key.v = Vec2(float(value.GetDouble()), float(value.GetDouble()));
                ok = true;
            } else if ((ok = readNumbers(value, 2, -HUGE_VAL, HUGE_VAL, false, n))) {
                key.v = Vec2(float(n[0]), float(n[1]));
            }
            break;
        case TrackProperty::Rotation:
            ok = isFiniteNumber(value);
            if (ok) key.v.x = float(value.GetDouble());
            break;
        case TrackProperty::Opacity:
            // Must be whole and within a byte, although it is stored as a float in v.x beside the
            // other numeric values.
            ok = isInteger(value) && value.GetDouble() >= 0 && value.GetDouble() <= 255;
            if (ok) key.v.x = float(value.GetDouble());
            break;
        case TrackProperty::Color:
            ok = readNumbers(value, 3, 0, 255, true, n);
            if (ok) key.c = Color3B{uint8_t(n[0]), uint8_t(n[1]), uint8_t(n[2])};
            break;
        case TrackProperty::Visible:
            ok = value.IsBool();
            if (ok) key.b = value.GetBool();
            break;
        case TrackProperty::Texture:
            ok = value.IsString();
            if (ok) key.s.assign(value.GetString(), value.GetStringLength());
            break;
        }
        if (!ok) {
            warn(where, "value does not fit the track's property; skipped");
            return false;
        }
        // A flag or an image name has no values in between, so such keys hold until the next one.
        // This is set before "ease" is read, because the loop below checks for it.
        if (property == TrackProperty::Visible || property == TrackProperty::Texture)
            key.ease = KeyEase::Step;
        if (auto it = k.FindMember("ease"); it != k.MemberEnd()) {
            static const std::pair<const char*, KeyEase> kEases[] = {
                {"linear", KeyEase::Linear},  {"step", KeyEase::Step},
                {"easeIn", KeyEase::EaseIn},  {"easeOut", KeyEase::EaseOut},
                {"easeInOut", KeyEase::EaseInOut},
            };
            bool known = false;
            if (it->value.IsString()) {
                for (const auto& [name, ease] : kEases) {
                    if (std::string_view(it->value.GetString()) == name) {
                        known = true;
                        // A Step already set by the property is not replaced: "easeIn" on a
                        // visible key is a known word and logs nothing, yet the key stays Step. On
                        // a position key, which starts as Linear, the same word takes effect.
                        if (key.ease != KeyEase::Step) key.ease = ease;
                    }
                }
            }
            if (!known) warn(where, "unknown \"ease\"; linear is used");
        }
        warnUnknownKeys(k, where, {"frame", "value", "ease", "comment"});
        return true;
    }

    // Logs keys outside `allowed` and changes nothing, so a misspelt optional key is noticed while
    // its entry is still used. The lists passed in contain "comment" so that notes are accepted.
    void warnUnknownKeys(const Json& object, const std::string& where,
                         std::initializer_list<const char*> allowed) const {
        for (const auto& member : object.GetObject()) {
            const std::string_view key(member.name.GetString(), member.name.GetStringLength());
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }))
                warn(where, "unknown key \"" + std::string(key) + "\"; ignored");
        }
    }

private:
  const std::string path_;  // as log lines name it
  std::set<int> ids_;       // node ids met so far in this file
};

}  // namespace

const LayoutNodeData* LayoutNodeData::findNamed(const std::string& wanted) const {
    // Walked with a stack: a parsed tree may be as deep as the parser allows.
    std::vector<const LayoutNodeData*> pending{this};
    // Takes from the back, so this is a depth-first walk that visits a node before its children.
    // The pointer returned points into this tree and is valid as long as the tree is neither
    // changed nor destroyed. An empty `wanted` matches the first unnamed node.
    while (!pending.empty()) {
        const LayoutNodeData* node = pending.back();
        pending.pop_back();
        if (node->name == wanted) return node;
        // Pushed in reverse so that the first child is on top. For a root with children A and B,
        // where A holds A1, the visits are root, A, A1, B.
        for (auto c = node->children.rbegin(); c != node->children.rend(); ++c) pending.push_back(&*c);
    }
    return nullptr;
}

const LayoutValue* LayoutNodeData::find(LayoutProp prop) const {
    // The last occurrence wins, as with repeated JSON keys.
    for (auto it = props.rbegin(); it != props.rend(); ++it)
        if (it->first == prop) return &it->second;
    // Null means the property was not written or was refused while parsing. A pointer returned
    // above refers to an element of `props`, so adding to that vector may invalidate it.
    return nullptr;
}

// Asking for the wrong type gives the fallback as well; testing the alternative first keeps
// std::get from throwing. The other getters follow the same pattern.
bool LayoutNodeData::getBool(LayoutProp prop, bool fallback) const {
    const LayoutValue* v = find(prop);
    return v && std::holds_alternative<bool>(*v) ? std::get<bool>(*v) : fallback;
}

double LayoutNodeData::getNumber(LayoutProp prop, double fallback) const {
    const LayoutValue* v = find(prop);
    return v && std::holds_alternative<double>(*v) ? std::get<double>(*v) : fallback;
}

// Returns a copy, so the result does not depend on the lifetime of the node data or of `fallback`.
std::string LayoutNodeData::getString(LayoutProp prop, const std::string& fallback) const {
    const LayoutValue* v = find(prop);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : fallback;
}

Vec2 LayoutNodeData::getVec2(LayoutProp prop, Vec2 fallback) const {
    const LayoutValue* v = find(prop);
    if (!v || !std::holds_alternative<std::vector<double>>(*v)) return fallback;
    const auto& n = std::get<std::vector<double>>(*v);
    // Accepts two or more numbers and reads the first two, so the size is checked before indexing.
    return n.size() >= 2 ? Vec2(float(n[0]), float(n[1])) : fallback;
}

Color3B LayoutNodeData::getColor3(LayoutProp prop, Color3B fallback) const {
    const LayoutValue* v = find(prop);
    if (!v || !std::holds_alternative<std::vector<double>>(*v)) return fallback;
    const auto& n = std::get<std::vector<double>>(*v);
    // The casts cut to a byte without a check of their own; values stored by the parser are
    // already whole numbers from 0 to 255.
    return n.size() >= 3 ? Color3B{uint8_t(n[0]), uint8_t(n[1]), uint8_t(n[2])} : fallback;
}

// As getColor3, but it needs a fourth number for alpha, so a three-part colour read this way gives
// the fallback.
Color4B LayoutNodeData::getColor4(LayoutProp prop, Color4B fallback) const {
    const LayoutValue* v = find(prop);
    if (!v || !std::holds_alternative<std::vector<double>>(*v)) return fallback;
    const auto& n = std::get<std::vector<double>>(*v);
    return n.size() >= 4 ? Color4B{uint8_t(n[0]), uint8_t(n[1]), uint8_t(n[2]), uint8_t(n[3])}
                         : fallback;
}

// Works from the outside in: nesting depth, JSON syntax, top-level object, root node, then the
// timeline. A failure up to and including the root gives null; after that, problems are logged and
// the file is still used.
std::shared_ptr<const LayoutFileData> parseLayoutFile(const std::string& text,
                                                      const std::string& path,
                                                      LayoutFileId fileId) {
    const std::string shown = Files::instance().nameForLog(path);
    // The node reader recurses per level, so deep files are refused before parsing.
    if (jsonNestingDepth(text) > kMaxJsonDepth) {
        log("Layout \"%s\": nested deeper than %zu levels", shown.c_str(), kMaxJsonDepth);
        return nullptr;
    }
    rapidjson::Document doc;
    // The iterative flag makes RapidJSON keep its own stack instead of recursing per level.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError()) {
        log("Layout \"%s\": not valid JSON at offset %zu: %s", shown.c_str(), doc.GetErrorOffset(),
            rapidjson::GetParseError_En(doc.GetParseError()));
        return nullptr;
    }
    // An array or a bare value is valid JSON too, but FindMember below needs an object.
    if (!doc.IsObject()) {
        log("Layout \"%s\": the file must hold a JSON object", shown.c_str());
        return nullptr;
    }
    auto rootIt = doc.FindMember("root");
    if (rootIt == doc.MemberEnd()) {
        log("Layout \"%s\": no \"root\" node", shown.c_str());
        return nullptr;
    }
    // The same reader must handle both the tree and the timeline, because the ids collected from
    // the first are what the second is checked against.
    Reader reader(path);
    auto file = std::make_shared<LayoutFileData>();
    file->path = path;
    file->fileId = fileId;
    // An unusable child is skipped, but without a root there is nothing to build, so here the
    // whole file is refused.
    if (!reader.readNode(rootIt->value, "root", file->root)) {
        log("Layout \"%s\": the root node is unusable", shown.c_str());
        return nullptr;
    }
    // Points into `doc`, which lives until the function returns. It stays null when the key is
    // absent, which readTimeline takes as no animation.
    const Json* timeline = nullptr;
    for (const auto& member : doc.GetObject()) {
        const std::string_view key(member.name.GetString(), member.name.GetStringLength());
        // If the key is repeated the last one counts. "version" is accepted but its value is not
        // read.
        if (key == "timeline") timeline = &member.value;
        else if (key != "root" && key != "version" && key != "comment")
            reader.warn("file", "unknown key \"" + std::string(key) + "\"; ignored");
    }
    // Tracks refer to node ids, so the timeline is read after the whole tree.
    file->timeline = reader.readTimeline(timeline);
    // The result holds its own copies of all texts and numbers, so nothing in it refers to `doc`
    // once that is destroyed. It is handed out as const because instances share it.
    return file;
}

}  // namespace engine
