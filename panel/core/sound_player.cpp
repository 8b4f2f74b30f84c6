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

void SoundAlerts::enableWycisz1() {
    if (silenceEnabled_) return;
    silenceEnabled_ = true;
    if (listener_) listener_();
}

}  // namespace zelvo::panel
