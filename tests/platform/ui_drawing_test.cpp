/*
 * Checks that a GraphicsContext records each drawing call as one command carrying the fill colour,
 * stroke and shadow in force at that moment, and that toJson writes each command with exactly its
 * own fields. That state is set through setters and pushed and popped by saveGState and
 * restoreGState, which are recorded as commands too. The later tests drive a DrawingView through
 * NumberPanel. Its drawRect output becomes a versioned display list, and its tapped override
 * collects the taps that handleEvent accepts.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "platform/test_environment.h"
#include "platform/ui/application.h"
#include "platform/ui/drawing_view.h"

namespace {

using nlohmann::json;
namespace ui = platform::ui;

// kBlue has alpha 0.5, so the JSON checks cover a fractional channel and not only 0 and 1.
const ui::Color kRed{1, 0, 0, 1};
const ui::Color kBlue{0, 0, 1, 0.5};
const json kRedJson = {{"r", 1}, {"g", 0}, {"b", 0}, {"a", 1}};
// kBlackJson is the colour of the stroke a fresh context records before any setStrokeColor call.
const json kBlackJson = {{"r", 0}, {"g", 0}, {"b", 0}, {"a", 1}};
const json kBlueJson = {{"r", 0}, {"g", 0}, {"b", 1}, {"a", 0.5}};

// Comparisons of json objects ignore key order, so this only has to give the right keys and
// values.
json rectJson(double x, double y, double width, double height) {
    return {{"x", x}, {"y", y}, {"width", width}, {"height", height}};
}

// Every case draws into the one context in turn, so state set by an earlier case carries on. The
// red fill from the first case colours the later fills and text, and the stroke set in the
// strokeEllipse case is the one the three stroke cases after it record.
TEST(DrawingOpsTest, EachOperationIsWrittenWithExactlyItsFields) {
    // The stroke a fresh context records: black, width 1, no dash, butt cap and miter join.
    const json solidBlack = {{"color", kBlackJson},
                             {"width", 1},
                             {"dash", json::array()},
                             {"cap", "butt"},
                             {"join", "miter"}};
    // What the five stroke setters in the strokeEllipse case leave behind.
    const json dashedBlue = {{"color", kBlueJson},
                             {"width", 2.5},
                             {"dash", {4, 2}},
                             {"cap", "round"},
                             {"join", "bevel"}};
    // The draw lambdas capture this context by reference, so every case writes into the same list.
    ui::GraphicsContext context;
    struct Case {
        std::function<void()> draw;
        json expected;
    };
    const std::vector<Case> cases = {
        {[&] {
             context.setFillColor(kRed);
             context.fillRect({1, 2, 3, 4});
         },
         {{"op", "fillRect"}, {"rect", rectJson(1, 2, 3, 4)}, {"color", kRedJson}}},
        {[&] {
             // No fill colour is set here; the record still says red, from the first case.
             context.fillEllipse({0, 0, 10, 10});
         },
         {{"op", "fillEllipse"}, {"rect", rectJson(0, 0, 10, 10)}, {"color", kRedJson}}},
        {[&] {
             context.fillRoundedRect({0, 0, 50, 20}, 6);
         },
         {{"op", "fillRoundedRect"},
          {"rect", rectJson(0, 0, 50, 20)},
          {"radius", 6},
          {"color", kRedJson}}},
        {[&] {
             context.fillPath({{0, 0}, {10, 0}, {5, 8}});
         },
         {{"op", "fillPath"},
          {"points", {{{"x", 0}, {"y", 0}}, {{"x", 10}, {"y", 0}}, {{"x", 5}, {"y", 8}}}},
          {"color", kRedJson}}},
        {[&] {
             context.fillArc({50, 50}, 20, 0, std::numbers::pi / 2);
         },
         {{"op", "fillArc"},
          {"center", {{"x", 50}, {"y", 50}}},
          {"radius", 20},
          {"startAngle", 0},
          {"endAngle", std::numbers::pi / 2},
          {"color", kRedJson}}},
        {[&] {
             // The stops run from red at offset 0 to half-transparent blue at 1. The record has no
             // color field, so the fill colour is not written for a gradient.
             context.fillGradient({0, 0, 320, 44}, 4, {{0, 0}, {0, 44}, {{0, kRed}, {1, kBlue}}});
         },
         {{"op", "fillGradient"},
          {"rect", rectJson(0, 0, 320, 44)},
          {"radius", 4},
          {"start", {{"x", 0}, {"y", 0}}},
          {"end", {{"x", 0}, {"y", 44}}},
          {"stops",
           {{{"offset", 0}, {"color", kRedJson}}, {{"offset", 1}, {"color", kBlueJson}}}}}},
        {[&] {
             // Drawn before any stroke setter, so it records solidBlack.
             context.strokeRect({1, 1, 8, 8});
         },
         {{"op", "strokeRect"}, {"rect", rectJson(1, 1, 8, 8)}, {"stroke", solidBlack}}},
        {[&] {
             context.setStrokeColor(kBlue);
             context.setLineWidth(2.5);
             context.setLineDash({4, 2});
             context.setLineCap(ui::LineCap::round);
             context.setLineJoin(ui::LineJoin::bevel);
             context.strokeEllipse({0, 0, 30, 30});
         },
         {{"op", "strokeEllipse"}, {"rect", rectJson(0, 0, 30, 30)}, {"stroke", dashedBlue}}},
        {[&] {
             context.strokeRoundedRect({0, 0, 60, 30}, 8);
         },
         {{"op", "strokeRoundedRect"},
          {"rect", rectJson(0, 0, 60, 30)},
          {"radius", 8},
          {"stroke", dashedBlue}}},
        {[&] {
             context.strokePath({{0, 0}, {5, 5}}, true);
         },
         {{"op", "strokePath"},
          {"points", {{{"x", 0}, {"y", 0}}, {{"x", 5}, {"y", 5}}}},
          {"closed", true},
          {"stroke", dashedBlue}}},
        {[&] {
             context.strokeArc({10, 10}, 5, 1, 2);
         },
         {{"op", "strokeArc"},
          {"center", {{"x", 10}, {"y", 10}}},
          {"radius", 5},
          {"startAngle", 1},
          {"endAngle", 2},
          {"stroke", dashedBlue}}},
        {[&] {
             // An image record carries neither a fill colour nor a stroke.
             context.drawImage("gps_full.png", {0, 0, 20, 20});
         },
         {{"op", "image"}, {"rect", rectJson(0, 0, 20, 20)}, {"image", "gps_full.png"}}},
        {[&] {
             // The bold flag is not passed in; it comes from the face name, which here contains
             // "Bold".
             context.drawText("5:12", {0, 0, 100, 40}, "DIN-Bold.TTF", 32,
                              ui::TextAlignment::right);
         },
         {{"op", "text"},
          {"rect", rectJson(0, 0, 100, 40)},
          {"text", "5:12"},
          {"font", "DIN-Bold.TTF"},
          {"bold", true},
          {"size", 32},
          {"align", "right"},
          {"color", kRedJson}}},
        {[&] {
             // With no alignment given, the record says left, and a face name without "bold" gives
             // false.
             context.drawText("km", {0, 0, 100, 20}, "DIN-Medium.TTF", 14);
         },
         {{"op", "text"},
          {"rect", rectJson(0, 0, 100, 20)},
          {"text", "km"},
          {"font", "DIN-Medium.TTF"},
          {"bold", false},
          {"size", 14},
          {"align", "left"},
          {"color", kRedJson}}},
        {[&] {
             // A clip keeps only its rectangle: no colour or stroke is recorded with it.
             context.clipToRect({0, 0, 5, 5});
         },
         {{"op", "clip"}, {"rect", rectJson(0, 0, 5, 5)}}},
        {[&] { context.saveGState(); }, {{"op", "save"}}},
        {[&] { context.restoreGState(); }, {{"op", "restore"}}},
    };
    // After the i-th call the list must hold exactly i + 1 records, so each call adds one and none
    // is merged or dropped. ASSERT stops the test before list[i] could index past the end.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cases[i].draw();
        const auto list = context.toJson();
        ASSERT_EQ(list.size(), i + 1);
        EXPECT_EQ(list[i], cases[i].expected) << list[i].dump();
    }
}

// The shown cases expect true whenever the letters "bold" appear anywhere in the face name in any
// case, as in "semibold". A partial match or an empty name gives false.
TEST(DrawingOpsTest, BoldIsReadFromTheFaceNameInAnyCase) {
    struct Case {
        std::string font;
        bool bold;
    };
    ui::GraphicsContext context;
    for (const auto& c : std::vector<Case>{{"DIN-Bold.TTF", true},
                                           {"Helvetica-BOLD", true},
                                           {"semibold", true},
                                           {"DIN-Medium.TTF", false},
                                           {"Bol", false},
                                           {"", false}}) {
        // An empty rectangle is enough, since only the bold flag of the record just added is read.
        context.drawText("x", {}, c.font, 10);
        EXPECT_EQ(context.commands().back().bold, c.bold) << c.font;
    }
}

// The records are 0 save, 1 clip, 2 fill, 3 stroke, 4 image, 5 restore, 6 fill. The shadow is set
// after the save, so it belongs to the saved state and is gone from record 6 once restore pops
// that state.
TEST(DrawingOpsTest, AShadowGoesWithEveryDrawingButNotWithTheClipAndEndsWithItsRestore) {
    ui::GraphicsContext context;
    context.saveGState();
    context.setShadow(ui::Shadow{kBlue, {1, 2}, 3});
    context.clipToRect({0, 0, 10, 10});
    context.fillRect({0, 0, 1, 1});
    context.strokePath({{0, 0}, {1, 1}});
    context.drawImage("x.png", {0, 0, 1, 1});
    context.restoreGState();
    context.fillRect({0, 0, 1, 1});
    const auto list = context.toJson();
    // The JSON that Shadow{kBlue, {1, 2}, 3} gives: a colour, an offset as x and y, and a blur of
    // 3.
    const json shadow = {{"color", kBlueJson}, {"offset", {{"x", 1}, {"y", 2}}}, {"blur", 3}};
    EXPECT_FALSE(list[1].contains("shadow")) << "clip";
    EXPECT_EQ(list[2]["shadow"], shadow);
    EXPECT_EQ(list[3]["shadow"], shadow);
    EXPECT_EQ(list[4]["shadow"], shadow);
    EXPECT_FALSE(list[6].contains("shadow"));
}

// The records are 0 save, 1 stroke, 2 restore, 3 stroke, 4 fill. Everything set between save and
// restore is undone by the restore. The cap and join come back to butt and miter because they were
// only changed inside.
TEST(DrawingOpsTest, TheStrokeIsStateThatSaveAndRestoreKeep) {
    ui::GraphicsContext context;
    context.setStrokeColor(kRed);
    context.setLineWidth(3);
    context.setLineDash({2, 2});
    context.saveGState();
    context.setStrokeColor(kBlue);
    context.setLineWidth(8);
    context.setLineDash({});
    context.setLineCap(ui::LineCap::square);
    context.setLineJoin(ui::LineJoin::round);
    context.setFillColor(kBlue);
    context.strokeRect({});
    context.restoreGState();
    context.strokeRect({});
    context.fillRect({});
    const auto& commands = context.commands();
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(*commands[1].stroke,
              (ui::Stroke{kBlue, 8, {}, ui::LineCap::square, ui::LineJoin::round}));
    EXPECT_EQ(*commands[3].stroke,
              (ui::Stroke{kRed, 3, {2, 2}, ui::LineCap::butt, ui::LineJoin::miter}));
    // The fill colour was never set before the save, so restore brings back the default Color{}.
    EXPECT_EQ(commands[4].color, ui::Color{}) << "the fill colour came back too";
    // stroke() reads the current state, not a record.
    EXPECT_EQ(context.stroke().width, 3);

    // clear empties the command list and also resets the state to the defaults.
    context.clear();
    EXPECT_EQ(context.stroke(), ui::Stroke{}) << "a cleared context starts from the defaults";
    EXPECT_TRUE(context.commands().empty());
}

// When nothing changes between two draws, their records share one stroke object. After a setter,
// new draws get another object while the older records keep theirs.
TEST(DrawingOpsTest, RecordedStrokesKeepTheStateTheyWereDrawnWith) {
    ui::GraphicsContext context;
    context.setLineWidth(2);
    context.strokeRect({});
    context.strokeRect({});
    context.setLineWidth(4);
    context.strokeRect({});
    const auto& commands = context.commands();
    EXPECT_EQ(commands[0].stroke->width, 2);
    // This compares the pointers themselves, not the strokes they point to.
    EXPECT_EQ(commands[0].stroke, commands[1].stroke) << "one stroke state shared, not copied";
    EXPECT_EQ(commands[2].stroke->width, 4);
}

// A panel that draws a number, and remembers where it was tapped.
class NumberPanel : public ui::DrawingView {
  public:
    // The 100 by 50 frame sets the edges the tap test probes.
    NumberPanel() : DrawingView({0, 0, 100, 50}) {}
    std::string number = "0";
    std::vector<ui::Point> taps;

  protected:
    // The list depends on number and bounds, so changing either one gives a different drawing.
    void drawRect(ui::GraphicsContext& context, const ui::Rect& bounds) override {
        context.setFillColor(kRed);
        context.drawText(number, bounds, "DIN-Bold.TTF", 20);
    }
    void tapped(ui::Point point) override { taps.push_back(point); }
};

class DrawingViewTest : public ::testing::Test {
  protected:
    // environment is declared before panel, so it is built before the panel and destroyed after
    // it.
    platform::TestEnvironment environment;
    NumberPanel panel;
    std::string error;

    // Clearing error first means each check sees only the message of this tap.
    bool tap(const json& fields) {
        error.clear();
        return panel.handleEvent("tap", fields, error);
    }
};

// The version counts distinct display lists: setNeedsDisplay redraws, and only a list that differs
// from the last one bumps the number. setFrame redraws by itself. Widening the bounds from 100 to
// 120 moves the text rectangle, so the version goes from 2 to 3.
TEST_F(DrawingViewTest, TheVersionMovesOnOnlyWhenTheListDiffers) {
    EXPECT_EQ(panel.version(), 0u);
    panel.setNeedsDisplay();
    EXPECT_EQ(panel.version(), 1u);
    panel.setNeedsDisplay();
    EXPECT_EQ(panel.version(), 1u) << "the same drawing again";
    panel.number = "1";
    panel.setNeedsDisplay();
    EXPECT_EQ(panel.version(), 2u);
    panel.setFrame({0, 0, 120, 50});
    EXPECT_EQ(panel.version(), 3u) << "new bounds draw the text into another rectangle";
    const auto described = panel.toJson();
    EXPECT_EQ(described["version"], 3);
    // Each operation travels as its own JSON text, and the strings it draws beside it.
    const auto first = nlohmann::json::parse(described["displayList"][0].get<std::string>());
    // The operation holds only an index into texts; here it points at the "1" drawn last.
    EXPECT_EQ(described["texts"][first["textIndex"].get<int>()], "1");
    EXPECT_EQ(first["rect"]["width"], 120);
    // A view is not touchable until setTouchable(true) is called.
    EXPECT_EQ(described["touchable"], false);
}

TEST_F(DrawingViewTest, OnlyATouchableViewTakesTapsAndOnlyInsideIt) {
    // Refused even though (10, 10) lies inside the bounds, because the panel is not touchable yet.
    EXPECT_FALSE(tap({{"x", 10}, {"y", 10}}));
    panel.setTouchable(true);
    EXPECT_EQ(panel.toJson()["touchable"], true);
    struct Case {
        json fields;
        bool taken;
    };
    // The edges count as inside: (0, 50) lies on the bottom edge of the 100 by 50 bounds and is
    // taken, while x of 100.5 or -1 falls outside. A text x, a missing or null y and an array
    // instead of an object are all refused.
    for (const auto& c : std::vector<Case>{{{{"x", 10}, {"y", 20.5}}, true},
                                           {{{"x", 0}, {"y", 50}}, true},
                                           {{{"x", 100.5}, {"y", 10}}, false},
                                           {{{"x", -1}, {"y", 10}}, false},
                                           {{{"x", "10"}, {"y", 10}}, false},
                                           {{{"x", 10}}, false},
                                           {{{"x", 10}, {"y", nullptr}}, false},
                                           {json::array({10, 10}), false}}) {
        EXPECT_EQ(tap(c.fields), c.taken) << c.fields.dump();
        // Every refusal must leave a message, and every accepted tap must leave none.
        EXPECT_EQ(error.empty(), c.taken) << c.fields.dump();
    }
    // Only the two accepted points reached tapped, in the order they came.
    EXPECT_EQ(panel.taps, (std::vector<ui::Point>{{10, 20.5}, {0, 50}}));
}

}  // namespace
