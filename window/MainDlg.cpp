#include "window/MainDlg.h"

#include "settings/SettingsStore.h"

#include "components/CellListCtrl.h"
#include "components/HoverBitmapButton.h"
#include "components/SideBanner.h"
#include "pairs/NamingConvention.h"
#include "run/Sizes.h"
#include "window/DialogUnits.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

std::vector<int> ColumnWidths(int listWidth, const std::vector<int>& sharesBeforeLast)
{
    const int width = listWidth - 2;
    std::vector<int> widths;
    int used = 0;
    for (const int share : sharesBeforeLast) {
        widths.push_back(share * width / 64);
        used += widths.back();
    }
    widths.push_back(width - used - 2);
    return widths;
}

namespace {

constexpr int kBannerId = 0xFFF0;

QIcon ApplicationIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 256})
        icon.addFile(QStringLiteral(":/pictures/app-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace

CMainDlg::CMainDlg(QWidget* parent) : QDialog(parent), m_hIcon(ApplicationIcon())
{
    OnInitDialog();
}

void CMainDlg::OnInitDialog()
{
    // A window of its own (with a task-bar entry) that can be minimised but not
    // maximised or resized.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("Braidwell"));
    // The layout is in dialog units of this font, so it is set before anything is placed.
    setFont(QFont(QStringLiteral("MS Shell Dlg"), 8));
    resize(DialogUnitRect(*this, 0, 0, 320, 302).size());
    CreateControls();
    setWindowIcon(m_hIcon);

    m_buttonTheme.OpenButtonTheme(this);
    for (CHoverBitmapButton* button : {m_sourceButton, m_destinationButton, m_clearAllButton, m_settingsButton})
        button->AttachToControl(&m_buttonTheme);

    AttachBanner();
    setFixedSize(size());

    LayOutColumns(m_conventionList, {12, 15}, {tr("Select"), tr("Convention"), tr("Example")},
                  {Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignLeft});
    FillConventionList();
    LayOutColumns(m_jobList, {30, 10}, {tr("File"), tr("Channels"), tr("Pct")},
                  {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter});

    m_strDestination = ReadDestination();
    m_nTooltipTransparency = ReadToolTipOpaque();
    SetUpTooltip();
    UpdateSizeLabels();
}

void CMainDlg::CreateControls()
{
    const auto place = [this](QWidget* control, int x, int y, int width, int height) {
        control->setGeometry(DialogUnitRect(*this, x, y, width, height));
    };
    const auto staticText = [&](const QString& text, Qt::Alignment alignment, int x, int y, int width, int height) {
        auto* label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(alignment | Qt::AlignVCenter);
        place(label, x, y, width, height);
        return label;
    };
    // Group boxes and the rule only frame; they lie under the controls they frame, so
    // that those keep the pointer.
    const auto frame = [&](QWidget* decoration, int x, int y, int width, int height) {
        place(decoration, x, y, width, height);
        decoration->lower();
    };
    // Enter presses Process alone, and only while it is enabled; the other buttons answer
    // the space bar and the pointer.
    const auto pushButton = [&](const QString& text, int x, int y) {
        auto* button = new QPushButton(text, this);
        button->setAutoDefault(false);
        place(button, x, y, 50, 16);
        return button;
    };
    const auto pictureButton = [&](const QString& stem, const QString& name, int x, int y, int width, int height) {
        auto* button = new CHoverBitmapButton(stem, name, this);
        button->setAutoDefault(false);
        place(button, x, y, width, height);
        return button;
    };

    // Created in tab order.
    m_processButton = pushButton(tr("Process"), 102, 279);
    m_processButton->setDefault(true);
    m_quitButton = pushButton(tr("Quit"), 168, 279);
    connect(m_quitButton, &QPushButton::clicked, this, &CMainDlg::OnQuit);
    m_sourceButton = pictureButton(QStringLiteral("OPEN1"), tr("Choose source files"), 16, 14, 17, 17);
    m_destinationButton = pictureButton(QStringLiteral("OPEN2"), tr("Choose destination folder"), 16, 38, 17, 17);
    frame(new QGroupBox(this), 10, 6, 297, 52);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    frame(rule, 16, 33, 286, 1);
    frame(new QGroupBox(tr("Naming Conventions"), this), 10, 61, 297, 53);
    m_jobList = new CCellListCtrl(this);
    m_jobList->setAccessibleName(tr("Job list"));
    m_jobList->SetSortedByText(true);
    place(m_jobList, 10, 116, 297, 138);
    m_conventionList = new CCellListCtrl(this);
    m_conventionList->setAccessibleName(tr("Naming Conventions"));
    place(m_conventionList, 13, 76, 290, 34);
    // Long paths lose their middle, so both the drive and the last folder stay readable.
    m_destinationLabel = staticText(QString(), Qt::AlignLeft, 54, 42, 243, 9);
    m_requiredLabel = staticText(tr("0 bytes"), Qt::AlignRight, 199, 260, 99, 9);
    staticText(tr("Available:"), Qt::AlignRight, 15, 260, 38, 9);
    staticText(tr("Required:"), Qt::AlignRight, 151, 260, 41, 9);
    m_availableLabel = staticText(tr("----  bytes"), Qt::AlignRight, 62, 260, 86, 9);
    frame(new QGroupBox(this), 10, 253, 146, 20);
    frame(new QGroupBox(this), 158, 253, 149, 20);
    auto* convertToPcm = new QCheckBox(tr("Convert IEEE Floating Point to PCM"), this);
    convertToPcm->setEnabled(false);
    place(convertToPcm, 54, 17, 155, 10);
    m_cancelRunButton = pushButton(tr("Cancel"), 102, 279);
    m_cancelRunButton->hide();
    m_clearAllButton = pictureButton(QStringLiteral("CLEARALL"), tr("Clear the list"), 231, 14, 17, 17);
    m_settingsButton = pictureButton(QStringLiteral("MODE"), tr("Settings"), 274, 15, 12, 12);
}

void CMainDlg::AttachBanner()
{
    m_banner = new KCSideBanner;
    m_banner->Attach(this, KCSideBanner::LeftEdge, kBannerId);
    m_banner->SetCaption(tr("Interleave multiple mono sound files"));
    m_banner->SetTitle(tr("Braidwell"));
    m_banner->SetIcon(m_hIcon.pixmap(QSize(32, 32), devicePixelRatioF()));
    m_banner->SetEdgeMargins(5, 15);
    m_banner->SetTextMargins(4, 20);
}

void CMainDlg::LayOutColumns(CCellListCtrl* list, const std::vector<int>& sharesBeforeLast, const QStringList& titles,
                             const std::vector<Qt::Alignment>& alignments)
{
    list->SetFullRowSelect(true);
    const std::vector<int> widths = ColumnWidths(list->width(), sharesBeforeLast);
    for (int column = 0; column < int(widths.size()); ++column)
        list->InsertColumn(column, titles[column], widths[size_t(column)], alignments[size_t(column)]);
    // Blank, empty check box, checked check box: the header items show the blank one,
    // which keeps their texts where the check boxes of the rows would put them.
    const QIcon strip(QStringLiteral(":/pictures/header.png"));
    list->SetHeaderImageList(strip.pixmap(QSize(48, 16), devicePixelRatioF()), Qt::magenta);
    for (int column = 0; column < int(widths.size()); ++column)
        list->SetHeaderItemImage(column, 0);
}

void CMainDlg::FillConventionList()
{
    m_conventionList->setUpdatesEnabled(false);
    const auto& conventions = NamingConventions();
    for (int row = 0; row < int(conventions.size()); ++row) {
        m_conventionList->InsertRow(row, QString());
        m_conventionList->SetCellText(row, 1, conventions[size_t(row)].text);
        m_conventionList->SetCellText(row, 2, conventions[size_t(row)].example);
        m_conventionList->SetCellCheck(row, 0, 1);
    }
    m_conventionList->setUpdatesEnabled(true);
}

void CMainDlg::SetUpTooltip()
{
    m_tooltip.Create(this, true);
    m_tooltip.SetBehaviour(CPPToolTip::MultipleShow | CPPToolTip::NoHideTimer);
    m_tooltip.SetNotify(true);
    m_tooltip.AddTool(m_jobList);
    m_tooltip.SetColorBk(Qt::white, QColor(240, 247, 255), QColor(192, 192, 208));
    m_tooltip.SetEffectBk(CPPToolTip::kEffectMetal, 5);
    m_tooltip.SetDefaultPlacement(CPPToolTip::kPlacementAbove);
    m_tooltip.SetAnimationStep(CPPToolTip::FadeIn, 2);
    m_tooltip.SetAnimationStep(CPPToolTip::FadeOut, 3);
    m_tooltip.SetTransparency(m_nTooltipTransparency & 0xFF);
}

void CMainDlg::UpdateSizeLabels()
{
    if (m_strDestination.isEmpty()) {
        m_bDestinationDefined = false;
        m_destinationLabel->setText(tr("  (undefined)"));
    } else {
        m_bDestinationDefined = true;
        m_destinationLabel->setText(m_destinationLabel->fontMetrics().elidedText(m_strDestination, Qt::ElideMiddle,
                                                                                 m_destinationLabel->width()));
        UpdateAvailableLabel();
    }
    m_clearAllButton->setEnabled(false);
    m_requiredLabel->setText(tr("%1 bytes").arg(FormatNumber(std::int64_t(m_nRequiredSize))));
    m_processButton->setEnabled(false);
}

void CMainDlg::UpdateAvailableLabel()
{
    // A query that fails leaves 0, as no destination does.
    std::uint64_t freeBytes = 0;
    if (m_bDestinationDefined)
        GetFreeSpace(m_strDestination, freeBytes);
    m_availableLabel->setText(tr("%1 bytes").arg(FormatNumber(std::int64_t(freeBytes))));
}

void CMainDlg::OnQuit()
{
    m_bClosing = true;
    reject();
}

void CMainDlg::reject()
{
    if (m_bClosing)
        QDialog::reject();
}

void CMainDlg::closeEvent(QCloseEvent* event)
{
    if (m_bBusy) {
        event->ignore();
        return;
    }
    m_bClosing = true;
    QDialog::closeEvent(event);
}
