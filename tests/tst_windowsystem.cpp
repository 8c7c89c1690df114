// The window system chosen at start: the rule, and the compositor's registry
// asked where nothing answers.

#include "windowsystem.h"

#include <QTest>

class TestWindowSystem : public QObject {
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
    void noCompositor();
};

void TestWindowSystem::choice_data()
{
    QTest::addColumn<bool>("platformChosen");
    QTest::addColumn<bool>("waylandDisplay");
    QTest::addColumn<bool>("waylandPlugin");
    QTest::addColumn<bool>("xDisplay");
    QTest::addColumn<bool>("decorationsOffered");
    QTest::addColumn<bool>("xwayland");
    QTest::addColumn<bool>("asked"); // the compositor asked about decorations

    // chosen, WAYLAND_DISPLAY, plugin, DISPLAY, decorations -> XWayland, asked
    QTest::newRow("weston, GNOME: no decorations")
        << false << true << true << true << false << true << true;
    QTest::newRow("sway: decorations offered")
        << false << true << true << true << true << false << true;
    QTest::newRow("the player's own platform")
        << true << true << true << true << false << false << false;
    QTest::newRow("no X display: Wayland all the same")
        << false << true << true << false << false << false << false;
    QTest::newRow("no Wayland plugin: X11 already")
        << false << true << false << true << false << false << false;
    QTest::newRow("an X11 session") << false << false << true << true << false << false << false;
}

void TestWindowSystem::choice()
{
    QFETCH(bool, platformChosen);
    QFETCH(bool, waylandDisplay);
    QFETCH(bool, waylandPlugin);
    QFETCH(bool, xDisplay);
    QFETCH(bool, decorationsOffered);
    QFETCH(bool, xwayland);
    QFETCH(bool, asked);

    const wg::DesktopFacts facts{platformChosen, waylandDisplay, waylandPlugin, xDisplay};
    bool wasAsked = false;
    const bool chosen = wg::runThroughXWayland(facts, [&] {
        wasAsked = true;
        return decorationsOffered;
    });
    QCOMPARE(chosen, xwayland);
    // A round trip to the compositor only where its answer decides.
    QCOMPARE(wasAsked, asked);
}

void TestWindowSystem::noCompositor()
{
    // A compositor that is not there offers nothing, and the question ends.
    const QByteArray saved = qgetenv("WAYLAND_DISPLAY");
    qputenv("WAYLAND_DISPLAY", "wingruzon-no-such-compositor");
    QVERIFY(!wg::compositorOffersDecorations());
    if (saved.isNull())
        qunsetenv("WAYLAND_DISPLAY");
    else
        qputenv("WAYLAND_DISPLAY", saved);
}

QTEST_APPLESS_MAIN(TestWindowSystem)
#include "tst_windowsystem.moc"
