#include "solver.h"

#include "moves.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <optional>
#include <queue>
#include <random>

namespace wg::solver {

namespace {

constexpr uint16_t Far = std::numeric_limits<uint16_t>::max(); // no push path
constexpr int64_t NoMatch = int64_t(1) << 40;                  // a box with no target left

// The player's walkable area as a graph of floor ids, with the push distances
// from every floor cell to every target.
struct Map {
    std::array<int16_t, BoardCols * BoardRows> idOf; // board index -> floor id, -1 if none
    std::vector<int> cellOf;                         // floor id -> board index
    std::vector<std::array<int16_t, 4>> nb;          // floor id -> neighbour id per direction
    std::vector<uint8_t> isTarget;
    std::vector<uint16_t> targets;
    std::vector<std::vector<uint16_t>> dist; // [target number][floor id] pushes, Far if none
    std::vector<uint8_t> dead;               // no target reachable by pushes from here
    std::vector<uint16_t> boxes;             // starting boxes, sorted
    int player = -1;
    bool closed = true;
    std::vector<Problem> problems;

    int size() const { return int(cellOf.size()); }
};

Problem problemAt(int cell, const QString &text)
{
    return Problem{cell / BoardCols, cell % BoardCols, text};
}

Map buildMap(const Puzzle &puzzle)
{
    Map m;
    m.idOf.fill(-1);
    const int playerColumn = puzzle.playerColumn, playerRow = puzzle.playerRow;
    const char under = puzzle.at(playerColumn, playerRow);
    if (under != CellFloor && under != CellTarget) {
        m.closed = false;
        m.problems.push_back(
            onBoard(playerColumn, playerRow)
                ? problemAt(cellIndex(playerColumn, playerRow),
                            QStringLiteral("the player does not start on floor or a target"))
                : Problem{-1, -1, QStringLiteral("the player's start lies off the board")});
        return m;
    }

    // Flood the warehouse from the player through everything walkable, boxes
    // included, since boxes can be pushed out of the way.
    std::vector<int> open;
    auto add = [&](int cell) {
        m.idOf[cell] = int16_t(m.cellOf.size());
        m.cellOf.push_back(cell);
        open.push_back(cell);
    };
    add(cellIndex(playerColumn, playerRow));
    std::vector<uint8_t> leaks(BoardCols * BoardRows, 0);
    for (size_t i = 0; i < open.size(); ++i) {
        const int cell = open[i], c = cell % BoardCols, r = cell / BoardCols;
        for (int d = 0; d < 4; ++d) {
            const int nc = c + Directions[d].dc, nr = r + Directions[d].dr;
            const char code = puzzle.at(nc, nr);
            if (code == CellWall)
                continue;
            if (!isWalkableCell(code)) {
                leaks[cell] = 1;
                continue;
            }
            if (m.idOf[cellIndex(nc, nr)] < 0)
                add(cellIndex(nc, nr));
        }
    }
    const int n = m.size();

    for (int cell = 0; cell < BoardCols * BoardRows; ++cell) {
        const char code = puzzle.board[cell];
        if (leaks[cell]) {
            m.closed = false;
            m.problems.push_back(problemAt(
                cell, QStringLiteral("walkable cell next to the outside: the warehouse is not "
                                     "closed by walls")));
        }
        if (m.idOf[cell] < 0 && isBoxCell(code))
            m.problems.push_back(problemAt(cell, QStringLiteral("box out of the player's reach")));
        if (m.idOf[cell] < 0 && isTargetCell(code))
            m.problems.push_back(
                problemAt(cell, QStringLiteral("target out of the player's reach")));
    }

    const int boxes = int(std::count_if(puzzle.board.begin(), puzzle.board.end(), isBoxCell));
    const int targets = int(std::count_if(puzzle.board.begin(), puzzle.board.end(), isTargetCell));
    if (boxes != targets)
        m.problems.push_back(
            {-1, -1, QStringLiteral("%1 box(es) but %2 target(s)").arg(boxes).arg(targets)});
    else if (std::find(puzzle.board.begin(), puzzle.board.end(), CellBox) == puzzle.board.end())
        m.problems.push_back(
            {-1, -1, QStringLiteral("no box to push: the game only ends a level after a push")});
    if (!m.problems.empty())
        return m;

    m.nb.resize(n);
    m.isTarget.assign(n, 0);
    for (int f = 0; f < n; ++f) {
        const int cell = m.cellOf[f], c = cell % BoardCols, r = cell / BoardCols;
        for (int d = 0; d < 4; ++d) {
            const int nc = c + Directions[d].dc, nr = r + Directions[d].dr;
            m.nb[f][d] = onBoard(nc, nr) ? m.idOf[cellIndex(nc, nr)] : int16_t(-1);
        }
        const char code = puzzle.board[cell];
        if (isTargetCell(code)) {
            m.isTarget[f] = 1;
            m.targets.push_back(uint16_t(f));
        }
        if (isBoxCell(code))
            m.boxes.push_back(uint16_t(f));
    }
    m.player = m.idOf[cellIndex(playerColumn, playerRow)];

    // Push distances, walking back from each target: a box at y reaches x = y + d
    // by one push when the player can stand at y - d.
    m.dist.assign(m.targets.size(), std::vector<uint16_t>(n, Far));
    std::vector<uint16_t> queue(n);
    for (size_t t = 0; t < m.targets.size(); ++t) {
        auto &dist = m.dist[t];
        size_t head = 0, tail = 0;
        dist[m.targets[t]] = 0;
        queue[tail++] = m.targets[t];
        while (head < tail) {
            const int x = queue[head++];
            for (int e = 0; e < 4; ++e) {
                const int y = m.nb[x][e];
                if (y < 0 || dist[y] != Far)
                    continue;
                if (m.nb[y][e] < 0)
                    continue;
                dist[y] = uint16_t(dist[x] + 1);
                queue[tail++] = uint16_t(y);
            }
        }
    }
    m.dead.assign(n, 1);
    for (int f = 0; f < n; ++f) {
        for (const auto &dist : m.dist)
            if (dist[f] != Far)
                m.dead[f] = 0;
    }
    for (const uint16_t b : m.boxes) {
        if (m.dead[b])
            m.problems.push_back(
                problemAt(m.cellOf[b], QStringLiteral("box can never reach a target")));
    }
    return m;
}

// Minimum-cost perfect matching of boxes to targets (Hungarian method with
// potentials), O(n^3). NoMatch or more when some box has no target left.
class Matcher {
public:
    explicit Matcher(const Map &map) : m_map(map), m_n(int(map.targets.size()))
    {
        m_u.resize(m_n + 1);
        m_v.resize(m_n + 1);
        m_p.resize(m_n + 1);
        m_way.resize(m_n + 1);
        m_minv.resize(m_n + 1);
        m_used.resize(m_n + 1);
        m_cost.resize(size_t(m_n) * m_n);
    }

    int64_t bound(const uint16_t *boxes)
    {
        const int n = m_n;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                const uint16_t d = m_map.dist[j][boxes[i]];
                m_cost[size_t(i) * n + j] = d == Far ? NoMatch : d;
            }
        }
        std::fill(m_u.begin(), m_u.end(), 0);
        std::fill(m_v.begin(), m_v.end(), 0);
        std::fill(m_p.begin(), m_p.end(), 0);
        for (int i = 1; i <= n; ++i) {
            m_p[0] = i;
            int j0 = 0;
            std::fill(m_minv.begin(), m_minv.end(), std::numeric_limits<int64_t>::max());
            std::fill(m_used.begin(), m_used.end(), 0);
            do {
                m_used[j0] = 1;
                const int i0 = m_p[j0];
                int64_t delta = std::numeric_limits<int64_t>::max();
                int j1 = 0;
                for (int j = 1; j <= n; ++j) {
                    if (m_used[j])
                        continue;
                    const int64_t cur = m_cost[size_t(i0 - 1) * n + (j - 1)] - m_u[i0] - m_v[j];
                    if (cur < m_minv[j]) {
                        m_minv[j] = cur;
                        m_way[j] = j0;
                    }
                    if (m_minv[j] < delta) {
                        delta = m_minv[j];
                        j1 = j;
                    }
                }
                for (int j = 0; j <= n; ++j) {
                    if (m_used[j]) {
                        m_u[m_p[j]] += delta;
                        m_v[j] -= delta;
                    } else {
                        m_minv[j] -= delta;
                    }
                }
                j0 = j1;
            } while (m_p[j0] != 0);
            do {
                const int j1 = m_way[j0];
                m_p[j0] = m_p[j1];
                j0 = j1;
            } while (j0);
        }
        int64_t total = 0;
        for (int j = 1; j <= n; ++j)
            total += m_cost[size_t(m_p[j] - 1) * n + (j - 1)];
        return total;
    }

private:
    const Map &m_map;
    int m_n;
    std::vector<int64_t> m_u, m_v, m_minv, m_cost;
    std::vector<int> m_p, m_way;
    std::vector<uint8_t> m_used;
};

// Open addressing over stored states, each slot the state's index + 1 (0 is
// empty), probed linearly from its hash; doubled when half full.
class StateTable {
public:
    // The index of the stored state with this hash that `same(index)` takes
    // for equal, or -1; then insert() puts a new state where the probe ended.
    template <typename Same> int64_t find(uint64_t hash, Same same)
    {
        size_t slot = hash & (m_slots.size() - 1);
        while (const uint32_t entry = m_slots[slot]) {
            if (same(entry - 1))
                return entry - 1;
            slot = (slot + 1) & (m_slots.size() - 1);
        }
        m_free = slot;
        return -1;
    }

    // Stores state `index` (the count of states stored before it) after a
    // find() that returned -1; `hashOf(i)` gives stored state i's hash.
    template <typename HashOf> void insert(uint32_t index, HashOf hashOf)
    {
        m_slots[m_free] = index + 1;
        if (size_t(index + 1) * 2 <= m_slots.size())
            return;
        m_slots.assign(m_slots.size() * 2, 0);
        for (uint32_t i = 0; i <= index; ++i) {
            size_t slot = hashOf(i) & (m_slots.size() - 1);
            while (m_slots[slot])
                slot = (slot + 1) & (m_slots.size() - 1);
            m_slots[slot] = i + 1;
        }
    }

    uint64_t bytes() const { return m_slots.capacity() * sizeof(uint32_t); }

private:
    std::vector<uint32_t> m_slots = std::vector<uint32_t>(1 << 12, 0);
    size_t m_free = 0;
};

struct Node {
    uint64_t hash;
    uint32_t parent; // index of the state before the push; itself for the start
    uint16_t g;      // pushes from the start
    uint16_t h;      // lower bound on the pushes left
    uint16_t player; // smallest floor id the player can reach
    uint16_t from;   // the pushed box's cell before the push
    uint8_t dir;     // direction of the push
    uint8_t closed;  // pushes generated
};

class Search {
public:
    Search(const Map &map, const Limits &limits)
        : m_map(map), m_limits(limits), m_n(int(map.boxes.size())), m_matcher(map)
    {
        const int cells = map.size();
        m_occ.assign(cells, 0);
        m_mark.assign(cells, 0);
        m_stamp.assign(cells, 0);
        m_reach.assign(cells, 0);
        m_queue.resize(cells);
        std::mt19937_64 random(0x5eed'2026);
        m_boxKey.resize(cells);
        m_playerKey.resize(cells);
        for (int f = 0; f < cells; ++f) {
            m_boxKey[f] = random();
            m_playerKey[f] = random();
        }
    }

    Result run()
    {
        const auto start = std::chrono::steady_clock::now();
        auto elapsed = [&] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        Result result;
        auto finish = [&](Verdict verdict) {
            result.verdict = verdict;
            result.states = m_nodes.size() + m_extraStates;
            result.seconds = elapsed();
            result.peakBytes = peakBytes();
            return result;
        };

        std::vector<uint16_t> boxes = m_map.boxes;
        const int64_t h0 = m_matcher.bound(boxes.data());
        if (h0 >= NoMatch)
            return finish(Verdict::Unsolvable);
        for (const uint16_t b : boxes)
            m_occ[b] = 1;
        const int player0 = reachMin(m_map.player, m_stamp);
        for (const uint16_t b : boxes)
            m_occ[b] = 0;
        uint64_t hash = m_playerKey[player0];
        for (const uint16_t b : boxes)
            hash ^= m_boxKey[b];
        m_pool.insert(m_pool.end(), boxes.begin(), boxes.end());
        m_table.find(hash, [](uint32_t) { return false; });
        m_nodes.push_back(Node{hash, 0, 0, uint16_t(h0), uint16_t(player0), 0, 0, 0});
        m_table.insert(0, [&](uint32_t i) { return m_nodes[i].hash; });
        openPush(int(h0), 0);

        std::vector<uint16_t> cur(m_n), child(m_n);
        size_t f = size_t(h0);
        while (true) {
            while (f < m_open.size() && m_open[f].empty())
                ++f;
            if (f >= m_open.size())
                return finish(Verdict::Unsolvable);
            const uint32_t idx = m_open[f].back();
            m_open[f].pop_back();
            if (m_nodes[idx].closed || size_t(m_nodes[idx].g) + m_nodes[idx].h != f)
                continue;
            if (m_nodes[idx].h == 0) {
                result.lurd = path(
                    idx, [&](uint32_t i) { return m_nodes[i].parent; },
                    [&](uint32_t i) {
                        return std::pair{int(m_nodes[i].from), int(m_nodes[i].dir)};
                    },
                    m_pool);
                result.pushes = int(std::count_if(result.lurd.begin(), result.lurd.end(),
                                                  [](char ch) { return ch < 'a'; }));
                result.moves = int(result.lurd.size());
                if (m_limits.fewestMoves)
                    fewestMoves(result, [&] {
                        return m_limits.maxSeconds > 0 && elapsed() > m_limits.maxSeconds;
                    });
                return finish(Verdict::Solved);
            }
            m_nodes[idx].closed = 1;
            ++result.expanded;
            if (m_limits.maxSeconds > 0 && elapsed() > m_limits.maxSeconds)
                return finish(Verdict::GaveUp);
            if (m_limits.maxStates && m_nodes.size() >= m_limits.maxStates)
                return finish(Verdict::GaveUp);
            if (m_nodes[idx].g == std::numeric_limits<uint16_t>::max() - 1)
                return finish(Verdict::GaveUp);
            expand(idx, cur, child);
        }
    }

private:
    // The second search: states over the boxes, the player's exact cell and
    // the pushes made, stored with the fewest moves found to reach them.
    struct Step {
        uint64_t hash;
        uint32_t parent;
        uint32_t moves;
        uint16_t g, player, from;
        uint8_t dir, done;
    };
    struct MoveSearch {
        std::vector<Step> steps;
        std::vector<uint16_t> pool; // m_n sorted boxes per step
        StateTable table;
        using Entry = std::pair<uint32_t, uint32_t>; // moves, step
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    };

    // Among the solutions with result.pushes pushes, one with the fewest
    // moves: Dijkstra on moves over the boxes, the player's exact cell and the
    // pushes made, keeping only states whose pushes made plus the bound stay
    // within result.pushes. Leaves `result` as it is when the search outgrows
    // its share of the state limit or runs out of time.
    template <typename OutOfTime> void fewestMoves(Result &result, OutOfTime outOfTime)
    {
        MoveSearch search;
        uint64_t startHash = 0;
        for (const uint16_t b : m_map.boxes)
            startHash ^= m_boxKey[b];
        offerStep(search, m_map.boxes, startHash, m_map.player, 0, 0, 0, 0, 0);
        const std::optional<uint32_t> goal = leastMoves(search, result.pushes, outOfTime);
        m_extraStates = search.steps.size();
        m_extraBytes = search.steps.capacity() * sizeof(Step) +
                       search.pool.capacity() * sizeof(uint16_t) + search.table.bytes();
        if (!goal)
            return;
        result.fewestMoves = true;
        if (search.steps[*goal].moves >= uint32_t(result.moves))
            return;
        result.lurd = path(
            *goal, [&](uint32_t i) { return search.steps[i].parent; },
            [&](uint32_t i) {
                return std::pair{int(search.steps[i].from), int(search.steps[i].dir)};
            },
            search.pool);
        result.moves = int(result.lurd.size());
    }

    // Takes steps from the queue, fewest moves first, until one has made
    // `pushes` pushes (solved, as the bound then is 0); nothing when the queue
    // runs dry, the search outgrows half the state limit or time runs out.
    template <typename OutOfTime>
    std::optional<uint32_t> leastMoves(MoveSearch &search, int pushes, OutOfTime outOfTime)
    {
        const uint64_t budget =
            m_limits.maxStates ? std::max<uint64_t>(m_limits.maxStates / 2, 1) : 0;
        std::vector<uint16_t> cur(m_n), child(m_n);
        std::vector<int> dist(m_map.size());
        while (!search.queue.empty()) {
            const auto [moves, idx] = search.queue.top();
            search.queue.pop();
            if (search.steps[idx].done || search.steps[idx].moves != moves)
                continue;
            search.steps[idx].done = 1;
            if (search.steps[idx].g == pushes)
                return idx;
            if ((budget && search.steps.size() > budget) || outOfTime())
                return std::nullopt;
            std::copy_n(search.pool.begin() + size_t(idx) * m_n, m_n, cur.begin());
            const Step step = search.steps[idx];
            uint64_t boxHash = 0;
            for (const uint16_t b : cur) {
                m_occ[b] = 1;
                boxHash ^= m_boxKey[b];
            }
            stepsFrom(step.player, dist);
            forEachPush(
                cur, child, [&](int p) { return dist[p] >= 0; },
                [&, moves = moves, idx = idx](int b, int q, int d, int p) {
                    if (step.g + 1 + m_matcher.bound(child.data()) > pushes)
                        return;
                    offerStep(search, child, boxHash ^ m_boxKey[b] ^ m_boxKey[q], b, step.g + 1,
                              moves + uint32_t(dist[p]) + 1, idx, b, d);
                });
            for (const uint16_t b : cur)
                m_occ[b] = 0;
        }
        return std::nullopt;
    }

    // Stores a step, or lowers the moves of the equal one stored, and queues it.
    void offerStep(MoveSearch &search, const std::vector<uint16_t> &boxes, uint64_t boxHash,
                   int player, int g, uint32_t moves, uint32_t parent, int from, int dir)
    {
        const uint64_t hash = boxHash ^ m_playerKey[player] ^ (uint64_t(g) * 0x9E3779B97F4A7C15ull);
        const int64_t found = search.table.find(hash, [&](uint32_t i) {
            const Step &old = search.steps[i];
            return old.hash == hash && old.player == player && old.g == g &&
                   std::equal(boxes.begin(), boxes.end(), search.pool.begin() + size_t(i) * m_n);
        });
        if (found >= 0) {
            Step &old = search.steps[found];
            if (old.done || old.moves <= moves)
                return;
            old.moves = moves;
            old.parent = parent;
            old.from = uint16_t(from);
            old.dir = uint8_t(dir);
            search.queue.push({moves, uint32_t(found)});
            return;
        }
        const uint32_t idx = uint32_t(search.steps.size());
        search.steps.push_back(Step{hash, parent, moves, uint16_t(g), uint16_t(player),
                                    uint16_t(from), uint8_t(dir), 0});
        search.pool.insert(search.pool.end(), boxes.begin(), boxes.end());
        search.table.insert(idx, [&](uint32_t i) { return search.steps[i].hash; });
        search.queue.push({moves, idx});
    }

    // Steps from `from` to every cell the player reaches around the boxes at
    // m_occ; -1 where it cannot go.
    void stepsFrom(int from, std::vector<int> &dist)
    {
        std::fill(dist.begin(), dist.end(), -1);
        size_t head = 0, tail = 0;
        m_queue[tail++] = uint16_t(from);
        dist[from] = 0;
        while (head < tail) {
            const int x = m_queue[head++];
            for (int d = 0; d < 4; ++d) {
                const int y = m_map.nb[x][d];
                if (y >= 0 && !m_occ[y] && dist[y] < 0) {
                    dist[y] = dist[x] + 1;
                    m_queue[tail++] = uint16_t(y);
                }
            }
        }
    }

    // Every push of a box of `cur` (sorted, marked in m_occ) whose player
    // cell `reachable(p)` accepts, that lands the box on a live cell and
    // freezes no box off its target: onPush(b, q, d, p) for the box moved from
    // b to q in direction d, with `child` the sorted boxes after the push and
    // m_occ marking them during the call.
    template <typename Reachable, typename OnPush>
    void forEachPush(const std::vector<uint16_t> &cur, std::vector<uint16_t> &child,
                     Reachable reachable, OnPush onPush)
    {
        for (int i = 0; i < m_n; ++i) {
            const int b = cur[i];
            for (int d = 0; d < 4; ++d) {
                const int p = m_map.nb[b][d ^ 1], q = m_map.nb[b][d];
                if (p < 0 || q < 0 || !reachable(p) || m_occ[q] || m_map.dead[q])
                    continue;
                m_occ[b] = 0;
                m_occ[q] = 1;
                if (!freezeDeadlock(q)) {
                    // The boxes stay sorted: move q into place.
                    std::copy(cur.begin(), cur.end(), child.begin());
                    int k = i;
                    child[k] = uint16_t(q);
                    while (k > 0 && child[k - 1] > child[k]) {
                        std::swap(child[k - 1], child[k]);
                        --k;
                    }
                    while (k + 1 < m_n && child[k + 1] < child[k]) {
                        std::swap(child[k + 1], child[k]);
                        ++k;
                    }
                    onPush(b, q, d, p);
                }
                m_occ[q] = 0;
                m_occ[b] = 1;
            }
        }
    }

    // Smallest floor id the player reaches from `from`, boxes at m_occ; the
    // cells reached carry the current stamp.
    int reachMin(int from, std::vector<uint32_t> &stamp)
    {
        ++m_gen;
        size_t head = 0, tail = 0;
        m_queue[tail++] = uint16_t(from);
        stamp[from] = m_gen;
        int least = from;
        while (head < tail) {
            const int x = m_queue[head++];
            least = std::min(least, x);
            for (int d = 0; d < 4; ++d) {
                const int y = m_map.nb[x][d];
                if (y >= 0 && !m_occ[y] && stamp[y] != m_gen) {
                    stamp[y] = m_gen;
                    m_queue[tail++] = uint16_t(y);
                }
            }
        }
        return least;
    }

    // Whether the box at f can never move again (given the boxes at m_occ);
    // boxes found frozen along the way are kept in m_frozen.
    bool frozen(int f)
    {
        const size_t kept = m_frozen.size();
        m_mark[f] = 1;
        const bool result = blockedAxis(f, 0) && blockedAxis(f, 2);
        m_mark[f] = 0;
        if (result)
            m_frozen.push_back(uint16_t(f));
        else
            m_frozen.resize(kept);
        return result;
    }

    bool blockedAxis(int f, int first)
    {
        const int a = m_map.nb[f][first], b = m_map.nb[f][first + 1];
        // Walls, and boxes already assumed frozen further up, block outright.
        if (a < 0 || b < 0 || m_mark[a] || m_mark[b])
            return true;
        // Pushed either way the box would land on a dead square.
        if (m_map.dead[a] && m_map.dead[b])
            return true;
        return (m_occ[a] && frozen(a)) || (m_occ[b] && frozen(b));
    }

    // A box just pushed to `f` that freezes some box off its target.
    bool freezeDeadlock(int f)
    {
        m_frozen.clear();
        if (!frozen(f))
            return false;
        return std::any_of(m_frozen.begin(), m_frozen.end(),
                           [&](uint16_t b) { return !m_map.isTarget[b]; });
    }

    void expand(uint32_t idx, std::vector<uint16_t> &cur, std::vector<uint16_t> &child)
    {
        std::copy_n(m_pool.begin() + size_t(idx) * m_n, m_n, cur.begin());
        const Node node = m_nodes[idx];
        for (const uint16_t b : cur)
            m_occ[b] = 1;
        reachMin(node.player, m_reach);
        const uint32_t reach = m_gen;

        const uint64_t boxHash = node.hash ^ m_playerKey[node.player];
        forEachPush(
            cur, child, [&](int p) { return m_reach[p] == reach; },
            [&](int b, int q, int d, int) {
                const int player = reachMin(b, m_stamp);
                const uint64_t hash = boxHash ^ m_boxKey[b] ^ m_boxKey[q] ^ m_playerKey[player];
                offer(idx, child, hash, player, b, d, node.g + 1);
            });
        for (const uint16_t b : cur)
            m_occ[b] = 0;
    }

    void offer(uint32_t parent, const std::vector<uint16_t> &boxes, uint64_t hash, int player,
               int from, int dir, int g)
    {
        const int64_t found = m_table.find(hash, [&](uint32_t i) {
            const Node &old = m_nodes[i];
            return old.hash == hash && old.player == player &&
                   std::equal(boxes.begin(), boxes.end(), m_pool.begin() + size_t(i) * m_n);
        });
        if (found >= 0) {
            Node &old = m_nodes[found];
            if (old.closed || old.g <= g)
                return;
            old.g = uint16_t(g);
            old.parent = parent;
            old.from = uint16_t(from);
            old.dir = uint8_t(dir);
            openPush(g + old.h, uint32_t(found));
            return;
        }
        const int64_t h = m_matcher.bound(boxes.data());
        if (h >= NoMatch)
            return;
        const uint32_t idx = uint32_t(m_nodes.size());
        m_nodes.push_back(Node{hash, parent, uint16_t(g), uint16_t(h), uint16_t(player),
                               uint16_t(from), uint8_t(dir), 0});
        m_pool.insert(m_pool.end(), boxes.begin(), boxes.end());
        m_table.insert(idx, [&](uint32_t i) { return m_nodes[i].hash; });
        openPush(int(g + h), idx);
    }

    void openPush(int f, uint32_t idx)
    {
        if (size_t(f) >= m_open.size())
            m_open.resize(f + 1);
        m_open[f].push_back(idx);
    }

    // Walks the player from `from` to `to` around the boxes at m_occ, appending
    // the steps.
    void walk(int from, int to, std::string &out)
    {
        std::vector<int8_t> how(m_map.size(), -1);
        std::vector<int> queue{from};
        how[from] = 4;
        for (size_t i = 0; i < queue.size() && how[to] < 0; ++i) {
            const int x = queue[i];
            for (int d = 0; d < 4; ++d) {
                const int y = m_map.nb[x][d];
                if (y >= 0 && !m_occ[y] && how[y] < 0) {
                    how[y] = int8_t(d);
                    queue.push_back(y);
                }
            }
        }
        std::string back;
        for (int x = to; x != from;) {
            const int d = how[x];
            back.push_back(StepLetters[d]);
            x = m_map.nb[x][d ^ 1];
        }
        out.append(back.rbegin(), back.rend());
    }

    // The moves from the start (state 0) to state `goal`: for each push on
    // the way, the shortest walk to it around the boxes before it, then the
    // push. `parentOf(i)` is the state before state i, `pushOf(i)` the cell
    // the box left and the direction of the push that made state i, and
    // `pool` holds m_n boxes per state.
    template <typename ParentOf, typename PushOf>
    std::string path(uint32_t goal, ParentOf parentOf, PushOf pushOf,
                     const std::vector<uint16_t> &pool)
    {
        std::vector<uint32_t> chain;
        for (uint32_t i = goal; i != 0; i = parentOf(i))
            chain.push_back(i);
        std::reverse(chain.begin(), chain.end());
        std::string lurd;
        int player = m_map.player;
        uint32_t before = 0;
        for (const uint32_t i : chain) {
            const auto [from, dir] = pushOf(i);
            for (int k = 0; k < m_n; ++k)
                m_occ[pool[size_t(before) * m_n + k]] = 1;
            walk(player, m_map.nb[from][dir ^ 1], lurd);
            for (int k = 0; k < m_n; ++k)
                m_occ[pool[size_t(before) * m_n + k]] = 0;
            lurd.push_back(PushLetters[dir]);
            player = from;
            before = i;
        }
        return lurd;
    }

    uint64_t peakBytes() const
    {
        uint64_t open = m_open.capacity() * sizeof(m_open[0]);
        for (const auto &bucket : m_open)
            open += bucket.capacity() * sizeof(uint32_t);
        return m_nodes.capacity() * sizeof(Node) + m_pool.capacity() * sizeof(uint16_t) +
               m_table.bytes() + open + m_extraBytes;
    }

    const Map &m_map;
    const Limits m_limits;
    const int m_n;
    Matcher m_matcher;
    std::vector<uint8_t> m_occ, m_mark;
    std::vector<uint32_t> m_stamp, m_reach; // cells reached, by BFS generation
    uint32_t m_gen = 0;
    std::vector<uint16_t> m_queue, m_frozen;
    std::vector<uint64_t> m_boxKey, m_playerKey;
    std::vector<Node> m_nodes;
    std::vector<uint16_t> m_pool; // m_n sorted boxes per node
    StateTable m_table;
    std::vector<std::vector<uint32_t>> m_open;    // by f = g + h, last in first out
    uint64_t m_extraStates = 0, m_extraBytes = 0; // the fewest-moves pass
};

} // namespace

std::vector<Problem> checkPuzzle(const Puzzle &puzzle)
{
    return buildMap(puzzle).problems;
}

std::vector<Problem> checkLevelText(QByteArrayView text, std::optional<Puzzle> *loaded)
{
    std::optional<Puzzle> puzzle;
    std::vector<Problem> problems = checkLevelFormat(text, &puzzle);
    if (!puzzle)
        return problems;
    const std::vector<Problem> board = checkPuzzle(*puzzle);
    problems.insert(problems.end(), board.begin(), board.end());
    if (loaded)
        *loaded = puzzle;
    return problems;
}

Result solve(const Puzzle &puzzle, const Limits &limits)
{
    const Map map = buildMap(puzzle);
    if (!map.problems.empty()) {
        Result result;
        result.verdict = Verdict::Invalid;
        const Problem &first = map.problems.front();
        result.error = first.row < 0 ? first.text
                                     : QStringLiteral("row %1, column %2: %3")
                                           .arg(first.row + 1)
                                           .arg(first.col + 1)
                                           .arg(first.text);
        return result;
    }
    return Search(map, limits).run();
}

int replayMismatch(Puzzle puzzle, const std::string &lurd)
{
    return replayMoves(puzzle, lurd);
}

} // namespace wg::solver
