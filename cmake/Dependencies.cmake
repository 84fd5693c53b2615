# Libraries the core links against. Every package named here is installed by scripts/setup.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(SQLiteCpp REQUIRED)
pkg_check_modules(GEOGRAPHICLIB REQUIRED IMPORTED_TARGET geographiclib)
pkg_check_modules(VIPS REQUIRED IMPORTED_TARGET vips-cpp)
pkg_check_modules(LIBGPS REQUIRED IMPORTED_TARGET libgps)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)

set(QUENTA_CORE_LIBRARIES
    Threads::Threads
    OpenSSL::Crypto
    nlohmann_json::nlohmann_json
    ICU::uc ICU::i18n
    SQLiteCpp
    PkgConfig::GEOGRAPHICLIB
    PkgConfig::VIPS
    PkgConfig::LIBGPS
    PkgConfig::LIBXML2
    PkgConfig::HTTPLIB
    CURL::libcurl
    ZLIB::ZLIB)

# Sound: OpenAL Soft plays the phrase clips, libsndfile reads them.
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
list(APPEND QUENTA_CORE_LIBRARIES PkgConfig::OPENAL PkgConfig::SNDFILE)

# Music: the user's music server, reached through libmpdclient.
pkg_check_modules(MPDCLIENT REQUIRED IMPORTED_TARGET libmpdclient)
list(APPEND QUENTA_CORE_LIBRARIES PkgConfig::MPDCLIENT)
