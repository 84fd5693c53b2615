// The screen state of a recording dashboard as it is published ten times a second: a timer
// panel whose text changes every update, four training panels with texts, a gradient, a pace
// graph and a progress arc, a tab bar, five buttons and two labels. Measures building the state
// (what the program does per published update) and that plus its text form. Run with
// --benchmark_repetitions=5 for medians.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "forms/button.h"
#include "platform/test_environment.h"
#include "platform/ui/application.h"
#include "platform/ui/drawing_view.h"
#include "platform/ui/label_view.h"
#include "platform/ui/tab_bar_view.h"

namespace {

namespace ui = platform::ui;

class TrainingPanel : public ui::DrawingView {
  public:
    TrainingPanel(ui::Rect frame, std::string title)
        : DrawingView(frame), title_(std::move(title)) {}
    double value = 0;

  protected:
    void drawRect(ui::GraphicsContext& context, const ui::Rect& bounds) override {
        context.fillGradient(
            bounds, 8,
            {{0, 0}, {0, bounds.height}, {{0, ui::Color::gray(0.2)}, {1, ui::Color::gray(0)}}});
        context.saveGState();
        context.setShadow(ui::Shadow{ui::Color::gray(0, 0.6), {0, 1}, 2});
        context.setFillColor(ui::Color::gray(1));
        context.drawText(title_, {8, 4, bounds.width - 16, 14}, "DIN-Medium.TTF", 12);
        context.drawText(std::to_string(static_cast<int>(value)), {8, 20, bounds.width - 16, 40},
                         "DIN-Bold.TTF", 36, ui::TextAlignment::right);
        context.drawText("min/km", {8, 62, bounds.width - 16, 12}, "DIN-Medium.TTF", 10,
                         ui::TextAlignment::right);
        context.restoreGState();
        std::vector<ui::Point> graph;
        for (int i = 0; i < 30; ++i)
            graph.push_back(
                {8 + i * (bounds.width - 16) / 29, 90 + 10 * std::sin(i * 0.3 + value)});
        context.setStrokeColor({0.2, 0.8, 0.3, 1});
        context.setLineWidth(2);
        context.setLineJoin(ui::LineJoin::round);
        context.strokePath(std::move(graph));
        context.setFillColor({0.9, 0.5, 0.1, 1});
        context.fillArc({bounds.width - 20, 20}, 12, 0, std::fmod(value, 6.28));
        context.setStrokeColor(ui::Color::gray(1, 0.3));
        context.strokeRoundedRect({1, 1, bounds.width - 2, bounds.height - 2}, 8);
    }

  private:
    std::string title_;
};

struct Dashboard {
    platform::TestEnvironment environment;
    std::shared_ptr<TrainingPanel> timer;
    std::vector<std::shared_ptr<TrainingPanel>> panels;
    int tick = 0;

    Dashboard() {
        auto screen = std::make_shared<ui::ViewController>();
        screen->setTitle("Running");
        timer = std::make_shared<TrainingPanel>(ui::Rect{0, 64, 320, 120}, "Time");
        screen->addSubview(timer);
        for (int i = 0; i < 4; ++i) {
            panels.push_back(std::make_shared<TrainingPanel>(
                ui::Rect{160.0 * (i % 2), 190.0 + 110 * (i / 2), 160, 110},
                "Panel " + std::to_string(i)));
            screen->addSubview(panels.back());
        }
        for (int i = 0; i < 5; ++i) {
            screen->addSubview(std::make_shared<SMButton>(
                "Button", [] {}, ui::Rect{64.0 * i, 400, 64, 30}, "button.png", "button_on.png",
                false));
        }
        screen->addSubview(std::make_shared<ui::LabelView>(ui::Rect{0, 44, 160, 20}, "GPS"));
        screen->addSubview(std::make_shared<ui::LabelView>(ui::Rect{160, 44, 160, 20}, "Battery"));
        screen->addSubview(std::make_shared<ui::TabBarView>(
            ui::Rect{0, 431, 320, 49},
            std::vector<ui::TabBarItem>{
                {"Timer", "t.png"}, {"Music", "m.png"}, {"Map", "p.png"}, {"Training", "r.png"}}));
        ui::Application::shared().setRootNavigationController(
            std::make_shared<ui::NavigationController>(screen));
        for (auto& panel : panels) panel->setNeedsDisplay();
        timer->setNeedsDisplay();
    }

    // One tenth of a second of recording: the timer redraws.
    void advance() {
        timer->value = ++tick;
        timer->setNeedsDisplay();
    }
};

void BM_DashboardState(benchmark::State& state) {
    Dashboard dashboard;
    for (auto _ : state) {
        dashboard.advance();
        auto published = ui::Application::shared().state();
        benchmark::DoNotOptimize(published);
    }
}
BENCHMARK(BM_DashboardState);

void BM_DashboardStateText(benchmark::State& state) {
    Dashboard dashboard;
    std::size_t size = 0;
    for (auto _ : state) {
        dashboard.advance();
        const auto text = ui::Application::shared().state().dump();
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_DashboardStateText);

// The parts of one update on their own: the timer's redraw (recording and its JSON) and the state
// of a dashboard where nothing changed.
void BM_TimerRedraw(benchmark::State& state) {
    Dashboard dashboard;
    for (auto _ : state) dashboard.advance();
}
BENCHMARK(BM_TimerRedraw);

void BM_UnchangedDashboardState(benchmark::State& state) {
    Dashboard dashboard;
    for (auto _ : state) {
        auto published = ui::Application::shared().state();
        benchmark::DoNotOptimize(published);
    }
}
BENCHMARK(BM_UnchangedDashboardState);

}  // namespace

BENCHMARK_MAIN();
