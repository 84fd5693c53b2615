#pragma once

// The application's audio session and the sound context the phrase player speaks through: set
// up so that the application's sounds play in the background and mix with the user's music.
// Class operations over the environment's audio session and audio output; main thread only.
class DeepSleepPreventer {
public:
    // Sets up the session (media playback, mixing with others, active) and opens the default
    // sound device with a new context. `audioDip` is only logged: the player dips the music
    // itself. Without a device the session stays active and no context exists.
    static void setUpAudioSession(bool audioDip);
    // Deactivates the session and sets it up again, with a new context.
    static void setAudioDipWithValue(bool audioDip);
    // The session's interruption listener: at the beginning of an interruption the session is
    // deactivated and the context suspended; at its end both are restored.
    static void openALInterruptionListener(int state);
    // Restores the session and the context after an interruption; nothing when there was none.
    static void applicationEnteredForground();
    static bool isInterrupted();
};
