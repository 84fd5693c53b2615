#pragma once

#include <functional>

namespace platform {

// The application's audio session: how its sounds meet other programs' sound. Linux has no such
// session, so this keeps the settings the system makes and delivers interruptions to the
// listener when the platform (or a test) reports one. Main thread only.
class AudioSession {
public:
    enum class Category { None, MediaPlayback };
    // 1: an interruption begins; 0: it ends.
    using InterruptionListener = std::function<void(int state)>;
    static constexpr int kBeginInterruption = 1;
    static constexpr int kEndInterruption = 0;

    // Installs the interruption listener; a later call replaces it.
    void initialize(InterruptionListener listener);
    void setCategory(Category category) { category_ = category; }
    void setMixWithOthers(bool mix) { mixWithOthers_ = mix; }
    void setActive(bool active);

    bool isInitialized() const { return static_cast<bool>(listener_); }
    Category category() const { return category_; }
    bool mixesWithOthers() const { return mixWithOthers_; }
    bool isActive() const { return active_; }
    // How often the session was deactivated, so a set-up done again can be told from one done once.
    int deactivationCount() const { return deactivations_; }

    // Tells the listener that an interruption begins or ends.
    void interrupt(int state);

private:
    InterruptionListener listener_;
    Category category_ = Category::None;
    bool mixWithOthers_ = false;
    bool active_ = false;
    int deactivations_ = 0;
};

}  // namespace platform
