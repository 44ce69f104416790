#include "platform/sys/Sound.h"

#include "platform/sys/Settings.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>

namespace sys {

namespace {

SoundRecorder *&activeRecorder()
{
    static SoundRecorder *recorder = nullptr;
    return recorder;
}

// Players live as long as the application, parented to it, so that a sound
// keeps playing after the call returns.
QSoundEffect *effectFor(const QString &path)
{
    static QHash<QString, QSoundEffect *> effects;
    QSoundEffect *&effect = effects[path];
    if (!effect) {
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(QUrl::fromLocalFile(path));
    }
    return effect;
}

QMediaPlayer *mediaPlayer()
{
    static QMediaPlayer *player = nullptr;
    if (!player) {
        player = new QMediaPlayer(QCoreApplication::instance());
        player->setAudioOutput(new QAudioOutput(player));
    }
    return player;
}

} // namespace

SoundRecorder::SoundRecorder() : m_previous(activeRecorder())
{
    activeRecorder() = this;
}

SoundRecorder::~SoundRecorder()
{
    activeRecorder() = m_previous;
}

QString soundPath(const QString &fileName)
{
    QString name = fileName;
    name.replace(u'\\', u'/');
    while (name.startsWith(u'/'))
        name.remove(0, 1);
    if (name.isEmpty())
        return {};
    QFileInfo file(QDir(programFolder()).filePath(name));
    // The station's sounds ship as WAV, which plays with nothing installed
    // beyond Qt's own libraries; a sound named with another ending (the
    // laboratory's alarm is named as an mp3) plays the WAV of its name when
    // no file of that ending is there.
    if (!file.isFile() && file.suffix().compare(QStringLiteral("wav"), Qt::CaseInsensitive) != 0)
        file.setFile(file.dir().filePath(file.completeBaseName() + QStringLiteral(".wav")));
    return file.isFile() ? file.absoluteFilePath() : QString();
}

void PlaySound(const QString &fileName)
{
    if (SoundRecorder *recorder = activeRecorder()) {
        recorder->m_played << fileName;
        return;
    }
    if (!QCoreApplication::instance())
        return;
    const QString path = soundPath(fileName);
    if (path.isEmpty())
        return;
    // A computer without a sound output (no sound card, a remote session, a
    // missing sound server) hears nothing, and Qt's media players end the
    // program there instead of failing: the notice stays silent.
    if (QMediaDevices::audioOutputs().isEmpty())
        return;
    if (path.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive)) {
        QSoundEffect *effect = effectFor(path);
        if (effect->status() != QSoundEffect::Error)
            effect->play();
        return;
    }
    QMediaPlayer *player = mediaPlayer();
    player->stop();
    player->setSource(QUrl::fromLocalFile(path));
    player->play();
}

} // namespace sys
