/*
 * Draws a pageable list whose row 0 is a heading and whose rows 1..n are the music player's
 * playlists, n+1 rows in all. firstRow_ is the top visible row. page moves it, and reloadData
 * clamps it, refreshes the paging buttons and redraws. A tap is turned into a row by its height
 * and plays that playlist. The three buttons belong to the panel, and its owner adds them as views
 * through controls().
 */
#include "dashboard/music_list_panel_view.h"

#include <algorithm>

#include "dashboard/music_main_panel_view.h"
#include "dashboard/music_panel_look.h"
#include "dashboard/music_player.h"
#include "platform/environment.h"

using platform::ui::GraphicsContext;
using platform::ui::Rect;

namespace {

// The height fits exactly kVisibleRows rows.
constexpr Rect kPanelFrame{0, 69, 320,
                           SMMusicListPanelView::kRowHeight* SMMusicListPanelView::kVisibleRows};
constexpr double kPagingTop = 299;
constexpr double kLowerRowTop = 353;
constexpr double kButtonHeight = 48;

}  // namespace

SMMusicListPanelView::SMMusicListPanelView(std::function<void()> infoPressed)
    : DrawingView(kPanelFrame) {
    auto make = [](const char* key, std::function<void()> action, const Rect& frame) {
        return std::make_shared<SMButton>(platform::localizedString(key), std::move(action), frame,
                                          "", "", false);
    };
    // Pages by one row less than fits, so the edge row stays in view. For example, if five rows
    // fit and firstRow_ is 0, later moves it to 4.
    earlierButton_ = make(kEarlierKey, [this] { page(-(kVisibleRows - 1)); },
                          {10, kPagingTop, 145, kButtonHeight});
    laterButton_ =
        make(kLaterKey, [this] { page(kVisibleRows - 1); }, {165, kPagingTop, 145, kButtonHeight});
    infoButton_ = make(kBackKey, std::move(infoPressed), {10, kLowerRowTop, 300, kButtonHeight});
    setTouchable(true);
    // Starts hidden; the music content chooses which panel is in front.
    setShown(false);
}

std::vector<std::shared_ptr<platform::ui::View>> SMMusicListPanelView::controls() const {
    return {earlierButton_, laterButton_, infoButton_};
}

void SMMusicListPanelView::setShown(bool shown) {
    shown_ = shown;
    setHidden(!shown);
    // The back button follows shown alone, while the paging buttons are set by updatePaging.
    infoButton_->setHidden(!shown);
    updatePaging();
    // The list is reloaded only when the panel is shown.
    if (shown) reloadData();
}

int SMMusicListPanelView::numberOfRows() const {
    // One extra row for the heading, so there is one row even with no playlists.
    return static_cast<int>(SMMusicPlayer::player().playlists().size()) + 1;
}

SMMusicListTableViewCell SMMusicListPanelView::cellForRow(int row) const {
    // Row 0, or anything below it, is the heading cell with index 0.
    if (row <= 0) return {0, "", false};
    auto& player = SMMusicPlayer::player();
    const auto& entry = player.playlists().at(static_cast<std::size_t>(row - 1));
    const bool playing =
        entry.id != SMMusicPlayer::kNoPlaylistId && entry.id == player.currentlyPlayingListId();
    return {row, entry.name, playing};
}

void SMMusicListPanelView::didSelectRow(int row) {
    // The heading and out-of-range rows do nothing.
    if (row <= 0 || row >= numberOfRows()) return;
    auto& player = SMMusicPlayer::player();
    player.playPlaylistWithId(player.playlists().at(static_cast<std::size_t>(row - 1)).id);
    // Redraws so the playing mark moves to the chosen row.
    reloadData();
}

void SMMusicListPanelView::reloadData() {
    // Clamps to 0..rows-visible. For example, with 12 rows, 5 visible and firstRow_ 9, it becomes
    // 7. With fewer rows than fit, max keeps it at 0.
    firstRow_ = std::clamp(firstRow_, 0, std::max(0, numberOfRows() - kVisibleRows));
    updatePaging();
    setNeedsDisplay();
}

void SMMusicListPanelView::page(int rows) {
    // May step out of range; reloadData clamps it at once.
    firstRow_ += rows;
    reloadData();
}

void SMMusicListPanelView::updatePaging() {
    // The paging buttons show only while the panel is shown and there are more rows than fit.
    // Their enabled state tracks whether rows remain above or below.
    const bool pages = shown_ && numberOfRows() > kVisibleRows;
    earlierButton_->setHidden(!pages);
    laterButton_->setHidden(!pages);
    earlierButton_->setEnabled(firstRow_ > 0);
    laterButton_->setEnabled(firstRow_ + kVisibleRows < numberOfRows());
}

void SMMusicListPanelView::tapped(platform::ui::Point point) {
    // The row under the tap, offset by the top visible row. For example, if rows were 50 high, y
    // 130 gives place 2, so row firstRow_+2.
    didSelectRow(firstRow_ + static_cast<int>(point.y / kRowHeight));
}

void SMMusicListPanelView::drawRect(GraphicsContext& context, const Rect& bounds) {
    context.setFillColor(music_look::kPanel);
    // The panel background is inset by 4 on each side.
    context.fillRoundedRect({4, 0, bounds.width - 8, bounds.height}, 10);
    const int rows = numberOfRows();
    // Stops at kVisibleRows or at the last row, whichever comes first.
    for (int place = 0; place < kVisibleRows && firstRow_ + place < rows; ++place) {
        const auto cell = cellForRow(firstRow_ + place);
        const double top = place * kRowHeight;
        // A divider goes above every visible row except the top one.
        if (place > 0) {
            context.setFillColor(music_look::kLine);
            context.fillRect({14, top, bounds.width - 28, 1});
        }
        // Only the heading cell has index 0, so it gets the caption and no title.
        if (cell.index == 0) {
            context.setFillColor(music_look::kCaption);
            context.drawText(platform::localizedString(kHeadingKey), {14, top + 13, 292, 18},
                             SMMusicMainPanelView::kCaptionFont, 14);
            continue;
        }
        context.setFillColor(cell.playing ? music_look::kPlaying : music_look::kText);
        context.drawText(cell.title, {14, top + 11, 250, 24}, SMMusicMainPanelView::kFont, 18);
        // A dot marks the playlist that is playing.
        if (cell.playing) context.fillEllipse({282, top + 16, 12, 12});
    }
}
