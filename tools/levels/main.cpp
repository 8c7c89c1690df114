// wingruzon-levels: checks, solves and imports levels for the game.
//
//   wingruzon-levels check [limits] FILE...
//   wingruzon-levels rate [limits] FILE...
//   wingruzon-levels solve [limits] FILE
//   wingruzon-levels import [--out DIR] [--first N] FILE
//
// Places in messages are 1-based rows and columns of the 30x20 board,
// written FILE:ROW:COL: like a compiler's.

#include "datafiles.h"
#include "leveltext.h"
#include "rating.h"
#include "solver.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <sys/resource.h>

using namespace wg;

namespace {

// Exit status for levels that are faulty, unsolved or refused. ExitUsage covers bad arguments, a
// file that solve or import cannot read, and a level that import cannot write.
constexpr int ExitProblem = 1;
constexpr int ExitUsage = 2;

void print(FILE *stream, const QString &line)
{
    // Encodes to the local 8-bit encoding, the counterpart of the decoding in main, so that file
    // names come out as they were given.
    std::fputs(line.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
}

// Returns the exit status so that main can end with `return usage()`.
int usage()
{
    print(stderr, QStringLiteral(
                      "usage: wingruzon-levels check [--max-seconds S] [--max-states N] FILE...\n"
                      "       wingruzon-levels rate [--max-seconds S] [--max-states N] FILE...\n"
                      "       wingruzon-levels solve [--max-seconds S] [--max-states N] "
                      "[--fewest-moves] FILE\n"
                      "       wingruzon-levels import [--out DIR] [--first N] FILE\n"
                      "\n"
                      "check   the format, the player start, boxes and targets, walls,\n"
                      "        dead starting boxes and solvability of game level files;\n"
                      "        exit status 0 only when every file passes\n"
                      "rate    per level: boxes, walkable cells, walkable cells per box, the\n"
                      "        largest open square, optimal pushes, moves, box changes of the\n"
                      "        stored solution (solutions.txt beside the file) or the one found,\n"
                      "        and the solver's states\n"
                      "solve   a push-optimal solution in LURD notation (l u r d steps,\n"
                      "        L U R D pushes) for a game level file or plain text levels;\n"
                      "        --fewest-moves then searches for the fewest moves with as\n"
                      "        few pushes (slow on large levels; kept only when it finishes)\n"
                      "import  plain text levels ('#' '@' '+' '$' '*' '.' ' ' '-' '_') written\n"
                      "        as St<n>.lev game level files, at most 30x20 each"));
    return ExitUsage;
}

// The peak belongs to the whole process and does not fall again, so after several levels it shows
// the most demanding one so far rather than the last. A ru_maxrss of 2048 gives 2.0.
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

// An empty file yields an empty array, not nothing; callers can rely on nothing meaning that the
// file did not open and that the reason is already on stderr.
std::optional<QByteArray> readFile(const QString &name)
{
    QFile file(name);
    // Opened without the Text flag, so line endings reach the format checks unchanged.
    if (!file.open(QIODevice::ReadOnly)) {
        print(stderr, QStringLiteral("%1: cannot open: %2").arg(name, file.errorString()));
        return std::nullopt;
    }
    return file.readAll();
}

// Turns the 0-based cell of a problem into the 1-based place shown to the user: row 3, column 28
// becomes FILE:4:29. A negative row drops the column as well, since a column alone says nothing.
QString place(const QString &file, const solver::Problem &problem)
{
    if (problem.row < 0)
        return file;
    if (problem.col < 0)
        return QStringLiteral("%1:%2").arg(file).arg(problem.row + 1);
    return QStringLiteral("%1:%2:%3").arg(file).arg(problem.row + 1).arg(problem.col + 1);
}

QString counts(const solver::Result &r)
{
    return QStringLiteral("%1 pushes, %2 moves%3, %4 s, %5 states")
        .arg(r.pushes)
        .arg(r.moves)
        .arg(r.fewestMoves ? QStringLiteral(" (fewest)") : QString())
        .arg(r.seconds, 0, 'f', 3)
        .arg(r.states);
}

// What parseOptions hands to a command. `outDir` and `first` matter to import alone, `limits` to
// the commands that search; the defaults stand for options that were not given. main refuses an
// empty `files` before any command runs.
struct Options {
    solver::Limits limits;
    QString outDir = QStringLiteral(".");
    int first = 1;
    QStringList files;
};

// Parses the options `command` takes; nothing, with the reason on stderr,
// for an option it does not take or a value that is not a number in range.
std::optional<Options> parseOptions(const QString &command, const QStringList &args)
{
    // Decides which options are registered below. An option that belongs to another command stays
    // unknown to the parser, so it is reported as an error instead of being silently ignored.
    const bool searches = command != QLatin1String("import");
    const QCommandLineOption maxSeconds(QStringLiteral("max-seconds"),
                                        QStringLiteral("search time limit"), QStringLiteral("S"));
    const QCommandLineOption maxStates(QStringLiteral("max-states"),
                                       QStringLiteral("search state limit"), QStringLiteral("N"));
    const QCommandLineOption fewestMoves(QStringLiteral("fewest-moves"),
                                         QStringLiteral("fewest moves with as few pushes"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("output folder"),
                                 QStringLiteral("DIR"));
    const QCommandLineOption first(QStringLiteral("first"), QStringLiteral("first level number"),
                                   QStringLiteral("N"));
    QCommandLineParser parser;
    // Makes -out mean the same as --out; by default Qt would read it as the separate short options
    // o, u and t.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    if (searches)
        parser.addOptions({maxSeconds, maxStates});
    if (command == QLatin1String("solve"))
        parser.addOption(fewestMoves);
    if (!searches)
        parser.addOptions({out, first});
    // The parser skips the first list entry as the program name, so the command is put there.
    // parse() is used rather than process() because it returns on an error and leaves the exit
    // status to main.
    if (!parser.parse(QStringList{command} + args)) {
        print(stderr, parser.errorText());
        return std::nullopt;
    }

    Options options;
    bool ok = true;
    auto bad = [&](const QCommandLineOption &option) {
        print(stderr, QStringLiteral("bad option: --%1 %2")
                          .arg(option.names().front(), parser.value(option)));
        ok = false;
    };
    if (searches && parser.isSet(maxSeconds)) {
        options.limits.maxSeconds = parser.value(maxSeconds).toDouble(&ok);
        if (!ok || options.limits.maxSeconds < 0)
            bad(maxSeconds);
    }
    // The test of `ok` does more than save work: the conversion writes to `ok` again, and a valid
    // --max-states would otherwise hide a bad --max-seconds. As a result only the first bad value
    // is reported.
    if (ok && searches && parser.isSet(maxStates)) {
        options.limits.maxStates = parser.value(maxStates).toULongLong(&ok);
        if (!ok)
            bad(maxStates);
    }
    // The command is compared first so that the parser is asked about this option only where it
    // was registered.
    options.limits.fewestMoves = command == QLatin1String("solve") && parser.isSet(fewestMoves);
    if (!searches && parser.isSet(out))
        options.outDir = parser.value(out);
    if (ok && !searches && parser.isSet(first)) {
        // Numbers start at 1, so 0 is refused along with negative values and text that is not a
        // number.
        options.first = parser.value(first).toInt(&ok);
        if (!ok || options.first <= 0)
            bad(first);
    }
    if (!ok)
        return std::nullopt;
    options.files = parser.positionalArguments();
    return options;
}

// Prints the outcome of one search, labelled; `solved` is the line's text
// after the label for a solution. Returns whether it was solved.
bool printVerdict(const QString &label, const solver::Result &r, const QString &solved)
{
    // "No solution" is a proven result, while "gave up" means that the search ended without an
    // answer. Both return false, so callers that need to tell them apart look at the verdict
    // itself.
    switch (r.verdict) {
    case solver::Verdict::Solved:
        print(stdout, QStringLiteral("%1: %2").arg(label, solved));
        return true;
    case solver::Verdict::Unsolvable:
        print(stdout,
              QStringLiteral("%1: no solution (%2 states searched)").arg(label).arg(r.states));
        return false;
    case solver::Verdict::GaveUp:
        print(stdout, QStringLiteral("%1: solvability unknown: the search gave up after %2 s and "
                                     "%3 states")
                          .arg(label)
                          .arg(r.seconds, 0, 'f', 1)
                          .arg(r.states));
        return false;
    case solver::Verdict::Invalid:
        print(stdout, QStringLiteral("%1: %2").arg(label, r.error));
        return false;
    }
    return false;
}

// Callers build this text before they know the verdict; printVerdict drops it unless the level was
// solved.
QString solutionText(const solver::Result &r)
{
    return QStringLiteral("%1: %2").arg(counts(r), QString::fromLatin1(r.lurd));
}

// A game level file read and checked; nothing, with its problems printed,
// when it cannot be searched. With `loadableOnly`, only what keeps the game
// from loading the file stops it: the board's own problems come from the solver.
std::optional<Puzzle> loadChecked(const QString &name, const QByteArray &text, bool loadableOnly)
{
    std::optional<Puzzle> puzzle;
    const std::vector<solver::Problem> problems = solver::checkLevelText(text, &puzzle);
    // With `loadableOnly`, problems found in a puzzle that still loads are passed over without
    // being printed.
    if (puzzle && (loadableOnly || problems.empty()))
        return puzzle;
    for (const solver::Problem &problem : problems)
        print(stdout, QStringLiteral("%1: %2").arg(place(name, problem), problem.text));
    return std::nullopt;
}

// A game level file read and checked, ready for a search; nothing when it
// cannot be read or has problems, which are printed.
std::optional<Puzzle> readLevelFile(const QString &name)
{
    const std::optional<QByteArray> text = readFile(name);
    // check and rate come through here and pass false, so a single format problem is enough to
    // keep a file from being searched.
    return text ? loadChecked(name, *text, false) : std::nullopt;
}

// The rate divides by the time spent in searches, not by the whole run: 3000000 states in 1.5 s of
// searching give 2000000 states/s, however long the reading took. With no search time the rate is
// shown as 0 instead of dividing by zero.
QString summary(qsizetype files, int failed, double seconds, uint64_t states, double searchSeconds)
{
    return QStringLiteral("%1 file(s), %2 with problems; %3 s in all, %4 states at %5 states/s, "
                          "peak memory %6 MB")
        .arg(files)
        .arg(failed)
        .arg(seconds, 0, 'f', 2)
        .arg(states)
        .arg(searchSeconds > 0 ? qint64(states / searchSeconds) : 0)
        .arg(peakMegabytes(), 0, 'f', 1);
}

// A steady clock keeps the difference from being disturbed when the system time is set during a
// long run.
double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Goes through all files even after a failure, so one run reports on each of them. A file fails if
// it cannot be read, has format problems or is not solved within the limits.
int check(const Options &options)
{
    const auto start = std::chrono::steady_clock::now();
    int failed = 0;
    uint64_t states = 0;
    double searchSeconds = 0;
    for (const QString &name : options.files) {
        const std::optional<Puzzle> puzzle = readLevelFile(name);
        if (!puzzle) {
            ++failed;
            continue;
        }
        // Timed and counted whatever the verdict is, so the summary includes the effort spent on
        // levels that were not solved.
        const solver::Result r = solver::solve(*puzzle, options.limits);
        states += r.states;
        searchSeconds += r.seconds;
        const int boxes = levels::boxCount(puzzle->board);
        const QString ok = QStringLiteral("ok: %1 %2, %3")
                               .arg(boxes)
                               .arg(boxes == 1 ? QStringLiteral("box") : QStringLiteral("boxes"))
                               .arg(counts(r));
        // printVerdict returns whether the level was solved; its negation adds 1 for a failure and
        // 0 otherwise.
        failed += !printVerdict(name, r, ok);
    }
    print(stdout,
          summary(options.files.size(), failed, secondsSince(start), states, searchSeconds));
    return failed ? ExitProblem : 0;
}

// The stored solutions beside a level file (solutions.txt in its folder),
// by level number; read once per folder.
std::optional<std::string> storedSolution(const QString &levelFile)
{
    // Lives for the whole run, so rating many files of one folder parses its solutions once. A
    // folder whose file cannot be opened gets an empty map, which also keeps it from being tried
    // again.
    static std::map<QString, std::map<int, std::string>> byFolder;
    const QFileInfo info(levelFile);
    const QString folder = info.absolutePath();
    if (!byFolder.count(folder)) {
        QFile file(QDir(folder).filePath(levels::SolutionsFile));
        byFolder[folder] = file.open(QIODevice::ReadOnly) ? levels::parseSolutions(file.readAll())
                                                          : std::map<int, std::string>{};
    }
    const int n = levels::levelNumber(info.fileName());
    const auto &solutions = byFolder[folder];
    const auto found = solutions.find(n);
    if (found == solutions.end())
        return std::nullopt;
    return found->second;
}

// Prints one table row per solved level and then the totals. Levels that cannot be read or are not
// solved count as failed and stay out of the box, cell and change totals, but the states of their
// searches are still added.
int rate(const Options &options)
{
    const auto start = std::chrono::steady_clock::now();
    // The widths in this heading must match the field widths of the rows below; the negative width
    // pads the name on the right.
    print(stdout,
          QStringLiteral("%1 boxes walkable per-box square pushes  moves changes     states")
              .arg(QStringLiteral("level"), -12));
    int failed = 0, rated = 0, boxes = 0, walkable = 0, openHalls = 0, changes = 0;
    uint64_t states = 0;
    for (const QString &name : options.files) {
        const std::optional<Puzzle> puzzle = readLevelFile(name);
        if (!puzzle) {
            ++failed;
            continue;
        }
        const levels::Rating r = levels::rate(*puzzle, storedSolution(name), options.limits);
        states += r.search.states;
        if (r.search.verdict != solver::Verdict::Solved) {
            // The verdict is not Solved here, so the empty solution text is never shown and the
            // call returns false.
            failed += !printVerdict(name, r.search, QString());
            continue;
        }
        ++rated;
        boxes += r.boxes;
        walkable += r.walkable;
        openHalls += r.largestSquare >= 4;
        changes += r.boxChanges;
        // The pushes come from the search, while moves and box changes describe r.solution, which
        // may be the stored one. The mark after the changes is a star when no stored solution was
        // usable; it sits directly behind %8 so that it stays attached to that number.
        print(stdout, QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8%9 %10")
                          .arg(QFileInfo(name).fileName(), -12)
                          .arg(r.boxes, 5)
                          .arg(r.walkable, 8)
                          .arg(r.cellsPerBox(), 7, 'f', 1)
                          .arg(r.largestSquare, 6)
                          .arg(r.search.pushes, 6)
                          .arg(int(r.solution.size()), 6)
                          .arg(r.boxChanges, 7)
                          .arg(r.stored ? QLatin1Char(' ') : QLatin1Char('*'))
                          .arg(r.search.states, 10));
    }
    // Both averages divide the totals, so levels with many boxes weigh more. One level with 40
    // cells and 4 boxes and another with 30 cells and 1 box give 70 / 5 = 14.0, not the mean of 10
    // and 30. The tests of `boxes` cover a run in which nothing was rated.
    print(stdout, QStringLiteral("%1 level(s) rated, %2 with problems: %3 boxes, %4 walkable "
                                 "cells per box, %5 with a 4x4 open square, %6 box changes per "
                                 "box (* from the solution found, not a stored one), %7 states, "
                                 "%8 s")
                      .arg(rated)
                      .arg(failed)
                      .arg(boxes)
                      .arg(boxes ? double(walkable) / boxes : 0, 0, 'f', 1)
                      .arg(openHalls)
                      .arg(boxes ? double(changes) / boxes : 0, 0, 'f', 2)
                      .arg(states)
                      .arg(secondsSince(start), 0, 'f', 2));
    return failed ? ExitProblem : 0;
}

// The one FILE that solve and import take, read; nothing when there is not
// exactly one or it cannot be read, with `status` set to the exit status.
std::optional<QByteArray> readOnlyFile(const Options &options, int *status)
{
    *status = ExitUsage;
    if (options.files.size() != 1) {
        usage();
        return std::nullopt;
    }
    // `status` keeps ExitUsage if the read fails; on success the caller does not use it.
    return readFile(options.files.front());
}

// The plain text levels of `text`; none, with a line saying so, when it holds none.
std::vector<TextLevel> textLevels(const QString &name, const QByteArray &text)
{
    std::vector<TextLevel> all = splitTextLevels(text);
    if (all.empty())
        print(stdout, QStringLiteral("%1: no levels found").arg(name));
    return all;
}

// Takes either kind of file. A level file is one search; a plain text file may hold many levels,
// and a bad or unsolved one does not stop those after it. The status is 0 only when every level
// was solved.
int solve(const Options &options)
{
    int status = 0;
    const std::optional<QByteArray> text = readOnlyFile(options, &status);
    if (!text)
        return status;
    const QString &name = options.files.front();

    if (isGameLevelText(*text)) {
        // Asks only for a board that loads, because the solver reports the board's own problems as
        // an Invalid verdict.
        const std::optional<Puzzle> puzzle = loadChecked(name, *text, true);
        if (!puzzle)
            return ExitProblem;
        const solver::Result r = solver::solve(*puzzle, options.limits);
        return printVerdict(name, r, solutionText(r)) ? 0 : ExitProblem;
    }

    const std::vector<TextLevel> all = textLevels(name, *text);
    if (all.empty())
        return ExitProblem;
    int solved = 0, unsolvable = 0, gaveUp = 0, invalid = 0;
    double total = 0, worst = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const TextLevel &level = all[i];
        // A lone level goes by the file name; otherwise the label is the level's position in the
        // file, counted from 1, with the title added if there is one.
        QString label = all.size() == 1 ? name : QStringLiteral("level %1").arg(i + 1);
        if (all.size() > 1 && !level.title.isEmpty())
            label += QStringLiteral(" (%1)").arg(level.title);
        QString error;
        const std::optional<Puzzle> puzzle = textToPuzzle(level, &error);
        if (!puzzle) {
            ++invalid;
            // The line is where the level starts in the file. Rows named inside the error text
            // count from that line, not from the start of the file.
            print(stdout,
                  QStringLiteral("%1: line %2: %3").arg(label).arg(level.firstLine).arg(error));
            continue;
        }
        const solver::Result r = solver::solve(*puzzle, options.limits);
        total += r.seconds;
        worst = std::max(worst, r.seconds);
        printVerdict(label, r, solutionText(r));
        // Each searched level adds 1 to the counter of its verdict. Those the solver calls Invalid
        // join the ones textToPuzzle refused, which never reach the search and add no time.
        solved += r.verdict == solver::Verdict::Solved;
        unsolvable += r.verdict == solver::Verdict::Unsolvable;
        gaveUp += r.verdict == solver::Verdict::GaveUp;
        invalid += r.verdict == solver::Verdict::Invalid;
    }
    if (all.size() > 1) {
        QString summary = QStringLiteral("%1 levels: solved %2, proven unsolvable %3, given up %4")
                              .arg(all.size())
                              .arg(solved)
                              .arg(unsolvable)
                              .arg(gaveUp);
        if (invalid)
            summary += QStringLiteral(", invalid %1").arg(invalid);
        summary += QStringLiteral("; total %1 s, worst %2 s, peak memory %3 MB")
                       .arg(total, 0, 'f', 2)
                       .arg(worst, 0, 'f', 3)
                       .arg(peakMegabytes(), 0, 'f', 1);
        print(stdout, summary);
    }
    // Levels refused before the search are part of all.size(), so they too make the status a
    // failure.
    return solved == int(all.size()) ? 0 : ExitProblem;
}

int import(const Options &options)
{
    int status = 0;
    const std::optional<QByteArray> text = readOnlyFile(options, &status);
    if (!text)
        return status;
    const QString &name = options.files.front();
    const std::vector<TextLevel> all = textLevels(name, *text);
    if (all.empty())
        return ExitProblem;
    const QDir out(options.outDir);
    // Advances only after a file is written, so a refused level leaves no gap. With --first 5 and
    // the second of three levels refused, levels 1 and 3 become numbers 5 and 6.
    int number = options.first, refused = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const QString label =
            QStringLiteral("%1:%2: level %3").arg(name).arg(all[i].firstLine).arg(i + 1);
        QString error;
        const std::optional<Puzzle> puzzle = textToPuzzle(all[i], &error);
        // An empty result stands for failure in either step, since a written board has 20 lines.
        // `error` then holds the reason from the step that failed.
        const QByteArray file = puzzle ? levelFileText(*puzzle, &error) : QByteArray();
        if (file.isEmpty()) {
            ++refused;
            print(stdout, QStringLiteral("%1: not imported: %2").arg(label, error));
            continue;
        }
        const QString target = out.filePath(datafiles::levelFileBaseName(number));
        QFile lev(target);
        // Replaces an existing file of that name. The folder must already exist, as opening a file
        // does not create it. The first failure ends the import, and the files written before it
        // stay in place.
        if (!lev.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            lev.write(file) != file.size()) {
            print(stderr, QStringLiteral("%1: cannot write: %2").arg(target, lev.errorString()));
            return ExitUsage;
        }
        print(stdout, QStringLiteral("%1: written to %2").arg(label, target));
        ++number;
    }
    return refused ? ExitProblem : 0;
}

} // namespace

// Picks the command, parses its options and runs it; the return value of the command is the exit
// status.
int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.isEmpty())
        return usage();
    // Taken off the list so that parseOptions sees only options and files.
    const QString command = args.takeFirst();
    using Command = int (*)(const Options &);
    // The commands share one signature, so adding one takes an entry here, its options in
    // parseOptions and its lines in usage().
    const std::map<QString, Command> commands{{QStringLiteral("check"), check},
                                              {QStringLiteral("rate"), rate},
                                              {QStringLiteral("solve"), solve},
                                              {QStringLiteral("import"), import}};
    const auto found = commands.find(command);
    if (found == commands.end())
        return usage();
    const std::optional<Options> options = parseOptions(command, args);
    // A bad option has already been explained on stderr by now; the usage text follows it. Options
    // without any file end here too.
    if (!options || options->files.isEmpty())
        return usage();
    return found->second(*options);
}
