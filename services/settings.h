#pragma once
// TEMPORARY stand-in until the settings branch lands.
#include <QObject>
#include <QString>
#include <array>

namespace wg {

struct TileSetInfo {
    QString number;  // the stored text, "1".."3"
    QString caption; // as the options window lists it
};
const std::array<TileSetInfo, 3> &tileSets();

class Settings : public QObject {
    Q_OBJECT
public:
    explicit Settings(QObject *parent = nullptr) : QObject(parent) {}
    void readAtStart();
    QString tileSet() const { return m_tileSet; }
    bool music() const { return m_music; }
    bool sounds() const { return m_sounds; }
    void setTileSet(const QString &set);
    void setMusic(bool on);
    void setSounds(bool on);
signals:
    void tileSetChanged(const QString &set);
    void musicChanged(bool on);
    void soundsChanged(bool on);
private:
    QString m_tileSet;
    bool m_music = true;
    bool m_sounds = true;
};
} // namespace wg
