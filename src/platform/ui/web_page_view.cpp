/*
 * Holds a frame's server path and a bounded queue of numbered function calls for it, and writes
 * both into the view's JSON. Loading a new path clears the calls, while the sequence counter keeps
 * rising across loads.
 */
#include "platform/ui/web_page_view.h"

#include "platform/log.h"

namespace platform::ui {

namespace {

// A path of this server: not a URL of another site, nor a protocol-relative one ("//host/").
bool isServerPath(const std::string& url) {
    // "/charts/a.html" passes; "/" alone, "//host/x" and any path holding a backslash fail.
    return url.size() > 1 && url[0] == '/' && url[1] != '/' && url.find('\\') == std::string::npos;
}

}  // namespace

WebPageView::WebPageView(Rect frame, std::string url) : View("webPage", frame) {
    load(std::move(url));
}

bool WebPageView::load(std::string url) {
    if (!isServerPath(url)) {
        log("web page refused: " + url);
        return false;
    }
    url_ = std::move(url);
    calls_.clear();
    setNeedsDisplay();
    return true;
}

void WebPageView::call(std::string function, nlohmann::json arguments) {
    if (!arguments.is_array()) arguments = nlohmann::json::array({std::move(arguments)});
    calls_.push_back({++lastSeq_, std::move(function), std::move(arguments)});
    // With kCallsKept at 32, the 33rd call pushes out the oldest, so the kept seqs still increase
    // but no longer start right after the load.
    if (calls_.size() > kCallsKept) calls_.pop_front();
    setNeedsDisplay();
}

void WebPageView::describe(nlohmann::json& json) const {
    json["url"] = url_;
    auto calls = nlohmann::json::array();
    for (const auto& call : calls_) {
        calls.push_back(
            {{"seq", call.seq}, {"function", call.function}, {"arguments", call.arguments}});
    }
    json["calls"] = std::move(calls);
}

}  // namespace platform::ui
