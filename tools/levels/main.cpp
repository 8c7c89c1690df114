// wingruzon-levels: checks, solves and imports levels for the game.
//
//   wingruzon-levels check [limits] FILE...
//   wingruzon-levels solve [limits] FILE
//   wingruzon-levels import [--out DIR] [--first N] FILE
//
// Places in messages are 1-based rows and columns of the 30x20 board,
// written FILE:ROW:COL: like a compiler's.

#include "solver.h"
#include "textlevels.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <optional>
#include <sys/resource.h>

using namespace wg;

namespace {

constexpr int ExitProblem = 1;
constexpr int ExitUsage = 2;

void print(FILE *stream, const QString &line)
{
    std::fputs(line.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
}

int usage()
{
    print(stderr, QStringLiteral(
                      "usage: wingruzon-levels check [--max-seconds S] [--max-states N] FILE...\n"
                      "       wingruzon-levels solve [--max-seconds S] [--max-states N] "
                      "[--fewest-moves] FILE\n"
                      "       wingruzon-levels import [--out DIR] [--first N] FILE\n"
                      "\n"
                      "check   the format, the player start, boxes and target places, walls,\n"
                      "        dead starting boxes and solvability of game level files;\n"
                      "        exit status 0 only when every file passes\n"
                      "solve   a push-optimal solution in LURD notation (l u r d steps,\n"
                      "        L U R D pushes) for a game level file or plain text levels;\n"
                      "        --fewest-moves then searches for the fewest moves with as\n"
                      "        few pushes (slow on large levels; kept only when it finishes)\n"
                      "import  plain text levels ('#' '@' '+' '$' '*' '.' ' ' '-' '_') written\n"
                      "        as St<n>.lev game level files, at most 30x20 each"));
    return ExitUsage;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

std::optional<QByteArray> readFile(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        print(stderr, QStringLiteral("%1: cannot open: %2").arg(name, file.errorString()));
        return std::nullopt;
    }
    return file.readAll();
}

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

struct Options {
    solver::Limits limits;
    QString outDir = QStringLiteral(".");
    int first = 1;
    QStringList files;
};

std::optional<Options> parseOptions(QStringList args, bool forImport)
{
    Options options;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (!arg.startsWith(QLatin1String("--"))) {
            options.files << arg;
            continue;
        }
        if (!forImport && arg == QLatin1String("--fewest-moves")) {
            options.limits.fewestMoves = true;
            continue;
        }
        if (args.isEmpty())
            return std::nullopt;
        const QString value = args.takeFirst();
        bool ok = false;
        if (!forImport && arg == QLatin1String("--max-seconds")) {
            options.limits.maxSeconds = value.toDouble(&ok);
            ok = ok && options.limits.maxSeconds >= 0;
        } else if (!forImport && arg == QLatin1String("--max-states")) {
            options.limits.maxStates = value.toULongLong(&ok);
        } else if (forImport && arg == QLatin1String("--out")) {
            options.outDir = value;
            ok = true;
        } else if (forImport && arg == QLatin1String("--first")) {
            options.first = value.toInt(&ok);
            ok = ok && options.first > 0;
        }
        if (!ok) {
            print(stderr, QStringLiteral("bad option: %1 %2").arg(arg, value));
            return std::nullopt;
        }
    }
    return options;
}

int check(const Options &options)
{
    const auto start = std::chrono::steady_clock::now();
    int failed = 0;
    uint64_t states = 0;
    double searchSeconds = 0;
    for (const QString &name : options.files) {
        const std::optional<QByteArray> text = readFile(name);
        if (!text) {
            ++failed;
            continue;
        }
        std::optional<Puzzle> puzzle;
        const std::vector<solver::Problem> problems = levels::checkLevelText(*text, &puzzle);
        for (const solver::Problem &problem : problems)
            print(stdout, QStringLiteral("%1: %2").arg(place(name, problem), problem.text));
        if (!problems.empty() || !puzzle) {
            ++failed;
            continue;
        }
        const solver::Result r = solver::solve(*puzzle, options.limits);
        states += r.states;
        searchSeconds += r.seconds;
        const int boxes =
            int(std::count(puzzle->board.begin(), puzzle->board.end(), CellBox) +
                std::count(puzzle->board.begin(), puzzle->board.end(), CellBoxOnTarget));
        switch (r.verdict) {
        case solver::Verdict::Solved:
            print(stdout, QStringLiteral("%1: ok: %2 %3, %4")
                              .arg(name)
                              .arg(boxes)
                              .arg(boxes == 1 ? QStringLiteral("box") : QStringLiteral("boxes"))
                              .arg(counts(r)));
            break;
        case solver::Verdict::Unsolvable:
            ++failed;
            print(stdout,
                  QStringLiteral("%1: no solution (%2 states searched)").arg(name).arg(r.states));
            break;
        case solver::Verdict::GaveUp:
            ++failed;
            print(stdout,
                  QStringLiteral("%1: solvability unknown: the search gave up after %2 s and %3 "
                                 "states")
                      .arg(name)
                      .arg(r.seconds, 0, 'f', 1)
                      .arg(r.states));
            break;
        case solver::Verdict::Invalid:
            ++failed;
            print(stdout, QStringLiteral("%1: %2").arg(name, r.error));
            break;
        }
    }
    const double total =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    print(stdout, QStringLiteral("%1 file(s), %2 with problems; %3 s in all, %4 states at %5 "
                                 "states/s, peak memory %6 MB")
                      .arg(options.files.size())
                      .arg(failed)
                      .arg(total, 0, 'f', 2)
                      .arg(states)
                      .arg(searchSeconds > 0 ? qint64(states / searchSeconds) : 0)
                      .arg(peakMegabytes(), 0, 'f', 1));
    return failed ? ExitProblem : 0;
}

int solve(const Options &options)
{
    if (options.files.size() != 1)
        return usage();
    const QString name = options.files.front();
    const std::optional<QByteArray> text = readFile(name);
    if (!text)
        return ExitUsage;

    if (levels::isGameLevelText(*text)) {
        // Only what keeps the game from loading the file stops here; the
        // board's own problems come from the solver.
        std::optional<Puzzle> loaded;
        const std::vector<solver::Problem> problems = levels::checkLevelText(*text, &loaded);
        if (!loaded) {
            for (const solver::Problem &problem : problems)
                print(stdout, QStringLiteral("%1: %2").arg(place(name, problem), problem.text));
            return ExitProblem;
        }
        const Puzzle &puzzle = *loaded;
        const solver::Result r = solver::solve(puzzle, options.limits);
        switch (r.verdict) {
        case solver::Verdict::Solved:
            print(stdout,
                  QStringLiteral("%1: %2: %3").arg(name, counts(r), QString::fromLatin1(r.lurd)));
            return 0;
        case solver::Verdict::Unsolvable:
            print(stdout, QStringLiteral("%1: no solution (%2 states)").arg(name).arg(r.states));
            break;
        case solver::Verdict::GaveUp:
            print(stdout, QStringLiteral("%1: gave up after %2 s, %3 states")
                              .arg(name)
                              .arg(r.seconds, 0, 'f', 1)
                              .arg(r.states));
            break;
        case solver::Verdict::Invalid:
            print(stdout, QStringLiteral("%1: %2").arg(name, r.error));
            break;
        }
        return ExitProblem;
    }

    const std::vector<levels::TextLevel> all = levels::splitTextLevels(*text);
    if (all.empty()) {
        print(stdout, QStringLiteral("%1: no levels found").arg(name));
        return ExitProblem;
    }
    int solved = 0, unsolvable = 0, gaveUp = 0, invalid = 0;
    double total = 0, worst = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const levels::TextLevel &level = all[i];
        QString label = all.size() == 1 ? name : QStringLiteral("level %1").arg(i + 1);
        if (all.size() > 1 && !level.title.isEmpty())
            label += QStringLiteral(" (%1)").arg(level.title);
        QString error;
        const std::optional<Puzzle> puzzle = levels::textToPuzzle(level, &error);
        if (!puzzle) {
            ++invalid;
            print(stdout,
                  QStringLiteral("%1: line %2: %3").arg(label).arg(level.firstLine).arg(error));
            continue;
        }
        const solver::Result r = solver::solve(*puzzle, options.limits);
        total += r.seconds;
        worst = std::max(worst, r.seconds);
        switch (r.verdict) {
        case solver::Verdict::Solved:
            ++solved;
            print(stdout,
                  QStringLiteral("%1: %2: %3").arg(label, counts(r), QString::fromLatin1(r.lurd)));
            break;
        case solver::Verdict::Unsolvable:
            ++unsolvable;
            print(stdout, QStringLiteral("%1: no solution (%2 states)").arg(label).arg(r.states));
            break;
        case solver::Verdict::GaveUp:
            ++gaveUp;
            print(stdout, QStringLiteral("%1: gave up after %2 s, %3 states")
                              .arg(label)
                              .arg(r.seconds, 0, 'f', 1)
                              .arg(r.states));
            break;
        case solver::Verdict::Invalid:
            ++invalid;
            print(stdout, QStringLiteral("%1: %2").arg(label, r.error));
            break;
        }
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
    return solved == int(all.size()) ? 0 : ExitProblem;
}

int import(const Options &options)
{
    if (options.files.size() != 1)
        return usage();
    const QString name = options.files.front();
    const std::optional<QByteArray> text = readFile(name);
    if (!text)
        return ExitUsage;
    const std::vector<levels::TextLevel> all = levels::splitTextLevels(*text);
    if (all.empty()) {
        print(stdout, QStringLiteral("%1: no levels found").arg(name));
        return ExitProblem;
    }
    const QDir out(options.outDir);
    int number = options.first, refused = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const QString label =
            QStringLiteral("%1:%2: level %3").arg(name).arg(all[i].firstLine).arg(i + 1);
        QString error;
        const std::optional<Puzzle> puzzle = levels::textToPuzzle(all[i], &error);
        const QByteArray file = puzzle ? levels::levelFileText(*puzzle, &error) : QByteArray();
        if (file.isEmpty()) {
            ++refused;
            print(stdout, QStringLiteral("%1: not imported: %2").arg(label, error));
            continue;
        }
        const QString target = out.filePath(QStringLiteral("St%1.lev").arg(number));
        QFile lev(target);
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

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    const bool forImport = command == QLatin1String("import");
    const std::optional<Options> options = parseOptions(args, forImport);
    if (!options || options->files.isEmpty())
        return usage();
    if (command == QLatin1String("check"))
        return check(*options);
    if (command == QLatin1String("solve"))
        return solve(*options);
    if (forImport)
        return import(*options);
    return usage();
}
