#include "platform/background_thread.h"

#include "platform/thread_dictionary.h"

namespace platform {

std::shared_ptr<BackgroundThread> BackgroundThread::start(std::string name, std::function<void()> work) {
    std::shared_ptr<BackgroundThread> handle(new BackgroundThread);
    handle->thread_ = std::thread([raw = handle.get(), name = std::move(name), work = std::move(work)] {
        ThreadDictionary::setThreadName(name);
        work();
        // Clear the dictionary here, while the job's objects can still reach their thread.
        ThreadDictionary::current().clear();
        raw->finished_ = true;
    });
    return handle;
}

BackgroundThread::~BackgroundThread() { join(); }

void BackgroundThread::join() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace platform
