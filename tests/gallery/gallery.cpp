// Renders each window component in its interesting states, and every picture, to PNG
// files:  gallery FOLDER [dark]
// The sheets keep the screen's device pixel ratio, so that a run with QT_SCALE_FACTOR=2
// gives true 2x pictures; "dark" renders on a dark palette. The window's cards must also read:
// each colour of theirs holds its contrast on the card's shading.

#include "choosers/MultiFileDialog.h"
#include "choosers/SelectFolderDialog.h"
#include "components/ButtonTheme.h"
#include "components/CellListCtrl.h"
#include "components/DialogUnits.h"
#include "components/HoverBitmapButton.h"
#include "components/PPToolTip.h"
#include "components/ProgramStyle.h"
#include "components/SideBanner.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/SettingsDlg.h"
#include "run/ProcessingRun.h"
#include "settings/SettingsStore.h"
#include "tests/common/CardContrast.h"
#include "tests/common/WavBuilder.h"
#include "tests/window/ListOfWindow.h"
#include "window/MainDlg.h"
#include "window/OverwriteDlg.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <tuple>
#include <vector>

namespace {

const QColor kMauve(144, 106, 116);

// The program's own style on Fusion, as the program draws on a desktop without a style of its own.
void SetProgramStyle()
{
    QApplication::setStyle(new CProgramStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
}

// Something was drawn: more than one colour.
bool Drawn(const QImage& image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            if (pixels.pixel(x, y) != pixels.pixel(0, 0))
                return true;
        }
    }
    return false;
}

// Saves a sheet; a sheet that is missing, blank or cannot be written fails the gallery.
bool Save(const QImage& image, const QDir& folder, const QString& name)
{
    if (image.isNull() || !Drawn(image)) {
        std::fprintf(stderr, "gallery: %s is blank\n", qPrintable(name));
        return false;
    }
    const bool saved = image.save(folder.filePath(name + QStringLiteral(".png")));
    if (!saved)
        std::fprintf(stderr, "gallery: cannot write %s\n", qPrintable(name));
    return saved;
}

// A sheet of the given size in logical pixels, at the images' device pixel ratio, on the
// palette's window colour.
QImage Sheet(const QSizeF& size, const std::vector<QImage>& images)
{
    qreal ratio = 1;
    for (const QImage& image : images)
        ratio = std::max(ratio, image.devicePixelRatio());
    QImage sheet((size * ratio).toSize(), QImage::Format_ARGB32);
    sheet.setDevicePixelRatio(ratio);
    sheet.fill(QApplication::palette().color(QPalette::Window));
    return sheet;
}

// Puts images side by side, with gaps.
QImage Row(const std::vector<QImage>& images, int gap = 8)
{
    qreal width = gap;
    qreal height = 0;
    for (const QImage& image : images) {
        width += image.deviceIndependentSize().width() + gap;
        height = std::max(height, image.deviceIndependentSize().height());
    }
    QImage row = Sheet(QSizeF(width, height + 2 * gap), images);
    QPainter painter(&row);
    qreal x = gap;
    for (const QImage& image : images) {
        painter.drawImage(QPointF(x, gap), image);
        x += image.deviceIndependentSize().width() + gap;
    }
    return row;
}

QImage Column(const std::vector<QImage>& images)
{
    qreal width = 0;
    qreal height = 0;
    for (const QImage& image : images) {
        width = std::max(width, image.deviceIndependentSize().width());
        height += image.deviceIndependentSize().height();
    }
    QImage column = Sheet(QSizeF(width, height), images);
    QPainter painter(&column);
    qreal y = 0;
    for (const QImage& image : images) {
        painter.drawImage(QPointF(0, y), image);
        y += image.deviceIndependentSize().height();
    }
    return column;
}

QPalette DarkPalette()
{
    QPalette palette;
    const QColor window(0x2d, 0x2f, 0x33);
    const QColor base(0x1e, 0x1f, 0x22);
    const QColor text(0xe6, 0xe6, 0xe6);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0x8a, 0x8a, 0x8a));
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Light, window.lighter(160));
    palette.setColor(QPalette::Midlight, window.lighter(130));
    palette.setColor(QPalette::Mid, window.darker(130));
    palette.setColor(QPalette::Dark, window.darker(160));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0x3d, 0x7a, 0xd6));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x6c, 0xa8, 0xff));
    palette.setColor(QPalette::LinkVisited, QColor(0xb0, 0x8c, 0xf0));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return palette;
}

// The program's windows are laid out in dialog units of the desktop's font.
QSize DialogUnits(int across, int down)
{
    return DialogUnitRect(QApplication::font(), 0, 0, across, down).size();
}

// The window's column rule: each column but the last its share of 64ths of the list's
// width less 2, the last the rest less 2; every header item shows the blank image.
void LayOutColumns(CCellListCtrl* list, const std::vector<std::tuple<QString, int, Qt::Alignment>>& columns)
{
    const int width = list->width() - 2;
    int used = 0;
    for (int column = 0; column < int(columns.size()); ++column) {
        const auto& [text, share, alignment] = columns[size_t(column)];
        const int columnWidth = share ? share * width / 64 : width - used - 2;
        used += columnWidth;
        list->InsertColumn(column, text, columnWidth, alignment);
    }
    const QIcon strip(QStringLiteral(":/pictures/header.png"));
    list->SetHeaderImageList(strip.pixmap(QSize(48, 16), list->devicePixelRatioF()), Qt::magenta);
    for (int column = 0; column < int(columns.size()); ++column)
        list->SetHeaderItemImage(column, 0);
    list->SetFullRowSelect(true);
}

// A list at its size in the window, alone in a window.
struct ListWindow {
    explicit ListWindow(int unitsAcross, int unitsDown)
    {
        list = new CCellListCtrl(&window);
        list->resize(DialogUnits(unitsAcross, unitsDown));
        window.resize(list->size());
    }

    // With the keyboard focus on the list, as after tabbing to it.
    QImage Focused()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window)) {
            std::fprintf(stderr, "gallery: the list's window did not become active\n");
            return {};
        }
        list->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        return list->grab().toImage();
    }

    QWidget window;
    CCellListCtrl* list = nullptr;
};

void JobListColumns(CCellListCtrl* list)
{
    LayOutColumns(list, {{QStringLiteral("File"), 26, Qt::AlignLeft},
                         {QStringLiteral("Channels"), 10, Qt::AlignHCenter},
                         {QStringLiteral("Pct"), 0, Qt::AlignHCenter}});
    list->SetSortedByText(true);
}

bool ListGallery(const QDir& folder)
{
    // The job list during a run: a row written, one being written (selected, with the
    // focus), one that cannot be, two waiting.
    ListWindow jobs(297, 138);
    CCellListCtrl* list = jobs.list;
    JobListColumns(list);
    const char* names[] = {" Take 2.wav", " notes.wav", " Take 10.wav", " Ambience.wav", " Dialogue.wav"};
    for (int i = 0; i < 5; ++i) {
        const QString text = QString::fromLatin1(names[i]);
        if (i == 1) {
            const int row = list->InsertRow(list->GetItemCount(), text, Qt::white, kMauve);
            list->SetCellText(row, 1, QStringLiteral("-"), Qt::white, kMauve);
            list->SetCellText(row, 2, QStringLiteral("Source invalid"), Qt::white, kMauve);
            continue;
        }
        const int row = list->InsertRow(list->GetItemCount(), text);
        list->SetCellText(row, 1, QStringLiteral("2"));
        list->SetCellText(row, 2, QStringLiteral("Pending"));
    }
    list->SetCellText(0, 2, QStringLiteral("Processed"));
    list->SetCellBold(1, 0, true);
    list->ShowCellBar(1, 2);
    list->SetCellBarPercent(1, 2, 50);
    list->SelectRow(1);
    const QImage running = jobs.Focused();

    // The same list, the bar's row not selected, without the focus.
    list->clearSelection();
    list->clearFocus();
    QApplication::processEvents();
    const QImage idle = list->grab().toImage();

    ListWindow conventionsWindow(290, 34);
    CCellListCtrl* conventions = conventionsWindow.list;
    LayOutColumns(conventions, {{QStringLiteral("Select"), 12, Qt::AlignHCenter},
                                {QStringLiteral("Convention"), 15, Qt::AlignLeft},
                                {QStringLiteral("Example"), 0, Qt::AlignLeft}});
    const char* rows[][2] = {{"*.L/.R", "Example.L.Wav, Example.R.Wav"}, {"* L/ R", "Example L.Wav, Example R.Wav"}};
    for (int i = 0; i < 2; ++i) {
        conventions->InsertRow(i, QString());
        conventions->SetCellText(i, 1, QString::fromLatin1(rows[i][0]));
        conventions->SetCellText(i, 2, QString::fromLatin1(rows[i][1]));
        conventions->SetCellCheck(i, 0, i == 0);
    }
    conventions->SelectRow(0);
    const QImage conventionsShown = conventionsWindow.Focused();

    ListWindow emptyWindow(297, 138);
    JobListColumns(emptyWindow.list);
    emptyWindow.window.show();
    QApplication::processEvents();
    const QImage empty = emptyWindow.list->grab().toImage();
    if (running.isNull() || conventionsShown.isNull())
        return false;
    return Save(Column({running, idle, conventionsShown, empty}), folder, QStringLiteral("list"));
}

QImage TooltipShowing(const QString& text)
{
    QWidget window;
    window.resize(400, 300);
    window.move(100, 300);
    auto* tool = new QWidget(&window);
    tool->setGeometry(0, 0, 400, 300);
    window.show();
    CPPToolTip tip;
    tip.Create(&window, true);
    tip.SetBehaviour(CPPToolTip::MultipleShow | CPPToolTip::NoHideTimer);
    tip.SetNotify(true);
    tip.AddTool(tool);
    tip.SetColorBk(Qt::white, QColor(240, 247, 255), QColor(192, 192, 208));
    tip.SetEffectBk(CPPToolTip::kEffectMetal, 5);
    QObject::connect(&tip, &CPPToolTip::DisplayNotification, [&](TooltipDisplayInfo* info) { info->text = text; });
    const QPoint at(60, 250);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(tool->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(tool, &move);
    if (!QTest::qWaitFor([&] { return tip.IsShown() && tip.FadeLevel() == 100; }, 3000)) {
        std::fprintf(stderr, "gallery: the tooltip did not show\n");
        return {};
    }
    return tip.grab().toImage();
}

bool TooltipGallery(const QDir& folder)
{
    const QString hint = QStringLiteral(
        "<td><center><h3>New file list</h3></center><br><hr color=green><br>Place over a file name for details.</td>");
    const QString pair = QStringLiteral(
        "<td><center><h2>Source Files</h2></center><br><hr color=green><br>\n  Left: Example L.wav \nRight: Example "
        "R.wav<br>\nSample Rate: 44,100 Hz<br>Resolution: 24 bit PCM</td>");
    const QString mismatch = QStringLiteral(
        "<td><center><h2>Source Files</h2></center><br><hr color=green><br>\n  Left: Take L.wav \nRight: "
        "<i>(none found)</i><br>\nSample Rate: 48,000\nResolution: 16 PCM</center><br><hr color=green><br><b>Data "
        "size mismatch!</b>\n\n  Left: 1,234,567 bytes\nRight: 1,200,000 bytes\n\nThe data will be extended to make "
        "them equal!</td>");
    const std::vector<QImage> tips{TooltipShowing(hint), TooltipShowing(pair), TooltipShowing(mismatch)};
    if (std::any_of(tips.begin(), tips.end(), [](const QImage& tip) { return tip.isNull(); }))
        return false;
    return Save(Row(tips), folder, QStringLiteral("tooltip"));
}

// A picture of the resources at the screen's scale.
QPixmap Picture(const QString& name, int width, int height)
{
    return QIcon(QStringLiteral(":/pictures/") + name).pixmap(QSize(width, height), qApp->devicePixelRatio());
}

// A window of fixed size, as the program's windows are, with controls up to its edges and a
// banner on the given edge, set up as the program does.
QImage BannerOn(KCSideBanner::Edge edge, const QSize& unitsSize, const QString& title, const QString& caption)
{
    QWidget window;
    window.setFixedSize(DialogUnits(unitsSize.width(), unitsSize.height()));
    auto* first = new QLabel(QStringLiteral("The window's first control"), &window);
    first->move(8, 8);
    auto* last = new QLabel(QStringLiteral("and its last"), &window);
    last->adjustSize();
    last->move(window.width() - last->width() - 8, window.height() - last->height() - 8);
    auto* banner = new KCSideBanner;
    banner->Attach(&window, edge, 0xFFF0);
    banner->SetCaption(caption);
    banner->SetTitle(title);
    banner->SetIcon(Picture(QStringLiteral("app-32.png"), 32, 32));
    banner->SetEdgeMargins(5, 15);
    banner->SetTextMargins(4, 20);
    window.show();
    QApplication::processEvents();
    return window.grab().toImage();
}

bool BannerGallery(const QDir& folder)
{
    // The main window and the About box.
    return Save(Row({BannerOn(KCSideBanner::LeftEdge, QSize(320, 302), QStringLiteral("Braidwell"),
                              QStringLiteral("Interleave multiple mono sound files")),
                     BannerOn(KCSideBanner::TopEdge, QSize(235, 81), QStringLiteral("  Braidwell Version 1.0"), {})}),
                folder, QStringLiteral("banner"));
}

// Every picture button in every state, in the look of the current style.
QImage ButtonStates(QWidget& window, CButtonTheme& theme)
{
    std::vector<QImage> rows;
    for (const char* name : {"OPEN1", "OPEN2", "CLEARALL", "MODE"}) {
        std::vector<QImage> states;
        for (const char* state : {"normal", "hot", "pressed", "focused", "disabled"}) {
            auto* button = new CHoverBitmapButton(QString::fromLatin1(name), &window);
            button->AttachToControl(&theme);
            button->show();
            const QString which = QString::fromLatin1(state);
            if (which == u"hot" || which == u"pressed") {
                QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
                QApplication::sendEvent(button, &enter);
            }
            if (which == u"pressed")
                button->setDown(true);
            // Focus from the keyboard: the style only marks that kind.
            if (which == u"focused") {
                window.setAttribute(Qt::WA_KeyboardFocusChange);
                button->setFocus(Qt::TabFocusReason);
            }
            if (which == u"disabled")
                button->setEnabled(false);
            states.push_back(button->grab().toImage());
            delete button;
        }
        rows.push_back(Row(states, 6));
    }
    return Column(rows);
}

bool ButtonGallery(const QDir& folder)
{
    QWidget window;
    window.resize(100, 100);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) {
        std::fprintf(stderr, "gallery: the window did not become active\n");
        return false;
    }
    CButtonTheme themed;
    themed.OpenButtonTheme(&window);
    const QImage xp = ButtonStates(window, themed);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    CButtonTheme classic;
    classic.OpenButtonTheme(&window);
    const QImage classicLook = ButtonStates(window, classic);
    SetProgramStyle();
    return Save(Row({classicLook, xp}, 12), folder, QStringLiteral("buttons"));
}

bool IconGallery(const QDir& folder)
{
    std::vector<QImage> icons;
    for (int size : {16, 32, 48, 256})
        icons.push_back(Picture(QStringLiteral("app-%1.png").arg(size), size, size).toImage());
    for (int size : {16, 32})
        icons.push_back(Picture(QStringLiteral("warning-%1.png").arg(size), size, size).toImage());
    icons.push_back(Picture(QStringLiteral("header.png"), 48, 16).toImage());
    return Save(Row(icons), folder, QStringLiteral("icons"));
}

// The question about an existing file, as the run shows it, with and without Rename.
bool OverwriteGallery(const QDir& folder)
{
    std::vector<QImage> questions;
    for (const bool allowRename : {true, false}) {
        COverwriteDlg dialog;
        dialog.allowRename = allowRename;
        dialog.messageText =
            OverwriteMessage(QStringLiteral("/home/someone/recordings/2026/field/forest/dawn chorus take 12.wav"));
        dialog.show();
        questions.push_back(dialog.grab().toImage());
        dialog.reject();
    }
    return Save(Row(questions, 12), folder, QStringLiteral("overwrite"));
}

// The window with the tooltip card it shows when the pointer rests on a row of its list
// (a row past the end: over empty space). The card is a window of its own, drawn where it stands.
QImage WindowWithCard(QWidget& window, int row)
{
    CCellListCtrl* list = ListOfWindow(window);
    QRect cell;
    const QPoint at = list->GetCellRect(row, 0, 0, cell) ? cell.center() - QPoint(cell.width() / 4, 0)
                                                         : QPoint(40, list->height() - 20);
    QWidget* viewport = list->viewport();
    const QPoint inViewport = viewport->mapFrom(list, at);
    QMouseEvent move(QEvent::MouseMove, QPointF(inViewport), QPointF(viewport->mapToGlobal(inViewport)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    CPPToolTip* tip = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* candidate = qobject_cast<CPPToolTip*>(widget);
                    candidate && candidate->IsShown() && candidate->FadeLevel() == 100)
                    tip = candidate;
            }
            return tip != nullptr;
        },
        3000);
    if (!shown) {
        std::fprintf(stderr, "gallery: the card of row %d did not show\n", row);
        return {};
    }
    // The card may reach above the window: the sheet holds both.
    const QRect card = tip->geometry().translated(-window.pos());
    const QRect both = QRect(QPoint(0, 0), window.size()).united(card);
    const QImage windowImage = window.grab().toImage();
    const QImage cardImage = tip->grab().toImage();
    // A card is drawn to be read: a colour too faint on its shading fails the gallery.
    if (const QStringList faults = UnreadableCardColours(cardImage, tip->ShownText()); !faults.isEmpty()) {
        std::fprintf(stderr, "gallery: the card of row %d reads too faintly: %s\n", row,
                     qPrintable(faults.join(QStringLiteral("; "))));
        return {};
    }
    QImage sheet = Sheet(both.size(), {windowImage, cardImage});
    QPainter painter(&sheet);
    painter.drawImage(-both.topLeft(), windowImage);
    painter.drawImage(card.topLeft() - both.topLeft(), cardImage);
    painter.end();
    // A key press ends the card before the next one.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    if (!QTest::qWaitFor([&] { return !tip->IsShown(); }, 3000)) {
        std::fprintf(stderr, "gallery: the card of row %d did not go\n", row);
        return {};
    }
    return sheet;
}

// The cards over a valid pair, a pair of unequal lengths, a row that cannot be joined and
// empty space.
bool SaveCards(QWidget& window, const QDir& folder)
{
    std::vector<QImage> cards;
    for (const int row : {0, 4, 2, 99}) {
        cards.push_back(WindowWithCard(window, row));
        if (cards.back().isNull())
            return false;
    }
    return Save(Row(cards, 12), folder, QStringLiteral("main-window-cards"));
}

// The main window idle, with valid and invalid rows, in a run, and after it.
bool MainWindowGallery(const QDir& folder)
{
    QTemporaryDir files;
    const QDir in(files.path());
    if (!files.isValid() || !in.mkpath(QStringLiteral("out")))
        return false;
    const qsizetype halfBytes = 8 * 614400;
    QStringList dropped;
    for (const char* stem : {"Dawn chorus take 12", "Creek at the bridge", "Wind in the pines"}) {
        const QString base = in.filePath(QLatin1String(stem));
        WriteBytes(base + QStringLiteral(" L.wav"), MonoWav(24, SampleBytes(halfBytes, 1), 48000));
        WriteBytes(base + QStringLiteral(" R.wav"), MonoWav(24, SampleBytes(halfBytes, 2), 48000));
        dropped << base + QStringLiteral(" L.wav");
    }
    WriteBytes(in.filePath(QStringLiteral("Rain on the roof L.wav")), MonoWav(24, SampleBytes(1234566, 5), 96000));
    WriteBytes(in.filePath(QStringLiteral("Rain on the roof R.wav")), MonoWav(24, SampleBytes(1200000, 6), 96000));
    dropped << in.filePath(QStringLiteral("Rain on the roof L.wav"));
    WriteBytes(in.filePath(QStringLiteral("Lone owl L.wav")), MonoWav(16, SampleBytes(1000, 3)));
    WriteBytes(in.filePath(QStringLiteral("notes.wav")), MonoWav(16, SampleBytes(1000, 4)));
    dropped << in.filePath(QStringLiteral("Lone owl L.wav")) << in.filePath(QStringLiteral("notes.wav"));
    QSettings().setValue(QStringLiteral("File Settings/Destination"), in.filePath(QStringLiteral("out/")));

    std::vector<QImage> windows;
    CMainDlg dialog;
    dialog.show();
    windows.push_back(dialog.grab().toImage());
    dialog.OnDropFiles(dropped);
    windows.push_back(dialog.grab().toImage());
    if (!SaveCards(dialog, folder))
        return false;
    // Grabbed from inside the run, while it asks about the second row's existing output; then
    // cancelled there, and grabbed again with the results.
    WriteBytes(in.filePath(QStringLiteral("out/Dawn chorus take 12.wav")), "an earlier take");
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* question = qobject_cast<COverwriteDlg*>(QApplication::activeModalWidget());
        if (!question || !question->isVisible())
            return;
        watch.stop();
        windows.push_back(dialog.grab().toImage());
        QMetaObject::invokeMethod(question, &COverwriteDlg::reject, Qt::QueuedConnection);
    });
    watch.start();
    dialog.OnProcess();
    if (!QTest::qWaitFor([&] { return !dialog.m_bBusy; }, 60000))
        return false;
    windows.push_back(dialog.grab().toImage());
    dialog.m_bClosing = true;
    dialog.reject();
    return windows.size() == 4 && Save(Row(windows, 12), folder, QStringLiteral("main-window"));
}

// Both choosers, over a folder of takes, once the folder is listed.
bool ChooserGallery(const QDir& folder)
{
    QTemporaryDir files;
    const QDir root(files.path());
    if (!files.isValid() || !root.mkpath(QStringLiteral("Session 2026-12-01/Overdubs")))
        return false;
    const QDir session(root.filePath(QStringLiteral("Session 2026-12-01")));
    for (const char* name :
         {"Dawn chorus take 12 L.wav", "Dawn chorus take 12 R.wav", "CREEK L.WAV", "CREEK R.WAV", "notes.txt"})
        WriteBytes(session.filePath(QLatin1String(name)), MonoWav(16, SampleBytes(100, 1)));
    WriteSourceFolder(session.path());
    WriteRecentFolderEntry(1, session.path() + u'/');
    WriteRecentFolderEntry(2, QStringLiteral("/home/someone/recordings/2026/field/forest/"));

    // An empty picture when the folder never shows.
    const auto grabListed = [](QFileDialog& dialog) {
        dialog.show();
        auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
        const bool listed = QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) > 0; });
        const QImage image = listed ? dialog.grab().toImage() : QImage();
        dialog.reject();
        return image;
    };
    CMultiFileDialog source;
    source.setDirectory(session.path());
    source.SetOkLabel(QStringLiteral("Select"));
    CSelectFolderDialog destination(session.path() + u'/');
    const std::vector<QImage> choosers{grabListed(source), grabListed(destination)};
    if (choosers[0].isNull() || choosers[1].isNull()) {
        std::fprintf(stderr, "gallery: a chooser never listed its folder\n");
        return false;
    }
    return Save(Row(choosers, 12), folder, QStringLiteral("choosers"));
}

// The settings dialog and the About box, each with the keyboard in it as it opens.
bool SmallDialogGallery(const QDir& folder)
{
    std::vector<QImage> dialogs;
    CSettingsDlg settings;
    CAboutDlg about;
    for (QDialog* dialog : std::initializer_list<QDialog*>{&settings, &about}) {
        dialog->show();
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog)) {
            std::fprintf(stderr, "gallery: %s never became active\n", dialog->metaObject()->className());
            return false;
        }
        dialogs.push_back(dialog->grab().toImage());
        dialog->reject();
    }
    return Save(Row(dialogs, 12), folder, QStringLiteral("settings-about"));
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velmora Software"));
    QApplication::setApplicationName(QStringLiteral("Braidwell"));
    // A store of its own: the window reads its destination from it.
    QTemporaryDir store;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
    SetProgramStyle();
    const bool dark = argc == 3 && qstrcmp(argv[2], "dark") == 0;
    if (argc != 2 && !dark) {
        std::fprintf(stderr, "usage: gallery FOLDER [dark]\n");
        return 2;
    }
    if (dark)
        QApplication::setPalette(DarkPalette());
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;
    const bool ok = ListGallery(folder) && TooltipGallery(folder) && BannerGallery(folder) && ButtonGallery(folder)
                    && IconGallery(folder) && OverwriteGallery(folder) && MainWindowGallery(folder)
                    && ChooserGallery(folder) && SmallDialogGallery(folder);
    return ok ? 0 : 1;
}
