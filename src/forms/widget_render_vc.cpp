/*
 * Drives a grouped form table from a list of sections of items, keeping a grid of cell renderers
 * in cells_ that reloadData rebuilds from widgetSectionsArray_ and the editing flag. Every row
 * query, editing decision and the JSON model from content read that grid, so a change to the
 * sections shows only after reloadData; the editing operations call it themselves. Cells are
 * reused across rebuilds: a cell keeps its own item, or else one comes from the freeCells_ pool, a
 * leftover cell with the same reuse identifier, or the factory. User actions arrive as JSON
 * through handleAction, and notifications make the screen scroll to an editor or redraw.
 */
#include "forms/widget_render_vc.h"

#include <algorithm>
#include <cctype>

#include "forms/cell_render_factory.h"
#include "forms/ui_alerts.h"
#include "forms/widget_notifications.h"
#include "platform/environment.h"
#include "platform/ui/json_fields.h"

namespace {

constexpr const char* kHeaderInformationTitle = "Sharing and your training log";
constexpr const char* kHeaderInformationText =
    "Quenta can upload your finished activities to your Veltrano training log and announce them, "
    "with a link to the uploaded workout, on the social networks you connect.";

// The cast keeps negative char values out of std::toupper, which accepts only unsigned char values
// or EOF; each byte is converted on its own.
std::string upperCased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

SMWidgetRenderVC::SMWidgetRenderVC() {
    auto& notifications = *platform::env().notifications;
    // Both callbacks capture this; the tokens are members, so each subscription lasts only as long
    // as the screen holds its token.
    beginEditingObserver_ = notifications.addObserver(
        kWidgetFieldBeginEditing, [this](const platform::Notification& note) {
            // any_cast on a pointer yields null instead of throwing when the object holds another
            // type or nothing, so posts without an item are ignored.
            const auto* item = std::any_cast<std::shared_ptr<SMWidget>>(&note.object);
            if (!item || !*item) return;
            // The item is matched by identity across all sections, hidden rows included; an item
            // of another screen finds no path and nothing scrolls.
            if (auto path = getIndexPathForWidget(**item)) scrollTableView(*path);
        });
    refreshObserver_ = notifications.addObserver(
        kWidgetRefreshTableView, [this](const platform::Notification&) { refreshTableView(); });
}

SMWidgetRenderVC::~SMWidgetRenderVC() {
    // Dropping the tokens first stops callbacks from reaching a screen that is being destroyed.
    beginEditingObserver_.reset();
    refreshObserver_.reset();
    // isInstalled guards env() for a screen destroyed when no environment is present.
    if (platform::Environment::isInstalled())
        platform::env().notifications->post(kNotifStatusbarUnlock);
    for (const auto& held : widgetSectionsArray_) {
        for (const auto& item : held->widgetArray()) {
            // Only delegates that point at this screen are cleared; items delegated elsewhere keep
            // theirs.
            if (item->delegate() == this) item->setDelegate(nullptr);
        }
    }
}

SMWidgetSection* SMWidgetRenderVC::section(int index) const {
    // Any out-of-range index, negative ones included, gives null instead of touching the vector.
    if (index < 0 || index >= static_cast<int>(widgetSectionsArray_.size())) return nullptr;
    return widgetSectionsArray_[index].get();
}

void SMWidgetRenderVC::viewDidLoad() {
    auto& parms = widgetTableParms_;
    if (parms.rightButtonEnabled) {
        setRightButton(platform::ui::BarButtonItem{parms.rightButtonTxt, [this] {
                                                       // Open editors close before the screen acts.
                                                       platform::env().notifications->post(
                                                           kWidgetFieldSelected);
                                                       rightButtonPressed();
                                                   }});
    } else {
        setRightButton(std::nullopt);
    }
    if (parms.leftButtonEnabled) {
        setLeftButton(
            platform::ui::BarButtonItem{parms.leftButtonTxt, [this] { leftButtonPressed(); }});
    } else {
        setLeftButton(std::nullopt);
    }
    setTitle(parms.title);
    // The flag alone is not enough, a help key is required; the signpost is kept so the helpClose
    // action can close it.
    if (parms.helpEnabled && !parms.helpKey.empty()) {
        signpost_ =
            SMHelpSignPost::initWithView(*this, parms.helpKey, parms.helpTitle, parms.helpText);
        signpost_->slideIn();
    }
}

void SMWidgetRenderVC::viewWillAppear() {
    // Every appearance rebuilds the rows, so changes made while another screen was on top show up.
    reloadData();
}

void SMWidgetRenderVC::reloadData() {
    // Cells of the last build are gathered into one list, so any of them can be matched to any
    // item whatever its old section.
    std::vector<std::shared_ptr<SMAbstractCellRender>> previous;
    for (auto& row : cells_) previous.insert(previous.end(), row.begin(), row.end());
    cells_.clear();

    for (const auto& held : widgetSectionsArray_) {
        std::vector<std::shared_ptr<SMWidget>> visible;
        for (const auto& item : held->widgetArray()) {
            if (isRowVisible(*item)) visible.push_back(item);
        }
        // All flags are cleared first, hidden adding rows included, so only the last visible item
        // of each section is marked; a section with nothing visible has none marked.
        for (const auto& item : held->widgetArray()) item->setIsWidgetLastInSection(false);
        if (!visible.empty()) visible.back()->setIsWidgetLastInSection(true);

        std::vector<std::shared_ptr<SMAbstractCellRender>> rows;
        for (const auto& item : visible) {
            // An item that already has a delegate keeps it; only unassigned items route to this
            // screen.
            if (!item->delegate()) item->setDelegate(this);
            // A cell that already shows the item keeps it, so an open editor survives a reload.
            auto same = std::find_if(previous.begin(), previous.end(), [&](const auto& cell) {
                return cell && cell->currentWidget() == item;
            });
            std::shared_ptr<SMAbstractCellRender> cell;
            if (same != previous.end()) {
                cell = std::move(*same);
                previous.erase(same);
                cell->refreshDisplay();
            } else {
                // Otherwise a cell comes from the free pool, then from a leftover cell of the last
                // build with the same identifier, then from the factory; whichever is taken leaves
                // its source, so no cell serves two rows.
                auto free = freeCells_.find(item->cellIdentitifier());
                if (free == freeCells_.end()) {
                    auto reusable =
                        std::find_if(previous.begin(), previous.end(), [&](const auto& candidate) {
                            return candidate &&
                                   candidate->reuseIdentifier() == item->cellIdentitifier();
                        });
                    if (reusable != previous.end()) {
                        cell = std::move(*reusable);
                        previous.erase(reusable);
                    } else {
                        cell = SMCellRenderFactory::getCellRender(*item);
                    }
                } else {
                    cell = std::move(free->second);
                    freeCells_.erase(free);
                }
                // The factory may return null; such a row stays in the grid as an empty slot that
                // cellForRow reports as null and content shows with height 0.
                if (cell) cell->fillInCell(item);
            }
            rows.push_back(std::move(cell));
        }
        cells_.push_back(std::move(rows));
    }
    // Cells not reused this time go into the pool under their reuse identifier; the multimap holds
    // several per key.
    for (auto& cell : previous) {
        if (cell) freeCells_.emplace(cell->reuseIdentifier(), std::move(cell));
    }
    setNeedsDisplay();
}

int SMWidgetRenderVC::numberOfRowsInSection(int index) const {
    // Rows are counted from cells_, the visible rows only, so outside editing mode the adding rows
    // are out of range.
    if (index < 0 || index >= numberOfSections()) return 0;
    return static_cast<int>(cells_[index].size());
}

SMAbstractCellRender* SMWidgetRenderVC::cellForRow(SMIndexPath path) const {
    // A bad section also fails here, because numberOfRowsInSection gives 0 for it.
    if (path.row < 0 || path.row >= numberOfRowsInSection(path.section)) return nullptr;
    return cells_[path.section][path.row].get();
}

double SMWidgetRenderVC::heightForRow(SMIndexPath path) const {
    const auto* cell = cellForRow(path);
    return cell ? cell->getHeight() : 0;
}

std::shared_ptr<SMWidget> SMWidgetRenderVC::getWidgetWithIndexPath(SMIndexPath path) const {
    // Indexes widgetArray, not cells_: the two agree row by row because the only hidden rows are
    // the adding rows, which sit at the end of their section.
    const auto* held = section(path.section);
    if (!held || path.row < 0 || path.row >= static_cast<int>(held->widgetArray().size()))
        return nullptr;
    return held->widgetArray()[path.row];
}

std::optional<SMIndexPath> SMWidgetRenderVC::getIndexPathForWidget(const SMWidget& widget) const {
    for (int s = 0; s < static_cast<int>(widgetSectionsArray_.size()); ++s) {
        const auto& items = widgetSectionsArray_[s]->widgetArray();
        for (int r = 0; r < static_cast<int>(items.size()); ++r) {
            if (items[r].get() == &widget) return SMIndexPath{s, r};
        }
    }
    return std::nullopt;
}

void SMWidgetRenderVC::setEditing(bool editing) {
    // Items learn the mode before the rebuild, so cells filled in by reloadData already see it.
    editing_ = editing;
    for (const auto& held : widgetSectionsArray_) {
        for (const auto& item : held->widgetArray()) item->setIsTableInEditingMode(editing);
    }
    reloadData();
    refreshTableView();
}

SMEditingStyle SMWidgetRenderVC::editingStyleForRow(SMIndexPath path) const {
    if (!editing_) return SMEditingStyle::none;
    const auto item = getWidgetWithIndexPath(path);
    if (!item) return SMEditingStyle::none;
    if (item->isEditAddCell()) return SMEditingStyle::insert;
    const auto* held = section(path.section);
    // The count includes any adding rows: with a minimum of 2 and items [A, +], A offers no
    // Delete.
    const bool atMinimum =
        static_cast<int>(held->widgetArray().size()) == held->miniumwidgetcount();
    if (item->canEdit() && item->canDelete() && !atMinimum) return SMEditingStyle::remove;
    return SMEditingStyle::none;
}

bool SMWidgetRenderVC::shouldIndentWhileEditingRow(SMIndexPath path) const {
    const auto item = getWidgetWithIndexPath(path);
    return editing_ && item && (item->canEdit() || item->isEditAddCell());
}

bool SMWidgetRenderVC::canMoveRow(SMIndexPath path) const {
    const auto item = getWidgetWithIndexPath(path);
    return editing_ && item && item->canEdit() && item->canReorder();
}

bool SMWidgetRenderVC::moveRow(SMIndexPath from, SMIndexPath to) {
    // canMoveRow also requires editing mode and a real row; the target row is checked here only
    // from below and, further down, against the adding rows.
    if (!canMoveRow(from) || from.section != to.section || to.row < 0) return false;
    auto* held = section(from.section);
    auto& items = held->widgetArray();
    const auto firstAddRow = std::find_if(items.begin(), items.end(),
                                          [](const auto& item) { return item->isEditAddCell(); });
    // limit is the index of the first adding row, or the section size when there is none: for [A,
    // B, C, +] it is 3, so targets 0 to 2 are accepted.
    const int limit = static_cast<int>(firstAddRow - items.begin());
    // The moved row must end before the first adding row (counted without the moved row itself).
    if (to.row >= limit) {
        // The rebuild puts the dragged row back on screen where the items still have it.
        reloadData();
        return false;
    }
    if (from.row != to.row) {
        // The copied pointer keeps the item alive between erase and insert; moving row 0 to 2
        // turns [A, B, C, +] into [B, C, A, +].
        auto item = items[from.row];
        items.erase(items.begin() + from.row);
        items.insert(items.begin() + to.row, item);
    }
    // The table is rebuilt before the screen hears of the new order, so sectionReordered sees
    // cells that match the items.
    reloadData();
    sectionReordered(*held);
    return true;
}

bool SMWidgetRenderVC::commitDelete(SMIndexPath path) {
    // Going through editingStyleForRow repeats every check: editing mode, a real row, not an
    // adding row, edit and delete rights and the minimum count.
    if (editingStyleForRow(path) != SMEditingStyle::remove) return false;
    auto& items = section(path.section)->widgetArray();
    // The local pointer keeps the item alive after it leaves the section, for the widgetDeleted
    // call that follows the rebuild.
    auto item = items[path.row];
    items.erase(items.begin() + path.row);
    reloadData();
    widgetDeleted(*item);
    return true;
}

bool SMWidgetRenderVC::commitInsert(SMIndexPath path) {
    if (editingStyleForRow(path) != SMEditingStyle::insert) return false;
    // The adding row's cell handles this as one ordinary tap.
    tapRow(path);
    return true;
}

void SMWidgetRenderVC::tapRow(SMIndexPath path, int touchCount) {
    // A path without a cell, an empty slot included, is ignored.
    if (auto* cell = cellForRow(path)) cell->touchesEnded(touchCount);
}

void SMWidgetRenderVC::refreshTableView() {
    // Cells are redrawn as they stand, without rebuilding rows; after changing sections,
    // reloadData is needed instead.
    for (auto& row : cells_) {
        for (auto& cell : row) {
            if (cell) cell->refreshDisplay();
        }
    }
    setNeedsDisplay();
}

void SMWidgetRenderVC::cleanOutWidgetArrays() {
    // Cells stay until the next reloadData, so the old rows remain on screen until then; the
    // scroll target is dropped as its path may no longer exist.
    widgetSectionsArray_.clear();
    scrollPosition_.reset();
}

void SMWidgetRenderVC::addTempSubview(std::shared_ptr<platform::ui::View> view) {
    addSubview(std::move(view));
}

void SMWidgetRenderVC::removeTempSubview(const platform::ui::View* view) {
    removeSubview(view);
}

void SMWidgetRenderVC::scrollTableView(SMIndexPath toIndexPath, double) {
    // The padding is ignored; the path is only recorded for content to emit as scrollTo, and it
    // stays until cleanOutWidgetArrays.
    scrollPosition_ = toIndexPath;
    setNeedsDisplay();
}

SMAbstractCellRender* SMWidgetRenderVC::cellWithIdentifier(int identifier) const {
    // Linear search over shown cells; if identifiers repeat, the first match wins.
    for (const auto& row : cells_) {
        for (const auto& cell : row) {
            if (cell && cell->identifier() == identifier) return cell.get();
        }
    }
    return nullptr;
}

std::shared_ptr<platform::ui::View> SMWidgetRenderVC::viewWithIdentifier(int identifier) const {
    // Overlay views of the base controller take precedence over the custom views of rows.
    if (auto overlay = ViewController::viewWithIdentifier(identifier)) return overlay;
    for (const auto& row : cells_) {
        for (const auto& cell : row) {
            // Only cells now showing a custom view item are searched, so views of hidden rows are
            // not found.
            if (!cell || !cell->currentWidget() ||
                cell->currentWidget()->widgetType() != kWidgetCustomView) {
                continue;
            }
            const auto& view = cell->currentWidget()->customView();
            if (view && view->identifier() == identifier) return view;
        }
    }
    return nullptr;
}

void SMWidgetRenderVC::showHeaderInformation() {
    SMUIAlerts::showAlertWithTitle(kHeaderInformationTitle, kHeaderInformationText, "Ok");
}

nlohmann::json SMWidgetRenderVC::headerModel(int index) const {
    // index must be in range; content passes only section numbers below numberOfSections.
    const auto& held = *widgetSectionsArray_[index];
    // An image header wins over a text header; neither gives JSON null.
    if (held.sectionHeader()) return {{"image", *held.sectionHeader()}};
    if (!held.sectionHeaderTxt()) return nullptr;
    const auto& text = *held.sectionHeaderTxt();
    // The first section's header is 40 high and later ones 30; info marks the two headers that the
    // headerInfo action accepts.
    return {{"text", upperCased(text)},
            {"height", index == 0 ? 40 : 30},
            {"image", "section_header.png"},
            {"info", text == kShareHeader || text == kServiceAccountHeader}};
}

nlohmann::json SMWidgetRenderVC::content() const {
    auto sections = nlohmann::json::array();
    for (int s = 0; s < numberOfSections(); ++s) {
        const auto& held = *widgetSectionsArray_[s];
        auto rows = nlohmann::json::array();
        for (int r = 0; r < numberOfRowsInSection(s); ++r) {
            const auto* cell = cells_[s][r].get();
            // An empty slot still gets a row, so row numbers in the model match the table.
            nlohmann::json row =
                cell ? cell->viewModel() : nlohmann::json{{"kind", "none"}, {"height", 0}};
            const SMEditingStyle style = editingStyleForRow({s, r});
            row["editingControl"] = style == SMEditingStyle::remove   ? "delete"
                                    : style == SMEditingStyle::insert ? "insert"
                                                                      : "";
            row["indent"] = shouldIndentWhileEditingRow({s, r});
            row["canMove"] = canMoveRow({s, r});
            rows.push_back(std::move(row));
        }
        // Footers follow the header rule: image first, then text at height 40, else null.
        nlohmann::json footer = nullptr;
        if (held.sectionFooter()) {
            footer = {{"image", *held.sectionFooter()}};
        } else if (held.sectionFooterTxt()) {
            footer = {{"text", *held.sectionFooterTxt()}, {"height", 40}};
        }
        sections.push_back(
            {{"header", headerModel(s)}, {"footer", footer}, {"rows", std::move(rows)}});
    }
    nlohmann::json model = {{"kind", "form"},
                            {"editing", editing_},
                            {"lockScroll", widgetTableParms_.lockScroll},
                            {"background", "mainbackground.png"},
                            {"sections", std::move(sections)}};
    // A null scrollTo tells the view there is no target.
    model["scrollTo"] = scrollPosition_ ? nlohmann::json{{"section", scrollPosition_->section},
                                                         {"row", scrollPosition_->row}}
                                        : nlohmann::json();
    return model;
}

bool SMWidgetRenderVC::handleAction(const nlohmann::json& action, std::string& error) {
    // Missing fields default to empty or -1, and a -1 path fails every lookup below, so an action
    // without a row is refused instead of acting on row 0.
    const std::string op = platform::ui::fieldOr<std::string>(action, "op", "");
    const SMIndexPath path{platform::ui::fieldOr<int>(action, "section", -1),
                           platform::ui::fieldOr<int>(action, "row", -1)};
    // refuse returns false so that a branch can fill error and fail in one expression.
    const auto refuse = [&error](std::string reason) {
        error = std::move(reason);
        return false;
    };
    if (op == "tap") {
        if (!cellForRow(path)) return refuse("no such row");
        tapRow(path);
        return true;
    }
    // The || makes a refused commit fill error and return false.
    if (op == "delete") return commitDelete(path) || refuse("this row cannot be deleted");
    if (op == "insert") return commitInsert(path) || refuse("this row adds nothing");
    if (op == "move") {
        // A refused move is still an answer: the row went back where it came from.
        moveRow(path, {platform::ui::fieldOr<int>(action, "toSection", -1),
                       platform::ui::fieldOr<int>(action, "toRow", -1)});
        return true;
    }
    if (op == "cell") {
        // The cell is found by its renderer identifier, not by a row path; its own handler fills
        // error and decides the result.
        auto* cell = cellWithIdentifier(platform::ui::fieldOr<int>(action, "cell", -1));
        if (!cell) return refuse("no such cell");
        return cell->handleEvent(platform::ui::fieldOr<std::string>(action, "event", ""), action,
                                 error);
    }
    if (op == "headerInfo") {
        const auto* held = section(path.section);
        if (!held || !held->sectionHeaderTxt()) return refuse("no such header");
        const auto& text = *held->sectionHeaderTxt();
        // The same two headers that headerModel marks with info.
        if (text != kShareHeader && text != kServiceAccountHeader)
            return refuse("this header has no information");
        showHeaderInformation();
        return true;
    }
    if (op == "helpClose") {
        if (!signpost_) return refuse("no help is shown");
        signpost_->close();
        return true;
    }
    // Any other op, an empty one included, is refused with its name in the message.
    return refuse("unknown form action '" + op + "'");
}
