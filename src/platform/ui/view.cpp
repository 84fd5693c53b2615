#include "platform/ui/view.h"

namespace platform::ui {

int nextObjectIdentifier() {
    static int next = 0;
    return ++next;
}

nlohmann::json View::toJson() const {
    nlohmann::json json = {{"kind", kind_}, {"frame", ui::toJson(frame_)}, {"hidden", hidden_}};
    describe(json);
    return json;
}

}  // namespace platform::ui
