/*
 * Records drawing calls as a list of DrawCommand values and turns them into JSON for the page. The
 * context holds the current fill colour, stroke and shadow. Each drawing method appends one
 * command through add, addFill or addStroke, which copy into it the state that kind of operation
 * uses. Strokes and shadows are shared pointers to immutable values, so many commands point to one
 * object, and a later state change makes a new object instead of altering recorded ones.
 * saveGState and restoreGState push and pop that state on saved_ and record save and restore
 * commands for the replay.
 */
#include "platform/ui/graphics_context.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace platform::ui {

namespace {

// Gives the op name the page reads for each kind; toJson writes it first into every item.
const char* kindName(DrawCommand::Kind kind) {
    using Kind = DrawCommand::Kind;
    switch (kind) {
        case Kind::save:
            return "save";
        case Kind::restore:
            return "restore";
        case Kind::clip:
            return "clip";
        case Kind::fillRect:
            return "fillRect";
        case Kind::fillEllipse:
            return "fillEllipse";
        case Kind::fillRoundedRect:
            return "fillRoundedRect";
        case Kind::fillPath:
            return "fillPath";
        case Kind::fillGradient:
            return "fillGradient";
        case Kind::fillArc:
            return "fillArc";
        case Kind::strokeRect:
            return "strokeRect";
        case Kind::strokeEllipse:
            return "strokeEllipse";
        case Kind::strokeRoundedRect:
            return "strokeRoundedRect";
        case Kind::strokePath:
            return "strokePath";
        case Kind::strokeArc:
            return "strokeArc";
        case Kind::image:
            return "image";
        case Kind::text:
            return "text";
    }
    return "";
}

const char* capName(LineCap cap) {
    switch (cap) {
        case LineCap::butt:
            return "butt";
        case LineCap::round:
            return "round";
        case LineCap::square:
            return "square";
    }
    // Reached only for a value outside the enumeration, which is then written as the default cap;
    // joinName below does the same with miter.
    return "butt";
}

const char* joinName(LineJoin join) {
    switch (join) {
        case LineJoin::miter:
            return "miter";
        case LineJoin::round:
            return "round";
        case LineJoin::bevel:
            return "bevel";
    }
    return "miter";
}

// True when "bold" appears anywhere in the face name, in any case: only the name's letters are
// lowered, so "DIN-Bold.TTF" matches at "Bold".
bool isBoldFace(std::string_view font) {
    constexpr std::string_view bold = "bold";
    const auto found = std::search(
        font.begin(), font.end(), bold.begin(), bold.end(),
        [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return found != font.end();
}

// Equal when both point to one object, both are null, or both are set and their values compare
// equal; one null and one set is unequal.
template <typename T>
bool samePointee(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b) {
    return a == b || (a && b && *a == *b);
}

// One default stroke for the whole program, built on first use; the constructor and clear both
// start from it, so contexts that never change their stroke share one Stroke.
const std::shared_ptr<const Stroke>& defaultStroke() {
    static const auto stroke = std::make_shared<const Stroke>();
    return stroke;
}

nlohmann::json pointsJson(const std::vector<Point>& points) {
    auto list = nlohmann::json::array();
    // Reserves the array's storage once, as the point count is known.
    list.get_ref<nlohmann::json::array_t&>().reserve(points.size());
    for (const auto& point : points) list.push_back(ui::toJson(point));
    return list;
}

nlohmann::json strokeJson(const Stroke& stroke) {
    nlohmann::json json;
    json["color"] = ui::toJson(stroke.color);
    json["width"] = stroke.width;
    json["dash"] = stroke.dash;
    json["cap"] = capName(stroke.cap);
    json["join"] = joinName(stroke.join);
    return json;
}

nlohmann::json gradientStopsJson(const Gradient& gradient) {
    auto stops = nlohmann::json::array();
    for (const auto& stop : gradient.stops)
        stops.push_back({{"offset", stop.offset}, {"color", ui::toJson(stop.color)}});
    return stops;
}

void setArc(DrawCommand& command, Point center, double radius, double startAngle, double endAngle) {
    command.center = center;
    command.radius = radius;
    command.startAngle = startAngle;
    command.endAngle = endAngle;
}

void writeArc(const DrawCommand& command, nlohmann::json& item) {
    item["center"] = ui::toJson(command.center);
    item["radius"] = command.radius;
    item["startAngle"] = command.startAngle;
    item["endAngle"] = command.endAngle;
}

}  // namespace

// Builds one JSON object per command: op first, then only the fields its kind uses, then a shadow
// object when the command has one. Commands recorded by GraphicsContext have a stroke for every
// stroke kind and a gradient for fillGradient, which the dereferences below rely on.
nlohmann::json toJson(const DrawCommand& command) {
    using Kind = DrawCommand::Kind;
    nlohmann::json item;
    item["op"] = kindName(command.kind);
    switch (command.kind) {
        // save, restore and clip return early, so they never carry a shadow key.
        case Kind::save:
        case Kind::restore:
            return item;
        case Kind::clip:
            item["rect"] = ui::toJson(command.rect);
            return item;
        case Kind::fillRect:
        case Kind::fillEllipse:
            item["rect"] = ui::toJson(command.rect);
            item["color"] = ui::toJson(command.color);
            break;
        case Kind::fillRoundedRect:
            item["rect"] = ui::toJson(command.rect);
            item["radius"] = command.radius;
            item["color"] = ui::toJson(command.color);
            break;
        case Kind::fillPath:
            item["points"] = pointsJson(command.points);
            item["color"] = ui::toJson(command.color);
            break;
        // The gradient's rect uses the same radius for its rounded corners; start and end are
        // written apart from the stops.
        case Kind::fillGradient:
            item["rect"] = ui::toJson(command.rect);
            item["radius"] = command.radius;
            item["start"] = ui::toJson(command.gradient->start);
            item["end"] = ui::toJson(command.gradient->end);
            item["stops"] = gradientStopsJson(*command.gradient);
            break;
        case Kind::fillArc:
            writeArc(command, item);
            item["color"] = ui::toJson(command.color);
            break;
        case Kind::strokeRect:
        case Kind::strokeEllipse:
            item["rect"] = ui::toJson(command.rect);
            item["stroke"] = strokeJson(*command.stroke);
            break;
        case Kind::strokeRoundedRect:
            item["rect"] = ui::toJson(command.rect);
            item["radius"] = command.radius;
            item["stroke"] = strokeJson(*command.stroke);
            break;
        case Kind::strokePath:
            item["points"] = pointsJson(command.points);
            item["closed"] = command.closed;
            item["stroke"] = strokeJson(*command.stroke);
            break;
        case Kind::strokeArc:
            writeArc(command, item);
            item["stroke"] = strokeJson(*command.stroke);
            break;
        // The image name travels in the command's text field but is written under "image".
        case Kind::image:
            item["rect"] = ui::toJson(command.rect);
            item["image"] = command.text;
            break;
        case Kind::text:
            item["rect"] = ui::toJson(command.rect);
            item["text"] = command.text;
            item["font"] = command.font;
            item["bold"] = command.bold;
            item["size"] = command.fontSize;
            item["align"] = alignmentName(command.alignment);
            item["color"] = ui::toJson(command.color);
            break;
    }
    // Present for fills, strokes, text, images and gradients drawn while a shadow was set.
    if (command.shadow) {
        auto& shadow = item["shadow"];
        shadow["color"] = ui::toJson(command.shadow->color);
        shadow["offset"] = ui::toJson(command.shadow->offset);
        shadow["blur"] = command.shadow->blur;
    }
    return item;
}


const char* alignmentName(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::left:
            return "left";
        case TextAlignment::center:
            return "center";
        case TextAlignment::right:
            return "right";
    }
    return "left";
}

// Compares every field, whether the kind uses it or not; unused fields keep their defaults, so two
// commands of one kind differ only where they were set. Shared parts compare by value, so two
// commands drawn with equal strokes held in separate objects are equal.
bool DrawCommand::operator==(const DrawCommand& other) const {
    return kind == other.kind && alignment == other.alignment && bold == other.bold &&
           closed == other.closed && rect == other.rect && center == other.center &&
           radius == other.radius && startAngle == other.startAngle && endAngle == other.endAngle &&
           fontSize == other.fontSize && color == other.color && text == other.text &&
           font == other.font && points == other.points && samePointee(stroke, other.stroke) &&
           samePointee(gradient, other.gradient) && samePointee(shadow, other.shadow);
}

GraphicsContext::GraphicsContext() : stroke_(defaultStroke()) {}

// Copies the current stroke, applies the change and keeps the copy only when it differs. Example:
// setLineWidth(1) on the default stroke leaves stroke_ pointing at the same object, so commands
// before and after the call still share it.
template <typename Change>
void GraphicsContext::changeStroke(Change change) {
    auto next = std::make_shared<Stroke>(*stroke_);
    change(*next);
    if (*next != *stroke_) stroke_ = std::move(next);
}

void GraphicsContext::setStrokeColor(const Color& color) {
    changeStroke([&](Stroke& stroke) { stroke.color = color; });
}

void GraphicsContext::setLineWidth(double width) {
    changeStroke([&](Stroke& stroke) { stroke.width = width; });
}

void GraphicsContext::setLineDash(std::vector<double> dash) {
    changeStroke([&](Stroke& stroke) { stroke.dash = std::move(dash); });
}

void GraphicsContext::setLineCap(LineCap cap) {
    changeStroke([&](Stroke& stroke) { stroke.cap = cap; });
}

void GraphicsContext::setLineJoin(LineJoin join) {
    changeStroke([&](Stroke& stroke) { stroke.join = join; });
}

// Each set value gets its own shared object; nullopt leaves null, and commands then carry no
// shadow.
void GraphicsContext::setShadow(std::optional<Shadow> shadow) {
    shadow_ = shadow ? std::make_shared<const Shadow>(*shadow) : nullptr;
}

// The reference points into commands_ and is valid only until the next append, which may
// reallocate the vector; callers fill it in at once.
DrawCommand& GraphicsContext::add(DrawCommand::Kind kind) {
    auto& command = commands_.emplace_back();
    command.kind = kind;
    return command;
}

// Fills and text take the current fill colour and shadow.
DrawCommand& GraphicsContext::addFill(DrawCommand::Kind kind) {
    auto& command = add(kind);
    command.color = fill_;
    command.shadow = shadow_;
    return command;
}

// Stroke commands share the current stroke object rather than copying it, which works because
// changeStroke never alters an object in place.
DrawCommand& GraphicsContext::addStroke(DrawCommand::Kind kind) {
    auto& command = add(kind);
    command.stroke = stroke_;
    command.shadow = shadow_;
    return command;
}

void GraphicsContext::drawText(const std::string& text, const Rect& rect, const std::string& font,
                               double size, TextAlignment alignment) {
    auto& command = addFill(DrawCommand::Kind::text);
    command.rect = rect;
    command.text = text;
    command.font = font;
    // Boldness is worked out once here from the face name, and the page reads it as a field.
    command.bold = isBoldFace(font);
    command.fontSize = size;
    command.alignment = alignment;
}

// Images take the shadow but no colour; the name is kept in text.
void GraphicsContext::drawImage(const std::string& name, const Rect& rect) {
    auto& command = add(DrawCommand::Kind::image);
    command.rect = rect;
    command.text = name;
    command.shadow = shadow_;
}

void GraphicsContext::fillRect(const Rect& rect) {
    addFill(DrawCommand::Kind::fillRect).rect = rect;
}

void GraphicsContext::fillEllipse(const Rect& rect) {
    addFill(DrawCommand::Kind::fillEllipse).rect = rect;
}

void GraphicsContext::fillRoundedRect(const Rect& rect, double radius) {
    auto& command = addFill(DrawCommand::Kind::fillRoundedRect);
    command.rect = rect;
    command.radius = radius;
}

void GraphicsContext::fillPath(std::vector<Point> polygon) {
    addFill(DrawCommand::Kind::fillPath).points = std::move(polygon);
}

void GraphicsContext::fillArc(Point center, double radius, double startAngle, double endAngle) {
    setArc(addFill(DrawCommand::Kind::fillArc), center, radius, startAngle, endAngle);
}

// Uses add rather than addFill: the gradient supplies the colours, so only the shadow is taken
// from the state, not the fill colour. Each call makes its own shared Gradient.
void GraphicsContext::fillGradient(const Rect& rect, double radius, Gradient gradient) {
    auto& command = add(DrawCommand::Kind::fillGradient);
    command.rect = rect;
    command.radius = radius;
    command.gradient = std::make_shared<const Gradient>(std::move(gradient));
    command.shadow = shadow_;
}

void GraphicsContext::strokeRect(const Rect& rect) {
    addStroke(DrawCommand::Kind::strokeRect).rect = rect;
}

void GraphicsContext::strokeEllipse(const Rect& rect) {
    addStroke(DrawCommand::Kind::strokeEllipse).rect = rect;
}

void GraphicsContext::strokeRoundedRect(const Rect& rect, double radius) {
    auto& command = addStroke(DrawCommand::Kind::strokeRoundedRect);
    command.rect = rect;
    command.radius = radius;
}

void GraphicsContext::strokePath(std::vector<Point> points, bool closed) {
    auto& command = addStroke(DrawCommand::Kind::strokePath);
    command.points = std::move(points);
    command.closed = closed;
}

void GraphicsContext::strokeArc(Point center, double radius, double startAngle, double endAngle) {
    setArc(addStroke(DrawCommand::Kind::strokeArc), center, radius, startAngle, endAngle);
}

// The clip is not part of State; it lives only in the recorded command, and replaying the matching
// restore undoes it.
void GraphicsContext::clipToRect(const Rect& rect) {
    add(DrawCommand::Kind::clip).rect = rect;
}

// State is pushed before the save command is recorded, so saved_ and the recorded saves stay in
// step.
void GraphicsContext::saveGState() {
    saved_.push_back({fill_, stroke_, shadow_});
    add(DrawCommand::Kind::save);
}

void GraphicsContext::restoreGState() {
    // An unbalanced restore is ignored, as the drawing API it stands in for does.
    if (saved_.empty()) return;
    // The saved pointers are moved out because the entry is popped next; a restore command is
    // recorded only when there was a state to bring back, so replayed restores never outnumber
    // saves.
    fill_ = saved_.back().fill;
    stroke_ = std::move(saved_.back().stroke);
    shadow_ = std::move(saved_.back().shadow);
    saved_.pop_back();
    add(DrawCommand::Kind::restore);
}

// Resets fill to a value-initialised Color and the stroke to the shared default, and drops saved
// states along with the commands, so an open save does not outlive the list.
void GraphicsContext::clear() {
    commands_.clear();
    saved_.clear();
    fill_ = {};
    stroke_ = defaultStroke();
    shadow_.reset();
}

// Serialises every command in recording order, reserving the array once.
nlohmann::json GraphicsContext::toJson() const {
    auto list = nlohmann::json::array();
    list.get_ref<nlohmann::json::array_t&>().reserve(commands_.size());
    for (const auto& command : commands_) list.push_back(ui::toJson(command));
    return list;
}

}  // namespace platform::ui
