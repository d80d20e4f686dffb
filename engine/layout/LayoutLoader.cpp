/*
 * Turns a parsed layout file into live nodes, and its timeline data into a Timeline. The entry
 * points fetch the shared parse result from LayoutCache and give up with null when there is none.
 * For a tree they hand that result to a fresh Builder, which works through it recursively: make
 * the object, record its id, set its size and properties, then build and attach the children. A
 * node that names another file leads back to the cache and into the same recursion with that
 * file's data, while a stack of open file ids stops cycles and excessive depth.
 */
#include "engine/layout/LayoutLoader.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/layout/LayoutCache.h"
#include "engine/layout/LayoutData.h"
#include "engine/layout/LayoutRecord.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"

namespace engine {

namespace {

using K = LayoutNodeKind;
using P = LayoutProp;

// Files of deeper nesting than this are not built (a guard against runaway content).
constexpr std::size_t kMaxNesting = 32;

// Builds one tree per object. The only state is the stack of open files, and each push is matched
// by a pop once that file's root is built.
class Builder {
public:
    // The file's own id goes on the stack before its root is built, so a nested node that leads
    // back to this file is recognised as a cycle.
    Node* build(const LayoutFileData& file) {
        stack_.push_back(file.fileId);
        Node* node = buildNode(file.root, file);
        stack_.pop_back();
        return node;
    }

private:
    // Never returns null, so callers attach or run actions on the result without a check. `file`
    // is the file that `data` came from; it decides which file id is recorded and where nested
    // names are looked up first.
    Node* buildNode(const LayoutNodeData& data, const LayoutFileData& file) {
        Node* node = data.kind == K::File ? buildNested(data, file) : createOfKind(data);
        // A failed creation or an unusable nested file becomes a plain node, so the children below
        // still get a parent and the rest of the tree is built.
        if (!node) node = Node::create();
        if (data.id != LayoutRecord::kNoId) {
            auto record = node->getLayoutRecord() ? node->getLayoutRecord()
                                                  : std::make_shared<LayoutRecord>();
            // Ids are unique within one file only, hence the pair. A nested root already has a
            // record from its own file and gains a second entry: with id 3 in file 12, placed by
            // node 7 of file 5, it ends up with (12, 3) and (5, 7).
            record->ids.emplace_back(file.fileId, data.id);
            node->setLayoutRecord(std::move(record));
        }
        // An unnamed file node leaves the nested root's own name in place; other kinds take their
        // name even when it is empty.
        if (!data.name.empty() || data.kind != K::File) node->setName(data.name);
        if (data.tag) node->setTag(*data.tag);
        // For a file node the nested tree is complete by now, so what is set from here on
        // overrides the nested root's own values, and absent properties leave them as they were.
        applySize(data, node);
        applyKindProps(data, node);
        applyCommonProps(data, node);
        for (const LayoutNodeData& childData : data.children) {
            Node* child = buildNode(childData, file);
            // The order comes from the entry in this file. A file node without "z" is added at 0,
            // whatever z the nested root has in its own file.
            const int z = static_cast<int>(childData.getNumber(P::Z, 0));
            // The built object is tested rather than data.kind, because a file node may stand for
            // a nested root that is a scroll view.
            if (auto* scroll = dynamic_cast<ui::ScrollView*>(node)) scroll->addChild(child, z);
            else node->addChild(child, z);
        }
        return node;
    }

    // The nested file's root stands for the file node: it keeps its own ids and gains the
    // file node's id, name, tag and properties.
    Node* buildNested(const LayoutNodeData& data, const LayoutFileData& outer) {
        const std::string name = data.getString(P::File);
        // Null from here on means "use an empty node": buildNode replaces it and still applies
        // this node's id, name, tag and properties.
        if (name.empty()) return nullptr;
        auto nested = LayoutCache::instance().load(besideOrSearched(name, outer.path));
        if (!nested) return nullptr;
        // Only files still being built are on the stack, so two siblings may include the same
        // file. If file 1 includes 2 and 2 includes 1 again, the stack holds 1, 2 and the second 1
        // is refused.
        if (std::find(stack_.begin(), stack_.end(), nested->fileId) != stack_.end()) {
            log("Layout \"%s\": \"%s\" includes itself; left empty",
                Files::instance().nameForLog(outer.path).c_str(), name.c_str());
            return nullptr;
        }
        // The outermost file counts too: 32 files may be open at once, and the one that would be
        // the 33rd is refused.
        if (stack_.size() >= kMaxNesting) {
            log("Layout \"%s\": files nested deeper than %zu; \"%s\" left empty",
                Files::instance().nameForLog(outer.path).c_str(), kMaxNesting, name.c_str());
            return nullptr;
        }
        // The recursion gets the nested file as its context, so ids are recorded under the nested
        // file's id and names inside it resolve against its own folder.
        stack_.push_back(nested->fileId);
        Node* node = buildNode(nested->root, *nested);
        stack_.pop_back();
        const std::string play = data.getString(P::Play, "none");
        if (play != "none") {
            // The timeline carries the nested file's id, the one its nodes were recorded under. It
            // is run on the node before play is called, and the parser admits just "none", "once"
            // and "loop", so anything but "loop" here plays once.
            Timeline* timeline = Timeline::create(nested->timeline, nested->fileId);
            node->runAction(timeline);
            timeline->play(play == "loop");
        }
        return node;
    }

    // Prefers a file next to the including one. With "ui/menu/main.csb" including "button.csb",
    // "ui/menu/button.csb" is tried first; if it is neither known to the cache nor on disk, the
    // bare "button.csb" goes to the search paths. A name starting with a slash, or an including
    // path without a folder, skips the first step.
    static std::string besideOrSearched(const std::string& name, const std::string& including) {
        const auto slash = including.find_last_of('/');
        if (slash != std::string::npos && !name.empty() && name[0] != '/') {
            std::string beside = including.substr(0, slash + 1) + name;
            if (LayoutCache::instance().isKnownName(beside) || Files::instance().exists(beside)) return beside;
        }
        return name;
    }

    // Indexing needs no size check because the parser stores insets as exactly four numbers, in
    // the order left, top, right, bottom.
    static ui::Insets insetsOf(const LayoutNodeData& data) {
        const LayoutValue* v = data.find(P::CapInsets);
        if (!v) return {};
        const auto& n = std::get<std::vector<double>>(*v);
        return ui::Insets{float(n[0]), float(n[1]), float(n[2]), float(n[3])};
    }

    static TextAlign alignOf(const LayoutNodeData& data) {
        const std::string align = data.getString(P::Align, "left");
        return align == "center" ? TextAlign::Center
                                 : align == "right" ? TextAlign::Right : TextAlign::Left;
    }

    // Makes the bare object and sets what belongs to its kind; shared properties follow in
    // applyCommonProps. Many setters run only when the property is present, which leaves the
    // class's own default alone. Null means creation failed.
    static Node* createOfKind(const LayoutNodeData& d) {
        const float fontSize = float(d.getNumber(P::FontSize, 20));
        switch (d.kind) {
        case K::Node:
        // buildNode sends file nodes to buildNested, so this label just completes the switch.
        case K::File:
            return Node::create();
        case K::Sprite: {
            const std::string image = d.getString(P::Image);
            Sprite* sprite = image.empty() ? nullptr : Sprite::create(image);
            // An empty or unloadable image still gives a Sprite rather than a plain node, so the
            // flips and the blend mode below have an object to act on.
            if (!sprite) sprite = Sprite::create();
            sprite->setFlippedX(d.getBool(P::FlipX, false));
            sprite->setFlippedY(d.getBool(P::FlipY, false));
            if (d.getString(P::Blend) == "additive") sprite->setBlendMode(BlendMode::Additive);
            return sprite;
        }
        case K::ColorLayer: {
            const Color3B c = d.getColor3(P::Color, Color3B::white());
            const auto alpha = uint8_t(d.getNumber(P::Opacity, 255));
            const Color4B fill{c.r, c.g, c.b, alpha};
            // Without a size the overload that chooses its own is used; passing the zero fallback
            // would give an empty layer.
            if (!d.has(P::Size)) return ColorLayer::create(fill);
            const Vec2 size = d.getVec2(P::Size, Vec2());
            return ColorLayer::create(fill, size.x, size.y);
        }
        case K::Label: {
            const std::string font = d.getString(P::Font);
            const std::string text = d.getString(P::Text);
            // The match is case-sensitive and needs at least one character before the ending. Any
            // other font name is dropped, since the system font call takes just the text and size.
            const bool ttf = font.size() > 4 && font.compare(font.size() - 4, 4, ".ttf") == 0;
            Label* label = ttf ? Label::createWithTTF(text, font, fontSize)
                               : Label::createWithSystemFont(text, fontSize);
            if (!label) return nullptr;
            if (d.has(P::TextColor)) label->setTextColor(d.getColor4(P::TextColor, {}));
            label->setAlignment(alignOf(d));
            if (d.has(P::MaxLineWidth)) label->setMaxLineWidth(float(d.getNumber(P::MaxLineWidth, 0)));
            // Either key turns the outline on and the other takes its default: "outlineWidth": 3
            // alone gives an opaque black outline of width 3. The shadow below works the same way,
            // with an offset of (2, -2).
            if (d.has(P::OutlineColor) || d.has(P::OutlineWidth))
                label->enableOutline(d.getColor4(P::OutlineColor, Color4B{0, 0, 0, 255}),
                                     int(d.getNumber(P::OutlineWidth, 1)));
            if (d.has(P::ShadowColor) || d.has(P::ShadowOffset))
                label->enableShadow(d.getColor4(P::ShadowColor, Color4B{0, 0, 0, 255}),
                                    d.getVec2(P::ShadowOffset, Vec2(2, -2)));
            return label;
        }
        case K::BitmapLabel: {
            const std::string text = d.getString(P::Text);
            if (Label* label = Label::createWithBMFont(d.getString(P::Font), text)) return label;
            log("Layout: bitmap font \"%s\" unusable for \"%s\"; the system font is used",
                d.getString(P::Font).c_str(), d.name.c_str());
            // "fontSize" is not accepted for this kind, so the fallback label has the default size
            // of 20.
            return Label::createWithSystemFont(text, fontSize);
        }
        case K::Particle:
            return ParticleEmitter::create(d.getString(P::File));
        case K::Button: {
            auto* button = ui::Button::create(d.getString(P::Normal), d.getString(P::Pressed),
                                              d.getString(P::Disabled));
            if (!button) return nullptr;
            if (d.has(P::Scale9)) button->setScale9Enabled(d.getBool(P::Scale9, false));
            if (d.has(P::CapInsets)) button->setCapInsets(insetsOf(d));
            if (d.has(P::TitleFont)) button->setTitleFontName(d.getString(P::TitleFont));
            if (d.has(P::TitleFontSize))
                button->setTitleFontSize(float(d.getNumber(P::TitleFontSize, 24)));
            if (d.has(P::TitleColor)) button->setTitleColor(d.getColor3(P::TitleColor, {}));
            if (d.has(P::Title)) button->setTitleText(d.getString(P::Title));
            return button;
        }
        case K::ImageView: {
            const std::string image = d.getString(P::Image);
            auto* view = image.empty() ? ui::ImageView::create() : ui::ImageView::create(image);
            if (!view) return nullptr;
            if (d.has(P::Scale9)) view->setScale9Enabled(d.getBool(P::Scale9, false));
            if (d.has(P::CapInsets)) view->setCapInsets(insetsOf(d));
            return view;
        }
        case K::Text: {
            auto* text = ui::Text::create(d.getString(P::Text), d.getString(P::Font), fontSize);
            if (!text) return nullptr;
            if (d.has(P::TextColor)) text->setTextColor(d.getColor4(P::TextColor, {}));
            text->setTextHorizontalAlignment(alignOf(d));
            return text;
        }
        case K::BitmapText:
            return ui::BitmapText::create(d.getString(P::Text), d.getString(P::Font));
        case K::LoadingBar: {
            // An absent direction reads as an empty string and so means left.
            const auto direction = d.getString(P::Direction) == "right"
                                       ? ui::LoadingBarDirection::Right
                                       : ui::LoadingBarDirection::Left;
            auto* bar = ui::LoadingBar::create(d.getString(P::Image), direction,
                                               float(d.getNumber(P::Percent, 0)));
            if (!bar) return nullptr;
            if (d.has(P::Scale9)) bar->setScale9Enabled(d.getBool(P::Scale9, false));
            if (d.has(P::CapInsets)) bar->setCapInsets(insetsOf(d));
            return bar;
        }
        case K::CheckBox: {
            auto* box = ui::CheckBox::create(d.getString(P::Box), d.getString(P::Cross),
                                             d.getString(P::BoxDisabled),
                                             d.getString(P::CrossDisabled));
            if (!box) return nullptr;
            box->setSelected(d.getBool(P::Selected, false));
            return box;
        }
        case K::ScrollView:
        case K::Panel: {
            // A scroll view is a Panel as well, so both kinds share the background and clipping
            // code.
            ui::Panel* panel = d.kind == K::ScrollView ? ui::ScrollView::create()
                                                       : ui::Panel::create();
            if (!panel) return nullptr;
            if (d.has(P::BackgroundColor))
                panel->setBackgroundColor(d.getColor4(P::BackgroundColor, {}));
            if (d.has(P::BackgroundImage)) panel->setBackgroundImage(d.getString(P::BackgroundImage));
            if (d.has(P::Clipping)) panel->setClippingEnabled(d.getBool(P::Clipping, false));
            return panel;
        }
        case K::TextInput: {
            auto* input = ui::TextInput::create(d.getString(P::Placeholder), d.getString(P::Font),
                                                fontSize);
            if (!input) return nullptr;
            if (d.has(P::TextColor)) input->setTextColor(d.getColor4(P::TextColor, {}));
            if (d.has(P::PlaceholderColor))
                input->setPlaceholderColor(d.getColor4(P::PlaceholderColor, {}));
            if (d.has(P::MaxLength)) input->setMaxLength(int(d.getNumber(P::MaxLength, 0)));
            // The text goes in last, when the length limit is already set.
            if (d.has(P::Text)) input->setString(d.getString(P::Text));
            return input;
        }
        }
        return nullptr;
    }

    static void applySize(const LayoutNodeData& d, Node* node) {
        if (!d.has(P::Size)) return;
        const Vec2 size = d.getVec2(P::Size, Vec2());
        node->setContentSize(Size(size.x, size.y));
    }

    // Properties that need the final content size.
    static void applyKindProps(const LayoutNodeData& d, Node* node) {
        // A file node whose nested root is a scroll view does not enter here; the nested root got
        // these settings when its own file was built.
        if (d.kind == K::ScrollView) {
            auto* scroll = static_cast<ui::ScrollView*>(node);
            const std::string direction = d.getString(P::ScrollDirection, "vertical");
            scroll->setDirection(direction == "none"         ? ui::ScrollDirection::None
                                 : direction == "horizontal" ? ui::ScrollDirection::Horizontal
                                 : direction == "both"       ? ui::ScrollDirection::Both
                                                             : ui::ScrollDirection::Vertical);
            if (d.has(P::InnerSize)) {
                const Vec2 inner = d.getVec2(P::InnerSize, Vec2());
                scroll->setInnerContainerSize(Size(inner.x, inner.y));
            }
        }
    }

    static void applyCommonProps(const LayoutNodeData& d, Node* node) {
        // vec2 reads the stored value directly, relying on the parser to have stored two numbers.
        // A single scale such as 2 was already widened to [2, 2].
        if (const LayoutValue* v = d.find(P::Anchor)) node->setAnchorPoint(vec2(*v));
        if (const LayoutValue* v = d.find(P::Position)) node->setPosition(vec2(*v));
        if (const LayoutValue* v = d.find(P::Scale)) {
            const Vec2 s = vec2(*v);
            node->setScale(s.x, s.y);
        }
        if (d.has(P::Rotation)) node->setRotation(float(d.getNumber(P::Rotation, 0)));
        if (d.has(P::Visible)) node->setVisible(d.getBool(P::Visible, true));
        if (d.has(P::Opacity)) node->setOpacity(uint8_t(d.getNumber(P::Opacity, 255)));
        if (d.has(P::Color)) node->setColor(d.getColor3(P::Color, Color3B::white()));
        if (d.has(P::CascadeOpacity))
            node->setCascadeOpacityEnabled(d.getBool(P::CascadeOpacity, true));
        if (d.has(P::CascadeColor)) node->setCascadeColorEnabled(d.getBool(P::CascadeColor, false));
        if (d.has(P::Z)) node->setLocalZOrder(int(d.getNumber(P::Z, 0)));
        // The parser accepts these three keys for widget kinds only; the cast is needed to reach
        // the widget setters.
        if (auto* widget = dynamic_cast<ui::Widget*>(node)) {
            if (d.has(P::TouchEnabled)) widget->setTouchEnabled(d.getBool(P::TouchEnabled, false));
            if (d.has(P::Bright)) widget->setBright(d.getBool(P::Bright, true));
            if (d.has(P::SwallowTouches))
                widget->setSwallowTouches(d.getBool(P::SwallowTouches, true));
        }
    }

    static Vec2 vec2(const LayoutValue& v) {
        const auto& n = std::get<std::vector<double>>(v);
        return Vec2(float(n[0]), float(n[1]));
    }

    std::vector<LayoutFileId> stack_;  // files being built, outermost first
};

}  // namespace

Node* LayoutLoader::createNode(const std::string& path) {
    // The local shared pointer keeps the parsed data alive for the whole build.
    auto file = LayoutCache::instance().load(path);
    if (!file) return nullptr;
    return Builder().build(*file);
}

Timeline* LayoutLoader::createTimeline(const std::string& path) {
    auto file = LayoutCache::instance().load(path);
    if (!file) return nullptr;
    // The parsed timeline is never null, so a file without animation gives an idle timeline as
    // well.
    return Timeline::create(file->timeline, file->fileId);
}

Node* LayoutLoader::createNodeWithTimeline(const std::string& path, Timeline** timeline) {
    // Cleared first, so the caller does not read a stale pointer when the load fails.
    if (timeline) *timeline = nullptr;
    auto file = LayoutCache::instance().load(path);
    if (!file) return nullptr;
    Node* node = Builder().build(*file);
    Timeline* created = Timeline::create(file->timeline, file->fileId);
    node->runAction(created);
    if (timeline) *timeline = created;
    return node;
}

}  // namespace engine
