#pragma once

// The decisions of the window layer that need no window system: plain
// functions of what was read from it, so that each can be tried with a
// table of cases.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>
#include <cstdint>
#include <optional>

namespace wg::rules {

// What is known of the frame a window manager will put around a window not
// yet on screen, best first.
struct FrameClues {
    bool framed = true;                   // the window asks for a frame
    std::optional<QMargins> owners;       // around its owner, on screen
    std::optional<QMargins> onScreen;     // around another of the program's windows
    std::optional<QMargins> learnt;       // around the first window that mapped
    std::optional<QMargins> answered;     // the window manager's answer about this window
    std::optional<QMargins> themeDefault; // a window manager that tells nothing, by its theme
};

// The frame to place a window by: none for a window without one; else the
// first clue there is in the order of FrameClues; none where nothing tells
// (no window manager).
QMargins frameToTrust(const FrameClues &clues);

// The frame around a client at `client`, from the rectangle of the window
// on the root that holds it (the window manager's frame window); none where
// that window is the client itself or does not hold it.
QMargins frameAround(const QRect &outer, const QRect &client);

// Where the client area of `size` goes for its `frame` to be centred on
// `area`.
QPoint clientForCentredFrame(const QRect &area, const QSize &size, const QMargins &frame);

// What a window manager does with the corner the program asks for a
// client area, as learnt from a window that mapped.
struct Placement {
    // The client lands where it was asked (static gravity honoured), or its
    // frame does (the request taken as the frame's corner), or it is moved
    // by a shift of the window manager's own.
    enum class Kind { ClientAtRequest, FrameAtRequest, Shifted } kind = Kind::ClientAtRequest;
    QPoint shift; // for Shifted: where the client lands less where it was asked
    bool operator==(const Placement &) const = default;
};

// The placement shown by a client asked at `asked`, landed at `landed` in a
// frame of `frame`; none where it tells nothing: a window without a frame
// that landed where it was asked lands so under every rule, and one that
// landed more than MostShift pixels away was placed by the window manager's
// own rule.
inline constexpr int MostShift = 64;
std::optional<Placement> learntPlacement(QPoint asked, QPoint landed, const QMargins &frame);

// The corner to ask for, for a client in a frame of `frame` to land at
// `wanted` under `placement`.
QPoint cornerToAsk(const Placement &placement, QPoint wanted, const QMargins &frame);

// The functions of a window's Motif hints (_MOTIF_WM_HINTS: flags, then
// functions) with the minimize function added (`allowed`) or taken out.
// Hints that restrict no function (no functions given, or "all" given)
// come back as they are: they allow minimizing already.
uint32_t motifFunctions(uint32_t flags, uint32_t functions, bool allowMinimize);
namespace motif {
inline constexpr uint32_t FunctionsGiven = 1u << 0; // flags
inline constexpr uint32_t AllFunctions = 1u << 0;
inline constexpr uint32_t Resize = 1u << 1;
inline constexpr uint32_t Move = 1u << 2;
inline constexpr uint32_t Minimize = 1u << 3;
inline constexpr uint32_t Maximize = 1u << 4;
inline constexpr uint32_t Close = 1u << 5;
} // namespace motif

// How a window stands to the top modal window of the program.
struct ModalRelation {
    bool modalOpen = false;    // a modal window is open
    bool isTheModal = false;   // the window is that modal window
    bool ownedByModal = false; // the modal window is its owner or its owner's owner...
    bool ownsModal = false;    // it is the modal window's owner or its owner's owner...
    Qt::WindowModality modality = Qt::ApplicationModal; // of the modal window
};

// Whether the modal window blocks input to the window, as Qt decides it:
// every window but itself and those it owns (a help it asked for), unless
// it blocks only its owners and the window is none of them.
bool blockedByModal(const ModalRelation &relation);

} // namespace wg::rules
