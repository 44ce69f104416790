#pragma once

// The notification sounds of the station: WAV files beside the program,
// played without waiting. A file that is missing or cannot be played is
// silent: a sound is a courtesy, never a reason to stop a nurse.

#include <QString>
#include <QStringList>

namespace sys {

/// Plays `fileName` ("\PanicValue.wav", "\alarm-sound-37886.mp3"), looked
/// for in the program folder (a name not ending in .wav finds the WAV of the
/// same name there when it is missing), and returns at once.
void PlaySound(const QString &fileName);

/// The full path PlaySound would play ("" when the file is missing).
QString soundPath(const QString &fileName);

/// Test double: while one lives, PlaySound records the names it was given
/// instead of playing them.
class SoundRecorder
{
public:
    SoundRecorder();
    ~SoundRecorder();
    SoundRecorder(const SoundRecorder &) = delete;
    SoundRecorder &operator=(const SoundRecorder &) = delete;

    const QStringList &played() const { return m_played; }
    void clear() { m_played.clear(); }

private:
    friend void PlaySound(const QString &fileName);
    QStringList m_played;
    SoundRecorder *m_previous = nullptr;
};

} // namespace sys
