// Start-up pieces, shutdown and the program-wide control style.
#include <QApplication>
#include <QFontInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <cfenv>
#include <cmath>
#include <limits>
#include <memory>

#include "ui/app/app.hpp"
#include "ui/platform/fonts.hpp"
#include "ui/price_list/price_list_window.hpp"
#include "ui/style/control_style.hpp"

using namespace velmora;

namespace {

// A small window with an edit box and a button, shown.
struct SmallWindow {
    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    QPushButton* button = new QPushButton(QStringLiteral("OK"), &window);
    SmallWindow() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(button);
        window.show();
    }
};

// The colour of a control's left frame line, half-way down.
QRgb LeftFrame(QWidget* control) {
    const QImage image = control->grab().toImage();
    return image.pixel(0, image.height() / 2) & 0xFFFFFF;
}

QStringList RunProbe(const QString& argument, int* exitCode) {
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(VELMORA_STARTUP_PROBE), {argument});
    if (!probe.waitForFinished(60000)) {
        probe.kill();
        probe.waitForFinished();
    }
    *exitCode = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1000;
    // On Windows the probe's standard output is in text mode: its lines end with "\r\n".
    return QString::fromUtf8(probe.readAllStandardOutput())
        .remove(QLatin1Char('\r'))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

class AppTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void cleanup() { SetControlStyle(ControlScheme::Off); }

    // The scheme set last holds for the windows already open and for later ones.
    void controlStyle_data() {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<int>("frame");  // 0xRRGGBB; -1: the style is off
        QTest::newRow("1 blue") << 1 << 0x7B9EBD;
        QTest::newRow("2 olive green") << 2 << 0xA4B97F;
        QTest::newRow("3 silver") << 3 << 0xC6C5D7;
        QTest::newRow("0 off") << 0 << -1;
        QTest::newRow("4 off") << 4 << -1;
        QTest::newRow("-1 off") << -1 << -1;
    }
    void controlStyle() {
        QFETCH(int, scheme);
        QFETCH(int, frame);
        // something else first
        SetControlStyle(scheme == 2 ? ControlScheme::Blue : ControlScheme::OliveGreen);
        SmallWindow before;
        SetControlStyle(static_cast<ControlScheme>(scheme));  // a number as a setting gives it
        SmallWindow after;
        QCOMPARE(static_cast<int>(ControlStyleScheme()), frame < 0 ? 0 : scheme);
        for (QWidget* control :
             {static_cast<QWidget*>(before.edit), static_cast<QWidget*>(before.button),
              static_cast<QWidget*>(after.edit), static_cast<QWidget*>(after.button)}) {
            const QRgb seen = LeftFrame(control);
            if (frame >= 0) {
                QCOMPARE(QColor(seen), QColor(static_cast<QRgb>(frame)));
            } else {
                for (int other = 1; other <= 3; ++other)
                    QVERIFY(seen != ControlStyleFrameColour(static_cast<ControlScheme>(other)));
            }
        }
        if (frame < 0)
            QVERIFY(qApp->styleSheet().isEmpty());
    }

    // Buttons are shaded: lighter at the top than at the bottom.
    void shadedButtons() {
        SetControlStyle(ControlScheme::OliveGreen);
        SmallWindow window;
        const QImage image = window.button->grab().toImage();
        const int x = image.width() / 4;  // clear of the centred caption
        const QColor top(image.pixel(x, 3));
        const QColor bottom(image.pixel(x, image.height() - 4));
        QVERIFY(top.lightness() > bottom.lightness() + 10);
    }

    void fontSubstitutes_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("installed");
        QTest::newRow("黑体") << "黑体"
                              << "WenQuanYi Zen Hei";
        QTest::newRow("宋体") << "宋体"
                              << "AR PL UMing CN";
        QTest::newRow("楷体_GB2312") << "楷体_GB2312"
                                     << "AR PL UKai CN";
    }
    void fontSubstitutes() {
        QFETCH(QString, face);
        QFETCH(QString, installed);
        InstallFontSubstitutes();
        QCOMPARE(QFontInfo(QFont(face, 12)).family(), installed);
    }

    void qtSpeaksChinese() {
        QVERIFY(InstallQtTranslator(*qApp));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    }

    void floatingPointMode() {
        std::fesetround(FE_DOWNWARD);
#ifdef __GLIBC__
        feenableexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
#endif
        SetDefaultFloatingPointMode();
        QCOMPARE(std::fegetround(), FE_TONEAREST);
#ifdef __GLIBC__
        QCOMPARE(fegetexcept(), 0);
#endif
        // The extended steps keep their 64-bit mantissa (a 53-bit precision control, as some
        // Windows runtimes set, would round this sum back to one).
        volatile long double one = 1;
        QVERIFY(one + std::numeric_limits<long double>::epsilon() != one);
        volatile double zero = 0;
        QVERIFY(std::isinf(1.0 / zero));
        QVERIFY(std::isnan(zero / zero));
    }

    // The whole program: the calculator opens, the rounding mode is the default, the mark of a
    // running program is held (on Windows, where the installer looks for it) until the program
    // ends; closing the calculator ends the loop with exit code 0.
    void startAndShutDown() {
        int exitCode = 0;
        const QStringList lines = RunProbe(QStringLiteral("run"), &exitCode);
        QCOMPARE(exitCode, 0);
#ifdef Q_OS_WIN
        const QString markWhileRunning = QStringLiteral("running mark: 1");
#else
        const QString markWhileRunning = QStringLiteral("running mark: 0");  // none here
#endif
        QCOMPARE(lines,
                 (QStringList{"to nearest: 1", markWhileRunning, "shown: velmora::MainWindow",
                              "exit code: 0", "running mark: 0"}));
    }

    // A start-up window that cannot be made: the "错误" box, then exit code -1.
    void startUpWindowFails() {
        int exitCode = 0;
        const QStringList lines = RunProbe(QStringLiteral("fail"), &exitCode);
#ifdef Q_OS_WIN
        QCOMPARE(exitCode, -1);  // Windows reports the whole 32-bit code
#else
        QCOMPARE(exitCode, 255);                                             // -1 as POSIX reports it: its low eight bits
#endif
        QCOMPARE(lines, (QStringList{
                            "caption: 错误",
                            QStringLiteral("icon: %1").arg(static_cast<int>(QMessageBox::Critical)),
                            "text: 运行时出错!\\n\\n错误信息：载入启动窗口失败\\n",
                        }));
    }
};

QTEST_MAIN(AppTest)
#include "app_test.moc"
