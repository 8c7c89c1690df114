// wingruzon-levelgen: makes a level by playing backwards.
//
//   wingruzon-levelgen --boxes N --pushes MIN MAX --size W H [--seed S] [--tries T]
//
// A warehouse is carved from a few overlapping rooms with some pillars; the
// boxes start on their target places and the player pulls them away at
// random (a pull is a push played backwards, so every box can get home).
// The solver then measures the push-optimal length; the first layout whose
// length falls in [MIN, MAX] is printed as a level file on stdout, with its
// seed and figures on stderr. Same arguments and seed, same level.

#include "solver.h"
#include "textlevels.h"

#include <QStringList>
#include <algorithm>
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
    int outward = 8; // weight of a pull away from the targets, against 1 for one towards them
};

constexpr int Dx[4] = {-1, 1, 0, 0};
constexpr int Dy[4] = {0, 0, -1, 1};

class Maker {
public:
    explicit Maker(const Params &p, uint64_t seed) : m_p(p), m_rnd(seed) {}

    // One attempt; nothing when the layout does not work out.
    std::optional<Puzzle> attempt()
    {
        if (!carve())
            return std::nullopt;
        if (!placeTargets())
            return std::nullopt;
        pullAway();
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
            if (!m_floor[r * m_w + c])
                continue;
            m_floor[r * m_w + c] = 0;
            if (!connected() || hasDeadEnd()) {
                m_floor[r * m_w + c] = 1;
                continue;
            }
            ++placed;
        }
        return true;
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
                const int nc = c + Dx[d], nr = r + Dy[d];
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
                    ways += floorAt(c + Dx[d], r + Dy[d]);
                if (ways < 2)
                    return true;
            }
        }
        return false;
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
                const int nc = c + Dx[d], nr = r + Dy[d];
                const int j = nr * m_w + nc;
                if (floorAt(nc, nr) && !m_box[j] && !seen[j]) {
                    seen[j] = 1;
                    open.push_back(j);
                }
            }
        }
        return seen;
    }

    // Random pulls: the player stands next to a box at p, steps away from it
    // to p + d and brings the box to p. Runs of the same box in the same
    // direction are favoured, so boxes travel rather than jiggle.
    void pullAway()
    {
        // Steps from the nearest target over bare floor: pulls that take a
        // box further away are favoured.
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
                const int nc = c + Dx[d], nr = r + Dy[d];
                if (floorAt(nc, nr) && far[nr * m_w + nc] < 0) {
                    far[nr * m_w + nc] = far[open[k]] + 1;
                    open.push_back(nr * m_w + nc);
                }
            }
        }
        const int pulls = m_p.maxPushes * 3 + rand(0, m_p.maxPushes * 2);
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
                    const int pc = c + Dx[d], pr = r + Dy[d];
                    const int qc = pc + Dx[d], qr = pr + Dy[d];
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
            m_player = (r + Dy[pull.dir]) * m_w + (c + Dx[pull.dir]);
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
        if (onTarget > m_p.boxes / 4)
            return std::nullopt;
        m_player = spots[rand(0, int(spots.size()) - 1)];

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
        puzzle.playerX = left + m_player % m_w;
        puzzle.playerY = top + m_player / m_w;
        return puzzle;
    }

    const Params &m_p;
    std::mt19937_64 m_rnd;
    int m_w = 0, m_h = 0;
    std::vector<uint8_t> m_floor, m_target, m_box;
    int m_player = 0;
};

} // namespace

int main(int argc, char **argv)
{
    Params p;
    const QStringList args = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();
    for (int i = 0; i < args.size(); ++i) {
        auto next = [&] { return i + 1 < args.size() ? args[++i].toLongLong() : 0; };
        if (args[i] == QLatin1String("--boxes"))
            p.boxes = int(next());
        else if (args[i] == QLatin1String("--pushes")) {
            p.minPushes = int(next());
            p.maxPushes = int(next());
        } else if (args[i] == QLatin1String("--size")) {
            p.width = int(next());
            p.height = int(next());
        } else if (args[i] == QLatin1String("--seed"))
            p.seed = uint64_t(next());
        else if (args[i] == QLatin1String("--tries"))
            p.tries = int(next());
        else if (args[i] == QLatin1String("--min-states"))
            p.minStates = uint64_t(next());
        else if (args[i] == QLatin1String("--max-states"))
            p.maxStates = uint64_t(next());
        else if (args[i] == QLatin1String("--outward"))
            p.outward = int(next());
        else if (args[i] == QLatin1String("--verbose"))
            p.verbose = true;
        else if (args[i] == QLatin1String("--pillars"))
            p.pillars = int(next());
        else {
            std::fprintf(stderr, "usage: wingruzon-levelgen --boxes N --pushes MIN MAX "
                                 "--size W H [--seed S] [--tries T] [--pillars K]\n");
            return 2;
        }
    }
    if (p.width < 5 || p.height < 5 || p.width > BoardCols || p.height > BoardRows || p.boxes < 1 ||
        p.minPushes > p.maxPushes) {
        std::fprintf(stderr, "bad parameters\n");
        return 2;
    }

    solver::Limits limits;
    limits.maxStates = p.maxStates;
    for (int t = 0; t < p.tries; ++t) {
        const uint64_t seed = p.seed + uint64_t(t);
        Maker maker(p, seed);
        const std::optional<Puzzle> puzzle = maker.attempt();
        if (!puzzle)
            continue;
        const solver::Result r = solver::solve(*puzzle, limits);
        if (p.verbose)
            std::fprintf(stderr, "seed %llu: verdict %d, %d pushes, %llu states, %.3f s\n",
                         static_cast<unsigned long long>(seed), int(r.verdict), r.pushes,
                         static_cast<unsigned long long>(r.states), r.seconds);
        if (r.verdict != solver::Verdict::Solved || r.pushes < p.minPushes ||
            r.pushes > p.maxPushes || r.states < p.minStates)
            continue;
        QString error;
        const QByteArray text = levels::levelFileText(*puzzle, &error);
        if (text.isEmpty())
            continue;
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        std::fprintf(stderr, "seed %llu: %d pushes, %d moves, %llu states, %.3f s\n",
                     static_cast<unsigned long long>(seed), r.pushes, r.moves,
                     static_cast<unsigned long long>(r.states), r.seconds);
        return 0;
    }
    std::fprintf(stderr, "no level in %d tries\n", p.tries);
    return 1;
}
