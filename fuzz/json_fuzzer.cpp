// Feeds arbitrary JSON to every entity's reader of its JSON form (`updateWithDictionary`), as
// records read from the training-log service or a file are. A form that is refused says why and
// leaves the record as it was; a form that is taken in must write out again and read back to
// the same form, keeping every number it took in. Nothing is saved: the records are rolled back
// after each input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "data/core_data_context.h"
#include "data/json_writer.h"
#include "data/object_model.h"
#include "platform/test_environment.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// A number that was taken in is written out again, not dropped as null. Members naming an owner
// by uuid are not taken from the form at all.
void requireNumbersKept(const nlohmann::json& form, const nlohmann::json& written) {
    for (const auto& [key, value] : form.items()) {
        if (!value.is_number() || std::string_view(key).ends_with("Uuid")) continue;
        if (const auto found = written.find(key); found != written.end())
            require(!found->is_null());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::TestEnvironment environment;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto dictionary = nlohmann::json::parse(text, nullptr, false);
    if (dictionary.is_discarded()) return 0;
    const auto context = SMCoreDataContext::getSharedDataContext();
    for (const auto& entity : data::ObjectModel::shared().entities()) {
        const auto record = context->insertNewObject(entity.kind);
        const auto before = record->proxyForJson();
        std::string error;
        if (!record->updateWithDictionary(dictionary, &error)) {
            require(!error.empty());
            require(record->proxyForJson() == before);
            continue;
        }
        const auto written = SMJSONWriter().stringWithObject(record, &error);
        require(written.has_value());
        requireNumbersKept(dictionary, nlohmann::json::parse(*written));
        const auto again = context->insertNewObject(entity.kind);
        require(again->updateWithDictionary(nlohmann::json::parse(*written), &error));
        require(again->proxyForJson() == record->proxyForJson());
    }
    context->rollback();
    return 0;
}
