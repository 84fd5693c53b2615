#pragma once

#include <iosfwd>

namespace cli {

// What a command needs of the activity store.
enum class StoreUse { Read, Write };

// True when the store of the installed environment can serve `use`. Otherwise tells on `err`
// why, and what the user can do about it, and returns false: the command stops there.
bool storeUsable(StoreUse use, std::ostream& err);
// After a command's reads: false, telling why on `err`, when one of them failed, so that a
// partial answer never passes for a whole one.
bool storeReadsSucceeded(std::ostream& err);
// What the user can do about a store that cannot be used, to follow the reason.
const char* storeAdvice();

}  // namespace cli
