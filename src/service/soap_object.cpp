/*
 * Defines SoapValue equality, the keyed lookup and insertion that keep each SoapDictionary key
 * unique, and record building, where newWithNode pairs the virtual makeEmpty with initWithNode.
 */
#include "service/soap_object.h"

#include "service/soap_value.h"

bool SoapValue::operator==(const SoapValue& other) const {
    // Variant equality: both sides must hold the same alternative, and a shared_ptr record
    // compares by pointer, not by its contents.
    return value == other.value;
}

const SoapValue* findEntry(const SoapDictionary& dictionary, const std::string& key) {
    for (const auto& entry : dictionary) {
        if (entry.key == key) return &entry.value;
    }
    return nullptr;
}

void setEntry(SoapDictionary& dictionary, const std::string& key, SoapValue value) {
    // A linear scan, so a replaced key keeps its position in insertion order; only an unknown key
    // is appended.
    for (auto& entry : dictionary.entries()) {
        if (entry.key == key) {
            entry.value = std::move(value);
            return;
        }
    }
    dictionary.push_back(SoapEntry{key, std::move(value)});
}

void SoapObject::initWithNode(const platform::xml::Node&) {}

std::shared_ptr<SoapObject> SoapObject::newWithNode(const platform::xml::Node& node) const {
    auto record = makeEmpty();
    record->initWithNode(node);
    return record;
}

std::string SoapObject::serialize(const std::string& name) const {
    // Attributes follow the name directly, so a non-empty serializeAttributes() must begin with a
    // space; e.g. name "Item" with elements "<a>1</a>" gives "<Item><a>1</a></Item>".
    return "<" + name + serializeAttributes() + ">" + serializeElements() + "</" + name + ">";
}
