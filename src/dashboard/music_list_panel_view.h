#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/button.h"
#include "platform/ui/drawing_view.h"

// One row of the playlist panel.
struct SMMusicListTableViewCell {
    int index = 0;
    std::string title;
    bool playing = false;
    bool operator==(const SMMusicListTableViewCell&) const = default;
};

// The playlist panel behind the player panel: an empty first row (it carries the panel's
// heading and does nothing), then one row per entry of the player's playlists, the one playing
// marked. Tapping a row plays its playlist. When the rows do not fit, two buttons page through
// them. Main thread only.
class SMMusicListPanelView : public platform::ui::DrawingView {
  public:
    static constexpr const char* kHeadingKey = "dashboard.music.playlists.title";
    static constexpr const char* kBackKey = "dashboard.music.buttons.player";
    static constexpr const char* kEarlierKey = "dashboard.music.buttons.earlier";
    static constexpr const char* kLaterKey = "dashboard.music.buttons.later";
    static constexpr double kRowHeight = 44;
    static constexpr int kVisibleRows = 5;

    // `infoPressed` flips back to the player panel.
    explicit SMMusicListPanelView(std::function<void()> infoPressed);

    int numberOfRows() const;
    SMMusicListTableViewCell cellForRow(int row) const;
    void didSelectRow(int row);
    void reloadData();
    int firstVisibleRow() const { return firstRow_; }

    const std::shared_ptr<SMButton>& infoButton() const { return infoButton_; }
    const std::shared_ptr<SMButton>& earlierButton() const { return earlierButton_; }
    const std::shared_ptr<SMButton>& laterButton() const { return laterButton_; }
    // The panel and its buttons, for the music view to show or hide together.
    std::vector<std::shared_ptr<platform::ui::View>> controls() const;
    void setShown(bool shown);

  protected:
    void drawRect(platform::ui::GraphicsContext& context,
                  const platform::ui::Rect& bounds) override;
    void tapped(platform::ui::Point point) override;

  private:
    void page(int rows);
    void updatePaging();

    std::shared_ptr<SMButton> infoButton_;
    std::shared_ptr<SMButton> earlierButton_;
    std::shared_ptr<SMButton> laterButton_;
    int firstRow_ = 0;
    bool shown_ = false;
};
