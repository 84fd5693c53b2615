#pragma once

#include <memory>
#include <string>

#include "service/soap_object.h"
#include "service/vlpub_person_base.h"
#include "service/vlpub_workout.h"

// A list of records of one type, read from the element children of a reply element and written
// as one element per item under the item type's name.
template <typename Item>
class VLPUBArrayOf : public SoapArray {
  public:
    void initWithNode(const platform::xml::Node& node) override {
        items_.clear();
        for (const auto& child : node.children()) {
            // Blanks between the items are text nodes, not items.
            if (child.kind() == platform::xml::NodeKind::Element)
                items_.push_back(Item().newWithNode(child));
        }
    }
    std::string serializeElements() const override {
        std::string text;
        for (const auto& item : items_) text += item->serialize(Item().typeName());
        return text;
    }

  protected:
    std::shared_ptr<SoapObject> makeEmpty() const override {
        return std::make_shared<VLPUBArrayOf<Item>>();
    }
};

class VLPUBArrayOfWorkout final : public VLPUBArrayOf<VLPUBWorkout> {
  public:
    std::string typeName() const override { return "ArrayOfWorkout"; }

  protected:
    std::shared_ptr<SoapObject> makeEmpty() const override {
        return std::make_shared<VLPUBArrayOfWorkout>();
    }
};

class VLPUBArrayOfPersonBase final : public VLPUBArrayOf<VLPUBPersonBase> {
  public:
    std::string typeName() const override { return "ArrayOfPersonBase"; }

  protected:
    std::shared_ptr<SoapObject> makeEmpty() const override {
        return std::make_shared<VLPUBArrayOfPersonBase>();
    }
};
