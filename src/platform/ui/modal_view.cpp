#include "platform/ui/modal_view.h"

#include "platform/ui/application.h"

namespace platform::ui {

ModalView::ModalView(std::string title, std::vector<std::string> buttons)
    : identifier_(platform::ui::nextObjectIdentifier()), title_(std::move(title)), buttons_(std::move(buttons)) {}

void ModalView::show() {
    Application::shared().presentModal(shared_from_this());
}

bool ModalView::isVisible() const {
    return Application::shared().isPresented(this);
}

void ModalView::dismiss() {
    Application::shared().dismissModal(this);
}

void ModalView::clickButtonAtIndex(int index) {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) return;
    // The delegate may show another modal or drop its own reference to this one.
    auto self = shared_from_this();
    dismiss();
    notifyDelegate(index);
}

}  // namespace platform::ui
