// The level chooser's keyboard as a plain function: the frame over the grid
// of seven numbers a row, four rows, and the keys that open a level.

#include "chooserkeys.h"

#include <QTest>

// Checks wg::chooserStep() as a table: a row gives the framed level and a key, then the action and
// level that must come back. step_data() fills the columns and Qt Test runs step() once for each
// row, so another key rule needs only another row. The test passes in two numbers and makes no
// window or application object. The metatype declaration lets the action travel in a table column.
Q_DECLARE_METATYPE(wg::ChooserStep::Action)

class TestChooser : public QObject {
    Q_OBJECT

private slots:
    void step_data();
    void step();
};

void TestChooser::step_data()
{
    using S = wg::ChooserStep;
    QTest::addColumn<int>("framed"); // 0: no frame yet
    QTest::addColumn<int>("key");
    QTest::addColumn<S::Action>("action");
    QTest::addColumn<int>("level");

    QTest::newRow("first left frames 1") << 0 << int(Qt::Key_Left) << S::Frame << 1;
    QTest::newRow("first right frames 1") << 0 << int(Qt::Key_Right) << S::Frame << 1;
    QTest::newRow("first up frames 1") << 0 << int(Qt::Key_Up) << S::Frame << 1;
    QTest::newRow("first down frames 1") << 0 << int(Qt::Key_Down) << S::Frame << 1;
    QTest::newRow("right") << 9 << int(Qt::Key_Right) << S::Frame << 10;
    QTest::newRow("left") << 9 << int(Qt::Key_Left) << S::Frame << 8;
    // Up and down move by a whole row of seven: 1 + 7 = 8 here, then 12 - 7 = 5 and 21 + 7 = 28.
    QTest::newRow("down a row") << 1 << int(Qt::Key_Down) << S::Frame << 8;
    QTest::newRow("up a row") << 12 << int(Qt::Key_Up) << S::Frame << 5;
    QTest::newRow("down to the last row") << 21 << int(Qt::Key_Down) << S::Frame << 28;
    // Left and right follow the numbers across row ends: 7 closes the first row and 8 begins the
    // second.
    QTest::newRow("right goes on to the next row") << 7 << int(Qt::Key_Right) << S::Frame << 8;
    QTest::newRow("left goes back to the row before") << 8 << int(Qt::Key_Left) << S::Frame << 7;
    QTest::newRow("left stops at 1") << 1 << int(Qt::Key_Left) << S::Frame << 1;
    QTest::newRow("right stops at the last") << 28 << int(Qt::Key_Right) << S::Frame << 28;
    // A vertical step that would leave 1 to 28 keeps the level, still with Frame: 7 - 7 = 0 here,
    // 22 + 7 = 29 in the next row.
    QTest::newRow("up stops in the first row") << 7 << int(Qt::Key_Up) << S::Frame << 7;
    QTest::newRow("down stops in the last row") << 22 << int(Qt::Key_Down) << S::Frame << 22;
    QTest::newRow("Enter opens the framed level") << 13 << int(Qt::Key_Return) << S::Open << 13;
    QTest::newRow("keypad Enter opens it") << 2 << int(Qt::Key_Enter) << S::Open << 2;
    QTest::newRow("Space opens it") << 28 << int(Qt::Key_Space) << S::Open << 28;
    QTest::newRow("Enter without a frame: nothing") << 0 << int(Qt::Key_Return) << S::Nothing << 0;
    QTest::newRow("Space without a frame: nothing") << 0 << int(Qt::Key_Space) << S::Nothing << 0;
    // Nothing comes with level 0 even though 5 is framed, so the result's level is no guide to the
    // current frame.
    QTest::newRow("a letter: nothing") << 5 << int(Qt::Key_A) << S::Nothing << 0;
    QTest::newRow("Tab: nothing") << 5 << int(Qt::Key_Tab) << S::Nothing << 0;
}

void TestChooser::step()
{
    QFETCH(int, framed);
    QFETCH(int, key);
    QFETCH(wg::ChooserStep::Action, action);
    QFETCH(int, level);
    const wg::ChooserStep step = wg::chooserStep(framed, key);
    QCOMPARE(step.action, action);
    QCOMPARE(step.level, level);
}

QTEST_APPLESS_MAIN(TestChooser)
#include "tst_chooser.moc"
