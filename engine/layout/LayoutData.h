#pragma once
// A parsed layout file: the node tree to build and the timeline to animate it with. Parsing
// checks every key and value once, so building an instance reads only typed, valid data.
// The file format is described in content/README.md ("Layout files").

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/Math.h"
#include "engine/layout/LayoutRecord.h"

namespace engine {

enum class LayoutNodeKind {
    Node,
    Sprite,
    ColorLayer,
    Label,
    BitmapLabel,
    Particle,
    File,
    Button,
    ImageView,
    Text,
    BitmapText,
    LoadingBar,
    CheckBox,
    ScrollView,
    Panel,
    TextInput,
};

// The properties a node may carry, beyond name, tag, id, kind and children.
enum class LayoutProp {
    // every kind
    Position, Anchor, Scale, Rotation, Visible, Opacity, Color, Size, Z, CascadeOpacity,
    CascadeColor,
    // widgets
    TouchEnabled, Bright, SwallowTouches,
    // kind-specific
    Image, FlipX, FlipY, Blend,                   // sprite (image also: imageView, loadingBar)
    Text, Font, FontSize, TextColor, Align,       // labels and text widgets
    MaxLineWidth, OutlineColor, OutlineWidth, ShadowColor, ShadowOffset,  // label
    File, Play,                                   // particle, nested file
    Normal, Pressed, Disabled, Scale9, CapInsets, Title, TitleFont, TitleFontSize,
    TitleColor,                                   // button
    Percent, Direction,                           // loading bar
    ScrollDirection,                              // scroll view
    Box, Cross, BoxDisabled, CrossDisabled, Selected,  // check box
    InnerSize, Clipping, BackgroundColor, BackgroundImage,  // panel, scroll view
    Placeholder, PlaceholderColor, MaxLength,     // text input
};

// A checked property value: booleans, numbers, texts, or 2/3/4 numbers (points, sizes,
// colours, insets).
using LayoutValue = std::variant<bool, double, std::string, std::vector<double>>;

struct LayoutNodeData {
    LayoutNodeKind kind = LayoutNodeKind::Node;
    int id = LayoutRecord::kNoId;
    std::string name;
    std::optional<int> tag;
    std::vector<std::pair<LayoutProp, LayoutValue>> props;
    std::vector<LayoutNodeData> children;

    const LayoutValue* find(LayoutProp prop) const;
    bool has(LayoutProp prop) const { return find(prop) != nullptr; }
    // Typed reads; the fallback when absent.
    bool getBool(LayoutProp prop, bool fallback) const;
    double getNumber(LayoutProp prop, double fallback) const;
    std::string getString(LayoutProp prop, const std::string& fallback = "") const;
    Vec2 getVec2(LayoutProp prop, Vec2 fallback) const;
    Color3B getColor3(LayoutProp prop, Color3B fallback) const;
    Color4B getColor4(LayoutProp prop, Color4B fallback) const;
    // The first node named `name`, depth-first with this node first (the order widgets are
    // found by name in a built layout); null when none.
    const LayoutNodeData* findNamed(const std::string& name) const;
};

enum class TrackProperty { Position, Scale, Rotation, Visible, Opacity, Color, Texture };

// How a key frame moves on to the next one.
enum class KeyEase { Linear, Step, EaseIn, EaseOut, EaseInOut };

struct KeyFrame {
    int frame = 0;
    // Position and scale use v, rotation and opacity v.x, colour c, visibility b, texture s.
    Vec2 v;
    Color3B c;
    bool b = true;
    std::string s;
    KeyEase ease = KeyEase::Linear;
};

struct TimelineTrack {
    int nodeId = LayoutRecord::kNoId;
    TrackProperty property = TrackProperty::Position;
    std::vector<KeyFrame> keys;  // ascending frames, at least one
};

struct FrameEventData {
    int frame = 0;
    std::string name;
    int nodeId = LayoutRecord::kNoId;  // none: the node the timeline runs on
};

// A named frame range.
struct AnimationInfo {
    std::string name;
    int startFrame = 0;
    int endFrame = 0;
};

struct TimelineData {
    float frameRate = 60.0f;
    float speed = 1.0f;
    int endFrame = 0;
    std::vector<AnimationInfo> ranges;
    std::vector<TimelineTrack> tracks;
    std::vector<FrameEventData> events;  // ascending frames, file order within a frame
};

struct LayoutFileData {
    std::string path;  // resolved
    LayoutFileId fileId = 0;
    LayoutNodeData root;
    std::shared_ptr<const TimelineData> timeline;  // never null (empty when the file has none)
};

// Parses `text` (the contents of `path`). Null with one log line when it is not JSON or has
// no usable root node; unknown kinds, keys and bad values are logged and skipped.
std::shared_ptr<const LayoutFileData> parseLayoutFile(const std::string& text,
                                                      const std::string& path,
                                                      LayoutFileId fileId);

}  // namespace engine
