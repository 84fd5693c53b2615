#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "platform/ui/view.h"

namespace platform::ui {

// A function the program asks the framed page to run, with its arguments as JSON values: no text
// of the program is ever run as script.
struct WebPageCall {
    std::uint64_t seq = 0;
    std::string function;
    nlohmann::json arguments;
};

// One of the pages of web/ in a frame, driven by calls. Every call gets a `seq` above all before
// it, for the view's whole life; the page hands on, in order, each call above the last it handed
// on.
//
// What is kept: the calls since the page was last (re)loaded, and of those only the newest
// kCallsKept. A page that is shown afresh (a new tab, a reconnect) replays what is kept, which is
// what a chart page needs after its load: the axis, categories and series calls that follow it.
// An owner that keeps updating a page for longer reloads it and sends its calls again, so the
// state never grows with the number of updates. Main thread only.
class WebPageView : public View {
  public:
    static constexpr std::size_t kCallsKept = 32;

    WebPageView(Rect frame, std::string url);

    const std::string& url() const { return url_; }
    // Shows the page at `url`, a path of this server ("/charts/report.html"), afresh: the calls
    // kept so far are dropped. Anything else is refused (returns false) and changes nothing.
    bool load(std::string url);
    // `arguments` is the array of arguments; any other value is the only argument.
    void call(std::string function, nlohmann::json arguments = nlohmann::json::array());
    const std::deque<WebPageCall>& calls() const { return calls_; }

  protected:
    void describe(nlohmann::json& json) const override;

  private:
    std::string url_;
    std::deque<WebPageCall> calls_;
    std::uint64_t lastSeq_ = 0;
};

}  // namespace platform::ui
