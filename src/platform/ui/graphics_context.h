#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/geometry.h"

namespace platform::ui {

enum class TextAlignment : std::uint8_t { left, center, right };
enum class LineCap : std::uint8_t { butt, round, square };
enum class LineJoin : std::uint8_t { miter, round, bevel };

// "left", "center" or "right", as the page names them.
const char* alignmentName(TextAlignment alignment);

struct Shadow {
    Color color;
    Point offset;
    double blur = 0;
    bool operator==(const Shadow&) const = default;
};

// How lines are drawn. `dash` lists on and off lengths in turn; empty draws a solid line.
struct Stroke {
    Color color;
    double width = 1;
    std::vector<double> dash;
    LineCap cap = LineCap::butt;
    LineJoin join = LineJoin::miter;
    bool operator==(const Stroke&) const = default;
};

// `offset` from 0 (the start point) to 1 (the end point).
struct GradientStop {
    double offset = 0;
    Color color;
    bool operator==(const GradientStop&) const = default;
};

// A linear gradient from `start` to `end`, in points of the view.
struct Gradient {
    Point start;
    Point end;
    std::vector<GradientStop> stops;
    bool operator==(const Gradient&) const = default;
};

// One recorded drawing operation. Only the fields the operation uses are set. What many commands
// share and few operations use (the stroke, the shadow, a gradient) is held once and pointed to,
// so that a list of texts and fills stays small.
struct DrawCommand {
    enum class Kind : std::uint8_t {
        save,
        restore,
        clip,
        fillRect,
        fillEllipse,
        fillRoundedRect,
        fillPath,
        fillGradient,
        fillArc,
        strokeRect,
        strokeEllipse,
        strokeRoundedRect,
        strokePath,
        strokeArc,
        image,
        text,
    };
    Kind kind = Kind::fillRect;
    TextAlignment alignment = TextAlignment::left;  // text
    bool bold = false;                              // text: the face is a bold one
    bool closed = false;                            // strokePath: back to the first point
    Rect rect;              // rectangles, ellipses, clip, image, text, fillGradient
    Point center;           // arcs
    double radius = 0;      // rounded rectangles and gradients: the corners; arcs: the circle
    double startAngle = 0;  // arcs: radians, clockwise on the screen from the +x axis
    double endAngle = 0;
    double fontSize = 0;                       // text
    Color color;                               // fills and text
    std::string text;                          // text: the string; image: the image name
    std::string font;                          // text: the face name
    std::vector<Point> points;                 // paths
    std::shared_ptr<const Stroke> stroke;      // strokes
    std::shared_ptr<const Gradient> gradient;  // fillGradient
    std::shared_ptr<const Shadow> shadow;      // any drawing operation; none without a shadow

    bool operator==(const DrawCommand& other) const;
};

// A 2-D drawing context that records what is drawn instead of painting pixels, in points of the
// view. Tests read `commands()`; the browser replays the list on a canvas. The fill colour, the
// stroke (colour, width, dash, cap, join) and the shadow are state, as in the drawing API the
// panels were written against; saveGState/restoreGState keep and bring back that state and the
// clip. Main thread only.
// One drawing operation as the page reads it (docs/ui-protocol.md, "Display lists").
nlohmann::json toJson(const DrawCommand& command);

class GraphicsContext {
  public:
    GraphicsContext();

    void setFillColor(const Color& color) { fill_ = color; }
    void setStrokeColor(const Color& color);
    void setLineWidth(double width);
    void setLineDash(std::vector<double> dash);
    void setLineCap(LineCap cap);
    void setLineJoin(LineJoin join);
    void setShadow(std::optional<Shadow> shadow);
    const Color& fillColor() const { return fill_; }
    const Stroke& stroke() const { return *stroke_; }

    // Text in the fill colour; it is bold when the face's name says so ("DIN-Bold.TTF").
    void drawText(const std::string& text, const Rect& rect, const std::string& font, double size,
                  TextAlignment alignment = TextAlignment::left);
    void drawImage(const std::string& name, const Rect& rect);
    void fillRect(const Rect& rect);
    void fillEllipse(const Rect& rect);
    void fillRoundedRect(const Rect& rect, double radius);
    // A closed polygon.
    void fillPath(std::vector<Point> polygon);
    // A pie slice.
    void fillArc(Point center, double radius, double startAngle, double endAngle);
    // `rect` (with corners rounded by `radius`) filled with the gradient.
    void fillGradient(const Rect& rect, double radius, Gradient gradient);
    void strokeRect(const Rect& rect);
    void strokeEllipse(const Rect& rect);
    void strokeRoundedRect(const Rect& rect, double radius);
    // A polyline through the points, back to the first when `closed`.
    void strokePath(std::vector<Point> points, bool closed = false);
    void strokeArc(Point center, double radius, double startAngle, double endAngle);
    void clipToRect(const Rect& rect);
    void saveGState();
    void restoreGState();

    const std::vector<DrawCommand>& commands() const { return commands_; }
    // Forgets the commands and brings the state back to its defaults (black fill, a solid black
    // line of width 1, no shadow).
    void clear();
    nlohmann::json toJson() const;

  private:
    struct State {
        Color fill;
        std::shared_ptr<const Stroke> stroke;
        std::shared_ptr<const Shadow> shadow;
    };
    DrawCommand& add(DrawCommand::Kind kind);
    DrawCommand& addFill(DrawCommand::Kind kind);
    DrawCommand& addStroke(DrawCommand::Kind kind);
    // Recorded commands keep the stroke they were drawn with: a change makes a new one.
    template <typename Change>
    void changeStroke(Change change);

    Color fill_;
    std::shared_ptr<const Stroke> stroke_;
    std::shared_ptr<const Shadow> shadow_;
    std::vector<State> saved_;
    std::vector<DrawCommand> commands_;
};

}  // namespace platform::ui
