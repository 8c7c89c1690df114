/*
 * Holds the tile set and the two audio switches in memory and mirrors them to the settings file.
 * readAtStart() fills them, writeBackTileSet() then stores the tile set as its table spells it,
 * and the setters change one value at a time. Members change before the file is written, so a
 * refused write leaves memory ahead of it.
 */
#include "settings.h"

#include "datafiles.h"

namespace wg {

namespace {

// Where each setting lives in the settings file.
const QString GraphicsSection = QStringLiteral("Graphics");
const QString TileSetKey = QStringLiteral("Set");
const QString AudioSection = QStringLiteral("Audio");
const QString MusicKey = QStringLiteral("Music");
const QString SoundsKey = QStringLiteral("Sound");

} // namespace

int tileSetRow(const QString &tileSet)
{
    bool isNumber = false;
    // The trip through a number drops leading zeros: "02" becomes "2" and matches row 1. For "abc"
    // isNumber is false and the loop never runs.
    const QString number = QString::number(tileSet.toInt(&isNumber));
    for (qsizetype row = 0; isNumber && row < qsizetype(TileSets.size()); ++row) {
        if (TileSets[size_t(row)] == number)
            return int(row);
    }
    return -1;
}

Settings::Settings(QObject *parent) : QObject(parent), m_file(datafiles::settingsFile()) {}

void Settings::readAtStart()
{
    m_tileSet = m_file.readString(GraphicsSection, TileSetKey, QStringLiteral("1"));
    m_musicOn = m_file.readBool(AudioSection, MusicKey, true);
    m_soundsOn = m_file.readBool(AudioSection, SoundsKey, true);
    if (!m_musicOn)
        m_file.writeBool(AudioSection, MusicKey, false);
    if (!m_soundsOn)
        m_file.writeBool(AudioSection, SoundsKey, false);
}

void Settings::writeBackTileSet()
{
    const int row = tileSetRow();
    if (row < 0)
        return;
    m_tileSet = TileSets[size_t(row)].toString();
    m_file.writeString(GraphicsSection, TileSetKey, m_tileSet);
}

int Settings::tileSetRow() const
{
    // Without the wg:: the name would find this member, which takes no argument.
    return wg::tileSetRow(m_tileSet);
}

void Settings::setTileSet(const QString &tileSet)
{
    const bool changed = tileSet != m_tileSet;
    m_tileSet = tileSet;
    // Written before the signal, so a throw skips it; changeFlag() emits first.
    m_file.writeString(GraphicsSection, TileSetKey, m_tileSet);
    if (changed)
        emit tileSetChanged(m_tileSet);
}

void Settings::setMusicOn(bool on)
{
    changeFlag(m_musicOn, on, &Settings::musicChanged, MusicKey);
}

void Settings::setSoundsOn(bool on)
{
    changeFlag(m_soundsOn, on, &Settings::soundsChanged, SoundsKey);
}

void Settings::changeFlag(bool &flag, bool on, void (Settings::*changed)(bool), const QString &key)
{
    if (on == flag)
        return;
    flag = on;
    emit(this->*changed)(on);
    m_file.writeBool(AudioSection, key, on);
}

} // namespace wg
