#pragma once

#include <string>

// Table-wide parameters of a form: the navigation title and buttons, the help panel and whether
// the table scrolls. Everything starts cleared.
struct SMWidgetTableParms {
    std::string title;
    bool leftButtonEnabled = false;
    std::string leftButtonTxt;
    bool rightButtonEnabled = false;
    std::string rightButtonTxt;
    bool helpEnabled = false;
    std::string helpKey;
    std::string helpTitle;
    std::string helpText;
    bool lockScroll = false;
};
