/*
 * Plays the countdown's tick through one replaceable player, which starts out as the embedded
 * wave.
 */
#include "dlg_main/tick_sound.h"

#include <QByteArray>
#include <QFile>

#include "platform/platform.h"
#include "window_utils/resource_ids.h"

namespace {

// The wave is read from the resources once, on the first tick.
const QByteArray& TickWave() {
    // A failed open is kept as well: the array stays empty for the rest of the run and each later
    // embedded tick is silent.
    static const QByteArray wave = [] {
        QFile file(QString::fromLatin1(ResourcePath(TickWaveResource)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return wave;
}

void PlayEmbeddedTick() {
    const QByteArray& wave = TickWave();
    if (wave.isEmpty()) return;
    platform::PlayWaveAsync(reinterpret_cast<const uint8_t*>(wave.constData()),
                            static_cast<size_t>(wave.size()));
}

TTickPlayer& Player() {
    static TTickPlayer player = PlayEmbeddedTick;
    return player;
}

}  // namespace

void PlayTick() {
    Player()();
}

TTickPlayer SetTickPlayer(TTickPlayer player) {
    // Taken out before the assignment below, which would otherwise destroy the player the caller
    // is to get back.
    TTickPlayer previous = std::move(Player());
    Player() = player ? std::move(player) : TTickPlayer(PlayEmbeddedTick);
    return previous;
}
