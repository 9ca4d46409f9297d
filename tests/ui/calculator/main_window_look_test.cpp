// The calculator window's design and appearance: geometry and texts, fonts and colours,
// the raised heading, the hyperlink and the balloon tip.
#include <QAbstractButton>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTextDocument>
#include <QUrl>

#include <memory>

#include "tests/ui/calculator/window_helpers.hpp"
#include "tests/ui/support/modal_guard.hpp"
#include "ui/calculator/cipher.hpp"
#include "ui/calculator/main_window.hpp"
#include "ui/calculator/window_widgets.hpp"
#include "ui/platform/fonts.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/station/station.hpp"

using namespace velmora;
using velmora::test::Control;

namespace {

// Returns the control as a plain QWidget, so one table can mix labels, boxes and buttons and the
// caller casts where the kind matters. The temporary UTF-8 bytes live until the call returns,
// which is as long as the name is needed.
QWidget* Named(QWidget* window, const QString& name) {
    return Control<QWidget>(window, name.toUtf8().constData());
}

// The text colour 0x008000 has green 128 and red and blue 0, so it passes. The grey background
// (236 in each channel) and white fail on red and blue, and so does a smoothed edge pixel halfway
// to the grey, about (118, 182, 118).
bool IsGreenText(QRgb pixel) {
    return qGreen(pixel) >= 90 && qRed(pixel) <= 80 && qBlue(pixel) <= 80;
}

}  // namespace

// Checks a freshly built window against tables of places, texts, fonts and colours, and then its
// reactions to the mouse. init() builds guard and window for each data row and cleanup() takes
// them down in the opposite order, so no row sees a hovered link or a moved window left by
// another. Table rows name their control by object name, and Named() turns the name into the
// widget. A click on the link comes back through openUrl() into openedUrls_ instead of starting a
// mail program.
class MainWindowLookTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<test::ModalGuard> guard_;
    // Declared before window_, which is built from it, so it is also destroyed after it. Unlike
    // the window, it is not renewed between tests.
    Station station_;
    std::unique_ptr<MainWindow> window_;
    QList<QUrl> openedUrls_;

  public Q_SLOTS:
    // Receives the URLs that the program hands to the system's "mailto:" handler.
    void openUrl(const QUrl& url) { openedUrls_ << url; }

  private Q_SLOTS:
    // The tests destroy their window again and again, so closing the last one must not make the
    // application quit. The font substitutes are installed before the first window exists, so
    // every control is built with them in place.
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        InstallFontSubstitutes();
        // The handler is found by the slot's name as a string. Renaming openUrl or moving it out
        // of the slots would still compile, but the link's URL would no longer arrive.
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "openUrl");
    }
    // The handler refers to this object, so it is taken back before the object goes.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }

    void init() {
        openedUrls_.clear();
        // The guard comes before the window, so a dialog opened while the window is being built is
        // noticed too.
        guard_ = std::make_unique<test::ModalGuard>();
        window_ = std::make_unique<MainWindow>(station_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup() {
        // The window goes first, while the guard still watches. The list is then copied out before
        // the guard is destroyed, and the check comes last because a failed QVERIFY2 returns at
        // once and would skip any step after it.
        window_.reset();
        const QStringList unexpected = guard_->unexpected();
        guard_.reset();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(QLatin1String("; "))));
    }

    // Every control where the design puts it, with its initial text.
    void design_data() {
        // geometry() is relative to the parent widget, so controls inside a group box have small
        // coordinates of their own: 标签31 at (9, 29) is not near the window's corner. The row's tag
        // is the control's object name.
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");  // null: not checked
        QTest::newRow("分组框4") << QRect(13, 39, 351, 94) << QStringLiteral("水分价格基准设置");
        QTest::newRow("标签25") << QRect(13, 14, 57, 24) << QStringLiteral("品    种：");
        QTest::newRow("品种组合框") << QRect(71, 14, 80, 20) << QString();
        QTest::newRow("标签24") << QRect(13, 39, 57, 24) << QStringLiteral("安全水分：");
        QTest::newRow("安全水分编辑框") << QRect(71, 40, 60, 20) << QStringLiteral("14");
        QTest::newRow("标签34") << QRect(137, 41, 14, 16) << QStringLiteral("％");
        QTest::newRow("标签4") << QRect(13, 65, 57, 24) << QStringLiteral("杂    质：");
        // The text as the window opens. The box shows 1.0 here, although leaving it after typing
        // 1.0 would turn it into 1.
        QTest::newRow("标准杂质编辑框") << QRect(71, 67, 60, 20) << QStringLiteral("1.0");
        QTest::newRow("标签35") << QRect(137, 71, 14, 16) << QStringLiteral("％");
        QTest::newRow("标签22") << QRect(170, 14, 57, 24) << QStringLiteral("等    级：");
        QTest::newRow("等级组合框") << QRect(230, 14, 80, 20) << QString();
        QTest::newRow("标签3") << QRect(170, 39, 57, 24) << QStringLiteral("标准价格：");
        QTest::newRow("标准价格编辑框") << QRect(230, 40, 60, 20) << QStringLiteral("2.35");
        QTest::newRow("装卸费标签2") << QRect(292, 39, 52, 24) << QStringLiteral("(元/公斤)");
        QTest::newRow("标签2") << QRect(170, 65, 57, 24) << QStringLiteral("保留小数：");
        QTest::newRow("保留小数编辑框") << QRect(230, 67, 60, 20) << QStringLiteral("4");
        QTest::newRow("标签124") << QRect(298, 65, 13, 24) << QStringLiteral("位");
        QTest::newRow("分组框2") << QRect(13, 144, 351, 69) << QStringLiteral("水分扣量设置");
        QTest::newRow("标签31") << QRect(9, 29, 112, 16) << QStringLiteral("水分每超过安全水分");
        QTest::newRow("步长组合框") << QRect(127, 27, 48, 20) << QString();
        QTest::newRow("标签26") << QRect(178, 29, 50, 16) << QStringLiteral("个百分点");
        QTest::newRow("标签5") << QRect(240, 29, 56, 16) << QStringLiteral("水分扣量：");
        QTest::newRow("扣量比编辑框") << QRect(294, 27, 38, 20) << QStringLiteral("0.75");
        QTest::newRow("标签27") << QRect(333, 31, 14, 16) << QStringLiteral("％");
        // An empty literal is not a null string, so this row does check that the title is empty.
        // QString() in other rows is null and skips the text.
        QTest::newRow("分组框1") << QRect(13, 226, 472, 166) << QStringLiteral("");
        QTest::newRow("标签9") << QRect(18, 14, 52, 24) << QStringLiteral("自然水份");
        QTest::newRow("标签16") << QRect(99, 14, 63, 24) << QStringLiteral("毛重(公斤)");
        QTest::newRow("标签17") << QRect(203, 14, 64, 24) << QStringLiteral("皮重(公斤)");
        QTest::newRow("标签13") << QRect(334, 14, 89, 24) << QStringLiteral("扣前净重(公斤)");
        QTest::newRow("自然水分编辑框") << QRect(8, 40, 63, 32) << QStringLiteral("");
        QTest::newRow("毛重编辑框") << QRect(81, 40, 93, 32) << QStringLiteral("");
        QTest::newRow("皮重编辑框") << QRect(184, 40, 96, 32) << QStringLiteral("");
        QTest::newRow("扣前净重标签") << QRect(293, 40, 171, 32) << QStringLiteral("");
        QTest::newRow("标签11") << QRect(23, 83, 82, 32) << QStringLiteral("水分扣量(公斤)");
        QTest::newRow("标签15") << QRect(163, 81, 83, 38) << QStringLiteral("扣后重量(公斤)");
        QTest::newRow("标签19") << QRect(341, 84, 74, 32) << QStringLiteral("粮食价款(元)");
        QTest::newRow("扣水分量标签") << QRect(8, 115, 112, 32) << QStringLiteral("");
        QTest::newRow("扣后净重标签") << QRect(128, 115, 152, 32) << QStringLiteral("");
        QTest::newRow("粮食价款标签") << QRect(293, 115, 171, 32) << QStringLiteral("");
        QTest::newRow("标签1") << QRect(80, 6, 240, 32) << QStringLiteral("Velmora");
        QTest::newRow("按钮4") << QRect(375, 54, 110, 32) << QStringLiteral("水分价格表");
        QTest::newRow("按钮3") << QRect(375, 114, 110, 32) << QStringLiteral("计算扣量及价款");
        QTest::newRow("按钮2") << QRect(375, 174, 110, 32) << QStringLiteral("清     空");
        QTest::newRow("标签6") << QRect(230, 392, 104, 24) << QString();
        QTest::newRow("超级链接框") << QRect(345, 391, 139, 25) << QString();
        QTest::newRow("图片框1") << QRect(413, 3, 72, 40) << QString();
    }
    void design() {
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QWidget* control = Named(window_.get(), QString::fromUtf8(QTest::currentDataTag()));
        QCOMPARE(control->geometry(), geometry);
        if (text.isNull())
            return;
        // These four classes do not derive from one another, so the order of the casts does not
        // matter. A combo box matches none of them and would end in QFAIL, which is why the combo
        // rows carry a null text.
        if (auto* box = qobject_cast<QGroupBox*>(control)) {
            QCOMPARE(box->title(), text);
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->text(), text);
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            QCOMPARE(edit->text(), text);
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            QCOMPARE(button->text(), text);
        } else {
            QFAIL("a text for a control without one");
        }
    }

    void dropDownItems() {
        const QStringList varieties = {"玉米", "水稻", "大豆"};
        const QStringList grades = {"1", "2", "3", "4", "5"};
        const QStringList steps = {"0.1", "0.5"};
        const std::pair<const char*, QStringList> lists[] = {
            {"品种组合框", varieties}, {"等级组合框", grades}, {"步长组合框", steps}};
        for (const auto& [name, items] : lists) {
            auto* box = Control<QComboBox>(window_.get(), name);
            QStringList shown;
            for (int i = 0; i < box->count(); ++i)
                shown << box->itemText(i);
            // Whole lists are compared, so a changed order, a missing entry or a doubled one fails
            // as well as a changed text.
            QCOMPARE(shown, items);
            QVERIFY(!box->isEditable());
        }
    }

    void controlsHaveAccessibleNames() {
        for (QWidget* control : window_->findChildren<QWidget*>()) {
            const bool operable = qobject_cast<QLineEdit*>(control) != nullptr ||
                                  qobject_cast<QComboBox*>(control) != nullptr ||
                                  qobject_cast<QAbstractButton*>(control) != nullptr;
            // findChildren() goes through all levels and can also return widgets in separate
            // top-level windows owned by this one. The window() test limits the rule to controls
            // in the calculator itself.
            if (operable && control->window() == window_.get())
                QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        }
    }

    void windowFrame() {
        QCOMPARE(window_->size(), QSize(498, 416));
        QCOMPARE(window_->minimumSize(), window_->maximumSize());
        const Qt::WindowFlags flags = window_->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!window_->windowIcon().isNull());
        // The outer window, 504 x 448, is centred on the screen.
        const QRect screen = window_->screen()->availableGeometry();
        // pos() is the corner of the outer frame, so it goes with the outer size: 498 x 416 inside
        // plus 6 across and 32 down for the frame. One pixel of tolerance covers the halving of
        // odd sizes in whole numbers.
        const QRect outer(window_->pos(), QSize(504, 448));
        QVERIFY(qAbs(outer.center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(outer.center().y() - screen.center().y()) <= 1);
        // The background between the controls.
        const QImage image = window_->grab().toImage();
        // The point is left of the group boxes, which start at x = 13, and below 分组框1, which ends
        // at 226 + 166 = 392, so nothing but the window's own background is there.
        QCOMPARE(QColor(image.pixel(4, 400)), QColor(0xEC, 0xEC, 0xEC));
    }

    // The creation handler replaces the design's captions with the deciphered texts.
    void decipheredCaptions() {
        const QString caption = FromGbk(DecipherText(MakerText::WindowCaption));
        // The comparison below runs the same deciphering on both sides and would hold even if both
        // gave the same nonsense. This known part of the caption rules that out.
        QVERIFY(caption.contains(QStringLiteral("粮食水分")));
        QCOMPARE(window_->windowTitle(), caption);
        auto* link = Control<HyperlinkLabel>(window_.get(), "超级链接框");
        QCOMPARE(link->text(), FromGbk(DecipherText(MakerText::LinkCaption)));
        QVERIFY(link->address().endsWith(QStringLiteral("@example.com")));
        QCOMPARE(Control<QLabel>(window_.get(), "标签6")->text(),
                 FromGbk(DecipherText(MakerText::RightsNotice)));
    }

    // face is the family the control asks for and installedFamily the one the system really
    // supplies for it. The rows therefore pass only where the two AR PL fonts are installed and
    // the substitutes lead to them.
    void fonts_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("installedFamily");
        QTest::newRow("heading") << "标签1"
                                 << "楷体_GB2312" << 21 << true << "AR PL UKai CN";
        QTest::newRow("unit") << "标签34"
                              << "宋体" << 13 << false << "AR PL UMing CN";
        QTest::newRow("column heading") << "标签19"
                                        << "宋体" << 12 << false << "AR PL UMing CN";
        QTest::newRow("settings box") << "标准价格编辑框"
                                      << "宋体" << 12 << true << "AR PL UMing CN";
        QTest::newRow("drop-down list") << "品种组合框"
                                        << "宋体" << 12 << true << "AR PL UMing CN";
        QTest::newRow("lot box") << "毛重编辑框"
                                 << "宋体" << 20 << true << "AR PL UMing CN";
        QTest::newRow("net before") << "扣前净重标签"
                                    << "宋体" << 21 << true << "AR PL UMing CN";
        QTest::newRow("payment") << "粮食价款标签"
                                 << "宋体" << 24 << true << "AR PL UMing CN";
        QTest::newRow("button") << "按钮3"
                                << "宋体" << 12 << false << "AR PL UMing CN";
    }
    void fonts() {
        QFETCH(QString, control);
        QFETCH(QString, face);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(QString, installedFamily);
        QWidget* widget = Named(window_.get(), control);
        // Fonts set by a style are applied when a widget is polished, which may be put off until
        // it is shown. Forcing it here makes font() return the final values; colours() does the
        // same for the palette.
        widget->ensurePolished();
        const QFont font = widget->font();
        QCOMPARE(font.family(), face);
        QCOMPARE(font.pixelSize(), pixelSize);
        QCOMPARE(font.bold(), bold);
        QCOMPARE(QFontInfo(font).family(), installedFamily);
    }

    void colours_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");  // invalid: not checked
        QTest::newRow("caption") << "标签25" << QColor(0x008000) << QColor();
        QTest::newRow("column heading") << "标签11" << QColor(0x008000) << QColor();
        QTest::newRow("group title") << "分组框4" << QColor(0x008000) << QColor();
        QTest::newRow("result") << "扣水分量标签" << QColor(0x000080) << QColor(Qt::white);
        QTest::newRow("lot box") << "自然水分编辑框" << QColor(0x000080) << QColor(Qt::white);
        QTest::newRow("settings box") << "扣量比编辑框" << QColor(Qt::black) << QColor(Qt::white);
        QTest::newRow("rights notice") << "标签6" << QColor(0x0000FF) << QColor();
        QTest::newRow("link") << "超级链接框" << QColor(0x0000FF) << QColor();
    }
    void colours() {
        QFETCH(QString, control);
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        QWidget* widget = Named(window_.get(), control);
        widget->ensurePolished();
        QCOMPARE(widget->palette().color(widget->foregroundRole()), text);
        if (background.isValid()) {
            // The palette tells only what is intended, so the background is read from the painted
            // widget.
            const QImage image = widget->grab().toImage();
            // Just inside the frame, clear of the centred text and the cursor.
            QCOMPARE(QColor(image.pixel(4, 4)), background);
        }
    }

    // The heading is raised: under each stroke of the green text lies a white copy, one
    // pixel right and one down. The background is grey, so white comes only from the copy.
    void raisedHeading() {
        // Converted to RGB32, every pixel has full alpha, so the comparison with qRgb(255, 255,
        // 255) below depends on the colour alone.
        const QImage image = Control<QLabel>(window_.get(), "标签1")
                                 ->grab()
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        int green = 0;
        int raised = 0;
        // Both loops stop one short of the edge because each green pixel is compared with its
        // neighbour at x + 1, y + 1.
        for (int y = 0; y + 1 < image.height(); ++y) {
            for (int x = 0; x + 1 < image.width(); ++x) {
                if (!IsGreenText(image.pixel(x, y)))
                    continue;
                ++green;
                if (image.pixel(x + 1, y + 1) == qRgb(255, 255, 255))
                    ++raised;
            }
        }
        // The first limit proves that the heading was drawn and recognised. The second is much
        // lower than the green count because inside a thick stroke the lower right neighbour is
        // green itself and hides the white copy; only pixels at the stroke's edge show it.
        QVERIFY(green > 50);
        QVERIFY2(raised > 10, qPrintable(QStringLiteral("%1 of %2").arg(raised).arg(green)));
    }

    void hyperlink() {
        auto* link = Control<HyperlinkLabel>(window_.get(), "超级链接框");
        // rgb() carries full alpha in its top byte, and the mask removes it so that the value can
        // be compared with the 24-bit constants of HyperlinkLabel. The lambda reads the palette
        // anew on each call, which the retrying comparisons below rely on.
        auto colour = [link] {
            link->ensurePolished();
            return link->palette().color(link->foregroundRole()).rgb() & 0xFFFFFF;
        };
        QCOMPARE(colour(), HyperlinkLabel::kNormal);
        QTest::mouseMove(link, link->rect().center());
        QTRY_COMPARE(colour(), HyperlinkLabel::kHover);
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        QCOMPARE(openedUrls_.size(), 1);
        QCOMPARE(openedUrls_.first().scheme(), QStringLiteral("mailto"));
        QCOMPARE(openedUrls_.first().path(), link->address());
        // The pointer has to leave the link before the visited colour is checked: while it is over
        // the link the hover colour is expected. The point (5, 5) is far from the link at (345,
        // 391).
        QTest::mouseMove(window_.get(), QPoint(5, 5));
        QTRY_COMPARE(colour(), HyperlinkLabel::kVisited);
    }

    // Moving the mouse over the picture shows the five lines at the picture's own corner on
    // the screen, wherever the window is; the tip then hides by itself.
    void balloonTip() {
        auto* picture = Control<QLabel>(window_.get(), "图片框1");
        auto* tip = Control<BalloonTip>(window_.get(), "气球提示框1");
        QVERIFY(!tip->isVisible());
        // The window is moved away from its opening place first, so a tip placed by a remembered
        // or constant screen position would miss the corner checked below.
        window_->move(window_->pos() + QPoint(37, 21));
        QTest::mouseMove(picture, QPoint(20, 20));
        QTRY_VERIFY(tip->isVisible());
        QCOMPARE(tip->anchor(), picture->mapToGlobal(QPoint(0, 0)));
        QCOMPARE(tip->anchor(), window_->mapToGlobal(QPoint(413, 3)));

        QTextDocument document;
        document.setHtml(tip->html());
        QString plain = document.toPlainText();
        // A break inside a paragraph can come out as U+2028 and not as a newline. Replacing it
        // lets one split find every line.
        plain.replace(QChar::LineSeparator, QLatin1Char('\n'));
        const QStringList lines = plain.split(QLatin1Char('\n'));
        // Five texts and two blank lines, one after the first text and one after the second, as
        // the expected list below lays them out.
        QCOMPARE(lines.size(), 7);
        const MakerText tipLines[] = {MakerText::TipLine1, MakerText::TipLine2, MakerText::TipLine3,
                                      MakerText::TipLine4, MakerText::TipLine5};
        const QStringList expected = {
            FromGbk(DecipherText(tipLines[0])), QString(),
            FromGbk(DecipherText(tipLines[1])), QString(),
            FromGbk(DecipherText(tipLines[2])), FromGbk(DecipherText(tipLines[3])),
            FromGbk(DecipherText(tipLines[4]))};
        QCOMPARE(lines, expected);

        tip->setDisplayTime(50);
        // A different point from the first move, so the pointer really moves and the picture gets
        // another mouse event after the shorter time was set.
        QTest::mouseMove(picture, QPoint(30, 20));
        QTRY_VERIFY(!tip->isVisible());
    }
};

QTEST_MAIN(MainWindowLookTest)
#include "main_window_look_test.moc"
