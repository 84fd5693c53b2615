#pragma once

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "test_paths.h"

namespace formats_test {

// The schema file of that name that scripts/setup put in place; empty when it is missing.
inline std::filesystem::path schemaFile(const std::string& name) {
    const auto file = std::filesystem::path(QUENTA_TEST_SCHEMAS) / name;
    return std::filesystem::exists(file) ? file : std::filesystem::path();
}

// Appends what libxml2's schema code reports to the std::string `context`.
inline void collectProblem(void* context, const char* format, ...) {
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    *static_cast<std::string*>(context) += line;
}

// Whether `document` is valid against the XML schema in `schema`; `problems` collects what the
// validator says.
inline bool validAgainst(const std::filesystem::path& schema, const std::string& document,
                         std::string& problems) {
    problems.clear();
    std::unique_ptr<xmlSchemaParserCtxt, decltype(&xmlSchemaFreeParserCtxt)> parser(
        xmlSchemaNewParserCtxt(schema.c_str()), &xmlSchemaFreeParserCtxt);
    xmlSchemaSetParserErrors(parser.get(), collectProblem, collectProblem, &problems);
    std::unique_ptr<xmlSchema, decltype(&xmlSchemaFree)> compiled(xmlSchemaParse(parser.get()),
                                                                  &xmlSchemaFree);
    if (!compiled) return false;
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(document.data(), static_cast<int>(document.size()), nullptr, nullptr,
                      XML_PARSE_NONET),
        &xmlFreeDoc);
    if (!doc) {
        problems = "not well-formed";
        return false;
    }
    std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> validator(
        xmlSchemaNewValidCtxt(compiled.get()), &xmlSchemaFreeValidCtxt);
    xmlSchemaSetValidErrors(validator.get(), collectProblem, collectProblem, &problems);
    return xmlSchemaValidateDoc(validator.get(), doc.get()) == 0;
}

// Validates against the schema when scripts/setup provided it; skips the test otherwise.
#define EXPECT_VALID_AGAINST_SCHEMA(name, document)                                      \
    do {                                                                                 \
        const auto schema = formats_test::schemaFile(name);                              \
        if (schema.empty()) GTEST_SKIP() << name << " is missing: run scripts/setup";    \
        std::string problems;                                                            \
        EXPECT_TRUE(formats_test::validAgainst(schema, document, problems)) << problems; \
    } while (false)

}  // namespace formats_test
