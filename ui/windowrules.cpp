/*
 * Turns readings about frames, landings and modal windows into decisions, keeping no state between
 * calls. learntPlacement compares where a client was asked with where it landed, and cornerToAsk
 * undoes the difference it found for a later request. The Motif and modality rules stand apart
 * from this.
 */
#include "windowrules.h"

namespace wg::rules {

QMargins frameToTrust(const FrameClues &clues)
{
    if (!clues.framed)
        return {};
    for (const std::optional<QMargins> &clue :
         {clues.owners, clues.onScreen, clues.learnt, clues.answered, clues.themeDefault}) {
        if (clue)
            return *clue;
    }
    return {};
}

QMargins frameAround(const QRect &outer, const QRect &client)
{
    if (outer == client || !outer.contains(client))
        return {};
    return QMargins(client.left() - outer.left(), client.top() - outer.top(),
                    outer.right() - client.right(), outer.bottom() - client.bottom());
}

QPoint clientForCentredFrame(const QRect &area, const QSize &size, const QMargins &frame)
{
    QRect outer(QPoint(0, 0), size.grownBy(frame));
    // A 100x50 client with margins 4, 24, 4, 4 has a 108x78 outer rectangle; centred on (499, 399)
    // it starts at (446, 361), so the client goes to (450, 385).
    outer.moveCenter(area.center());
    return outer.topLeft() + QPoint(frame.left(), frame.top());
}

std::optional<Placement> learntPlacement(QPoint asked, QPoint landed, const QMargins &frame)
{
    const QPoint shift = landed - asked;
    // Tested before the frame's corner, since with no left or top margin a zero shift would match
    // that too.
    if (shift.isNull())
        return frame.isNull() ? std::nullopt : std::optional<Placement>(Placement{});
    if (shift == QPoint(frame.left(), frame.top()))
        return Placement{Placement::Kind::FrameAtRequest, {}};
    // Farther than a frame's width: placed by a rule of the window
    // manager's own, which no corner asked for makes up for.
    if (shift.manhattanLength() > MostShift)
        return std::nullopt;
    return Placement{Placement::Kind::Shifted, shift};
}

QPoint cornerToAsk(const Placement &placement, QPoint wanted, const QMargins &frame)
{
    switch (placement.kind) {
    case Placement::Kind::FrameAtRequest:
        return wanted - QPoint(frame.left(), frame.top());
    case Placement::Kind::Shifted:
        return wanted - placement.shift;
    case Placement::Kind::ClientAtRequest:
        break;
    }
    return wanted;
}

uint32_t motifFunctions(uint32_t flags, uint32_t functions, bool allowMinimize)
{
    // Beside AllFunctions the other Motif bits name exceptions, so setting Minimize there would
    // take the function away.
    if (!(flags & motif::FunctionsGiven) || (functions & motif::AllFunctions))
        return functions;
    return allowMinimize ? functions | motif::Minimize : functions & ~motif::Minimize;
}

bool blockedByModal(const ModalRelation &relation)
{
    if (!relation.modalOpen || relation.isTheModal || relation.ownedByModal)
        return false;
    return relation.modality != Qt::WindowModal || relation.ownsModal;
}

} // namespace wg::rules
