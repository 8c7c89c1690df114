// Windows that hide right after they painted, on Qt's Wayland plugin: run by
// e2e_weston_wayland.sh, whose protocol log shows whether each surface was
// destroyed before the compositor answered its last frame.

#include "hidewait.h"

#include <QLabel>
#include <QTest>

namespace {

// Counts its paints: one after a showing means the compositor has shown it.
class PaintedLabel : public QLabel {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        ++paints;
    }
};

} // namespace

class TestHideWait : public QObject {
    Q_OBJECT
private slots:
    void hidesOnceFrameAnswered();
};

void TestHideWait::hidesOnceFrameAnswered()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        QSKIP("Qt's Wayland plugin only");
    QVERIFY(wg::waitForFramesBeforeHiding());
    PaintedLabel window;
    window.resize(200, 100);
    for (int round = 0; round < 20; ++round) {
        const int paints = window.paints;
        window.show();
        QTRY_VERIFY(window.paints > paints);
        window.setText(QString::number(round));
        window.repaint(); // painted and committed now: its frame callback is unanswered
        window.hide();
    }
}

QTEST_MAIN(TestHideWait)
#include "tst_hidewait.moc"
