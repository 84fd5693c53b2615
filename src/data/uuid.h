#pragma once

#include <string>

// Identifiers of stored records.
class SMUUID {
public:
    // A fresh random 128-bit identifier (version 4) in the canonical form: 36 characters,
    // upper-case hexadecimal digits in groups 8-4-4-4-12 separated by hyphens.
    static std::string GetUUID();
};
