#pragma once

#include <map>
#include <string>
#include <vector>

#include "local_http_server.h"

namespace testing_support {

// The training-log service as far as Quenta uses it, on 127.0.0.1: it checks every envelope it
// receives (well-formed SOAP 1.1, the SOAPAction and content type, the operation and the order of
// its parameters, the account) and answers with recorded replies. What it found wrong is kept in
// `problems()`.
class FakeTrainingLogService {
  public:
    static constexpr const char* kNamespace = "http://www.veltrano.com/VLWebServices/";

    FakeTrainingLogService(std::string username, std::string password);

    std::string url() const { return server_.url("/vlwebservices/service.asmx"); }

    struct Call {
        std::string operation;
        std::vector<std::pair<std::string, std::string>> parameters;  // name, text, in order
        std::string parameter(const std::string& name) const;
    };
    std::vector<Call> calls() const;
    std::vector<std::string> problems() const;
    std::vector<ReceivedRequest> received() const { return server_.received(); }

  private:
    CannedReply answer(const ReceivedRequest& request);

    std::string username_;
    std::string password_;
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    std::vector<std::string> problems_;
    LocalHttpServer server_;
};

}  // namespace testing_support
