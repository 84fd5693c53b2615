#pragma once

#include <functional>
#include <string>

#include "platform/notification_center.h"
#include "platform/ui/drawing_view.h"

class SMActivityRecorder;

// The base of the panels under the timer and on the training view: a title row, content drawn
// from (10, 27), and a redraw on "ActivityStatsUpdate" only when `willUpdate` says something
// visible changed (about ten updates arrive a second). In the strip of the timer view a panel
// also shows where it stands among its neighbours as dots, and a tap on its right or left half
// asks for the next or previous page. The recorder outlives the panel. Main thread only.
class SMTimerSubPanelView : public platform::ui::DrawingView {
  public:
    static constexpr const char* kDefaultTitle = "---";
    static constexpr platform::ui::Point kContentOrigin{10, 27};
    static constexpr double kPercentageBarWidth = 280;
    static constexpr double kPercentageBarHeight = 30;

    SMTimerSubPanelView(platform::ui::Rect frame, const SMActivityRecorder& activityRecorder);

    virtual std::string title() const { return kDefaultTitle; }
    // Whether a redraw would show something new; what it compares is remembered when it does.
    virtual bool willUpdate() { return true; }
    void statsChanged();

    // The panel's place in a strip of `pageCount` pages; one page shows no dots and takes no taps.
    void setPage(int page, int pageCount);
    int page() const { return page_; }
    // Called with +1 or −1 when the user taps the right or left half of a paged panel.
    void setOnTurn(std::function<void(int step)> onTurn) { onTurn_ = std::move(onTurn); }

  protected:
    void drawRect(platform::ui::GraphicsContext& context,
                  const platform::ui::Rect& bounds) override;
    void tapped(platform::ui::Point point) override;
    // The content, with `origin` the top left corner it starts from.
    virtual void drawContentInContext(platform::ui::GraphicsContext& context,
                                      platform::ui::Point origin) = 0;
    // A completion bar of `percentage` (which may pass 100) with its whole percentage written on
    // it, its top left corner at `at`.
    static void drawPercentageGraph(platform::ui::GraphicsContext& context, platform::ui::Point at,
                                    double percentage);

    const SMActivityRecorder& activityRecorder_;

  private:
    void drawPageDots(platform::ui::GraphicsContext& context, const platform::ui::Rect& bounds);

    int page_ = 0;
    int pageCount_ = 1;
    std::function<void(int)> onTurn_;
    platform::ObserverToken statsObserver_;
};
