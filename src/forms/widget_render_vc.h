#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "forms/abstract_cell_render.h"
#include "forms/widget_section.h"
#include "forms/widget_table_parms.h"
#include "platform/notification_center.h"
#include "platform/ui/help_sign_post.h"
#include "platform/ui/view_controller.h"

struct SMIndexPath {
    int section = 0;
    int row = 0;
    bool operator==(const SMIndexPath&) const = default;
};

enum class SMEditingStyle { none, remove, insert };

// The base of every form screen: a grouped table over `widgetSectionsArray` with one cell per
// visible item, an editing mode (delete, move, rows for adding entries) and the routing of every
// user action to the screen through the items' delegate (this screen unless the screen sets
// another). Rows for adding entries (`isEditAddCell`) exist only in editing mode and stay at the
// end of their section. The table shows what `reloadData` last built; editing operations rebuild
// it themselves. Main thread only.
class SMWidgetRenderVC : public platform::ui::ViewController, public WidgetDelegate {
  public:
    static constexpr const char* kShareHeader = "Share Activity On The Internet";
    static constexpr const char* kServiceAccountHeader = "Veltrano Account";

    SMWidgetRenderVC();
    ~SMWidgetRenderVC() override;

    std::vector<std::shared_ptr<SMWidgetSection>>& widgetSectionsArray() {
        return widgetSectionsArray_;
    }
    SMWidgetTableParms& widgetTableParms() { return widgetTableParms_; }
    const std::shared_ptr<SMHelpSignPost>& signpost() const { return signpost_; }

    // Operations the screen provides; the defaults do nothing.
    virtual void widgetDeleted(SMWidget&) {}
    virtual void sectionReordered(SMWidgetSection&) {}
    virtual void leftButtonPressed() {}
    virtual void rightButtonPressed() {}

    // Rebuilds the rows from the description and fills their cells.
    void reloadData();
    int numberOfSections() const { return static_cast<int>(cells_.size()); }
    int numberOfRowsInSection(int section) const;
    // The cell showing a row, or none outside the table.
    SMAbstractCellRender* cellForRow(SMIndexPath path) const;
    double heightForRow(SMIndexPath path) const;

    std::shared_ptr<SMWidget> getWidgetWithIndexPath(SMIndexPath path) const;
    std::optional<SMIndexPath> getIndexPathForWidget(const SMWidget& widget) const;

    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing);
    SMEditingStyle editingStyleForRow(SMIndexPath path) const;
    bool shouldIndentWhileEditingRow(SMIndexPath path) const;
    bool canMoveRow(SMIndexPath path) const;
    // Moves a row as the user dragged it. Returns false, leaving everything in place, when the
    // target is in another section or on or below the section's rows for adding entries.
    bool moveRow(SMIndexPath from, SMIndexPath to);
    // A confirmed Delete. Returns false when the row offers no Delete control.
    bool commitDelete(SMIndexPath path);
    // The Insert control of a row for adding entries: the same as a tap on the row.
    bool commitInsert(SMIndexPath path);
    void tapRow(SMIndexPath path, int touchCount = 1);

    void refreshTableView();
    void cleanOutWidgetArrays();
    void addTempSubview(std::shared_ptr<platform::ui::View> view) override;
    void removeTempSubview(const platform::ui::View* view) override;
    void scrollTableView(SMIndexPath toIndexPath, double bottomPadding = 0);
    // The row last scrolled to the top, if any.
    const std::optional<SMIndexPath>& scrollPosition() const { return scrollPosition_; }

    void viewDidLoad() override;
    void viewWillAppear() override;
    // Overlay views and the views of the rows shown (custom view items).
    std::shared_ptr<platform::ui::View> viewWithIdentifier(int identifier) const override;
    nlohmann::json content() const override;
    bool handleAction(const nlohmann::json& action, std::string& error) override;

  private:
    bool isRowVisible(const SMWidget& widget) const { return editing_ || !widget.isEditAddCell(); }
    SMWidgetSection* section(int index) const;
    nlohmann::json headerModel(int index) const;
    void showHeaderInformation();
    SMAbstractCellRender* cellWithIdentifier(int identifier) const;

    std::vector<std::shared_ptr<SMWidgetSection>> widgetSectionsArray_;
    SMWidgetTableParms widgetTableParms_;
    std::shared_ptr<SMHelpSignPost> signpost_;
    std::vector<std::vector<std::shared_ptr<SMAbstractCellRender>>> cells_;
    std::multimap<std::string, std::shared_ptr<SMAbstractCellRender>> freeCells_;
    bool editing_ = false;
    std::optional<SMIndexPath> scrollPosition_;
    platform::ObserverToken beginEditingObserver_;
    platform::ObserverToken refreshObserver_;
};
