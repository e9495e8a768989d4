#pragma once
// The sounds of the tally, so that the forester hears without looking whether an entry was
// taken: a log counted, an entry refused, a log taken away. Made by tools/make-sounds.py and
// kept in the program's resources; each is loaded once, at its first use, and played without
// delaying the next entry. A machine without sound plays nothing and says nothing. Turned off,
// a refusal beeps as it always has, and nothing else sounds.

#include <array>
#include <functional>

#include <QObject>

#include <QString>

class QSoundEffect;

/// The program's setting that keeps whether the sounds are on.
inline const QString TallySoundsKey = QStringLiteral("tallySounds");

class TallySounds : public QObject {
  public:
    enum Sound { LogCounted, Refused, LogRemoved };

    explicit TallySounds(bool enabled, QObject *parent = nullptr);

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    /// Plays the sound (a refusal beeps when the sounds are off).
    void play(Sound sound);

    /// What plays a sound: Qt's sound effect by default; tests record what was asked.
    std::function<void(Sound)> player;
    /// What sounds a refusal when the sounds are off: the system's beep by default.
    std::function<void()> beep;

  private:
    void playEffect(Sound sound);

    bool enabled_;
    std::array<QSoundEffect *, 3> effects_{};
};
