#pragma once

#include <filesystem>
#include <memory>

#include "platform/environment.h"

namespace platform {

// The environment of a running program: the system clock, a run loop driven by the calling
// thread, defaults in `dataDirectory`, the wordings of `language`, OpenAL Soft for sound (closed
// until the audio set-up opens it), the user's music server (MPD; the
// music tab says so when it cannot be reached) and the machine's battery.
std::shared_ptr<Environment> makeSystemEnvironment(const std::filesystem::path& dataDirectory,
                                                   const std::string& language = "en");

}  // namespace platform
