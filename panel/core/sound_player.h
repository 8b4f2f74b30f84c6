#pragma once
// Sounds of the panel behind a small interface: the program plays them through Qt Multimedia,
// tests record what would have played. The alert sound and the silence item sit on top of it.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "panel/core/panel_settings.h"

namespace zelvo::panel {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts the file (until stopped when `loop`) and returns at once; a new sound replaces the
    // one playing. A file that cannot be played gives the panel's default sound; with no audio
    // device nothing sounds and nothing fails.
    virtual void play(const std::string& path, bool loop) = 0;
    // Stops whatever plays, a looping sound included.
    virtual void stop() = 0;
};

// For tests: remembers every call.
class RecordingSoundPlayer final : public SoundPlayer {
public:
    struct Played {
        std::string path;
        bool loop = false;
        friend bool operator==(const Played&, const Played&) = default;
    };

    void play(const std::string& path, bool loop) override { played_.push_back({path, loop}); }
    void stop() override { ++stops_; }

    const std::vector<Played>& played() const { return played_; }
    std::size_t stops() const { return stops_; }
    void clear() {
        played_.clear();
        stops_ = 0;
    }

private:
    std::vector<Played> played_;
    std::size_t stops_ = 0;
};

// The alert sound of the command handlers and the state of the silence item "&Wycisz", which is
// disabled at start and enabled by the handlers that raise an alert.
class SoundAlerts {
public:
    explicit SoundAlerts(SoundPlayer& player) : player_(player) {}

    // Plays the setting's file, looping when its loop box is on; an empty file name plays
    // nothing. Whether a sound was started.
    bool play(const SoundSetting& sound);
    // Only when the setting names a file: enables the silence item, then plays it.
    void playWhenSet(const SoundSetting& sound);

    bool silenceEnabled() const { return silenceEnabled_; }
    void enableSilence();
    // "&Wycisz": the item is disabled and whatever plays stops, a looping sound included.
    void silence();

    // Told whenever the silence item's state changes.
    void setListener(std::function<void()> listener) { listener_ = std::move(listener); }

private:
    void setSilenceEnabled(bool enabled);

    SoundPlayer& player_;
    bool silenceEnabled_ = false;
    std::function<void()> listener_;
};

}  // namespace zelvo::panel
