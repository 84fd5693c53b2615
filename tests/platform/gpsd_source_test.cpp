#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "location_test_support.h"
#include "platform/gpsd_source.h"
#include "platform/test_environment.h"
#include "test_paths.h"

namespace {

// A port on the loopback interface that nothing listens on just now.
int freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// gpsd fed by gpsfake with a recorded NMEA log, in a process group of its own so that stopping
// it takes gpsfake's gpsd down as well.
class GpsFake {
  public:
    explicit GpsFake(int port) : port_(port) {}
    ~GpsFake() { stop(); }

    void start() {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setpgid(0, 0);
            const std::string port = std::to_string(port_);
            ::execlp("gpsfake", "gpsfake", "-q", "-n", "-c", "0.01", "-P", port.c_str(),
                     QUENTA_TEST_FIXTURES "/bundg_zeus_9.log", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::setpgid(pid_, pid_);
    }

    void stop() {
        if (pid_ <= 0) return;
        ::kill(-pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // gpsfake's gpsd may outlive gpsfake by a moment; it is in the same group.
        for (int i = 0; i < 50 && ::kill(-pid_, 0) == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::kill(-pid_, SIGKILL);
        pid_ = -1;
    }

  private:
    int port_;
    pid_t pid_ = -1;
};

class GpsdSourceTest : public ::testing::Test {
  protected:
    bool runUntil(const std::function<bool()>& done) {
        return quenta_test::runUntil(environment.loop(), done, 20);
    }

    static bool mentions(const platform::Error& error, const std::string& text) {
        return error.description.find(text) != std::string::npos;
    }

    platform::TestEnvironment environment;
    quenta_test::CollectingDelegate delegate;
    int port = freeLoopbackPort();
    GpsFake gpsfake{port};
};

TEST_F(GpsdSourceTest, ReceivesFixesFromGpsdAndComesBackAfterARestart) {
    auto source = platform::GpsdSource::make({"127.0.0.1", std::to_string(port), 0.1, 0.4});
    EXPECT_EQ(source->description(), "gpsd:127.0.0.1:" + std::to_string(port));
    source->setDelegate(&delegate);
    source->startUpdatingLocation();

    // Nothing listens yet: one failure, however often the source tries again.
    ASSERT_TRUE(runUntil([&] { return !delegate.errors.empty(); }));
    EXPECT_TRUE(mentions(delegate.errors[0], "cannot be reached"))
        << delegate.errors[0].description;
    EXPECT_EQ(delegate.errors[0].code, platform::kLocationErrorLocationUnknown);

    gpsfake.start();
    ASSERT_TRUE(runUntil([&] { return delegate.updates.size() >= 5; })) << "no fixes from gpsfake";
    EXPECT_EQ(delegate.errors.size(), 1u);
    for (const auto& update : delegate.updates) {
        const auto& fix = update.location;
        // The boat on the IJsselmeer, as the log's GGA and RMC sentences put it.
        EXPECT_NEAR(fix.latitude, 52.85, 0.01);
        EXPECT_NEAR(fix.longitude, 5.31, 0.01);
        EXPECT_GT(fix.horizontalAccuracy, 0);
        EXPECT_LT(fix.horizontalAccuracy, 30);
        EXPECT_EQ(fix.timestamp, environment.clock().now());
    }
    // gpsd reports eph 11.4 m and epv 20.7 m for the log's HDOP and VDOP, and the altitude of
    // its 3-D fixes above mean sea level.
    const auto threeDimensional =
        std::find_if(delegate.updates.begin(), delegate.updates.end(),
                     [](const auto& u) { return u.location.verticalAccuracy > 0; });
    ASSERT_NE(threeDimensional, delegate.updates.end());
    EXPECT_NEAR(threeDimensional->location.horizontalAccuracy, 11.4, 0.5);
    EXPECT_NEAR(threeDimensional->location.verticalAccuracy, 20.7, 0.5);
    EXPECT_NEAR(threeDimensional->location.altitude, -4, 0.5);

    gpsfake.stop();
    ASSERT_TRUE(runUntil([&] { return delegate.errors.size() >= 2; }));
    EXPECT_TRUE(mentions(delegate.errors[1], "dropped the connection"))
        << delegate.errors[1].description;

    const std::size_t before = delegate.updates.size();
    gpsfake.start();
    ASSERT_TRUE(runUntil([&] { return delegate.updates.size() >= before + 3; }))
        << "no fixes after the restart";
    EXPECT_EQ(delegate.errors.size(), 2u);

    source->stopUpdatingLocation();
    const std::size_t atStop = delegate.updates.size();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    environment.loop().runUntilIdle();
    EXPECT_EQ(delegate.updates.size(), atStop);
}

}  // namespace
