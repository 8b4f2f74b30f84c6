#include "panel/core/sound_player.h"

namespace zelvo::panel {

bool SoundAlerts::play(const SoundSetting& sound) {
    if (sound.path.empty()) return false;
    player_.play(sound.path, sound.loop);
    return true;
}

void SoundAlerts::playWhenSet(const SoundSetting& sound) {
    if (sound.path.empty()) return;
    enableWycisz1();
    play(sound);
}

void SoundAlerts::enableWycisz1() { setSilenceEnabled(true); }

void SoundAlerts::Wycisz1Click() {
    setSilenceEnabled(false);
    player_.stop();
}

void SoundAlerts::setSilenceEnabled(bool enabled) {
    if (silenceEnabled_ == enabled) return;
    silenceEnabled_ = enabled;
    if (listener_) listener_();
}

}  // namespace zelvo::panel
