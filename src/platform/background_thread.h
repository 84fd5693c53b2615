#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace platform {

// A job run on a thread of its own, for the few tasks the system does off the main thread
// (such as the data migration at launch). The thread's dictionary carries `name` as its thread
// name. Destroying the handle waits for the job to end.
class BackgroundThread {
public:
    static std::shared_ptr<BackgroundThread> start(std::string name, std::function<void()> work);
    ~BackgroundThread();
    BackgroundThread(const BackgroundThread&) = delete;
    BackgroundThread& operator=(const BackgroundThread&) = delete;

    // Waits for the job to end. Any thread but the job's own.
    void join();
    bool isFinished() const { return finished_.load(); }

private:
    BackgroundThread() = default;
    std::thread thread_;
    std::atomic<bool> finished_ = false;
};

}  // namespace platform
