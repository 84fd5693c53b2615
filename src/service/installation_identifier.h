#pragma once

#include <string>

// An identifier of this installation, made once (a random UUID) and kept in the defaults, so it
// stays the same from one run to the next. Main thread.
std::string installationIdentifier();

inline constexpr const char* kInstallationIdentifierKey = "quenta_installation_identifier";
