#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/xml.h"

// The base of every record the service exchanges. A record is written as an element whose
// children are its fields and read back from a reply element. Records are plain values owned
// through shared_ptr; any one thread at a time.
class SoapObject {
  public:
    virtual ~SoapObject() = default;

    // The element name the record is written under by `serialize()`.
    virtual std::string typeName() const { return "SoapObject"; }
    // Fills the record from a reply element.
    virtual void initWithNode(const platform::xml::Node& node);
    // A new record of the same kind, filled from `node`.
    std::shared_ptr<SoapObject> newWithNode(const platform::xml::Node& node) const;

    std::string serialize() const { return serialize(typeName()); }
    std::string serialize(const std::string& name) const;
    virtual std::string serializeElements() const { return {}; }
    virtual std::string serializeAttributes() const { return {}; }

  protected:
    virtual std::shared_ptr<SoapObject> makeEmpty() const { return std::make_shared<SoapObject>(); }
};

// A list of records read from or written as consecutive elements.
class SoapArray : public SoapObject {
  public:
    using Items = std::vector<std::shared_ptr<SoapObject>>;

    std::string typeName() const override { return "SoapArray"; }
    const Items& items() const { return items_; }
    std::size_t count() const { return items_.size(); }
    const std::shared_ptr<SoapObject>& objectAtIndex(std::size_t index) const {
        return items_.at(index);
    }
    void addObject(std::shared_ptr<SoapObject> item) { items_.push_back(std::move(item)); }
    void removeAllObjects() { items_.clear(); }
    Items::const_iterator begin() const { return items_.begin(); }
    Items::const_iterator end() const { return items_.end(); }

  protected:
    Items items_;
};
