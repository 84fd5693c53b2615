#include "platform/ui/graphics_context.h"

namespace platform::ui {

namespace {

const char* kindName(DrawCommand::Kind kind) {
    switch (kind) {
        case DrawCommand::Kind::text:
            return "text";
        case DrawCommand::Kind::image:
            return "image";
        case DrawCommand::Kind::fillRect:
            return "fillRect";
        case DrawCommand::Kind::fillEllipse:
            return "fillEllipse";
        case DrawCommand::Kind::fillPath:
            return "fillPath";
        case DrawCommand::Kind::clipRect:
            return "clip";
        case DrawCommand::Kind::save:
            return "save";
        case DrawCommand::Kind::restore:
            return "restore";
    }
    return "";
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

}  // namespace

DrawCommand GraphicsContext::styled(DrawCommand::Kind kind, const Rect& rect) const {
    DrawCommand command;
    command.kind = kind;
    command.rect = rect;
    command.color = fill_;
    command.shadow = shadow_;
    return command;
}

void GraphicsContext::drawText(const std::string& text, const Rect& rect, const std::string& font,
                               double size, TextAlignment alignment) {
    auto command = styled(DrawCommand::Kind::text, rect);
    command.text = text;
    command.font = font;
    command.fontSize = size;
    command.alignment = alignment;
    commands_.push_back(std::move(command));
}

void GraphicsContext::drawImage(const std::string& name, const Rect& rect) {
    auto command = styled(DrawCommand::Kind::image, rect);
    command.text = name;
    commands_.push_back(std::move(command));
}

void GraphicsContext::fillRect(const Rect& rect) {
    commands_.push_back(styled(DrawCommand::Kind::fillRect, rect));
}

void GraphicsContext::fillEllipse(const Rect& rect) {
    commands_.push_back(styled(DrawCommand::Kind::fillEllipse, rect));
}

void GraphicsContext::fillPath(std::vector<Point> polygon) {
    auto command = styled(DrawCommand::Kind::fillPath, {});
    command.points = std::move(polygon);
    commands_.push_back(std::move(command));
}

void GraphicsContext::clipToRect(const Rect& rect) {
    DrawCommand command;
    command.kind = DrawCommand::Kind::clipRect;
    command.rect = rect;
    commands_.push_back(std::move(command));
}

void GraphicsContext::saveGState() {
    saved_.push_back({fill_, shadow_});
    commands_.push_back({.kind = DrawCommand::Kind::save});
}

void GraphicsContext::restoreGState() {
    // An unbalanced restore is ignored, as the drawing API it stands in for does.
    if (saved_.empty()) return;
    fill_ = saved_.back().fill;
    shadow_ = saved_.back().shadow;
    saved_.pop_back();
    commands_.push_back({.kind = DrawCommand::Kind::restore});
}

void GraphicsContext::clear() {
    commands_.clear();
    saved_.clear();
    fill_ = {};
    shadow_.reset();
}

nlohmann::json GraphicsContext::toJson() const {
    auto list = nlohmann::json::array();
    for (const auto& command : commands_) {
        nlohmann::json item = {{"op", kindName(command.kind)}};
        switch (command.kind) {
            case DrawCommand::Kind::save:
            case DrawCommand::Kind::restore:
                break;
            case DrawCommand::Kind::clipRect:
                item["rect"] = ui::toJson(command.rect);
                break;
            case DrawCommand::Kind::fillPath: {
                auto points = nlohmann::json::array();
                for (const auto& point : command.points) points.push_back(ui::toJson(point));
                item["points"] = std::move(points);
                item["color"] = ui::toJson(command.color);
                break;
            }
            default:
                item["rect"] = ui::toJson(command.rect);
                item["color"] = ui::toJson(command.color);
                break;
        }
        if (command.kind == DrawCommand::Kind::text) {
            item["text"] = command.text;
            item["font"] = command.font;
            item["size"] = command.fontSize;
            item["align"] = alignmentName(command.alignment);
        }
        if (command.kind == DrawCommand::Kind::image) item["image"] = command.text;
        if (command.shadow && command.kind != DrawCommand::Kind::clipRect) {
            item["shadow"] = {{"color", ui::toJson(command.shadow->color)},
                              {"offset", ui::toJson(command.shadow->offset)}};
        }
        list.push_back(std::move(item));
    }
    return list;
}

void DrawingView::setNeedsDisplay() {
    context_.clear();
    drawRect(context_, {0, 0, frame().width, frame().height});
}

void DrawingView::describe(nlohmann::json& json) const {
    json["displayList"] = context_.toJson();
}

}  // namespace platform::ui
