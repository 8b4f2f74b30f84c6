#pragma once
// The panel's sounds through Qt Multimedia: WAVE files through QSoundEffect, any other file
// (the settings let the user pick MP3 and any file) through QMediaPlayer. A file that is missing
// or cannot be decoded gives the panel's own alert sound, compiled into the program. Without an
// audio device nothing sounds, nothing waits and nothing fails; notes go to standard error.
#include <QUrl>

#include <memory>
#include <string>

#include "panel/core/sound_player.h"

class QAudioOutput;
class QMediaPlayer;
class QSoundEffect;

namespace zelvo::panel {

class QtSoundPlayer final : public SoundPlayer {
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;
    QtSoundPlayer(const QtSoundPlayer&) = delete;
    QtSoundPlayer& operator=(const QtSoundPlayer&) = delete;

    void play(const std::string& path, bool loop) override;
    void stop() override;

    // The panel's own alert sound.
    static QUrl defaultSound();

    // What was asked for last (also after it ended or was stopped): its source, whether it
    // loops, and whether it went to the media player.
    QUrl source() const { return source_; }
    bool looping() const { return loop_; }
    bool throughMediaPlayer() const { return mediaActive_; }
    // Whether a sound is being played now.
    bool playing() const;

private:
    void playEffect(const QUrl& source, bool loop);
    void playMedia(const QUrl& source, bool loop);
    void stopAll();
    // The sound asked for could not be played: the default sound instead, once.
    void fallBack();

    // made on first use
    std::unique_ptr<QSoundEffect> effect_;
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> media_;

    QUrl source_;
    bool loop_ = false;
    bool mediaActive_ = false;
};

}  // namespace zelvo::panel
