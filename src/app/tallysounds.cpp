/*
 * Passes a requested sound to the replaceable player while enabled, and otherwise beeps for a
 * refusal alone; the default player keeps one effect per sound.
 */
#include "tallysounds.h"

#include <QApplication>
#include <QSoundEffect>
#include <QUrl>

TallySounds::TallySounds(bool enabled, QObject *parent) : QObject(parent), enabled_(enabled)
{
    player = [this](Sound sound) { playEffect(sound); };
    beep = [] { QApplication::beep(); };
}

void TallySounds::play(Sound sound)
{
    if (enabled_)
        player(sound);
    else if (sound == Refused)
        beep();
}

void TallySounds::playEffect(Sound sound)
{
    // A reference, so the effect created below stays in the array.
    QSoundEffect *&effect = effects_[sound];
    if (!effect) {
        // Ordered as the Sound enum: Refused is 1 and picks "refusal.wav".
        static const char *const names[] = {"log-counted.wav", "refusal.wav", "log-removed.wav"};
        effect = new QSoundEffect(this);
        effect->setSource(QUrl(QStringLiteral("qrc:/sounds/") + QLatin1String(names[sound])));
        effect->setVolume(0.8f);
    }
    // Another entry before the sound has ended starts it again.
    effect->stop();
    effect->play();
}
