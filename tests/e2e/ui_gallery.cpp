// A program that serves one screen of every view kind for the browser tests: a live form that
// changes ten times a second and counts presses, a screen of views behind a tab bar (a drawing
// with every drawing operation, a segmented control, a chart, a framed page, a photo picker,
// buttons that present a screen and turn to landscape) and a map with a route. Each view reports
// what the user did in a label, so a test sees that the program heard it.
//
//   ui_gallery [--listen ADDRESS:PORT]    prints "Gallery is at URL" and serves until killed
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "forms/button.h"
#include "platform/environment.h"
#include "platform/paths.h"
#include "platform/system_environment.h"
#include "platform/test_environment.h"
#include "platform/ui/application.h"
#include "platform/ui/chart_view.h"
#include "platform/ui/drawing_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/json_fields.h"
#include "platform/ui/label_view.h"
#include "platform/ui/map_view.h"
#include "platform/ui/message_view_controller.h"
#include "platform/ui/photo_picker_view.h"
#include "platform/ui/segmented_view.h"
#include "platform/ui/tab_bar_view.h"
#include "platform/ui/ui_server.h"
#include "platform/ui/web_page_view.h"

namespace {

using namespace platform::ui;
using nlohmann::json;

// kAccent fills the rounded rectangle and the arc in SamplePanel and colours the chart's Distance
// series.
const Color kAccent{0.949, 0.396, 0.133, 1};
const Color kInk{0.08, 0.10, 0.11, 1};

// Every report line uses this bold 15-point label, so each view reports in the same style.
std::shared_ptr<LabelView> reportLabel(Rect frame, std::string text) {
    auto label = std::make_shared<LabelView>(frame, std::move(text));
    label->setFont(15, true);
    return label;
}

std::shared_ptr<SMButton> button(const std::string& title, Rect frame, std::function<void()> action) {
    return std::make_shared<SMButton>(title, std::move(action), frame, "", "", false);
}

// A panel that uses every drawing operation; a tap is reported in points of the panel.
class SamplePanel : public DrawingView {
  public:
    // Taps reach tapped() only because the panel is made touchable.
    explicit SamplePanel(Rect frame, std::function<void(Point)> onTap)
        : DrawingView(frame), onTap_(std::move(onTap)) {
        setTouchable(true);
    }

  protected:
    // Fill colour, stroke colour, line width, cap and dash are context state, so each value holds
    // for every draw until it is set again. The dash {6,4} is cleared right after the path, so
    // only the path is dashed. saveGState and restoreGState bound the clip and the shadow: the
    // 40×40 rectangle shows only inside the 20×20 clip square, and the image drawn afterwards has
    // no clip and no shadow. Arc angles are in radians.
    void drawRect(GraphicsContext& context, const Rect& bounds) override {
        context.fillGradient(bounds, 12, Gradient{{0, 0}, {0, bounds.height}, {{0, {0.13, 0.15, 0.17, 1}}, {1, {0.03, 0.04, 0.05, 1}}}});
        context.setFillColor({1, 1, 1, 1});
        context.drawText("12:34", {10, 8, 180, 44}, "DIN-Bold.TTF", 40);
        context.setFillColor({0.7, 0.75, 0.8, 1});
        context.drawText("TIME", {10, 52, 100, 16}, "DIN-Medium.TTF", 13);
        context.setFillColor(kAccent);
        context.fillRoundedRect({200, 12, 80, 28}, 8);
        context.fillArc({240, 90}, 30, -M_PI / 2, M_PI / 3);
        context.setStrokeColor({1, 1, 1, 1});
        context.setLineWidth(4);
        context.setLineCap(LineCap::round);
        context.strokeArc({240, 90}, 36, -M_PI / 2, M_PI);
        context.setLineDash({6, 4});
        context.setLineWidth(2);
        context.strokePath({{10, 130}, {60, 100}, {110, 120}, {160, 90}}, false);
        context.setLineDash({});
        context.strokeRoundedRect({8, 80, 170, 60}, 6);
        context.strokeEllipse({190, 130, 40, 20});
        context.strokeRect({240, 130, 40, 20});
        context.setFillColor({0.35, 0.66, 0.42, 1});
        context.fillPath({{20, 150}, {40, 145}, {30, 160}});
        context.fillEllipse({60, 145, 12, 12});
        context.fillRect({80, 145, 30, 10});
        context.saveGState();
        context.clipToRect({120, 140, 20, 20});
        context.setShadow(Shadow{{0, 0, 0, 0.6}, {1, 1}, 2});
        context.fillRect({110, 140, 40, 40});
        context.restoreGState();
        context.drawImage("arrow.png", {150, 142, 16, 16});
    }
    // The point goes to the callback unchanged, in the panel's own points.
    void tapped(Point point) override { onTap_(point); }

  private:
    std::function<void(Point)> onTap_;
};

// A plain bar behind the views at the foot of a screen.
class FootBar : public DrawingView {
  public:
    explicit FootBar(Rect frame) : DrawingView(frame) { setAnchor(Anchor::bottom); }

  protected:
    // An alpha of 0.92 lets what is behind the bar show through a little.
    void drawRect(GraphicsContext& context, const Rect& bounds) override {
        context.setFillColor({0.08, 0.10, 0.11, 0.92});
        context.fillRect(bounds);
    }
};

// The live form: a text field and forty rows, one of which counts ticks; a Press button and a
// label that reports presses, the name typed and the row tapped.
class LiveScreen : public ViewController {
  public:
    LiveScreen() { setTitle("Live"); }

    // The bar is added first, ahead of the button and labels that sit over it, and the labels are
    // white to read on its dark fill. The report labels are members so the button callback and
    // handleAction can change their text later.
    void viewDidLoad() override {
        press_ = button("Press", {20, 426, 130, 44}, [this] {
            ++presses_;
            pressCount_->setText("presses: " + std::to_string(presses_));
        });
        press_->setAnchor(Anchor::bottom);
        pressCount_ = reportLabel({160, 426, 150, 22}, "presses: 0");
        heard_ = reportLabel({160, 448, 150, 22}, "");
        auto bar = std::make_shared<FootBar>(Rect{0, 420, 320, 60});
        bar->setNeedsDisplay();
        pressCount_->setColor({1, 1, 1, 1});
        heard_->setColor({1, 1, 1, 1});
        for (const auto& view : std::vector<std::shared_ptr<View>>{bar, press_, pressCount_, heard_}) {
            view->setAnchor(Anchor::bottom);
            addSubview(view);
        }
        // The timer repeats every 0.1 s. Each tick raises ticks_ and asks for a redisplay, so
        // content() is read again and published. The callback captures this, so the destructor
        // invalidates the timer.
        ticker_ = platform::env().runLoop->scheduleTimer(0.1, true, [this](platform::Timer&) {
            ++ticks_;
            setNeedsDisplay();
        });
    }
    ~LiveScreen() override {
        if (ticker_) ticker_->invalidate();
    }

    // Section 0 holds the name field as cell 0. Section 1 holds the Ticks row as cell 1, then Row
    // 0 to Row 39 as cells 2 to 41. Row i shows (ticks_ + i) % 60: with ticks_ at 75, Row 3 shows
    // 78 % 60 = 18.
    json content() const override {
        json rows = json::array();
        rows.push_back(row(0, "editText", "Name", {{"value", name_}, {"placeholder", "Your name"}, {"editable", true},
                                                    {"editing", false}, {"maxLength", 200}, {"keyboard", "default"}, {"secure", false}}));
        json list = json::array();
        list.push_back(row(1, "smallSelect", "Ticks", {{"value", std::to_string(ticks_)}, {"accessory", ""}}));
        for (int i = 0; i < 40; ++i)
            list.push_back(row(2 + i, "smallSelect", "Row " + std::to_string(i), {{"value", std::to_string((ticks_ + i) % 60)}, {"accessory", "arrow.png"}}));
        return {{"kind", "form"}, {"editing", false}, {"lockScroll", false}, {"scrollTo", nullptr},
                {"sections", json::array({{{"header", {{"text", "YOU"}, {"height", 40}}}, {"footer", nullptr}, {"rows", rows}},
                                          {{"header", {{"text", "A LIST THAT KEEPS CHANGING"}, {"height", 30}}}, {"footer", nullptr}, {"rows", list}}})}};
    }

    // A text event from a cell stores the name and reports it. Section 1's row indexes count the
    // Ticks row as row 0, so row 5 reports "tapped: Row 4". Row 0, the Ticks row, fails with "no
    // such row", and so does any row above 40. Taps in other sections are accepted and ignored.
    // Every other action, including cell events that are not text, goes to the base class.
    bool handleAction(const json& action, std::string& error) override {
        const auto op = fieldOr<std::string>(action, "op", "");
        if (op == "cell" && fieldOr<std::string>(action, "event", "") == "text") {
            name_ = fieldOr<std::string>(action, "text", "");
            heard_->setText("name: " + name_);
        } else if (op == "tap" && fieldOr<int>(action, "section", -1) == 1) {
            const int row = fieldOr<int>(action, "row", -1);
            if (row < 1 || row > 40) {
                error = "no such row";
                return false;
            }
            heard_->setText("tapped: Row " + std::to_string(row - 1));
        } else if (op != "tap") {
            return ViewController::handleAction(action, error);
        }
        return true;
    }

  private:
    // These are the defaults for every row. update() replaces any key also present in fields, so
    // each row's own values win. Only editText rows are marked as not touchable.
    static json row(int cell, const char* kind, const std::string& label, json fields) {
        json row = {{"cell", cell}, {"kind", kind}, {"type", 0}, {"height", 44}, {"background", ""}, {"selectedBackground", ""},
                    {"mainLabel", label}, {"touchEnabled", kind != std::string("editText")}, {"editingControl", ""}, {"indent", 0}, {"canMove", false}};
        row.update(fields);
        return row;
    }
    std::shared_ptr<SMButton> press_;
    std::shared_ptr<LabelView> pressCount_;
    std::shared_ptr<LabelView> heard_;
    std::shared_ptr<platform::Timer> ticker_;
    int ticks_ = 0;
    int presses_ = 0;
    std::string name_;
};

// The route has 61 points. The angle steps by π/30, so point 60 reaches 2π and closes the loop on
// the start. The loop is an ellipse around 52.52, 13.40 with half-widths of 0.01 in latitude and
// 0.016 in longitude. route[30] lies at angle π, which is 52.52, 13.384, across from the start.
class MapScreen : public ViewController {
  public:
    MapScreen() { setTitle("Map"); }
    void viewDidLoad() override {
        auto map = std::make_shared<MapView>(Rect{0, 64, 320, 360});
        std::vector<Coordinate> route;
        for (int i = 0; i <= 60; ++i) {
            const double angle = i * M_PI / 30;
            route.push_back({52.52 + 0.01 * std::sin(angle), 13.40 + 0.016 * std::cos(angle)});
        }
        map->setRoute(route);
        map->setMarkers({{route.front(), "Start", ""}, {route[30], "Halfway", ""}});
        map->setRegion({52.52, 13.40}, 13);
        map->setFitRoute(true);
        auto region = reportLabel({10, 430, 300, 44}, "region: none yet");
        region->setAnchor(Anchor::bottom);
        // The text has at most 96 bytes; snprintf cuts off anything longer.
        map->setOnRegionChange([region](Coordinate center, double zoom) {
            char text[96];
            std::snprintf(text, sizeof text, "region: %.4f, %.4f at %.1f", center.latitude, center.longitude, zoom);
            region->setText(text);
        });
        map->setAnchor(Anchor::fill);
        addSubview(map);
        addSubview(region);
    }
};

// The views behind a tab bar. The screen can ask for landscape.
class ViewsScreen : public ViewController {
  public:
    ViewsScreen() { setTitle("Views"); }
    // Turn toggles landscape_, and this answer follows it.
    bool prefersLandscape() const override { return landscape_; }

    void viewDidLoad() override {
        setRightButton(BarButtonItem{"Map", [this] { navigationController()->pushViewController(std::make_shared<MapScreen>()); }});
        report_ = reportLabel({10, 384, 300, 40}, "");
        // Three tabs each show their own group of views through show(), and the chosen index is
        // reported. Selecting tab 0 matches the show(0) call at the end of viewDidLoad.
        tabs_ = std::make_shared<TabBarView>(Rect{0, 431, 320, 49},
                                             std::vector<TabBarItem>{{"Drawing", "arrow.png"}, {"Chart", "arrow.png"}, {"Photo", "arrow.png"}});
        tabs_->setAnchor(Anchor::bottom);
        tabs_->setSelected(0);
        tabs_->setOnSelect([this](int index) {
            show(index);
            report_->setText("tab: " + std::to_string(index));
        });

        // Tap coordinates are rounded to whole points: (12.6, 40.4) is reported as "tap: 13,40".
        panel_ = std::make_shared<SamplePanel>(Rect{10, 74, 300, 170}, [this](Point point) {
            report_->setText("tap: " + std::to_string(static_cast<int>(std::lround(point.x))) + "," +
                             std::to_string(static_cast<int>(std::lround(point.y))));
        });
        panel_->setNeedsDisplay();
        segments_ = std::make_shared<SegmentedView>(Rect{10, 254, 300, 36}, std::vector<std::string>{"Speed", "Pace"});
        segments_->setSelected(0);
        segments_->setOnSelect([this](int index) { report_->setText("segment: " + std::to_string(index)); });
        image_ = std::make_shared<ImageView>(Rect{140, 300, 40, 40}, "arrow.png");

        Chart chart;
        chart.type = Chart::Type::bar;
        chart.labels = {"W1", "W2", "W3", "W4", "W5", "W6"};
        // W3 has no Distance value (nullopt). Average has a value for all six weeks.
        chart.series = {{"Distance", {12.5, 20.1, std::nullopt, 18.4, 25.0, 9.6}, kAccent},
                        {"Average", {14, 16, 16, 17, 18, 17}, {0.18, 0.53, 0.67, 1}}};
        chart.xTitle = "Week";
        chart.yTitle = "km";
        chart_ = std::make_shared<ChartView>(Rect{10, 74, 300, 170}, chart);
        page_ = std::make_shared<WebPageView>(Rect{10, 250, 300, 130}, "/pages/text.html");
        // The page's showText function is called with "Hello" and an array that holds one HTML
        // string.
        page_->call("showText", json::array({"Hello", json::array({"<b>from</b> the 'program'"})}));

        photo_ = std::make_shared<PhotoPickerView>(Rect{10, 74, 300, 50}, "Take a photo");
        // Each photo is accepted by returning true. The report gives its MIME type and its size in
        // bytes, and the error string is left untouched.
        photo_->setOnPhoto([this](const std::string& bytes, const std::string& mime, std::string&) {
            report_->setText("photo: " + mime + " " + std::to_string(bytes.size()) + " bytes");
            return true;
        });
        // The screen is shown in front on a navigation stack of its own. Done captures the stack
        // as a raw pointer: the stack owns the screen, the screen owns the button, and a
        // shared_ptr capture would make the stack own itself.
        present_ = button("Present", {10, 140, 145, 44}, [] {
            auto presented = std::make_shared<MessageViewController>("Presented", "A screen in front of the stack, with its own bar.");
            auto stack = std::make_shared<NavigationController>(presented);
            presented->setRightButton(BarButtonItem{"Done", [raw = stack.get()] { Application::shared().dismissNavigationController(raw); }});
            Application::shared().presentNavigationController(stack);
        });
        // The redisplay publishes the new prefersLandscape answer.
        turn_ = button("Turn", {165, 140, 145, 44}, [this] {
            landscape_ = !landscape_;
            setNeedsDisplay();
        });
        for (const auto& view : std::vector<std::shared_ptr<View>>{panel_, segments_, image_, chart_, page_, photo_, present_, turn_, report_, tabs_})
            addSubview(view);
        show(0);
    }

  private:
    // The panel, the chart and the photo picker all start at y 74, so only one group may show at a
    // time. Tab 0 shows the panel, segments and image; tab 1 the chart and page; tab 2 the photo
    // picker and the two buttons. report_ and tabs_ are never hidden.
    void show(int tab) {
        for (const auto& view : std::vector<std::shared_ptr<View>>{panel_, segments_, image_}) view->setHidden(tab != 0);
        for (const auto& view : std::vector<std::shared_ptr<View>>{chart_, page_}) view->setHidden(tab != 1);
        for (const auto& view : std::vector<std::shared_ptr<View>>{photo_, present_, turn_}) view->setHidden(tab != 2);
    }

    bool landscape_ = false;
    std::shared_ptr<LabelView> report_;
    std::shared_ptr<TabBarView> tabs_;
    std::shared_ptr<SamplePanel> panel_;
    std::shared_ptr<SegmentedView> segments_;
    std::shared_ptr<ImageView> image_;
    std::shared_ptr<ChartView> chart_;
    std::shared_ptr<WebPageView> page_;
    std::shared_ptr<PhotoPickerView> photo_;
    std::shared_ptr<SMButton> present_;
    std::shared_ptr<SMButton> turn_;
};

}  // namespace

// The options are parsed as in the other stages: pairs of --listen ADDRESS:PORT split at the last
// colon. The default port here is 8090.
int main(int argc, char** argv) {
    std::string host = "127.0.0.1";
    int port = 8090;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        const auto colon = value.rfind(':');
        if (option != "--listen" || colon == std::string::npos) {
            std::cerr << "usage: ui_gallery [--listen ADDRESS:PORT]\n";
            return 2;
        }
        host = value.substr(0, colon);
        port = std::atoi(value.c_str() + colon + 1);
    }
    auto environment = platform::makeSystemEnvironment(platform::makeTemporaryDirectory("quenta-gallery"));
    platform::Environment::install(environment);
    auto loop = std::dynamic_pointer_cast<platform::SystemRunLoop>(environment->runLoop);

    auto& application = Application::shared();
    auto live = std::make_shared<LiveScreen>();
    // The button captures the screen as a raw pointer, so the screen does not own itself through
    // its own button.
    live->setRightButton(BarButtonItem{"Views", [raw = live.get()] { raw->navigationController()->pushViewController(std::make_shared<ViewsScreen>()); }});
    application.setRootNavigationController(std::make_shared<NavigationController>(live));

    // Each browser action goes to the application, and the reply is {"ok", "error"}.
    UiServer server(*loop, {host, port, platform::webDirectory(), platform::nodeModulesDirectory()},
                    [&application](const json& action) {
                        std::string error;
                        const bool ok = application.handleAction(action, error);
                        return json{{"ok", ok}, {"error", error}};
                    });
    std::string error;
    if (!server.start(error)) {
        std::cerr << "ui_gallery: " << error << "\n";
        return 1;
    }
    application.setDisplayListener([&server, &application] { server.publish(application.state()); });
    std::cout << "Gallery is at " << server.url() << "\n" << std::flush;
    // run() serves requests, timers and redisplays on this thread until the loop stops.
    loop->run();
    return 0;
}
