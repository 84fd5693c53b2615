#pragma once

#include <string>

#include "service/soap_value.h"

// One named argument of an operation, in the order the operation lists them.
class SoapParameter {
  public:
    SoapParameter(std::string name, SoapValue value)
        : name_(std::move(name)), value_(std::move(value)) {}

    const std::string& name() const { return name_; }
    const SoapValue& value() const { return value_; }
    bool null() const { return value_.isNothing(); }
    // The element that carries the argument in the envelope body.
    std::string xml() const;

  private:
    std::string name_;
    SoapValue value_;
};
