# Libraries the core links against. Every package named here is installed by scripts/setup.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(SQLiteCpp REQUIRED)
pkg_check_modules(GEOGRAPHICLIB REQUIRED IMPORTED_TARGET geographiclib)
pkg_check_modules(VIPS REQUIRED IMPORTED_TARGET vips-cpp)
find_package(CURL REQUIRED)
find_package(LibXml2 REQUIRED)
find_package(ZLIB REQUIRED)

set(QUENTA_CORE_LIBRARIES
    Threads::Threads
    OpenSSL::Crypto
    nlohmann_json::nlohmann_json
    ICU::uc ICU::i18n
    SQLiteCpp
    PkgConfig::GEOGRAPHICLIB
    PkgConfig::VIPS
    CURL::libcurl
    LibXml2::LibXml2
    ZLIB::ZLIB)

# The local HTTP servers the service tests start.
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
