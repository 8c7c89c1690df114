// wingruzon-levelgen: makes a level by playing backwards.
//
//   wingruzon-levelgen --boxes N --pushes MIN,MAX --size W,H [--seed S] [--tries T]
//                      [--cells-per-box K] [--min-changes X] [--moves-per-push M]
//   wingruzon-levelgen --layout FILE [--level N] --pushes MIN,MAX [--seed S] ...
//                      [--pulls K] [--beam W [--slack P] [--room R] [--spread D] [--tangle T]]
//
// A warehouse is carved from a few overlapping rooms with some pillars; the
// boxes start on their targets and the player pulls them away at
// random (a pull is a push played backwards, so every box can get home).
// Open halls are refused: pillars go where a 4x4 block of floor would be,
// and the floor is cut down to --cells-per-box cells per box.
// With --layout the warehouse is drawn by hand instead: the plain text level
// of FILE whose title starts with N (or its only level) gives the walls and
// the targets. Without boxes drawn, the boxes start on the targets and
// the '@' only marks the inside; with boxes drawn (one per target), the pulls
// start from the drawn level itself, which must be solvable, and --pulls
// says how many are played, so the generator searches around a drawn idea.
// --beam W plays the pulls as a beam search that keeps the W positions whose
// boxes stand farthest from the targets (beamPull), so boxes start far away
// even behind one-cell doors; with --spread D a box counts for at most D
// steps in that measure, so every box of a crowded store is taken out a
// little way before any is taken far.
// The solver then measures the push-optimal length; of the layouts whose
// length falls in [MIN, MAX], whose solution changes boxes at least
// --min-changes times per box and walks at most --moves-per-push moves a push
// (pushes included), the best scored over all tries (box changes
// count most, then the lines the boxes travel) is printed as a level file on
// stdout, with its seed and figures on stderr. Same arguments and seed, same
// level; `--tries 1` with the seed printed makes that level alone.

#include "leveltext.h"
#include "moves.h"
#include "rating.h"
#include "solver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

using namespace wg;

namespace {

struct Params {
    int boxes = 2;
    int minPushes = 5, maxPushes = 10;
    int width = 10, height = 8; // the warehouse's outer size, walls included
    uint64_t seed = 1;
    int tries = 20000;
    int pillars = -1;            // interior wall cells; -1: about one per 12 floor cells
    bool verbose = false;        // each attempt's outcome on stderr
    uint64_t maxStates = 400000; // more: too slow a check, and given up
    uint64_t minStates = 0;      // fewer states searched: too plain a level
    int outward = 8;       // weight of a pull away from the targets, against 1 for one towards them
    int cellsPerBox = 10;  // at most this many floor cells per box
    double minChanges = 0; // box changes per box the solution must make at least
    double movesPerPush = 0;      // > 0: moves a push the solution may take at most
    std::optional<Puzzle> layout; // a drawn warehouse: walls and targets
    bool drawnBoxes = false;      // the layout's boxes and player are the start of the pulls
    int pulls = -1;               // pulls played; -1: three to five times the most pushes
    int beam = 0;                 // > 0: the pulls are a beam search of this width (beamPull)
    int tangle = 0;               // random pulls after the beam search
    int slack = 0;                // per cent below the farthest that the beam may end at
    int room = 0;                 // beam score of each cell the player can reach (a step out: 8)
    int spread = 0;               // > 0: a box counts at most this many steps out in the beam
};

// How much the boxes interplay: the solution turning to another box weighs
// most, then the straight lines the boxes travel in.
int score(const Puzzle &puzzle, const std::string &lurd)
{
    return levels::boxChanges(puzzle, lurd) * 4 + levels::boxLines(puzzle, lurd);
}

// The column and row steps of Directions, by index.
constexpr int Dc[4] = {Directions[0].dc, Directions[1].dc, Directions[2].dc, Directions[3].dc};
constexpr int Dr[4] = {Directions[0].dr, Directions[1].dr, Directions[2].dr, Directions[3].dr};

class Maker {
public:
    explicit Maker(const Params &p, uint64_t seed) : m_p(p), m_rnd(seed) {}

    // One attempt; nothing when the layout does not work out.
    std::optional<Puzzle> attempt()
    {
        if (m_p.layout) {
            takeLayout();
        } else {
            if (!carve())
                return std::nullopt;
            if (!placeTargets())
                return std::nullopt;
        }
        if (m_p.beam > 0) {
            beamPull();
            if (m_p.tangle > 0)
                pullAway(m_p.tangle);
        } else {
            pullAway(m_p.pulls >= 0 ? m_p.pulls : m_p.maxPushes * 3 + rand(0, m_p.maxPushes * 2));
        }
        return finish();
    }

private:
    int rand(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rnd); }

    bool floorAt(int c, int r) const
    {
        return c >= 0 && r >= 0 && c < m_w && r < m_h && m_floor[r * m_w + c];
    }

    // Floor from overlapping rectangles inside a w x h frame, then pillars
    // that keep the floor in one piece and leave no cell with one way in.
    bool carve()
    {
        m_w = m_p.width - 2;
        m_h = m_p.height - 2;
        m_floor.assign(m_w * m_h, 0);
        const int rooms = rand(3, 5);
        for (int i = 0; i < rooms; ++i) {
            const int w = rand(3, std::max(3, m_w * 2 / 3)), h = rand(3, std::max(3, m_h * 2 / 3));
            const int c0 = rand(0, m_w - w), r0 = rand(0, m_h - h);
            for (int r = r0; r < r0 + h; ++r)
                for (int c = c0; c < c0 + w; ++c)
                    m_floor[r * m_w + c] = 1;
        }
        const int floorCells = int(std::count(m_floor.begin(), m_floor.end(), 1));
        // Neither a plain rectangle nor a scatter of corridors.
        if (!connected() || floorCells * 10 > m_w * m_h * 8 || floorCells * 2 < m_w * m_h)
            return false;
        const int pillars = m_p.pillars >= 0 ? m_p.pillars : floorCells / 12;
        for (int tries = 0, placed = 0; placed < pillars && tries < pillars * 20; ++tries) {
            const int c = rand(0, m_w - 1), r = rand(0, m_h - 1);
            if (m_floor[r * m_w + c] && tryPillar(r * m_w + c))
                ++placed;
        }
        return breakHalls() && trimFloor();
    }

    // A floor cell of some 4x4 block of floor, or -1 when there is none.
    int hallCell()
    {
        std::vector<int> found;
        for (int r = 0; r + 4 <= m_h; ++r) {
            for (int c = 0; c + 4 <= m_w; ++c) {
                bool open = true;
                for (int k = 0; k < 16 && open; ++k)
                    open = m_floor[(r + k / 4) * m_w + c + k % 4];
                if (open)
                    found.push_back((r + rand(0, 3)) * m_w + c + rand(0, 3));
            }
        }
        return found.empty() ? -1 : found[rand(0, int(found.size()) - 1)];
    }

    // Turns floor at `cell` into a pillar unless that splits the floor or
    // leaves a cell with one way in.
    bool tryPillar(int cell)
    {
        m_floor[cell] = 0;
        if (connected() && !hasDeadEnd())
            return true;
        m_floor[cell] = 1;
        return false;
    }

    bool breakHalls()
    {
        for (int tries = 0; tries < 200; ++tries) {
            const int cell = hallCell();
            if (cell < 0)
                return true;
            tryPillar(cell);
        }
        return false;
    }

    bool trimFloor()
    {
        const int most = m_p.cellsPerBox * m_p.boxes;
        for (int tries = 0; tries < 400; ++tries) {
            if (int(std::count(m_floor.begin(), m_floor.end(), 1)) <= most)
                return true;
            if (const int cell = rand(0, m_w * m_h - 1); m_floor[cell])
                tryPillar(cell);
        }
        return false;
    }

    bool connected() const
    {
        const auto first = std::find(m_floor.begin(), m_floor.end(), 1);
        if (first == m_floor.end())
            return false;
        std::vector<uint8_t> seen(m_floor.size(), 0);
        std::vector<int> open{int(first - m_floor.begin())};
        seen[open[0]] = 1;
        for (size_t i = 0; i < open.size(); ++i) {
            const int c = open[i] % m_w, r = open[i] / m_w;
            for (int d = 0; d < 4; ++d) {
                const int nc = c + Dc[d], nr = r + Dr[d];
                if (floorAt(nc, nr) && !seen[nr * m_w + nc]) {
                    seen[nr * m_w + nc] = 1;
                    open.push_back(nr * m_w + nc);
                }
            }
        }
        return open.size() == size_t(std::count(m_floor.begin(), m_floor.end(), 1));
    }

    bool hasDeadEnd() const
    {
        for (int r = 0; r < m_h; ++r) {
            for (int c = 0; c < m_w; ++c) {
                if (!floorAt(c, r))
                    continue;
                int ways = 0;
                for (int d = 0; d < 4; ++d)
                    ways += floorAt(c + Dc[d], r + Dr[d]);
                if (ways < 2)
                    return true;
            }
        }
        return false;
    }

    // The drawn warehouse, on the whole board: its walkable cells are the
    // floor, its targets hold the boxes, the player starts anywhere free.
    void takeLayout()
    {
        m_w = BoardCols;
        m_h = BoardRows;
        m_floor.assign(m_w * m_h, 0);
        m_target.assign(m_w * m_h, 0);
        m_box.assign(m_w * m_h, 0);
        std::vector<int> free;
        for (int i = 0; i < m_w * m_h; ++i) {
            const char code = m_p.layout->board[i];
            m_floor[i] = code >= CellFloor && code <= CellBoxOnTarget;
            m_target[i] = code == CellTarget || code == CellBoxOnTarget;
            m_box[i] = code == CellBox || code == CellBoxOnTarget;
            if (m_floor[i] && !m_target[i] && !m_box[i])
                free.push_back(i);
        }
        m_player = m_p.drawnBoxes ? cellIndex(m_p.layout->playerColumn, m_p.layout->playerRow)
                                  : free[rand(0, int(free.size()) - 1)];
    }

    // Targets in a loose cluster around a random floor cell.
    bool placeTargets()
    {
        std::vector<int> cells;
        for (int i = 0; i < m_w * m_h; ++i)
            if (m_floor[i])
                cells.push_back(i);
        if (int(cells.size()) < m_p.boxes * 3 + 4)
            return false;
        const int centre = cells[rand(0, int(cells.size()) - 1)];
        const int cc = centre % m_w, cr = centre / m_w;
        std::vector<std::pair<int, int>> byDistance;
        for (const int i : cells) {
            const int d = std::abs(i % m_w - cc) + std::abs(i / m_w - cr);
            byDistance.push_back({d * 4 + rand(0, 5), i});
        }
        std::sort(byDistance.begin(), byDistance.end());
        m_target.assign(m_w * m_h, 0);
        m_box.assign(m_w * m_h, 0);
        for (int k = 0; k < m_p.boxes; ++k) {
            m_target[byDistance[k].second] = 1;
            m_box[byDistance[k].second] = 1;
        }
        // The player starts anywhere free.
        std::vector<int> free;
        for (const int i : cells)
            if (!m_box[i])
                free.push_back(i);
        m_player = free[rand(0, int(free.size()) - 1)];
        return true;
    }

    std::vector<uint8_t> reach() const
    {
        std::vector<uint8_t> seen(m_floor.size(), 0);
        std::vector<int> open{m_player};
        seen[m_player] = 1;
        for (size_t i = 0; i < open.size(); ++i) {
            const int c = open[i] % m_w, r = open[i] / m_w;
            for (int d = 0; d < 4; ++d) {
                const int nc = c + Dc[d], nr = r + Dr[d];
                const int j = nr * m_w + nc;
                if (floorAt(nc, nr) && !m_box[j] && !seen[j]) {
                    seen[j] = 1;
                    open.push_back(j);
                }
            }
        }
        return seen;
    }

    // Steps from the nearest target over the floor, for every cell.
    std::vector<int> stepsFromTargets() const
    {
        std::vector<int> far(m_w * m_h, -1);
        std::vector<int> open;
        for (int i = 0; i < m_w * m_h; ++i) {
            if (m_target[i]) {
                far[i] = 0;
                open.push_back(i);
            }
        }
        for (size_t k = 0; k < open.size(); ++k) {
            const int c = open[k] % m_w, r = open[k] / m_w;
            for (int d = 0; d < 4; ++d) {
                const int nc = c + Dc[d], nr = r + Dr[d];
                if (floorAt(nc, nr) && far[nr * m_w + nc] < 0) {
                    far[nr * m_w + nc] = far[open[k]] + 1;
                    open.push_back(nr * m_w + nc);
                }
            }
        }
        return far;
    }

    // Pulls as a beam search rather than a random walk: of all the positions
    // one pull away from those kept, the `beam` farthest from the
    // targets (their boxes' steps from the nearest target, each cut to
    // `spread` when given, summed, plus a little noise from the seed) are
    // kept, for `pulls` rounds. A random walk seldom brings boxes far through
    // one-cell doors; this does, so the boxes start across the warehouse
    // from their targets.
    void beamPull()
    {
        struct State {
            std::vector<int> boxes; // sorted cells
            int player;
            int score;
        };
        const std::vector<int> far = stepsFromTargets();
        std::vector<State> beam(1);
        for (int i = 0; i < m_w * m_h; ++i)
            if (m_box[i])
                beam[0].boxes.push_back(i);
        beam[0].player = m_player;
        std::vector<State> candidates;
        const int rounds = m_p.pulls >= 0 ? m_p.pulls : 100;
        for (int round = 0; round < rounds; ++round) {
            std::vector<State> next;
            for (const State &s : beam) {
                std::fill(m_box.begin(), m_box.end(), 0);
                for (const int b : s.boxes)
                    m_box[b] = 1;
                m_player = s.player;
                const std::vector<uint8_t> seen = reach();
                const size_t before = next.size();
                for (size_t k = 0; k < s.boxes.size(); ++k) {
                    const int i = s.boxes[k], c = i % m_w, r = i / m_w;
                    for (int d = 0; d < 4; ++d) {
                        const int pc = c + Dc[d], pr = r + Dr[d];
                        const int qc = pc + Dc[d], qr = pr + Dr[d];
                        if (!floorAt(pc, pr) || !floorAt(qc, qr))
                            continue;
                        const int p = pr * m_w + pc, q = qr * m_w + qc;
                        if (!seen[p] || m_box[q])
                            continue;
                        State child{s.boxes, q, 0};
                        child.boxes[k] = p;
                        std::sort(child.boxes.begin(), child.boxes.end());
                        for (const int b : child.boxes)
                            child.score +=
                                (m_p.spread > 0 ? std::min(far[b], m_p.spread) : far[b]) * 8;
                        // The room the player keeps counts too: a beam of
                        // players shut in corners ends early.
                        m_box[i] = 0;
                        m_box[p] = 1;
                        const int player = m_player;
                        m_player = q;
                        const std::vector<uint8_t> room = reach();
                        child.score += int(std::count(room.begin(), room.end(), 1)) * m_p.room;
                        m_player = player;
                        m_box[p] = 0;
                        m_box[i] = 1;
                        child.score += rand(0, 7);
                        next.push_back(std::move(child));
                    }
                }
                // A candidate only when the player can still pull a few ways:
                // not shut in.
                if (next.size() >= before + 3)
                    candidates.push_back(s);
            }
            // A beam whose every player is shut in ends the search.
            if (next.empty())
                break;
            std::sort(next.begin(), next.end(), [](const State &a, const State &b) {
                return a.score != b.score   ? a.score > b.score
                       : a.boxes != b.boxes ? a.boxes < b.boxes
                                            : a.player < b.player;
            });
            beam.clear();
            for (State &s : next) {
                if (int(beam.size()) >= m_p.beam)
                    break;
                if (!beam.empty() && beam.back().boxes == s.boxes && beam.back().player == s.player)
                    continue;
                beam.push_back(std::move(s));
            }
        }
        // One of the candidates within --slack per cent of the farthest.
        State best = beam[0];
        int top = 0;
        for (const State &c : candidates)
            top = std::max(top, c.score);
        std::vector<const State *> near;
        for (const State &c : candidates)
            if (c.score * 100 >= top * (100 - m_p.slack))
                near.push_back(&c);
        if (!near.empty())
            best = *near[rand(0, int(near.size()) - 1)];
        std::fill(m_box.begin(), m_box.end(), 0);
        for (const int b : best.boxes)
            m_box[b] = 1;
        m_player = best.player;
    }

    // Random pulls: the player stands next to a box at p, steps away from it
    // to p + d and brings the box to p. Runs of the same box in the same
    // direction are favoured, so boxes travel rather than jiggle.
    void pullAway(int pulls)
    {
        // Pulls that take a box further from the targets are favoured.
        const std::vector<int> far = stepsFromTargets();
        int lastBox = -1, lastDir = -1;
        for (int n = 0; n < pulls; ++n) {
            const std::vector<uint8_t> seen = reach();
            struct Pull {
                int box, player, dir, weight;
            };
            std::vector<Pull> options;
            int total = 0;
            for (int i = 0; i < m_w * m_h; ++i) {
                if (!m_box[i])
                    continue;
                const int c = i % m_w, r = i / m_w;
                for (int d = 0; d < 4; ++d) {
                    const int pc = c + Dc[d], pr = r + Dr[d];
                    const int qc = pc + Dc[d], qr = pr + Dr[d];
                    if (!floorAt(pc, pr) || !floorAt(qc, qr))
                        continue;
                    const int p = pr * m_w + pc, q = qr * m_w + qc;
                    if (!seen[p] || m_box[q])
                        continue;
                    int weight = far[p] > far[i] ? m_p.outward : far[p] == far[i] ? 3 : 1;
                    if (i == lastBox && d == lastDir)
                        weight *= 3;
                    options.push_back({i, p, d, weight});
                    total += weight;
                }
            }
            if (options.empty())
                return;
            int pick = rand(0, total - 1);
            size_t k = 0;
            while (pick >= options[k].weight)
                pick -= options[k++].weight;
            const Pull &pull = options[k];
            const int c = pull.player % m_w, r = pull.player / m_w;
            m_box[pull.box] = 0;
            m_box[pull.player] = 1;
            m_player = (r + Dr[pull.dir]) * m_w + (c + Dc[pull.dir]);
            lastBox = pull.player;
            lastDir = pull.dir;
        }
    }

    std::optional<Puzzle> finish()
    {
        // Start the player on floor, not on a target: any cell of the area
        // it can reach is the same start.
        const std::vector<uint8_t> seen = reach();
        std::vector<int> spots;
        for (int i = 0; i < m_w * m_h; ++i)
            if (seen[i] && !m_target[i])
                spots.push_back(i);
        if (spots.empty())
            return std::nullopt;
        int onTarget = 0;

        for (int i = 0; i < m_w * m_h; ++i)
            onTarget += m_box[i] && m_target[i];
        if (!m_p.drawnBoxes && onTarget > m_p.boxes / 4)
            return std::nullopt;
        if (!m_p.drawnBoxes || m_target[m_player])
            m_player = spots[rand(0, int(spots.size()) - 1)];

        if (m_p.layout) {
            // Drawn already centred: its walls and outside stay as drawn.
            Puzzle puzzle = *m_p.layout;
            for (int i = 0; i < m_w * m_h; ++i) {
                if (m_floor[i])
                    puzzle.board[i] = m_box[i] ? (m_target[i] ? CellBoxOnTarget : CellBox)
                                               : (m_target[i] ? CellTarget : CellFloor);
            }
            puzzle.playerColumn = m_player % m_w;
            puzzle.playerRow = m_player / m_w;
            return puzzle;
        }

        // Centre the floor's bounding box, walls included, on the board.
        int minC = m_w, maxC = 0, minR = m_h, maxR = 0;
        for (int i = 0; i < m_w * m_h; ++i) {
            if (m_floor[i]) {
                minC = std::min(minC, i % m_w);
                maxC = std::max(maxC, i % m_w);
                minR = std::min(minR, i / m_w);
                maxR = std::max(maxR, i / m_w);
            }
        }
        Puzzle puzzle;
        puzzle.board.fill(' ');
        const int left = (BoardCols - (maxC - minC + 3)) / 2 + 1 - minC;
        const int top = (BoardRows - (maxR - minR + 3)) / 2 + 1 - minR;
        for (int r = -1; r <= m_h; ++r) {
            for (int c = -1; c <= m_w; ++c) {
                char code = ' ';
                if (floorAt(c, r)) {
                    const int i = r * m_w + c;
                    code = m_box[i] ? (m_target[i] ? CellBoxOnTarget : CellBox)
                                    : (m_target[i] ? CellTarget : CellFloor);
                } else {
                    for (int dr = -1; dr <= 1; ++dr)
                        for (int dc = -1; dc <= 1; ++dc)
                            if (floorAt(c + dc, r + dr))
                                code = CellWall;
                }
                puzzle.board[cellIndex(left + c, top + r)] = code;
            }
        }
        puzzle.playerColumn = left + m_player % m_w;
        puzzle.playerRow = top + m_player / m_w;
        return puzzle;
    }

    const Params &m_p;
    std::mt19937_64 m_rnd;
    int m_w = 0, m_h = 0;
    std::vector<uint8_t> m_floor, m_target, m_box;
    int m_player = 0;
};

// The level of a plain text file whose title starts with the number n (its
// first number, as in "; 12 A ring corridor"), or with n 0 its only level,
// read as a layout: walls and targets, and boxes when drawn (as many as
// targets); without, the boxes are returned on the targets.
std::optional<Puzzle> readLayout(const QString &name, int n, QString *error)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    const std::vector<TextLevel> all = splitTextLevels(file.readAll());
    const TextLevel *found = nullptr;
    for (const TextLevel &level : all) {
        const QByteArray title = level.title.toLatin1();
        const char *digits = std::find_if(title.begin(), title.end(),
                                          [](char ch) { return ch >= '0' && ch <= '9'; });
        int number = 0;
        std::from_chars(digits, title.constEnd(), number);
        if (n ? number == n : all.size() == 1)
            found = &level;
    }
    if (!found) {
        *error = n ? QStringLiteral("no level titled %1").arg(n)
                   : QStringLiteral("%1 levels; say which with --level").arg(all.size());
        return std::nullopt;
    }
    std::optional<Puzzle> puzzle = textToPuzzle(*found, error);
    if (!puzzle)
        return std::nullopt;
    const int boxes = levels::boxCount(puzzle->board);
    const auto targets = std::count(puzzle->board.begin(), puzzle->board.end(), CellTarget) +
                         std::count(puzzle->board.begin(), puzzle->board.end(), CellBoxOnTarget);
    if (targets == 0 || (boxes && boxes != targets)) {
        *error = QStringLiteral("%1 boxes, %2 targets").arg(boxes).arg(targets);
        return std::nullopt;
    }
    // Not drawn: the boxes start on the targets.
    if (!boxes)
        std::replace(puzzle->board.begin(), puzzle->board.end(), CellTarget, CellBoxOnTarget);
    return puzzle;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Makes a level by playing backwards."));
    parser.addHelpOption();
    auto option = [&](const char *name, const char *help, const char *value) {
        const QCommandLineOption o(QString::fromLatin1(name), QString::fromLatin1(help),
                                   QString::fromLatin1(value));
        parser.addOption(o);
        return o;
    };
    const auto boxes = option("boxes", "boxes", "N");
    const auto pushes = option("pushes", "push-optimal length, as MIN,MAX", "MIN,MAX");
    const auto size = option("size", "outer size, walls included, as W,H", "W,H");
    const auto seed = option("seed", "first seed", "S");
    const auto tries = option("tries", "seeds tried, the best kept", "T");
    const auto minStates = option("min-states", "fewer states searched: too plain", "N");
    const auto maxStates = option("max-states", "more: too slow a check", "N");
    const auto outward = option("outward", "weight of a pull away from the targets", "W");
    const auto pillars = option("pillars", "interior wall cells", "K");
    const auto cellsPerBox = option("cells-per-box", "floor cells per box at most", "K");
    const auto minChanges = option("min-changes", "box changes per box at least", "X");
    const auto movesPerPush = option("moves-per-push", "moves a push at most", "M");
    const auto layout = option("layout", "a drawn warehouse: plain text levels", "FILE");
    const auto level = option("level", "the level of the layout file titled N", "N");
    const auto pulls = option("pulls", "pulls played from the start", "K");
    const auto beam = option("beam", "pulls as a beam search this wide", "W");
    const auto tangle = option("tangle", "random pulls after the beam search", "K");
    const auto slack = option("slack", "per cent below the farthest the beam may end", "P");
    const auto room = option("room", "beam score of a cell the player reaches", "R");
    const auto spread = option("spread", "steps out a box counts for at most in the beam", "D");
    const QCommandLineOption verbose(QStringLiteral("verbose"),
                                     QStringLiteral("each attempt's outcome on stderr"));
    parser.addOption(verbose);
    parser.process(app);

    Params p;
    bool ok = true;
    // Reads whole numbers (or, with `real`, one number) into the fields given.
    auto read = [&](const QCommandLineOption &o, auto... fields) {
        if (!parser.isSet(o))
            return;
        const QByteArray text = parser.value(o).toLatin1();
        const char *at = text.constData(), *end = at + text.size();
        ((ok = ok && at < end &&
               [&] {
                   auto [next, error] = std::from_chars(at, end, *fields);
                   at = next < end && *next == ',' ? next + 1 : next;
                   return error == std::errc();
               }()),
         ...);
        ok = ok && at == end;
    };
    read(boxes, &p.boxes);
    read(pushes, &p.minPushes, &p.maxPushes);
    read(size, &p.width, &p.height);
    read(seed, &p.seed);
    read(tries, &p.tries);
    read(minStates, &p.minStates);
    read(maxStates, &p.maxStates);
    read(outward, &p.outward);
    read(pillars, &p.pillars);
    read(cellsPerBox, &p.cellsPerBox);
    read(minChanges, &p.minChanges);
    read(movesPerPush, &p.movesPerPush);
    read(pulls, &p.pulls);
    read(beam, &p.beam);
    read(tangle, &p.tangle);
    read(slack, &p.slack);
    read(room, &p.room);
    read(spread, &p.spread);
    p.verbose = parser.isSet(verbose);
    if (parser.isSet(layout)) {
        int n = 0;
        read(level, &n);
        QString error;
        p.layout = readLayout(parser.value(layout), n, &error);
        if (!p.layout) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(parser.value(layout)), qPrintable(error));
            return 2;
        }
        p.boxes = levels::boxCount(p.layout->board);
        p.drawnBoxes = std::count(p.layout->board.begin(), p.layout->board.end(), CellBox) > 0;
    }
    if (!ok || p.width < 5 || p.height < 5 || p.width > BoardCols || p.height > BoardRows ||
        p.boxes < 1 || p.minPushes > p.maxPushes || p.tries < 1) {
        std::fprintf(stderr, "bad parameters\n%s", qPrintable(parser.helpText()));
        return 2;
    }

    solver::Limits limits;
    limits.maxStates = p.maxStates;
    struct Best {
        int score = -1;
        uint64_t seed = 0;
        QByteArray text;
        solver::Result result;
    } best;
    for (int t = 0; t < p.tries; ++t) {
        const uint64_t s = p.seed + uint64_t(t);
        Maker maker(p, s);
        const std::optional<Puzzle> puzzle = maker.attempt();
        if (!puzzle)
            continue;
        const solver::Result r = solver::solve(*puzzle, limits);
        const int changes = levels::boxChanges(*puzzle, r.lurd);
        if (p.verbose)
            std::fprintf(stderr,
                         "seed %llu: verdict %d, %d pushes, %d moves, %d changes, %llu states\n",
                         static_cast<unsigned long long>(s), int(r.verdict), r.pushes, r.moves,
                         changes, static_cast<unsigned long long>(r.states));
        if (r.verdict != solver::Verdict::Solved || r.pushes < p.minPushes ||
            r.pushes > p.maxPushes || r.states < p.minStates || changes < p.minChanges * p.boxes ||
            (p.movesPerPush > 0 && r.moves > p.movesPerPush * r.pushes))
            continue;
        const int points = score(*puzzle, r.lurd);
        if (points <= best.score)
            continue;
        QString error;
        const QByteArray text = levelFileText(*puzzle, &error);
        if (!text.isEmpty())
            best = {points, s, text, r};
    }
    if (best.score < 0) {
        std::fprintf(stderr, "no level in %d tries\n", p.tries);
        return 1;
    }
    std::fwrite(best.text.constData(), 1, size_t(best.text.size()), stdout);
    std::fprintf(stderr, "seed %llu: score %d, %d pushes, %d moves, %llu states, %.3f s\n",
                 static_cast<unsigned long long>(best.seed), best.score, best.result.pushes,
                 best.result.moves, static_cast<unsigned long long>(best.result.states),
                 best.result.seconds);
    return 0;
}
