#pragma once

#include "inifile.h"

#include <QObject>
#include <QString>
#include <QStringView>
#include <array>

namespace wg {

// The tile sets the player can choose, by the text the settings file stores
// for each, in the order the options window lists them; another set is one
// more row (its strip in the graphics folder, its caption in the options
// window).
inline constexpr std::array<QStringView, 3> TileSets{u"1", u"2", u"3"};

// The row of TileSets that a stored tile-set text names, read as a decimal
// number as the options window always has (so "02" names set 2); -1 for an
// empty, odd or unknown text.
int tileSetRow(const QString &tileSet);

// The player's settings: the tile set, music on or off, sounds on or off,
// stored in the settings file (datafiles::settingsFile()): read from it once at start, and
// every change written to it at once (nothing is written at exit). One object for the program, made
// before any window and kept for the whole run; the options window changes it and alone follows
// its signals; the music director reads the switches at each moment it plays something.
//
// A write the system refuses throws Failure("Unable to write to " + the file's name)
// out of the call that changed the value, and the value has changed all the
// same (what the player chose stays shown; the file keeps the old one). So the
// setters throw: a signal reaches them, or a handler that calls them, only
// through connectGuarded() (ui/report.h), never through a plain connect(). The signals are emitted
// only for a real change, and their receivers must not throw (they report their own failures).
class Settings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString tileSet READ tileSet WRITE setTileSet NOTIFY tileSetChanged)
    Q_PROPERTY(bool musicOn READ isMusicOn WRITE setMusicOn NOTIFY musicChanged)
    Q_PROPERTY(bool soundsOn READ areSoundsOn WRITE setSoundsOn NOTIFY soundsChanged)

public:
    // Touches no file. Before start-up reads it, the tile set is empty and
    // music and sounds are on.
    explicit Settings(QObject *parent = nullptr);

    // Start-up, in two steps around the first load of the tile strip (the
    // order the options window has always had):
    //
    // readAtStart() reads the tile set (default "1"), music and sounds
    // (default on), then writes each flag that is stored as off back (as
    // "0"), music first. A refused write throws with every value read; the
    // flag writes after it are not done.
    //
    // writeBackTileSet(), once the tile set's strip has loaded, stores
    // the tile set again as the number of its row, which creates the file
    // with its "Graphics" section on the first run. A tile set that names no
    // row is not written, and neither is anything when the strip failed (do
    // not call it then).
    //
    // Neither emits a signal: whoever shows the settings reads them once
    // start-up is over.
    void readAtStart();
    void writeBackTileSet();

    // The stored tile-set text, as it stands: normally "1".."3", but an empty
    // or odd text is kept and names a strip that is not there.
    QString tileSet() const { return m_tileSet; }
    // tileSetRow() of the tile set, -1 when it names no row.
    int tileSetRow() const;
    bool isMusicOn() const { return m_musicOn; }
    // The sound effects play only while this is on: the music director asks
    // before each one.
    bool areSoundsOn() const { return m_soundsOn; }

    // setTileSet stores the text and writes it, even when it is the one stored
    // (a set chosen is always written, so a refused write is always
    // reported), then emits tileSetChanged if the text changed; the caller
    // loads the new strip. After a refused write nothing is emitted and the
    // new text stays: the caller reports the refusal and loads its strip all
    // the same, so the set chosen shows for this run.
    void setTileSet(const QString &tileSet);
    // setMusicOn and setSoundsOn do nothing for the flag they already have.
    // Otherwise they store it, emit musicChanged or soundsChanged, then write
    // it. After a refused write the receivers have already followed the new
    // value.
    void setMusicOn(bool on);
    void setSoundsOn(bool on);

    // The settings file itself, for reading it as it is now.
    const ProfileFile &file() const { return m_file; }

signals:
    void tileSetChanged(const QString &tileSet);
    void musicChanged(bool on);
    void soundsChanged(bool on);

private:
    void changeFlag(bool &flag, bool on, void (Settings::*changed)(bool), const QString &key);

    ProfileFile m_file;
    QString m_tileSet;
    bool m_musicOn = true;
    bool m_soundsOn = true;
};

} // namespace wg
