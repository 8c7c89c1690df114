#include "settings.h"
#include "inifile.h"
namespace wg {
const std::array<TileSetInfo, 3> &tileSets()
{
    static const std::array<TileSetInfo, 3> sets{{
        {QStringLiteral("1"), QStringLiteral("Стандартный набор")},
        {QStringLiteral("2"), QStringLiteral("\"Последний пират\"")},
        {QStringLiteral("3"), QStringLiteral("\"Military Style\"")},
    }};
    return sets;
}
void Settings::readAtStart()
{
    m_tileSet = IniFile.ReadString(QStringLiteral("Graphics"), QStringLiteral("Set"), QStringLiteral("1"));
    setMusic(IniFile.ReadBool(QStringLiteral("Audio"), QStringLiteral("Music"), true));
    setSounds(IniFile.ReadBool(QStringLiteral("Audio"), QStringLiteral("Sound"), true));
}
void Settings::setTileSet(const QString &set)
{
    m_tileSet = set;
    IniFile.WriteString(QStringLiteral("Graphics"), QStringLiteral("Set"), set);
    emit tileSetChanged(set);
}
void Settings::setMusic(bool on)
{
    if (on == m_music) return;
    m_music = on;
    emit musicChanged(on);
    IniFile.WriteBool(QStringLiteral("Audio"), QStringLiteral("Music"), on);
}
void Settings::setSounds(bool on)
{
    if (on == m_sounds) return;
    m_sounds = on;
    emit soundsChanged(on);
    IniFile.WriteBool(QStringLiteral("Audio"), QStringLiteral("Sound"), on);
}
} // namespace wg
