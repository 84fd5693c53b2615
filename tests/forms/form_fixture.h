/*
 * Supplies the pieces the form tests build on. RecordingForm turns each controller callback into a
 * line of text in events. The make helpers build rows with the flags the list screens use.
 * FormTest owns a test environment and one RecordingForm: tests add sections through addSection,
 * call show to run the view-loading steps, and use record to collect notifications by the label of
 * the widget they carry.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/widget_render_vc.h"
#include "platform/test_environment.h"

// A form screen that records what the controller tells it.
class RecordingForm : public SMWidgetRenderVC {
  public:
    // One line per callback, in call order, each a verb followed by the item's main label, for
    // example "deleted Loose".
    std::vector<std::string> events;

    void widgetValueChanged(SMWidget& item) override { events.push_back("changed " + label(item)); }
    void widgetValueSelected(SMWidget& item) override {
        events.push_back("selected " + label(item));
    }
    void widgetOptionValueChange(SMWidget& item) override {
        events.push_back("option " + label(item));
    }
    void widgetDeleted(SMWidget& item) override { events.push_back("deleted " + label(item)); }
    // The line lists the section's labels after the move, each followed by a comma, so moving A to
    // the end of A, B, C reads "reordered B,C,A,".
    void sectionReordered(SMWidgetSection& section) override {
        std::string order;
        for (const auto& item : section.widgetArray()) order += label(*item) + ",";
        events.push_back("reordered " + order);
    }
    void rightButtonPressed() override { events.push_back("right"); }
    void leftButtonPressed() override { events.push_back("left"); }

    static std::string label(const SMWidget& item) { return item.mainLabel(); }
};

inline std::shared_ptr<SMWidget> makeItem(int type, const std::string& label) {
    auto item = SMWidget::initWithType(type);
    item->setMainLabel(label);
    return item;
}

// An editable, deletable, movable row as the list screens make them.
inline std::shared_ptr<SMWidget> makeListRow(const std::string& label) {
    auto item = makeItem(kWidgetSmallSelect, label);
    item->setCanEdit(true);
    item->setCanDelete(true);
    item->setCanReorder(true);
    return item;
}

// A row flagged as the edit-add cell, which the controller lists only in editing mode.
inline std::shared_ptr<SMWidget> makeAddRow(const std::string& label) {
    auto item = makeItem(kWidgetSmallSelect, label);
    item->setIsEditAddCell(true);
    return item;
}

class FormTest : public ::testing::Test {
  protected:
    platform::TestEnvironment environment;
    std::shared_ptr<RecordingForm> form = std::make_shared<RecordingForm>();

    // The items are moved into a new section appended after any earlier ones, so the first call
    // makes section 0; minimum goes to setMiniumwidgetcount unchanged.
    std::shared_ptr<SMWidgetSection> addSection(std::vector<std::shared_ptr<SMWidget>> items,
                                                int minimum = 0) {
        auto section = std::make_shared<SMWidgetSection>();
        section->widgetArray() = std::move(items);
        section->setMiniumwidgetcount(minimum);
        form->widgetSectionsArray().push_back(section);
        return section;
    }

    void show() {
        // Loads the view before announcing that it will appear, the order a screen sees when it is
        // shown.
        form->loadViewIfNeeded();
        form->viewWillAppear();
    }

    // Every notification of `name` posted from now on, by object label ("" for none).
    std::shared_ptr<std::vector<std::string>> record(const std::string& name) {
        auto seen = std::make_shared<std::vector<std::string>>();
        tokens_.push_back(environment.environment().notifications->addObserver(
            name, [seen](const platform::Notification& note) {
                // The pointer form of std::any_cast yields null instead of throwing when the
                // object is not a widget pointer, so a notification without a widget records an
                // empty label.
                const auto* item = std::any_cast<std::shared_ptr<SMWidget>>(&note.object);
                seen->push_back(item ? (*item)->mainLabel() : "");
            }));
        return seen;
    }

  private:
    // Holds each observer token for as long as the fixture lives.
    std::vector<platform::ObserverToken> tokens_;
};
