// Renders each window component in its interesting states, and every picture, to PNG
// files:  gallery FOLDER

#include "components/ButtonTheme.h"
#include "components/CellListCtrl.h"
#include "components/HoverBitmapButton.h"
#include "components/PPToolTip.h"
#include "components/SideBanner.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleFactory>
#include <QTest>

#include <cstdio>

namespace {

const QColor kMauve(172, 142, 150);

bool Save(const QImage& image, const QDir& folder, const QString& name)
{
    const bool saved = !image.isNull() && image.save(folder.filePath(name + QStringLiteral(".png")));
    if (!saved)
        std::fprintf(stderr, "gallery: cannot write %s\n", qPrintable(name));
    return saved;
}

// Puts images side by side on a light background, with gaps.
QImage Row(const std::vector<QImage>& images, int gap = 8)
{
    int width = gap;
    int height = 0;
    for (const QImage& image : images) {
        width += image.width() + gap;
        height = std::max(height, image.height());
    }
    QImage row(width, height + 2 * gap, QImage::Format_ARGB32);
    row.fill(QColor(0xee, 0xee, 0xf2));
    QPainter painter(&row);
    int x = gap;
    for (const QImage& image : images) {
        painter.drawImage(x, gap, image);
        x += image.width() + gap;
    }
    return row;
}

QImage Column(const std::vector<QImage>& images)
{
    int width = 0;
    int height = 0;
    for (const QImage& image : images) {
        width = std::max(width, image.width());
        height += image.height();
    }
    QImage column(width, height, QImage::Format_ARGB32);
    column.fill(QColor(0xee, 0xee, 0xf2));
    QPainter painter(&column);
    int y = 0;
    for (const QImage& image : images) {
        painter.drawImage(0, y, image);
        y += image.height();
    }
    return column;
}

CCellListCtrl* JobList(QWidget* parent)
{
    auto* list = new CCellListCtrl(parent);
    list->resize(420, 170);
    list->InsertColumn(0, QStringLiteral("File"), 230);
    list->InsertColumn(1, QStringLiteral("Channels"), 70, Qt::AlignHCenter);
    list->InsertColumn(2, QStringLiteral("Pct"), 100);
    list->SetFullRowSelect(true);
    list->SetSortedByText(true);
    return list;
}

bool ListGallery(const QDir& folder)
{
    QWidget window;
    CCellListCtrl* list = JobList(&window);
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
    window.resize(list->size());
    window.show();

    QWidget conventionsWindow;
    auto* conventions = new CCellListCtrl(&conventionsWindow);
    conventions->resize(420, 80);
    conventions->InsertColumn(0, QStringLiteral("Select"), 60);
    conventions->InsertColumn(1, QStringLiteral("Convention"), 120);
    conventions->InsertColumn(2, QStringLiteral("Example"), 220);
    conventions->SetHeaderImageList(QPixmap(QStringLiteral(":/pictures/header.png")), Qt::magenta);
    conventions->SetHeaderItemImage(0, 2);
    const char* rows[][2] = {{"*.L/.R", "Example.L.Wav, Example.R.Wav"}, {"* L/ R", "Example L.Wav, Example R.Wav"}};
    for (int i = 0; i < 2; ++i) {
        conventions->InsertRow(i, QString());
        conventions->SetCellText(i, 1, QString::fromLatin1(rows[i][0]));
        conventions->SetCellText(i, 2, QString::fromLatin1(rows[i][1]));
        conventions->SetCellCheck(i, 0, i == 0);
    }
    conventionsWindow.resize(conventions->size());
    conventionsWindow.show();

    QWidget emptyWindow;
    CCellListCtrl* empty = JobList(&emptyWindow);
    emptyWindow.resize(empty->size());
    emptyWindow.show();
    QApplication::processEvents();
    return Save(Column({list->grab().toImage(), conventions->grab().toImage(), empty->grab().toImage()}), folder,
                QStringLiteral("list"));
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

// A window with one control and a banner on the given edge, set up as the program does.
QImage BannerOn(KCSideBanner::Edge edge, const QSize& size, const QString& title, const QString& caption)
{
    QWidget window;
    window.resize(size);
    auto* label = new QLabel(QStringLiteral("The window's controls make room"), &window);
    label->move(12, 12);
    auto* banner = new KCSideBanner;
    banner->Attach(&window, edge, 0xFFF0);
    banner->SetCaption(caption);
    banner->SetTitle(title);
    banner->SetIcon(QPixmap(QStringLiteral(":/pictures/app-32.png")));
    banner->SetEdgeMargins(5, 15);
    banner->SetTextMargins(4, 20);
    window.show();
    QApplication::processEvents();
    return window.grab().toImage();
}

bool BannerGallery(const QDir& folder)
{
    return Save(Row({BannerOn(KCSideBanner::LeftEdge, QSize(380, 420), QStringLiteral("Braidwell"),
                              QStringLiteral("Interleave multiple mono sound files")),
                     BannerOn(KCSideBanner::TopEdge, QSize(300, 140), QStringLiteral("  Braidwell Version 1.0"), {})}),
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
            if (which == u"focused")
                button->setFocus();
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
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    return Save(Row({classicLook, xp}, 12), folder, QStringLiteral("buttons"));
}

bool IconGallery(const QDir& folder)
{
    std::vector<QImage> icons;
    for (int size : {16, 32, 48, 256})
        icons.emplace_back(QStringLiteral(":/pictures/app-%1.png").arg(size));
    for (int size : {16, 32})
        icons.emplace_back(QStringLiteral(":/pictures/warning-%1.png").arg(size));
    icons.emplace_back(QStringLiteral(":/pictures/header.png"));
    return Save(Row(icons), folder, QStringLiteral("icons"));
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    if (argc != 2) {
        std::fprintf(stderr, "usage: gallery FOLDER\n");
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;
    const bool ok = ListGallery(folder) && TooltipGallery(folder) && BannerGallery(folder) && ButtonGallery(folder)
        && IconGallery(folder);
    return ok ? 0 : 1;
}
