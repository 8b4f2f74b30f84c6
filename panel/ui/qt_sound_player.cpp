#include "panel/ui/qt_sound_player.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>

#include <cstdio>

#include "panel/core/wave_file.h"

namespace zelvo::panel {

namespace {

bool isWave(const QString& path) {
    return QFileInfo(path).suffix().compare(QLatin1String("wav"), Qt::CaseInsensitive) == 0;
}

void note(const QString& text) { std::fprintf(stderr, "kivTarvisor64: %s\n", qPrintable(text)); }

}  // namespace

QtSoundPlayer::QtSoundPlayer() {
    // Qt's default media backend here (GStreamer) crashes while making a media player on a
    // machine without GStreamer's base plugins, which nothing installs; the FFmpeg backend's
    // libraries come with Qt Multimedia itself. Chosen before the first multimedia object.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

QtSoundPlayer::~QtSoundPlayer() = default;

QUrl QtSoundPlayer::defaultSound() { return QUrl(QStringLiteral("qrc:/sounds/alert.wav")); }

void QtSoundPlayer::play(const std::string& path, bool loop) {
    stopAll();
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile()) {
        // as the system did for a file it could not find: its default sound instead
        playEffect(defaultSound(), loop);
    } else if (isWave(file)) {
        if (isCompleteWaveFile(path)) {
            playEffect(QUrl::fromLocalFile(file), loop);
        } else {
            // Qt's loader would wait for the missing bytes for ever and hang the next sound
            note(QStringLiteral("not a complete WAVE file, the default sound instead: %1").arg(file));
            playEffect(defaultSound(), loop);
        }
    } else {
        playMedia(QUrl::fromLocalFile(file), loop);
    }
}

void QtSoundPlayer::stop() { stopAll(); }

bool QtSoundPlayer::playing() const {
    if (effect_ && effect_->isPlaying()) return true;
    return media_ && media_->playbackState() == QMediaPlayer::PlayingState;
}

void QtSoundPlayer::stopAll() {
    if (effect_) effect_->stop();
    if (media_) media_->stop();
}

void QtSoundPlayer::playEffect(const QUrl& source, bool loop) {
    source_ = source;
    loop_ = loop;
    mediaActive_ = false;
    // A new effect for every sound: one effect given one source after another can take a late
    // "ready" of the sample it left for the new one and then never say that the new one failed.
    // The old one may be the sender of the signal that brought us here: deleted later.
    if (effect_) effect_.release()->deleteLater();
    effect_ = std::make_unique<QSoundEffect>();
    // a file that cannot be decoded shows up here, after play() has returned
    QObject::connect(effect_.get(), &QSoundEffect::statusChanged, effect_.get(), [this] {
        if (effect_->status() == QSoundEffect::Error && !mediaActive_ && effect_->source() == source_)
            fallBack();
    });
    effect_->setSource(source);
    effect_->setLoopCount(loop ? QSoundEffect::Infinite : 1);
    effect_->play();
}

void QtSoundPlayer::playMedia(const QUrl& source, bool loop) {
    source_ = source;
    loop_ = loop;
    mediaActive_ = true;
    // the media player's audio thread cannot live without an output: it would crash
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        note(QStringLiteral("no audio output, not played: %1").arg(source.toLocalFile()));
        return;
    }
    if (!media_) {
        output_ = std::make_unique<QAudioOutput>();
        media_ = std::make_unique<QMediaPlayer>();
        media_->setAudioOutput(output_.get());
        QObject::connect(media_.get(), &QMediaPlayer::errorOccurred, media_.get(),
                         [this](QMediaPlayer::Error, const QString& text) {
                             note(QStringLiteral("sound not played: %1").arg(text));
                             if (mediaActive_ && media_->source() == source_) fallBack();
                         });
    }
    media_->setSource(source);
    media_->setLoops(loop ? QMediaPlayer::Infinite : QMediaPlayer::Once);
    media_->play();
}

void QtSoundPlayer::fallBack() {
    if (source_ == defaultSound()) return;  // the default itself failed: nothing more to try
    if (media_) media_->stop();
    playEffect(defaultSound(), loop_);
}

}  // namespace zelvo::panel
