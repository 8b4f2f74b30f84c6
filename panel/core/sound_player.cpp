/*
 * Plays alert sounds through the injected SoundPlayer and tracks whether the silence item is
 * enabled. The listener is called only when that state actually flips.
 */
#include "panel/core/sound_player.h"

namespace zelvo::panel {

bool SoundAlerts::play(const SoundSetting& sound) {
    if (sound.path.empty()) return false;
    player_.play(sound.path, sound.loop);
    return true;
}

void SoundAlerts::playWhenSet(const SoundSetting& sound) {
    if (sound.path.empty()) return;
    // The silence item is enabled before the sound starts.
    enableSilence();
    play(sound);
}

void SoundAlerts::enableSilence() { setSilenceEnabled(true); }

void SoundAlerts::silence() {
    setSilenceEnabled(false);
    player_.stop();
}

void SoundAlerts::setSilenceEnabled(bool enabled) {
    // A call with the state already held does not call the listener, so two alerts in a row notify
    // once.
    if (silenceEnabled_ == enabled) return;
    silenceEnabled_ = enabled;
    if (listener_) listener_();
}

}  // namespace zelvo::panel
