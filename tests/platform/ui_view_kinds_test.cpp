/*
 * Tests the platform UI view kinds through what each one shows: its JSON description, how it
 * handles named events that carry JSON fields, and when state is published to the display
 * listener. The fixture holds a test environment whose run loop drives publishing. It also holds
 * an error string that send clears before each event, so every check reads only the latest
 * refusal. Label, image, tab bar, segmented, chart, map, web page and photo picker views are built
 * directly, described with toJson and fed events, and callbacks stand in for the owners and record
 * what they hear.
 */
#include <gtest/gtest.h>

#include "platform/crypto.h"
#include "platform/test_environment.h"
#include "platform/ui/application.h"
#include "platform/ui/chart_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label_view.h"
#include "platform/ui/map_view.h"
#include "platform/ui/photo_picker_view.h"
#include "platform/ui/segmented_view.h"
#include "platform/ui/tab_bar_view.h"
#include "platform/ui/web_page_view.h"

namespace {

using nlohmann::json;
namespace ui = platform::ui;

class ViewKindsTest : public ::testing::Test {
  protected:
    platform::TestEnvironment environment;
    std::string error;

    // Routes one event through handleEvent. Clearing the error first means that a non-empty error
    // afterwards can only have come from this event.
    bool send(ui::View& view, const std::string& event, const json& fields = json::object()) {
        error.clear();
        return view.handleEvent(event, fields, error);
    }
    // The number of states published from now on, after the run loop has run.
    int publishedAfter(const std::function<void()>& change) {
        int published = 0;
        // Counts every publish through the shared application's display listener. The listener is
        // process-wide and captures a local by reference, so it is cleared again before returning.
        ui::Application::shared().setDisplayListener([&] { ++published; });
        // Drains publishes already pending from earlier setup, then zeroes the count, so only the
        // change's own publishes are counted.
        environment.loop().runUntilIdle();
        published = 0;
        change();
        // Publishing happens on the run loop, so the count is read only after the loop goes idle
        // again. Several setters in one change can therefore show up as a single publish.
        environment.loop().runUntilIdle();
        ui::Application::shared().setDisplayListener({});
        return published;
    }
};

TEST_F(ViewKindsTest, EachKindDescribesItselfWithTheCommonAndItsOwnFields) {
    ui::LabelView label({10, 20, 100, 30}, "Pace");
    label.setFont(24, true);
    label.setAlignment(ui::TextAlignment::right);
    label.setColor({1, 0, 0, 1});
    label.setLines(0);
    ui::ImageView image({0, 0, 40, 40}, "gps_full.png");
    ui::TabBarView tabs({0, 431, 320, 49}, {{"Timer", "tab_timer.png"}, {"Map", "tab_map.png"}});
    tabs.setSelected(1);
    // No selection is set on the segments, so their description reports -1.
    ui::SegmentedView segments({0, 0, 200, 30}, {"Speed", "Pace"});
    ui::PhotoPickerView picker({0, 0, 44, 44}, "Photo");

    // Each case lists only the fields that belong to its kind. The common id, frame, hidden and
    // anchor fields are checked for every view in the loop below.
    struct Case {
        const ui::View* view;
        json fields;
    };
    const std::vector<Case> cases = {
        {&label,
         {{"kind", "label"},
          {"text", "Pace"},
          {"size", 24},
          {"bold", true},
          {"align", "right"},
          {"color", {{"r", 1}, {"g", 0}, {"b", 0}, {"a", 1}}},
          {"lines", 0}}},
        {&image, {{"kind", "image"}, {"image", "gps_full.png"}}},
        {&tabs,
         {{"kind", "tabBar"},
          {"anchor", "bottom"},
          {"items",
           {{{"title", "Timer"}, {"image", "tab_timer.png"}},
            {{"title", "Map"}, {"image", "tab_map.png"}}}},
          {"selected", 1}}},
        {&segments, {{"kind", "segmented"}, {"segments", {"Speed", "Pace"}}, {"selected", -1}}},
        {&picker, {{"kind", "photoPicker"}, {"title", "Photo"}}},
    };
    for (const auto& c : cases) {
        const auto described = c.view->toJson();
        SCOPED_TRACE(described.dump());
        EXPECT_EQ(described["id"], c.view->identifier());
        EXPECT_EQ(described["frame"], ui::toJson(c.view->frame()));
        EXPECT_EQ(described["hidden"], false);
        // Anchor defaults to top. Only the tab bar lists bottom here, so only it skips this check.
        if (!c.fields.contains("anchor")) {
            EXPECT_EQ(described["anchor"], "top");
        }
        // Only the listed keys are compared, so extra fields in a description do not fail a case.
        // The key is streamed so that a failure names it.
        for (const auto& [key, value] : c.fields.items()) EXPECT_EQ(described[key], value) << key;
    }
}

TEST_F(ViewKindsTest, ASelectEventSelectsOneOfTheChoicesAndTellsTheOwner) {
    ui::TabBarView tabs({0, 431, 320, 49}, {{"Timer", ""}, {"Music", ""}, {"Map", ""}});
    ui::SegmentedView segments({0, 0, 200, 30}, {"Speed", "Pace"});
    // The tab bar and the segmented view share the ChoiceView interface, so the same checks run on
    // each. The tabs have three choices and the segments two.
    for (ui::ChoiceView* view : std::vector<ui::ChoiceView*>{&tabs, &segments}) {
        std::vector<int> chosen;
        view->setOnSelect([&](int index) { chosen.push_back(index); });
        EXPECT_TRUE(send(*view, "select", {{"index", 1}})) << error;
        EXPECT_TRUE(send(*view, "select", {{"index", 1}})) << "again: the owner hears it again";
        // The first bad index is one past the last choice: 3 for the three tabs and 2 for the two
        // segments. 4294967297 is 2^32 + 1, which would become the valid index 1 if narrowed to 32
        // bits, so this case checks that the value is refused rather than truncated. A string, a
        // fraction, a missing index and a non-object are refused as well.
        for (const auto& bad : std::vector<json>{{{"index", 2 + (view == &tabs)}},
                                                 {{"index", -1}},
                                                 {{"index", "1"}},
                                                 {{"index", 1.5}},
                                                 {{"index", 4294967297LL}},
                                                 json::object(),
                                                 json::array()}) {
            EXPECT_FALSE(send(*view, "select", bad)) << bad.dump();
            EXPECT_FALSE(error.empty());
        }
        // An event name that a choice view does not handle is refused.
        EXPECT_FALSE(send(*view, "press", {{"index", 0}}));
        // Only the two taken selects reached the owner, both with index 1, so repeats are passed
        // on and not filtered.
        EXPECT_EQ(chosen, (std::vector<int>{1, 1}));
        EXPECT_EQ(view->selected(), 1);
        EXPECT_EQ(view->toJson()["selected"], 1);
        view->setSelected(7);
        EXPECT_EQ(view->selected(), -1) << "outside the choices: none";
    }
}

TEST_F(ViewKindsTest, AChartCarriesItsSeriesWithGapsAndItsAxes) {
    ui::Chart chart;
    chart.type = ui::Chart::Type::bar;
    chart.labels = {"Jan", "Feb", "Mar"};
    // The series holds a gap as nullopt and also a NaN, and both are described as JSON null.
    chart.series = {{"Running", {1.5, std::nullopt, std::nan("")}, {0, 0, 1, 1}}};
    chart.xTitle = "Month";
    chart.yTitle = "km";
    // Only yMin is set, so yMax is described as null.
    chart.yMin = 0;
    ui::ChartView view({0, 0, 480, 300}, chart);
    const auto described = view.toJson()["chart"];
    EXPECT_EQ(described, (json{{"type", "bar"},
                               {"labels", {"Jan", "Feb", "Mar"}},
                               {"series",
                                {{{"name", "Running"},
                                  {"values", {1.5, nullptr, nullptr}},
                                  {"color", {{"r", 0}, {"g", 0}, {"b", 1}, {"a", 1}}}}}},
                               {"xTitle", "Month"},
                               {"yTitle", "km"},
                               {"yMin", 0},
                               {"yMax", nullptr}}));
    EXPECT_FALSE(send(view, "select", {{"index", 0}})) << "a chart takes no events";
}

TEST_F(ViewKindsTest, AMapShowsItsRouteAndTakesTheRegionTheUserMovedTo) {
    ui::MapView map({0, 64, 320, 367});
    map.setAnchor(ui::Anchor::fill);
    map.setTiles(ui::MapTiles{"/tiles/osm/{z}/{x}/{y}.png", "© OpenStreetMap", 1, 17});
    map.setRoute({{47.1, 8.5}, {47.2, 8.6}});
    map.setMarkers({{{47.1, 8.5}, "Start", "pin_start.png", "start"}});
    map.setFitRoute(true);
    auto described = map.toJson();
    // Before route lines, offline text or imperial scale are set, the description carries an empty
    // array, an empty text and false.
    EXPECT_EQ(described["lines"], json::array());
    EXPECT_EQ(described["offlineText"], "");
    EXPECT_EQ(described["imperialScale"], false);
    EXPECT_EQ(described["anchor"], "fill");
    EXPECT_EQ(described["tiles"], (json{{"url", "/tiles/osm/{z}/{x}/{y}.png"},
                                        {"attribution", "© OpenStreetMap"},
                                        {"minZoom", 1},
                                        {"maxZoom", 17}}));
    EXPECT_EQ(described["route"], (json{{47.1, 8.5}, {47.2, 8.6}}));
    EXPECT_EQ(described["markers"][0], (json{{"latitude", 47.1},
                                             {"longitude", 8.5},
                                             {"title", "Start"},
                                             {"image", "pin_start.png"},
                                             {"kind", "start"}}));
    EXPECT_EQ(described["fitRoute"], true);
    // A route in stretches, each its own line, and what the page says without tiles.
    map.setRouteLines({{{47.1, 8.5}, {47.2, 8.6}}, {{47.3, 8.7}}});
    map.setOfflineText("Map offline");
    map.setImperialScale(true);
    described = map.toJson();
    EXPECT_EQ(described["lines"], json::parse("[[[47.1, 8.5], [47.2, 8.6]], [[47.3, 8.7]]]"));
    EXPECT_EQ(described["offlineText"], "Map offline");
    EXPECT_EQ(described["imperialScale"], true);
    // Clearing the tiles with nullopt makes them describe as null.
    map.setTiles(std::nullopt);
    EXPECT_TRUE(map.toJson()["tiles"].is_null());

    std::vector<std::string> heard;
    // Each accepted region is formatted as latitude,longitude@zoom using std::to_string's six
    // decimals, as the first expected entry shows.
    map.setOnRegionChange([&](ui::Coordinate center, double zoom) {
        heard.push_back(std::to_string(center.latitude) + "," + std::to_string(center.longitude) +
                        "@" + std::to_string(zoom));
    });
    struct Case {
        json fields;
        bool taken;
        double longitude;  // as kept
    };
    // Longitudes are wrapped by whole turns of 360: 190 becomes 190 - 360 = -170, and -540 becomes
    // -540 + 360 = -180, which is kept as -180. Latitude 91, zoom -1 or 99, a text latitude, a
    // missing longitude and a null latitude are all refused, while zoom 0 and zoom 3.5 are
    // accepted.
    const std::vector<Case> cases = {
        {{{"latitude", 47.5}, {"longitude", 8.25}, {"zoom", 14}}, true, 8.25},
        {{{"latitude", -10}, {"longitude", 190}, {"zoom", 3.5}}, true, -170},
        {{{"latitude", 0}, {"longitude", -540}, {"zoom", 0}}, true, -180},
        {{{"latitude", 91}, {"longitude", 0}, {"zoom", 3}}, false, 0},
        {{{"latitude", 0}, {"longitude", 0}, {"zoom", -1}}, false, 0},
        {{{"latitude", 0}, {"longitude", 0}, {"zoom", 99}}, false, 0},
        {{{"latitude", "47"}, {"longitude", 0}, {"zoom", 3}}, false, 0},
        {{{"latitude", 0}, {"zoom", 3}}, false, 0},
        {{{"latitude", nullptr}, {"longitude", 0}, {"zoom", 3}}, false, 0},
    };
    for (const auto& c : cases) {
        const auto before = map.center();
        EXPECT_EQ(send(map, "region", c.fields), c.taken) << c.fields.dump();
        if (c.taken) {
            EXPECT_DOUBLE_EQ(map.center().longitude, c.longitude);
            // The zoom is kept exactly as sent, so the described zoom equals the field.
            EXPECT_EQ(map.toJson()["zoom"], c.fields["zoom"]);
        } else {
            EXPECT_EQ(map.center(), before) << "a refused region changes nothing";
            EXPECT_FALSE(error.empty());
        }
    }
    // Only the three accepted regions reached the callback; refused ones did not call it.
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], "47.500000,8.250000@14.000000");
}

TEST_F(ViewKindsTest, AWebPageNumbersItsCallsAndKeepsOnlyTheTailSinceItsLoad) {
    ui::WebPageView page({0, 0, 480, 300}, "/charts/speed.html");
    page.call("setYAxis", json::array({"km per hour"}));
    page.call("setSeries", json::array({json::array({1, 2.5, nullptr})}));
    // A single argument that is not an array is described wrapped in a one-element array.
    page.call("setXAxis", "Time");
    auto described = page.toJson();
    EXPECT_EQ(described["url"], "/charts/speed.html");
    EXPECT_EQ(described["calls"],
              (json{{{"seq", 1}, {"function", "setYAxis"}, {"arguments", {"km per hour"}}},
                    {{"seq", 2}, {"function", "setSeries"}, {"arguments", {{1, 2.5, nullptr}}}},
                    {{"seq", 3}, {"function", "setXAxis"}, {"arguments", {"Time"}}}}));

    // A text that would break out of a script stays a JSON string argument.
    page.call("setTitle", json::array({"');alert(1);//"}));
    EXPECT_EQ(page.calls().back().arguments[0], "');alert(1);//");

    // Loading a new page drops the kept calls but keeps the sequence counter. Calls 1 to 4 were
    // made before the load, so the next call is numbered 5.
    EXPECT_TRUE(page.load("/charts/pace.html"));
    EXPECT_TRUE(page.calls().empty()) << "a reload starts afresh";
    page.call("setYAxis", json::array({"mins per km"}));
    EXPECT_EQ(page.calls().front().seq, 5u) << "numbers keep rising across loads";

    // Refused here are an absolute URL, a scheme-relative one, a javascript: URL, a path without a
    // leading slash, the empty string, and a slash followed by backslashes. The loads accepted in
    // this test are site-relative paths.
    for (const std::string bad : {"https://example.org/", "//example.org/x", "javascript:alert(1)",
                                  "charts/x.html", "", "/\\\\example.org"}) {
        EXPECT_FALSE(page.load(bad)) << bad;
    }
    EXPECT_EQ(page.url(), "/charts/pace.html");
    EXPECT_EQ(page.calls().size(), 1u) << "a refused load keeps what was there";

    // After the load there is one call, numbered 5. The 1000 calls added here take numbers 6 to
    // 1005, and only the newest kCallsKept remain, so the front is 1005 - kCallsKept + 1 and the
    // back carries the argument 999.
    for (int i = 0; i < 1000; ++i) page.call("addPoint", json::array({i}));
    ASSERT_EQ(page.calls().size(), ui::WebPageView::kCallsKept);
    EXPECT_EQ(page.calls().back().seq, 1005u);
    EXPECT_EQ(page.calls().back().arguments[0], 999);
    EXPECT_EQ(page.calls().front().seq, 1005u - ui::WebPageView::kCallsKept + 1);
}

TEST_F(ViewKindsTest, APhotoReachesItsOwnerDecodedOrIsRefusedWithTheReason) {
    ui::PhotoPickerView picker({0, 0, 44, 44}, "Photo");
    std::vector<std::string> taken;
    // The owner callback receives the decoded bytes and the mime type. It can return false with a
    // reason to refuse the photo.
    picker.setOnPhoto([&](const std::string& bytes, const std::string& mime, std::string&) {
        taken.push_back(mime + ":" + bytes);
        return true;
    });
    const std::string jpeg = "\xFF\xD8\xFF\xE0 picture";
    // The photo event carries base64 text, and the picker decodes it before the owner sees the
    // original bytes.
    const auto encoded = platform::crypto::base64Encode(platform::crypto::bytesOf(jpeg));
    EXPECT_TRUE(send(picker, "photo", {{"mime", "image/jpeg"}, {"data", encoded}})) << error;
    EXPECT_EQ(taken, std::vector<std::string>{"image/jpeg:" + jpeg});

    // huge is kMaximumPhotoBytes + 3 characters of 'A', which is a valid base64 character, and it
    // is sent doubled. bigPhoto encodes one byte past the limit, so it is the smallest payload
    // that must be refused.
    const std::string huge(ui::PhotoPickerView::kMaximumPhotoBytes + 3, 'A');
    const auto bigPhoto = platform::crypto::base64Encode(
        platform::crypto::bytesOf(std::string(ui::PhotoPickerView::kMaximumPhotoBytes + 1, 'x')));
    struct Case {
        std::string name;
        json fields;
        std::string reason;  // a part of the error
    };
    // Each case expects its error text to name the cause. Both oversize cases report the same
    // limit text.
    const std::vector<Case> cases = {
        {"not base64", {{"mime", "image/jpeg"}, {"data", "***not base64***"}}, "base64"},
        {"empty", {{"mime", "image/jpeg"}, {"data", ""}}, "empty"},
        {"just over the limit", {{"mime", "image/jpeg"}, {"data", bigPhoto}}, "15 MB"},
        {"absurd", {{"mime", "image/png"}, {"data", huge + huge}}, "15 MB"},
        {"data not text", {{"mime", "image/png"}, {"data", 12}}, "data"},
        {"no mime", {{"data", encoded}}, "mime"},
        {"mime not text", {{"mime", json::array()}, {"data", encoded}}, "mime"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(send(picker, "photo", c.fields)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    EXPECT_EQ(taken.size(), 1u) << "nothing refused reached the owner";

    // An owner that refuses makes the event fail, and the owner's reason becomes the event's error
    // text word for word.
    picker.setOnPhoto([](const std::string&, const std::string&, std::string& why) {
        why = "the store is full";
        return false;
    });
    EXPECT_FALSE(send(picker, "photo", {{"mime", "image/jpeg"}, {"data", encoded}}));
    EXPECT_EQ(error, "the store is full") << "the owner's failure is the answer";
}

TEST_F(ViewKindsTest, ChangingAViewPublishesTheStateOnce) {
    ui::LabelView label({0, 0, 100, 20});
    // Three changes made in one turn of the run loop are published once.
    EXPECT_EQ(publishedAfter([&] {
                  label.setText("12:04");
                  label.setFrame({0, 10, 100, 20});
                  label.setHidden(true);
              }),
              1);
    EXPECT_EQ(publishedAfter([&] { label.setText("12:04"); }), 0)
        << "the same text changes nothing";
    ui::TabBarView tabs({0, 431, 320, 49}, {{"Timer", ""}, {"Map", ""}});
    // A taken select event counts as a change, so it publishes once.
    EXPECT_EQ(publishedAfter([&] { send(tabs, "select", {{"index", 1}}); }), 1);
}

}  // namespace
