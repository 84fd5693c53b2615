#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/view.h"

namespace platform::ui {

struct Shadow {
    Color color;
    Point offset;
    bool operator==(const Shadow&) const = default;
};

enum class TextAlignment { left, center, right };

// One recorded drawing operation. Only the fields the operation uses are set.
struct DrawCommand {
    enum class Kind { text, image, fillRect, fillEllipse, fillPath, clipRect, save, restore };
    Kind kind = Kind::fillRect;
    Rect rect;
    std::string text;  // text: the string; image: the image name
    std::string font;  // text: face name
    double fontSize = 0;
    TextAlignment alignment = TextAlignment::left;
    Color color;
    std::optional<Shadow> shadow;
    std::vector<Point> points;  // fillPath: a closed polygon
};

// A 2-D drawing context that records what is drawn instead of painting pixels, in screen points.
// Tests read `commands()`; the browser replays the list on a canvas. Text colour and shadow are
// state, as in the drawing API the panels were written against; save/restore keep and bring back
// that state and the clip. Main thread only.
class GraphicsContext {
  public:
    void setFillColor(const Color& color) { fill_ = color; }
    void setShadow(std::optional<Shadow> shadow) { shadow_ = std::move(shadow); }

    void drawText(const std::string& text, const Rect& rect, const std::string& font, double size,
                  TextAlignment alignment = TextAlignment::left);
    void drawImage(const std::string& name, const Rect& rect);
    void fillRect(const Rect& rect);
    void fillEllipse(const Rect& rect);
    void fillPath(std::vector<Point> polygon);
    void clipToRect(const Rect& rect);
    void saveGState();
    void restoreGState();

    const std::vector<DrawCommand>& commands() const { return commands_; }
    void clear();
    nlohmann::json toJson() const;

  private:
    struct State {
        Color fill;
        std::optional<Shadow> shadow;
    };
    DrawCommand styled(DrawCommand::Kind kind, const Rect& rect) const;

    Color fill_;
    std::optional<Shadow> shadow_;
    std::vector<State> saved_;
    std::vector<DrawCommand> commands_;
};

// A view that draws itself: `drawRect` records into a fresh context each time the view is
// redrawn (`setNeedsDisplay`), and the resulting display list is part of the view's JSON.
class DrawingView : public View {
  public:
    explicit DrawingView(Rect frame) : View("drawing", frame) {}

    void setNeedsDisplay();
    const GraphicsContext& displayList() const { return context_; }

  protected:
    virtual void drawRect(GraphicsContext& context, const Rect& bounds) = 0;
    void describe(nlohmann::json& json) const override;

  private:
    GraphicsContext context_;
};

}  // namespace platform::ui
