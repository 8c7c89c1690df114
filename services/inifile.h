#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <utility>

namespace wg {

// The flag rule of the settings file: after any leading blanks, either an
// optional '+' or '-' and decimal digits, or a hexadecimal prefix ('$', 'x',
// 'X', "0x", "0X") and one or more hexadecimal digits, with nothing after the
// digits. Decimal values must lie within +-2147483647; hexadecimal ones within
// 32 bits (so "$FFFFFFFF" is -1). Anything else has no value.
std::optional<qint32> parseProfileInt(QStringView text);

// The longest text a read gives back; longer values come back cut to this.
inline constexpr qsizetype ProfileTextLimit = 1023;

// A sectioned key=value settings file in the user's configuration folder
// ($XDG_CONFIG_HOME, by default ~/.config). The object holds only the file
// name: every read opens and parses the file afresh, every write changes the
// file at once, nothing is cached and no file stays open. Section and key
// names match without regard to (ASCII) case.
//
// How the file reads, for reads and writes alike: a line ends at LF, CR or
// CRLF; a UTF-8 signature before the first line is skipped; a line whose
// first non-blank is ';' or '#' is a comment; "[name]" opens a section (what
// follows the ']' does not count), a '[' never closed on its line opens a
// section no name matches; "key=value" is an entry, blanks around the key and
// the value do not count; any other line is passed over. Of several entries of
// one key in one section (in one block or in several), the first counts.
class ProfileFile {
public:
    // `fileName` is a bare name such as datafiles::settingsFile(). Touches no file.
    explicit ProfileFile(QString fileName) : m_fileName(std::move(fileName)) {}

    const QString &fileName() const noexcept { return m_fileName; }
    // The file's full path, from the configuration folder as it is now.
    QString filePath() const;

    // The value of `key` in `section`, cut to ProfileTextLimit characters.
    // A missing (or unreadable) file, section or key gives `defaultValue`
    // (cut the same way); a key present with an empty value gives "".
    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue) const;
    // The value read as text (default empty) and then by parseProfileInt:
    // 0 is off, any other number on; no number gives `defaultValue`.
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    // Sets `key` in `section` to `value` (cut at its first line break): the
    // value of the entry a read finds changes in place; a missing key goes
    // after the last line of the section's first block, a missing section at
    // the end. Every other byte of the file stays as it was. A change
    // replaces the file atomically, so it is either wholly old or wholly new;
    // the same bytes again are written over the file itself. The folder is
    // created when missing.
    // Throws Failure("Unable to write to " + fileName()) when the write is
    // refused (read-only file or folder, a directory in the file's place, a
    // full disk...); the file is then unchanged.
    void writeString(const QString &section, const QString &key, const QString &value);
    // Writes "1" for on, "0" for off.
    void writeBool(const QString &section, const QString &key, bool value);

private:
    QString m_fileName;
};

} // namespace wg
