/*
 * Builds the music settings form. The two switches and two pickers are bound to profile
 * preferences through the preference form. The server address is a free text row handled here and
 * written to application-wide defaults. Playlists and songs are read from the music player once,
 * when the screen is built, and kept in the picker closures as ids parallel to the row labels.
 */
#include "settings/music_vc.h"

#include <algorithm>

#include "dashboard/music_player.h"
#include "data/sm_defaults.h"
#include "forms/ui_alerts.h"
#include "platform/environment.h"
#include "platform/mpd_music_player.h"

namespace {

// The rows of a choice by stored identifier: the row whose identifier the stored text names,
// else the first.
int rowOfIdentifier(const std::vector<std::uint64_t>& ids, const std::string& stored) {
    // Any text that names no listed identifier maps to row 0.
    const auto id = SMMusicPlayer::identifierFromText(stored);
    const auto found = std::find(ids.begin(), ids.end(), id);
    return found == ids.end() ? 0 : static_cast<int>(found - ids.begin());
}

}  // namespace

SMMusicVC::SMMusicVC() : SMPreferenceFormVC(kTitleKey) {
    auto section = addSection(kSectionKey);
    addSwitch(*section, 1, kStartWithTimerKey, SMDefaults::kStartWithTimerStart);
    addSwitch(*section, 2, kShuffleKey, SMDefaults::kShuffle);

    std::vector<std::string> playlistNames;
    std::vector<std::uint64_t> playlistIds;
    // Names and ids are pushed together, so row i of the picker and `playlistIds[i]` describe the
    // same playlist.
    for (const auto& entry : SMMusicPlayer::player().playlists()) {
        playlistNames.push_back(entry.name);
        playlistIds.push_back(entry.id);
    }
    addListPicker(
        *section, 3, kPlaylistKey, SMDefaults::kPlaylist, playlistNames,
        [playlistIds](int row) { return std::to_string(playlistIds.at(row)); },
        [playlistIds](const std::string& stored) { return rowOfIdentifier(playlistIds, stored); });

    // Row 0 is the "no power song" choice, given id 0 so that the ids stay aligned with the rows.
    std::vector<std::string> songNames{platform::localizedString(kNoPowerSongKey)};
    std::vector<std::uint64_t> songIds{0};
    for (const auto& song : SMMusicPlayer::player().musicPlayer().songs()) {
        songNames.push_back(song.artist.empty() ? song.title : song.title + " – " + song.artist);
        songIds.push_back(song.persistentId);
    }
    addListPicker(
        *section, 4, kPowerSongKey, SMDefaults::kPowersong, songNames,
        [songIds](int row) { return row == 0 ? std::string() : std::to_string(songIds.at(row)); },
        [songIds](const std::string& stored) { return rowOfIdentifier(songIds, stored); });

    // This row is not registered with `addSwitch` or `addListPicker`, so it has no binding and
    // `widgetValueChanged` handles it itself.
    server_ = SMWidget::initWithType(kWidgetEditText);
    server_->setMainLabel(platform::localizedString(kServerKey));
    server_->setPlaceHolder(platform::localizedString(kServerPlaceholderKey));
    server_->setDataType(kDataTypeText);
    server_->setCanEditValue(true);
    server_->setTag(5);
    server_->setValue(
        platform::env().defaults->stringForKey(platform::kMusicServerAddressKey).value_or(""));
    section->widgetArray().push_back(server_);
    // The address is typed in place, which text rows allow in editing mode.
    setEditing(true);
}

void SMMusicVC::widgetValueChanged(SMWidget& widget) {
    // All other rows go through the base class bindings.
    if (&widget != server_.get()) {
        SMPreferenceFormVC::widgetValueChanged(widget);
        return;
    }
    auto& defaults = *platform::env().defaults;
    // A text that does not parse as a server address is not saved. The row shows the saved address
    // again after the alert.
    if (!platform::parseMpdAddress(widget.value())) {
        SMUIAlerts::showAlertWithTitle(platform::localizedString(kServerInvalidTitleKey),
                                       platform::localizedString(kServerInvalidMessageKey),
                                       platform::localizedString(kServerInvalidButtonKey));
        widget.setValue(defaults.stringForKey(platform::kMusicServerAddressKey).value_or(""));
        refreshTableView();
        return;
    }
    defaults.setString(platform::kMusicServerAddressKey, widget.value());
    defaults.synchronize();
}
