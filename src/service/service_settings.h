#pragma once

#include <string>

// Where the training-log service lives. Each is an application setting with the default below,
// so a test or an installation can point Quenta at another server.
inline constexpr const char* kServiceEndpointKey = "veltrano_service_endpoint";
inline constexpr const char* kServiceNamespaceKey = "veltrano_service_namespace";
inline constexpr const char* kApiHostKey = "veltrano_api_host";

inline constexpr const char* kDefaultServiceEndpoint =
    "https://www.veltrano.com/vlwebservices/service.asmx";
inline constexpr const char* kDefaultServiceNamespace = "http://www.veltrano.com/VLWebServices/";
inline constexpr const char* kDefaultApiHost = "api.veltrano.com";

// Why a request carrying the account was not sent to a plain-HTTP address of another machine.
inline constexpr const char* kCredentialsNeedHttpsMessage =
    "Credentials are sent over HTTPS only (plain HTTP only to this machine)";

// The setting's value from the installed environment's defaults, else its default.
std::string serviceSetting(const char* key, const char* fallback);
