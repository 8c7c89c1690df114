// The window layer's decisions that need no window system: which frame to
// trust, where a client goes for its frame to be centred, what a window
// manager does with a requested corner and how the next request makes up
// for it, the Motif functions, and which window a modal window blocks.

#include "windowrules.h"

#include <QtTest>

using namespace wg::rules;
using Kind = Placement::Kind;

using MaybeFrame = std::optional<QMargins>;
// Makes the optional a meta-type, the form in which addColumn and QFETCH handle a column's type.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(MaybeFrame)
using MaybePlacement = std::optional<Placement>;
Q_DECLARE_METATYPE(MaybePlacement)
Q_DECLARE_METATYPE(ModalRelation)

namespace {

// QMargins takes left, top, right, bottom, so the second value is the title bar's side.
const QMargins Openbox(1, 20, 1, 1);
const QMargins Mutter(0, 37, 0, 0);
const QMargins I3(2, 18, 2, 2);

// How a window manager of each kind lands a client asked at `asked`.
QPoint landing(const QString &manager, QPoint asked, const QMargins &frame)
{
    // For example, I3's frame and a request for (385, 261) put the client at (387, 279).
    if (manager == u"i3") // the frame's corner where the client was asked
        return asked + QPoint(frame.left(), frame.top());
    if (manager == u"shifting") // a fixed shift of its own
        return asked + QPoint(5, -3);
    // Any name not matched above ends here, so a misspelt manager in a table row is quietly
    // treated as static gravity.
    return asked; // static gravity honoured
}

} // namespace

// Several slots share their name with the function they test. Inside the class the plain name
// finds the slot, which is why those calls are written with wg::rules:: in full.
class TestWindowRules : public QObject {
    Q_OBJECT

private slots:
    void frameToTrust_data();
    void frameToTrust();
    void frameAround_data();
    void frameAround();
    void centredFrame_data();
    void centredFrame();
    void placementLearnt_data();
    void placementLearnt();
    void noCreepOverShowings_data();
    void noCreepOverShowings();
    void motifFunctions_data();
    void motifFunctions();
    void blockedByModal_data();
    void blockedByModal();
};

// The rows after the first walk down the order of trust: owner, on screen, learnt, answered,
// theme, nothing. Where several clues are filled in they hold different margins, so taking the
// wrong one shows in the result.
void TestWindowRules::frameToTrust_data()
{
    using M = MaybeFrame;
    QTest::addColumn<bool>("framed");
    QTest::addColumn<M>("owners");
    QTest::addColumn<M>("onScreen");
    QTest::addColumn<M>("learnt");
    QTest::addColumn<M>("answered");
    QTest::addColumn<M>("theme");
    QTest::addColumn<QMargins>("trusted");
    // An empty optional means "not known", which differs from a known frame of zero margins.
    const M none;
    // `framed` overrides the clues: two of them offer a frame here and the result is still zero.
    QTest::newRow("a frameless window (the about box)")
        << false << M(Openbox) << none << none << M(Openbox) << none << QMargins();
    QTest::newRow("the owner's frame before another's")
        << true << M(Mutter) << M(Openbox) << M(I3) << none << none << Mutter;
    QTest::newRow("a window on screen before the first one's")
        << true << none << M(Openbox) << M(I3) << M(Mutter) << none << Openbox;
    QTest::newRow("the first window's before an answer")
        << true << none << none << M(I3) << M(Mutter) << none << I3;
    QTest::newRow("the answer alone (the first window)")
        << true << none << none << none << M(Mutter) << M(I3) << Mutter;
    QTest::newRow("a theme's frame where nothing tells (weston's first window)")
        << true << none << none << none << none << M(QMargins(6, 27, 6, 6))
        << QMargins(6, 27, 6, 6);
    QTest::newRow("nothing tells (no window manager)")
        << true << none << none << none << none << none << QMargins();
}

void TestWindowRules::frameToTrust()
{
    FrameClues clues;
    QFETCH(bool, framed);
    clues.framed = framed;
    QFETCH(MaybeFrame, owners);
    QFETCH(MaybeFrame, onScreen);
    QFETCH(MaybeFrame, learnt);
    QFETCH(MaybeFrame, answered);
    QFETCH(MaybeFrame, theme);
    clues.owners = owners;
    clues.onScreen = onScreen;
    clues.learnt = learnt;
    clues.answered = answered;
    clues.themeDefault = theme;
    QFETCH(QMargins, trusted);
    QCOMPARE(wg::rules::frameToTrust(clues), trusted);
}

void TestWindowRules::frameAround_data()
{
    QTest::addColumn<QRect>("outer");
    QTest::addColumn<QRect>("client");
    QTest::addColumn<QMargins>("frame");
    // Left 387 - 385 = 2 and top 279 - 261 = 18; right 642 - 640 = 2 and bottom 526 - 524 = 2.
    QTest::newRow("i3's container: border and title bar")
        << QRect(385, 261, 257, 265) << QRect(387, 279, 253, 245) << I3;
    QTest::newRow("no window manager: the client is on the root")
        << QRect(385, 271, 253, 245) << QRect(385, 271, 253, 245) << QMargins();
    // Plain subtraction would give margins such as -538 on the right; the expected answer is no
    // frame at all.
    QTest::newRow("a window that does not hold the client")
        << QRect(0, 0, 100, 100) << QRect(385, 271, 253, 245) << QMargins();
}

void TestWindowRules::frameAround()
{
    QFETCH(QRect, outer);
    QFETCH(QRect, client);
    QFETCH(QMargins, frame);
    QCOMPARE(wg::rules::frameAround(outer, client), frame);
}

// The client's corner is half the space left around the framed window, plus the frame's left and
// top. With Openbox the outer size is 255x266, so x = (1024 - 255) / 2 + 1 = 385 and y = (768 -
// 266) / 2 + 20 = 271, with halves rounded down.
void TestWindowRules::centredFrame_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QPoint>("client");
    // The title window's client area, 253 wide and 245 high with its menu.
    QTest::newRow("openbox, the whole screen free")
        << QRect(0, 0, 1024, 768) << QSize(253, 245) << Openbox << QPoint(385, 271);
    QTest::newRow("mutter's title bar only")
        << QRect(0, 0, 1024, 768) << QSize(253, 245) << Mutter << QPoint(385, 280);
    QTest::newRow("a panel along the bottom: centred above it")
        << QRect(0, 0, 1024, 728) << QSize(253, 245) << Openbox << QPoint(385, 251);
    // The area's own origin counts too: (728 - 266) / 2 + 20 = 251, plus the panel's 40, gives
    // 291.
    QTest::newRow("a panel along the top: centred below it")
        << QRect(0, 40, 1024, 728) << QSize(253, 245) << Openbox << QPoint(385, 291);
    QTest::newRow("no frame (no window manager)")
        << QRect(0, 0, 1024, 768) << QSize(711, 418) << QMargins() << QPoint(156, 175);
}

void TestWindowRules::centredFrame()
{
    QFETCH(QRect, area);
    QFETCH(QSize, size);
    QFETCH(QMargins, frame);
    QFETCH(QPoint, client);
    const QPoint got = clientForCentredFrame(area, size, frame);
    QCOMPARE(got, client);
    // Frame and all within a pixel of the area's centre.
    const QRect outer = QRect(got, size).marginsAdded(frame);
    // This holds whatever the table says. The one pixel of slack is for odd leftovers, such as
    // 1024 - 255 = 769, which cannot be split evenly.
    QVERIFY(qAbs(outer.center().x() - area.center().x()) <= 1);
    QVERIFY(qAbs(outer.center().y() - area.center().y()) <= 1);
}

void TestWindowRules::placementLearnt_data()
{
    QTest::addColumn<QPoint>("asked");
    QTest::addColumn<QPoint>("landed");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<MaybePlacement>("placement");
    // A default-made Placement has to stand for static gravity, since this row expects exactly
    // that value.
    QTest::newRow("static gravity honoured (openbox, KWin, mutter)")
        << QPoint(385, 271) << QPoint(385, 271) << Openbox << MaybePlacement(Placement{});
    // The move of (2, 18) equals the frame's left and top, which tells this kind from a plain
    // shift.
    QTest::newRow("the frame where the client was asked (i3)")
        << QPoint(385, 261) << QPoint(387, 279) << I3
        << MaybePlacement(Placement{Kind::FrameAtRequest, {}});
    QTest::newRow("a shift of the window manager's own")
        << QPoint(385, 261) << QPoint(390, 258) << I3
        << MaybePlacement(Placement{Kind::Shifted, {5, -3}});
    // Without a frame, static gravity and a frame put at the request land the client on the same
    // spot, so the result cannot tell them apart and nothing is learnt.
    QTest::newRow("no frame, not moved: tells nothing (no window manager, the about box)")
        << QPoint(156, 175) << QPoint(156, 175) << QMargins() << MaybePlacement();
    // A move of (-385, -261) is not taken for a shift; making up for it in the next request would
    // send the window far off.
    QTest::newRow("placed far away by the window manager's own rule")
        << QPoint(385, 261) << QPoint(0, 0) << QMargins(0, 41, 0, 0) << MaybePlacement();
    // The same (2, 18) as in the i3 row, but with no frame to explain it.
    QTest::newRow("no frame, moved: a shift") << QPoint(156, 175) << QPoint(158, 193) << QMargins()
                                              << MaybePlacement(Placement{Kind::Shifted, {2, 18}});
}

void TestWindowRules::placementLearnt()
{
    QFETCH(QPoint, asked);
    QFETCH(QPoint, landed);
    QFETCH(QMargins, frame);
    QFETCH(MaybePlacement, placement);
    const MaybePlacement learnt = wg::rules::learntPlacement(asked, landed, frame);
    // Checked first, and a mismatch returns here, so both optionals hold a value when they are
    // dereferenced below.
    QCOMPARE(learnt.has_value(), placement.has_value());
    if (learnt)
        QVERIFY(*learnt == *placement);
}

// The manager names are the ones landing() looks for; "openbox" takes its last branch.
void TestWindowRules::noCreepOverShowings_data()
{
    QTest::addColumn<QString>("manager");
    QTest::addColumn<QMargins>("frame");
    QTest::newRow("static gravity (openbox)") << "openbox" << Openbox;
    QTest::newRow("frame at the request (i3)") << "i3" << I3;
    QTest::newRow("a shift of its own") << "shifting" << I3;
}

// The first window teaches the rule, and a later window with another frame
// (the game window after the title window) is placed by it: it lands where
// it was wanted, and comes back there at each of six showings.
void TestWindowRules::noCreepOverShowings()
{
    QFETCH(QString, manager);
    QFETCH(QMargins, frame);
    const QPoint firstAsked(385, 261);
    // value() throws if nothing was learnt, so each row needs a frame with a left or top margin,
    // or a manager that shifts.
    const Placement rule =
        learntPlacement(firstAsked, landing(manager, firstAsked, frame), frame).value();
    // Two pixels taller at the top than the frame the rule was learnt from. A rule that kept the
    // first frame's margins instead of using the current ones would miss by 2.
    const QMargins gameFrame = frame + QMargins(0, 2, 0, 0);
    QPoint place = clientForCentredFrame(QRect(0, 0, 1024, 768), QSize(711, 418), gameFrame);
    const QPoint first = place;
    for (int showing = 1; showing <= 6; ++showing) {
        // Each landing is the next wanted place, so an error would add up: an uncorrected (5, -3)
        // would reach (30, -18) after six showings. With i3 the wanted corner is (156, 184), the
        // request (154, 164), and the landing (156, 184) again.
        place = landing(manager, cornerToAsk(rule, place, gameFrame), gameFrame);
        QCOMPARE(place, first);
    }
}

void TestWindowRules::motifFunctions_data()
{
    using namespace wg::rules::motif;
    // The lowest bit of `flags` says that the functions word counts. 3u has it; 2u does not, so
    // the last row stays as it was even with `allow` true.
    QTest::addColumn<uint32_t>("flags");
    QTest::addColumn<uint32_t>("functions");
    QTest::addColumn<bool>("allow");
    QTest::addColumn<uint32_t>("result");
    // What Qt writes for the title and game windows: fixed size, no minimize
    // or maximize button.
    const uint32_t qts = Move | Close;
    QTest::newRow("allowed for the request: move and close stay")
        << 3u << qts << true << (qts | Minimize);
    QTest::newRow("taken out again at rest") << 3u << (qts | Minimize) << false << qts;
    QTest::newRow("taken out of hints without it: unchanged") << 3u << qts << false << qts;
    // In Motif hints the "all" bit turns the other bits into exceptions, so changing Minimize
    // beside it would mean the opposite. The cast gives the value the column's type, which Qt Test
    // checks when the row is filled.
    QTest::newRow("\"all functions\": left alone")
        << 3u << uint32_t(AllFunctions) << false << uint32_t(AllFunctions);
    QTest::newRow("no functions given: left alone") << 2u << 0u << true << 0u;
}

void TestWindowRules::motifFunctions()
{
    QFETCH(uint32_t, flags);
    QFETCH(uint32_t, functions);
    QFETCH(bool, allow);
    QFETCH(uint32_t, result);
    QCOMPARE(wg::rules::motifFunctions(flags, functions, allow), result);
}

void TestWindowRules::blockedByModal_data()
{
    QTest::addColumn<ModalRelation>("relation");
    QTest::addColumn<bool>("blocked");
    // `owned` means the modal window owns this one, `owns` that this one owns the modal window.
    // Four bools in a row are easy to swap, and the compiler would not notice.
    const auto relation = [](bool open, bool isModal, bool owned, bool owns,
                             Qt::WindowModality modality) {
        return ModalRelation{open, isModal, owned, owns, modality};
    };
    QTest::newRow("no modal window")
        << relation(false, false, false, false, Qt::ApplicationModal) << false;
    QTest::newRow("the modal window itself")
        << relation(true, true, false, false, Qt::ApplicationModal) << false;
    QTest::newRow("the owner of an application-modal window (the level under its notice)")
        << relation(true, false, false, true, Qt::ApplicationModal) << true;
    // Differs from the last row only in modality: application-modal reaches unrelated windows,
    // window-modal does not.
    QTest::newRow("another window, an application-modal window open")
        << relation(true, false, false, false, Qt::ApplicationModal) << true;
    // Windows that belong to the modal one stay usable, even under application modality.
    QTest::newRow("a window the modal window owns (the help)")
        << relation(true, false, true, false, Qt::ApplicationModal) << false;
    QTest::newRow("the owner of a window-modal window")
        << relation(true, false, false, true, Qt::WindowModal) << true;
    QTest::newRow("another window, a window-modal window open")
        << relation(true, false, false, false, Qt::WindowModal) << false;
}

void TestWindowRules::blockedByModal()
{
    QFETCH(ModalRelation, relation);
    QFETCH(bool, blocked);
    QCOMPARE(wg::rules::blockedByModal(relation), blocked);
}

// No application object is created. The tests work on plain values such as QRect and QMargins; one
// that needed a real window would need another main.
QTEST_APPLESS_MAIN(TestWindowRules)
#include "tst_windowrules.moc"
