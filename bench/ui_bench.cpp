// What one published update of a recording dashboard costs: a screen with a tab bar, four
// statistic labels and a drawn panel of eight statistics (twelve texts that change every update,
// over a gradient, a pace graph and a progress arc) is published ten times a second on manual
// time, as the running program publishes it: the screen state is built and the patch from the
// previous state is computed and written as the event every open page receives.
//
// Reported: CPU time per published update, and `bytes` per update (the event text that goes over
// the wire), beside the size of the whole state for comparison.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "forms/button.h"
#include "platform/test_environment.h"
#include "platform/ui/application.h"
#include "platform/ui/drawing_view.h"
#include "platform/ui/label_view.h"
#include "platform/ui/state_feed.h"
#include "platform/ui/tab_bar_view.h"

namespace {

namespace ui = platform::ui;

std::string clock(int tenths) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d.%d", tenths / 600, tenths / 10 % 60, tenths % 10);
    return text;
}

// The timer panel: eight statistics with their titles and units, a pace graph and a progress arc.
class TimerPanel : public ui::DrawingView {
  public:
    explicit TimerPanel(ui::Rect frame) : DrawingView(frame) {}
    int tenths = 0;

  protected:
    void drawRect(ui::GraphicsContext& context, const ui::Rect& bounds) override {
        context.fillGradient(
            bounds, 10,
            {{0, 0}, {0, bounds.height}, {{0, ui::Color::gray(0.18)}, {1, ui::Color::gray(0.02)}}});
        static const char* titles[] = {"TIME",     "DISTANCE",  "PACE",  "SPEED",
                                       "AVG PACE", "AVG SPEED", "CLIMB", "CALORIES"};
        static const char* units[] = {"", "km", "min/km", "km/h", "min/km", "km/h", "m", "kcal"};
        for (int i = 0; i < 8; ++i) {
            const double x = 8 + (i % 2) * (bounds.width / 2);
            const double y = 8 + (i / 2) * 58;
            context.setFillColor(ui::Color::gray(0.7));
            context.drawText(titles[i], {x, y, 140, 12}, "DIN-Medium.TTF", 11);
            context.setFillColor(ui::Color::gray(1));
            const std::string value =
                i == 0 ? clock(tenths)
                       : std::to_string((tenths * (i + 3)) % 1000 / 10.0).substr(0, 4);
            context.drawText(value, {x, y + 14, 140, 30}, "DIN-Bold.TTF", 28);
            context.setFillColor(ui::Color::gray(0.7));
            context.drawText(units[i], {x + 100, y + 30, 40, 12}, "DIN-Medium.TTF", 10,
                             ui::TextAlignment::right);
        }
        std::vector<ui::Point> graph;
        for (int i = 0; i < 30; ++i)
            graph.push_back({8 + i * (bounds.width - 16) / 29, 250 + 12 * std::sin(i * 0.4)});
        context.setStrokeColor({0.2, 0.8, 0.3, 1});
        context.setLineWidth(2);
        context.strokePath(std::move(graph));
        context.setFillColor({0.95, 0.4, 0.13, 1});
        context.fillArc({bounds.width - 24, 250}, 14, -M_PI / 2,
                        -M_PI / 2 + std::fmod(tenths / 100.0, 2 * M_PI));
    }
};

struct Dashboard {
    platform::TestEnvironment environment;
    std::shared_ptr<TimerPanel> panel;
    std::vector<std::shared_ptr<ui::LabelView>> labels;
    ui::StateFeed feed;
    std::shared_ptr<platform::Timer> ticker;
    std::size_t lastEventBytes = 0;
    std::size_t stateBytes = 0;

    Dashboard() {
        auto screen = std::make_shared<ui::ViewController>();
        screen->setTitle("Running");
        panel = std::make_shared<TimerPanel>(ui::Rect{0, 64, 320, 280});
        screen->addSubview(panel);
        for (int i = 0; i < 4; ++i) {
            labels.push_back(std::make_shared<ui::LabelView>(ui::Rect{80.0 * i, 350, 80, 30}, ""));
            screen->addSubview(labels.back());
        }
        for (int i = 0; i < 3; ++i)
            screen->addSubview(std::make_shared<SMButton>(
                "Button", [] {}, ui::Rect{10 + 100.0 * i, 386, 90, 40}, "", "", false));
        auto tabs = std::make_shared<ui::TabBarView>(
            ui::Rect{0, 431, 320, 49}, std::vector<ui::TabBarItem>{{"Timer", "arrow.png"},
                                                                   {"Music", "arrow.png"},
                                                                   {"Map", "arrow.png"},
                                                                   {"Training", "arrow.png"}});
        tabs->setSelected(0);
        screen->addSubview(tabs);
        auto& application = ui::Application::shared();
        application.setRootNavigationController(std::make_shared<ui::NavigationController>(screen));
        application.setDisplayListener([this, &application] {
            std::uint64_t held = feed.version();
            feed.publish(application.state());
            lastEventBytes = feed.eventsSince(held).size();
        });
        ticker = environment.loop().scheduleTimer(0.1, true, [this](platform::Timer&) {
            ++panel->tenths;
            panel->setNeedsDisplay();
            for (std::size_t i = 0; i < labels.size(); ++i)
                labels[i]->setText(clock(panel->tenths + static_cast<int>(i) * 7));
        });
        environment.loop().fastForwardBy(0.1);
        stateBytes = feed.stateText().size();
    }
    ~Dashboard() {
        ticker->invalidate();
        ui::Application::shared().setDisplayListener(nullptr);
    }
};

// One tenth of a second: the panel and the labels change and the screen is published once.
void BM_DashboardUpdate(benchmark::State& state) {
    Dashboard dashboard;
    std::size_t bytes = 0;
    for (auto _ : state) {
        dashboard.environment.loop().fastForwardBy(0.1);
        bytes += dashboard.lastEventBytes;
    }
    state.counters["bytes"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
    state.counters["stateBytes"] = static_cast<double>(dashboard.stateBytes);
}
BENCHMARK(BM_DashboardUpdate);

}  // namespace

BENCHMARK_MAIN();
