#include "window/MainDlg.h"

#include "choosers/MultiFileDialog.h"
#include "choosers/SelectFolderDialog.h"
#include "components/ApplicationIcon.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/SettingsDlg.h"
#include "settings/SettingsStore.h"

#include "components/CellListCtrl.h"
#include "components/DialogUnits.h"
#include "components/HoverBitmapButton.h"
#include "components/SideBanner.h"
#include "pairs/DropIntake.h"
#include "pairs/NamingConvention.h"
#include "pairs/PathText.h"
#include "platform/MessageBox.h"
#include "platform/PathBytes.h"
#include "run/Sizes.h"
#include "window/FileCards.h"
#include "window/MessageBoxes.h"
#include "window/RunResults.h"
#include "window/WindowRunView.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QUrl>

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
// The job list's height, in dialog units, that a small screen may take from it: it keeps a few rows.
constexpr int kListRowsGivenUp = 80;
// The lists' columns but the last, in 64ths of their width (ColumnWidths). The job list's
// status, the last, needs some 27 of them for "Not written: an existing file was kept".
const std::vector<int> kConventionColumnShares{12, 15};
const std::vector<int> kJobColumnShares{26, 10};

HeaderStyle HeaderStyleFor(bool keepMetadata)
{
    return keepMetadata ? HeaderStyle::KeepMetadata : HeaderStyle::Plain;
}

}  // namespace

CMainDlg::CMainDlg(QWidget* parent) : QDialog(parent), m_hIcon(ApplicationIcon()), m_beep(&QApplication::beep)
{
    OnInitDialog();
}

CMainDlg::~CMainDlg()
{
    // Gone in the middle of a run (the session ends): the run stops within a block. What it
    // posted to the window is dropped; a question it waits for then goes unanswered, a stop.
    if (m_runThread) {
        disconnect(m_runThread.get(), nullptr, this, nullptr);
        m_run.CancelRun();
        do
            QCoreApplication::removePostedEvents(this);
        while (!m_runThread->wait(10));
    }
}

void CMainDlg::OnInitDialog()
{
    // A window of its own (with a task-bar entry) that can be minimised, maximised and resized.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("Braidwell"));
    // The layout is in dialog units of this font, so it is set before anything is placed. On a
    // small screen the list gives up rows before the text gets smaller.
    UseDialogFont(*this, 320, 302 - kListRowsGivenUp);
    resize(DialogUnitRect(*this, 0, 0, 320, 302).size());
    CreateControls();
    setWindowIcon(m_hIcon);

    m_buttonTheme.OpenButtonTheme(this);
    for (CHoverBitmapButton* button : {m_sourceButton, m_destinationButton, m_clearAllButton, m_settingsButton})
        button->AttachToControl(&m_buttonTheme);

    AttachBanner();

    LayOutColumns(m_conventionList, kConventionColumnShares, {tr("Select"), tr("Convention"), tr("Example")},
                  {Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignLeft});
    FillConventionList();
    LayOutColumns(m_jobList, kJobColumnShares, {tr("File"), tr("Channels"), tr("Pct")},
                  {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter});
    SetUpSizes();

    m_strDestination = ReadDestination();
    m_jobs.m_arrNewPaths.clear();
    m_nTooltipTransparency = ReadToolTipOpaque();
    m_outputOptions = {HeaderStyleFor(ReadKeepMetadata()), ReadConvertFloatToPcm()};
    connect(m_convertToPcm, &QCheckBox::toggled, this, &CMainDlg::OnConvertToPcmToggled);
    UpdateConvertToPcmBox();
    SetUpTooltip();
    UpdateSizeLabels();
    // Files can be dropped anywhere on the window, from the first moment.
    setAcceptDrops(true);
    // The window menu opens from the keyboard too, as Shift+F10 opens it elsewhere.
    auto* windowMenuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    connect(windowMenuKey, &QShortcut::activated, this, [this] {
        const QWidget* focus = focusWidget() ? focusWidget() : this;
        ShowWindowMenu(focus->mapToGlobal(focus->rect().center()), true);
    });
}

void CMainDlg::CreateControls()
{
    // What the window gains in size goes to the job list; the controls above it widen or keep
    // to the right edge, those below it keep to the bottom, the buttons centred.
    constexpr Edges kFixed{};
    constexpr Edges kWiden{0, 0, 1, 0};
    constexpr Edges kKeepRight{1, 0, 1, 0};
    constexpr Edges kGrow{0, 0, 1, 1};
    constexpr Edges kKeepBottom{0, 1, 0, 1};
    constexpr Edges kBottomLeftHalf{0, 1, 0.5, 1};
    constexpr Edges kBottomRightHalf{0.5, 1, 1, 1};
    constexpr Edges kBottomCentre{0.5, 1, 0.5, 1};
    const auto place = [this](QWidget* control, int x, int y, int width, int height, const Edges& edges) {
        control->setGeometry(DialogUnitRect(*this, x, y, width, height));
        m_anchors.push_back({control, edges, {}});
    };
    const auto staticText = [&](const QString& text, Qt::Alignment alignment, int x, int y, int width, int height,
                                const Edges& edges) {
        auto* label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(alignment | Qt::AlignVCenter);
        place(label, x, y, width, height, edges);
        return label;
    };
    // Group boxes and the rule only frame; they lie under the controls they frame, so
    // that those keep the pointer.
    const auto frame = [&](QWidget* decoration, int x, int y, int width, int height, const Edges& edges) {
        place(decoration, x, y, width, height, edges);
        decoration->lower();
    };
    // Enter presses the button that has the focus, as the space bar does; Process, the default,
    // only while no other button has it (and only while Process is enabled).
    const auto pushButton = [&](const QString& text, int x, int y) {
        auto* button = new QPushButton(text, this);
        button->setAutoDefault(true);
        place(button, x, y, 50, 16, kBottomCentre);
        return button;
    };
    // A picture alone says too little: each button says what it does when the pointer rests on it,
    // and answers Alt and the first letter of a word of that, as a labelled button does.
    const auto pictureButton = [&](const QString& stem, const QString& name, const QString& tip,
                                   const QKeySequence& key, int x, int y, int width, int height, const Edges& edges) {
        auto* button = new CHoverBitmapButton(stem, name, this);
        button->setShortcut(key);
        button->setToolTip(tr("%1 (%2)").arg(tip, key.toString(QKeySequence::NativeText)));
        button->setAutoDefault(true);
        place(button, x, y, width, height, edges);
        return button;
    };

    m_processButton = pushButton(tr("&Process"), 102, 279);
    m_processButton->setDefault(true);
    m_quitButton = pushButton(tr("&Quit"), 168, 279);
    connect(m_quitButton, &QPushButton::clicked, this, &CMainDlg::OnQuit);
    connect(m_processButton, &QPushButton::clicked, this, &CMainDlg::OnProcess);
    m_sourceButton = pictureButton(QStringLiteral("OPEN1"), tr("Add source files"), tr("Add source files..."),
                                   QKeySequence(tr("Alt+A", "Add source files")), 16, 14, 17, 17, kFixed);
    connect(m_sourceButton, &QPushButton::clicked, this, &CMainDlg::OnChooseSource);
    m_destinationButton = pictureButton(
        QStringLiteral("OPEN2"), tr("Choose the destination folder"), tr("Choose the destination folder..."),
        QKeySequence(tr("Alt+D", "Choose the destination folder")), 16, 38, 17, 17, kFixed);
    connect(m_destinationButton, &QPushButton::clicked, this, &CMainDlg::OnChooseDestination);
    frame(new QGroupBox(this), 10, 6, 297, 52, kWiden);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    frame(rule, 16, 33, 286, 1, kWiden);
    m_conventionFrame = new QGroupBox(tr("Naming Conventions"), this);
    frame(m_conventionFrame, 10, 61, 297, 71, kWiden);
    m_jobList = new CCellListCtrl(this);
    m_jobList->setAccessibleName(tr("Job list"));
    m_jobList->SetSortedByText(true);
    m_jobList->SetLastColumnFitsView(true);
    m_jobList->installEventFilter(this);
    // Described when it becomes the current row: a card for every row of a long list would cost
    // its filling, and a screen reader reads the current one.
    connect(m_jobList, &QTreeWidget::currentItemChanged, this, &CMainDlg::DescribeCurrentRow);
    place(m_jobList, 10, 134, 297, 120, kGrow);
    m_jobListView.emplace(*m_jobList);
    m_conventionList = new CCellListCtrl(this);
    m_conventionList->setAccessibleName(tr("Naming Conventions"));
    // Tall enough for every convention without scrolling.
    place(m_conventionList, 13, 76, 290, 52, kWiden);
    // Long paths lose their middle, so both the drive and the last folder stay readable.
    m_destinationLabel = staticText(QString(), Qt::AlignLeft, 54, 42, 243, 9, kWiden);
    m_destinationLabel->setAccessibleDescription(tr("Destination folder"));
    m_requiredLabel = staticText(tr("0 bytes"), Qt::AlignRight, 199, 260, 99, 9, kBottomRightHalf);
    QLabel* availableCaption = staticText(tr("Available:"), Qt::AlignRight, 15, 260, 38, 9, kKeepBottom);
    QLabel* requiredCaption = staticText(tr("Required:"), Qt::AlignRight, 160, 260, 37, 9, kBottomCentre);
    m_availableLabel = staticText(tr("----  bytes"), Qt::AlignRight, 62, 260, 86, 9, kBottomLeftHalf);
    // Each number belongs to its caption, for a screen reader too (ShowSize).
    availableCaption->setBuddy(m_availableLabel);
    requiredCaption->setBuddy(m_requiredLabel);

    frame(new QGroupBox(this), 10, 253, 146, 20, kBottomLeftHalf);
    frame(new QGroupBox(this), 158, 253, 149, 20, kBottomRightHalf);
    m_convertToPcm = new QCheckBox(tr("Con&vert IEEE Floating Point to PCM"), this);
    m_convertToPcm->setToolTip(
        tr("Write float sources as 24-bit PCM with TPDF dither.\n"
           "It can be chosen while the list holds a float pair or set that can be joined."));
    m_convertToPcm->setEnabled(false);
    place(m_convertToPcm, 54, 17, 155, 10, kFixed);
    // The last run's outcome, beside the buttons, for as long as its results stand.
    m_summaryLabel = staticText(QString(), Qt::AlignLeft, 12, 277, 88, 20, kKeepBottom);
    m_summaryLabel->setWordWrap(true);
    m_summaryLabel->setAccessibleName(tr("Last run"));
    m_cancelRunButton = pushButton(tr("Cance&l"), 102, 279);
    m_cancelRunButton->hide();
    connect(m_cancelRunButton, &QPushButton::clicked, this, &CMainDlg::OnCancelRun);
    m_clearAllButton = pictureButton(QStringLiteral("CLEARALL"), tr("Clear all"), tr("Clear all"),
                                     QKeySequence(tr("Alt+C", "Clear all")), 231, 14, 17, 17, kKeepRight);
    connect(m_clearAllButton, &QPushButton::clicked, this, &CMainDlg::OnClearAll);
    m_settingsButton = pictureButton(QStringLiteral("MODE"), tr("Settings"), tr("Settings..."),
                                     QKeySequence(tr("Alt+S", "Settings")), 274, 15, 12, 12, kKeepRight);
    connect(m_settingsButton, &QPushButton::clicked, this, &CMainDlg::OnSettings);

    // Tab follows the reading of the window: the top row, the destination, then the list and
    // the conventions that make it, then the buttons that run it.
    const std::vector<QWidget*> tabOrder{m_sourceButton,      m_convertToPcm, m_clearAllButton, m_settingsButton,
                                         m_destinationButton, m_jobList,      m_conventionList, m_processButton,
                                         m_cancelRunButton,   m_quitButton};
    for (size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    m_sourceButton->setFocus();
}

void CMainDlg::SetUpSizes()
{
    m_baseSize = size();
    for (Anchor& anchor : m_anchors)
        anchor.base = anchor.widget->geometry();
    // The list may give up its room down to a few rows, so that a small screen shows every
    // button; the rest of the layout is its least.
    const int fewRows = m_jobList->header()->sizeHint().height() + 2 * m_jobList->frameWidth()
                        + 3 * (m_jobList->fontMetrics().height() + 4);
    setMinimumSize(m_baseSize.width(), m_baseSize.height() - std::max(0, m_jobList->height() - fewRows));
    if (const QSize remembered = ReadWindowSize(); remembered.isValid())
        resize(remembered.expandedTo(minimumSize()));
}

void CMainDlg::FitToScreen()
{
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    // The window manager's frame is known only once it has framed the window: until then its
    // title bar is reckoned as the style draws one.
    QSize frame = frameGeometry().size() - size();
    if (frame.height() <= 0)
        frame = QSize(0, 2 * style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    const QSize room = screen->availableGeometry().size() - frame;
    resize(size().boundedTo(room).expandedTo(minimumSize()));
}

void CMainDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FollowSize();
}

void CMainDlg::FollowSize()
{
    if (!m_baseSize.isValid())
        return;
    const int dx = width() - m_baseSize.width();
    const int dy = height() - m_baseSize.height();
    for (const Anchor& anchor : m_anchors) {
        const Edges& e = anchor.edges;
        anchor.widget->setGeometry(
            anchor.base.adjusted(qRound(dx * e.left), qRound(dy * e.top), qRound(dx * e.right), qRound(dy * e.bottom)));
    }
    m_jobList->SetColumnWidths(ColumnWidths(m_jobList->width(), kJobColumnShares));
    m_conventionList->SetColumnWidths(ColumnWidths(m_conventionList->width(), kConventionColumnShares));
    // A wider label shows more of a long path.
    ShowDestination();
}

void CMainDlg::done(int result)
{
    WriteWindowSize(isMaximized() || isFullScreen() ? normalGeometry().size() : size());
    QDialog::done(result);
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
    ConventionChoice inForce{};
    for (int row = 0; row < int(conventions.size()); ++row) {
        const NamingConvention& convention = conventions[size_t(row)];
        inForce[size_t(row)] = ReadConventionOn(convention.key);
        m_conventionList->InsertRow(row, QString());
        m_conventionList->SetCellText(row, 1, convention.text);
        m_conventionList->SetCellText(row, 2, convention.Example());
        // An example wider than its column (every stem's name) is read whole on hover.
        m_conventionList->topLevelItem(row)->setToolTip(2, convention.Example());
        m_conventionList->SetCellCheck(row, 0, inForce[size_t(row)] ? 1 : 0);
    }
    m_conventionList->setUpdatesEnabled(true);
    // The check boxes' column and the conventions take their widths, the examples what is left.
    m_conventionList->SetLastColumnFitsView(true);
    FitConventionList();
    m_jobs.SetConventions(inForce);
    connect(m_conventionList, &QTreeWidget::itemChanged, this, &CMainDlg::OnConventionChecked);
}

void CMainDlg::FitConventionList()
{
    int needed = m_conventionList->header()->sizeHint().height() + 2 * m_conventionList->frameWidth();
    for (int row = 0; row < m_conventionList->topLevelItemCount(); ++row)
        needed += m_conventionList->sizeHintForRow(row);
    // Rows of a large font, or of a style with roomy rows, take more than their dialog units:
    // the job list below gives the room.
    const int missing = needed - m_conventionList->height();
    if (missing <= 0)
        return;
    m_conventionList->resize(m_conventionList->width(), needed);
    m_conventionFrame->resize(m_conventionFrame->width(), m_conventionFrame->height() + missing);
    m_jobList->setGeometry(m_jobList->geometry().adjusted(0, missing, 0, 0));
}

void CMainDlg::OnConventionChecked()
{
    const auto& conventions = NamingConventions();
    ConventionChoice inForce{};
    for (int row = 0; row < int(conventions.size()); ++row) {
        inForce[size_t(row)] = m_conventionList->CellCheck(row, 0) == 1;
        if (inForce[size_t(row)] != m_jobs.Conventions()[size_t(row)])
            WriteConventionOn(conventions[size_t(row)].key, inForce[size_t(row)]);
    }
    // The rows are made again: a pair may now be a set, or a set a pair.
    if (m_jobs.SetConventions(inForce)) {
        RefreshJobList();
        UpdateProcessButton();
    }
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
    connect(&m_tooltip, &CPPToolTip::DisplayNotification, this, &CMainDlg::OnTooltipDisplay);
}

void CMainDlg::OnTooltipDisplay(TooltipDisplayInfo* info)
{
    if (!info->toolWindow || info->toolWindow != m_jobList)
        return;
    info->text = HintCard();
    // In the list's own coordinates, its frame included.
    const QPoint point = info->anchor - m_jobList->mapToGlobal(QPoint(0, 0));
    // The header strip and the scroll bars hold no row, yet are no empty space to explain
    // either: no tip there.
    const QWidget* under = m_jobList->childAt(point);
    const bool onRowsArea = under && (under == m_jobList->viewport() || m_jobList->viewport()->isAncestorOf(under));
    if (under && !onRowsArea) {
        info->text.clear();
        info->anchor += QPoint(5, 20);
        return;
    }
    const CCellListCtrl::HitTestInfo hit = m_jobList->SubItemHitTest(point);
    const int onItem = CCellListCtrl::HitOnIcon | CCellListCtrl::HitOnLabel | CCellListCtrl::HitOnStateIcon;
    if (!(hit.flags & onItem))
        return;
    if (const QString card = CardOfItem(hit.row); !card.isEmpty())
        info->text = card;
    // The tip's pointer touches the bottom of the hovered cell, right under the mouse pointer.
    QRect cell;
    m_jobList->GetCellRect(hit.row, hit.column, 0, cell);
    cell.translate(m_jobList->mapToGlobal(QPoint(0, 0)) + QPoint(1, -3));
    info->anchor = QPoint(info->anchor.x(), cell.y() + cell.height());
}

void CMainDlg::ShowDestination()
{
    m_bDestinationDefined = !m_strDestination.isEmpty();
    if (m_bDestinationDefined)
        m_destinationLabel->setText(m_destinationLabel->fontMetrics().elidedText(m_strDestination, Qt::ElideMiddle,
                                                                                 m_destinationLabel->width()));
    else
        m_destinationLabel->setText(tr("  (undefined)"));
}

void CMainDlg::UpdateSizeLabels()
{
    ShowDestination();
    if (m_bDestinationDefined)
        UpdateAvailableLabel();
    m_clearAllButton->setEnabled(false);
    ShowSize(m_requiredLabel, tr("Required: %1"), m_nRequiredSize);
    m_processButton->setEnabled(false);
}

void CMainDlg::ShowSize(QLabel* label, const QString& spoken, std::uint64_t bytes)
{
    label->setText(BytesText(bytes));
    // A screen reader says the number with its caption: "Required: 1,234 bytes".
    label->setAccessibleName(spoken.arg(label->text()));
}

QString CMainDlg::BytesText(std::uint64_t bytes)
{
    return tr("%1 bytes").arg(FormatNumber(std::int64_t(bytes)));
}

void CMainDlg::UpdateAvailableLabel()
{
    // A query that fails leaves 0, as no destination does.
    std::uint64_t freeBytes = 0;
    if (m_bDestinationDefined)
        GetFreeSpace(m_strDestination, freeBytes);
    ShowSize(m_availableLabel, tr("Available: %1"), freeBytes);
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
    else if (m_bBusy)
        OnCancelRun();
}

void CMainDlg::showEvent(QShowEvent* event)
{
    // The window manager places the window, knowing its own title bar. A dialog's own centring
    // (QDialog::showEvent) guesses 40 pixels for it and, on a screen barely taller than the
    // window, put the title bar above the screen's top.
    QWidget::showEvent(event);  // NOLINT(bugprone-parent-virtual-call): past QDialog's centring, as said above
    if (!m_bFittedToScreen) {
        m_bFittedToScreen = true;
        FitToScreen();
        // Paths given on the command line are work to do: the window opens on Process, which
        // Enter then presses.
        if (m_processButton->isEnabled())
            m_processButton->setFocus();
    }
}

void CMainDlg::closeEvent(QCloseEvent* event)
{
    // The run ends within a block, its unfinished file discarded; then the window closes.
    if (m_bBusy) {
        if (m_bCloseAfterRun || !AskStopAndCloseBox(this)) {
            event->ignore();
            return;
        }
        // The answer acts on the state it is given in: a run that ended while it was asked
        // leaves nothing to stop, and the window closes now.
        if (m_bBusy) {
            event->ignore();
            m_bCloseAfterRun = true;
            OnCancelRun();
            return;
        }
    }
    m_bClosing = true;
    QDialog::closeEvent(event);
}

bool CMainDlg::RefreshJobList()
{
    m_jobListView->Fill(m_jobs);
    DescribeCurrentRow();
    // The summary counted the last run's rows: beside another list it would speak of rows not there.
    m_summaryLabel->clear();
    m_bHasJobs = m_jobs.InvalidCount() < int(m_jobs.Rows().size());
    UpdateRequiredSize();
    UpdateConvertToPcmBox();
    // Invalid rows are rows too: the list can be cleared of them.
    m_clearAllButton->setEnabled(!m_jobs.Rows().empty());
    return true;
}

void CMainDlg::UpdateRequiredSize()
{
    m_nRequiredSize = ComputeRequiredSize(m_jobs.Rows(), m_jobs.Cache(), m_outputOptions);
    ShowSize(m_requiredLabel, tr("Required: %1"), m_nRequiredSize);
}

void CMainDlg::OnConvertToPcmToggled(bool convert)
{
    m_outputOptions.floatToPcm24 = convert;
    WriteConvertFloatToPcm(convert);
    // Summed from the files as they are now: they may have changed since they were listed.
    m_jobs.Cache().StartLook();
    UpdateRequiredSize();
}

void CMainDlg::UpdateConvertToPcmBox()
{
    const bool floatRows = m_jobs.HasValidFloatRow();
    m_convertToPcm->setEnabled(!m_bBusy && floatRows);
    // Without a float row a tick would say something is converted: the choice shows, and is
    // kept, for when there is one.
    const QSignalBlocker quiet(m_convertToPcm);
    m_convertToPcm->setChecked(floatRows && m_outputOptions.floatToPcm24);
}

void CMainDlg::AddPaths(const DropIntake& intake)
{
    m_jobs.QueueIntake(intake);
    m_jobs.RemoveDuplicatePaths();
    m_jobs.AddNewPaths();
    RefreshJobList();
    UpdateProcessButton();
    ShowLeftOut();
}

void CMainDlg::ShowLeftOut()
{
    const std::vector<LeftOutPath>& leftOut = m_jobs.LeftOut();
    if (leftOut.empty())
        return;
    // One message for the whole intake: the first few files in its text, all of them below.
    constexpr int kNamedInText = 5;
    QStringList lines;
    for (const LeftOutPath& path : leftOut)
        lines << DescribeLeftOut(path);
    const int count = int(leftOut.size());
    QString text =
        count == 1 ? tr("1 file left out of the list: it would make the same stereo file as another file in it.")
                   : tr("%1 files left out of the list: each would make the same stereo file as another file in it.")
                         .arg(count);
    text += QStringLiteral("\n\n") + lines.mid(0, kNamedInText).join(u'\n');
    if (count > kNamedInText)
        text += u'\n' + tr("and %1 more").arg(count - kNamedInText);
    ShowWhenVisible(text, lines.join(u'\n'));
}

void CMainDlg::ShowWhenVisible(const QString& text, const QString& detail)
{
    // Paths named on the command line come before the window shows: the message waits for it.
    if (isVisible())
        platform::ShowMessage(text, detail);
    else
        QTimer::singleShot(0, this, [text, detail] { platform::ShowMessage(text, detail); });
}

void CMainDlg::SayRefused(const QList<RefusedItem>& refused)
{
    QStringList unnamable;
    for (const RefusedItem& item : refused) {
        m_beep();
        if (item.undecodable)
            unnamable << item.item + u' ' + item.reason;
    }
    // A beep can't say which file to rename; a box in the middle of a run would hold it up.
    if (!unnamable.isEmpty() && !m_bBusy)
        ShowWhenVisible(unnamable.join(u'\n'), {});
}

void CMainDlg::UpdateProcessButton()
{
    m_processButton->setEnabled(m_bHasJobs && m_bDestinationDefined);
}

void CMainDlg::OnDropFiles(const QStringList& items)
{
    // The run walks the rows as they are; what comes meanwhile waits for its end.
    if (m_bBusy) {
        m_heldDrops << items;
        return;
    }
    const DropIntake intake = CollectDroppedPaths(items, m_jobs.Conventions());
    SayRefused(intake.refused);
    // A folder with no take in it is refused as any other item that gives none.
    for (qsizetype i = 0; i < intake.foldersWithoutTakes.size(); ++i)
        m_beep();
    if (!intake.paths.isEmpty())
        AddPaths(intake);
}

void CMainDlg::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainDlg::dropEvent(QDropEvent* event)
{
    QStringList items;
    QList<RefusedItem> unnamable;
    for (const QUrl& url : event->mimeData()->urls()) {
        // Only files on this machine can be read; anything else is refused as any other item.
        if (!url.isLocalFile()) {
            m_beep();
            continue;
        }
        // The name's bytes, as the file manager sent them.
        const QByteArray name = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (const std::optional<QString> path = platform::DecodePath(name))
            items << *path;
        else
            unnamable << UndecodableItem(name);
    }
    event->acceptProposedAction();
    SayRefused(unnamable);
    if (!items.isEmpty())
        OnDropFiles(items);
}

bool CMainDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_jobList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F1) {
            ShowCardOfCurrentRow();
            return true;
        }
        OnKeyDownJobList(key);
    }
    return QDialog::eventFilter(watched, event);
}

QString CMainDlg::CardOfItem(int item) const
{
    const size_t index = item >= 0 ? m_jobList->GetRowData(item) : m_jobs.Rows().size();
    if (index >= m_jobs.Rows().size())
        return {};
    return FileDetailCard(m_jobs.Rows()[index], m_jobs.ResultOf(int(index)));
}

void CMainDlg::ShowCardOfCurrentRow()
{
    const int item = m_jobList->indexOfTopLevelItem(m_jobList->currentItem());
    const QString card = CardOfItem(item);
    if (card.isEmpty())
        return;
    // Where the pointer resting on the row's name would put the card's pointer.
    QRect cell;
    m_jobList->GetCellRect(item, JobListView::kFileColumn, 0, cell);
    const QPoint anchor = m_jobList->mapToGlobal(QPoint(cell.left() + cell.height(), cell.bottom() - 2));
    m_tooltip.ShowNow(m_jobList, anchor, card);
}

void CMainDlg::DescribeCurrentRow()
{
    const int item = m_jobList->indexOfTopLevelItem(m_jobList->currentItem());
    if (const QString card = CardOfItem(item); !card.isEmpty())
        m_jobList->SetRowDescription(item, MarkupPlainText(card));
}

void CMainDlg::OnKeyDownJobList(int key)
{
    // The run walks the rows by index: they stay as they are until it ends.
    if (m_bBusy)
        return;
    if (key == Qt::Key_Delete) {
        int last = 0;
        std::vector<int> removed;
        for (int item = m_jobList->GetNextSelectedItem(-1); item >= 0; item = m_jobList->GetNextSelectedItem(-1)) {
            last = item;
            removed.push_back(int(m_jobList->GetRowData(item)));
            m_jobList->DeleteRow(item);
        }
        if (!removed.empty()) {
            m_jobs.RemoveRows(removed);
            RefreshJobList();
        } else {
            UpdateRequiredSize();
        }
        if (last >= m_jobList->GetItemCount())
            --last;
        m_jobList->SelectRow(last);
    }
    UpdateProcessButton();
}

void CMainDlg::OnChooseSource()
{
    // The folder of the sources added last, dropped or chosen: the next ones are most often beside them.
    const QString listFolder = m_jobs.Rows().empty() ? QString() : FolderOf(m_jobs.Rows().back().m_strSourcePath);
    if (const std::optional<QStringList> paths = CMultiFileDialog::ChooseSourceFiles(this, listFolder))
        AddPaths(DropIntake{*paths, {}, {}, {}});
}

void CMainDlg::OnChooseDestination()
{
    // The dialog starts in the stored folder; the window's own changes only on Select, so
    // that the folder shown is always the one written to.
    if (const std::optional<QString> folder = CSelectFolderDialog::ChooseDestination(this)) {
        // The results told of files in the other folder.
        if (*folder != m_strDestination)
            ForgetResults();
        m_strDestination = *folder;
        ShowDestination();
    }
    UpdateAvailableLabel();
    UpdateProcessButton();
    m_jobList->setFocus();
}

void CMainDlg::OnSettings()
{
    CSettingsDlg dialog(this);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Cancel too: the value the user saw takes effect until the program ends.
    m_nTooltipTransparency = dialog.Transparency();
    m_tooltip.SetTransparency(m_nTooltipTransparency & 0xFF);
    // Taken by the next run; one under way keeps the headers it began with.
    if (accepted) {
        m_outputOptions.headerStyle = HeaderStyleFor(dialog.KeepsMetadata());
        UpdateRequiredSize();
    }
}

void CMainDlg::OnAbout()
{
    CAboutDlg dialog(this);
    dialog.exec();
}

void CMainDlg::ShowWindowMenu(const QPoint& globalPos, bool fromKeyboard)
{
    // Linux window managers own the title bar's menu: the window's entries live here.
    QMenu menu(this);
    menu.addAction(tr("&Settings..."), this, &CMainDlg::OnSettings);
    menu.addAction(tr("&Minimize"), this, &QWidget::showMinimized);
    menu.addSeparator();
    menu.addAction(tr("&About Braidwell..."), this, &CMainDlg::OnAbout);
    // Opened by a key, the first entry is highlighted, so that Enter takes it at once.
    if (fromKeyboard)
        menu.setActiveAction(menu.actions().constFirst());
    menu.exec(globalPos);
}

void CMainDlg::contextMenuEvent(QContextMenuEvent* event)
{
    // From the pointer only over the banner and the window's background, which the
    // frames and texts are part of; the Menu key anywhere.
    const QWidget* under = childAt(event->pos());
    const bool background = !under || under == m_banner || qobject_cast<const QLabel*>(under)
                            || (qobject_cast<const QFrame*>(under) && !qobject_cast<const QAbstractScrollArea*>(under))
                            || qobject_cast<const QGroupBox*>(under);
    const bool fromKeyboard = event->reason() != QContextMenuEvent::Mouse;
    if (fromKeyboard || background)
        ShowWindowMenu(event->globalPos(), fromKeyboard);
}

void CMainDlg::OnClearAll()
{
    m_jobs.Clear();
    m_jobList->DeleteAllRows();
    RefreshJobList();
    m_bHasJobs = false;
    UpdateProcessButton();
}

void CMainDlg::ForgetResults()
{
    m_jobs.ClearResults();
    m_jobListView->Fill(m_jobs);
    DescribeCurrentRow();
    m_summaryLabel->clear();
}

void CMainDlg::SetRunControlsEnabled(bool enabled)
{
    // The conventions make the rows, which the run reads.
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_quitButton, m_sourceButton, m_destinationButton, m_conventionList})
        control->setEnabled(enabled);
    m_clearAllButton->setEnabled(enabled && !m_jobs.Rows().empty());
    UpdateConvertToPcmBox();
    if (enabled)
        UpdateProcessButton();
    else
        m_processButton->setEnabled(false);
    m_cancelRunButton->setVisible(!enabled);
}

void CMainDlg::OnProcess()
{
    m_bBusy = true;
    ForgetResults();
    SetRunControlsEnabled(false);
    // Cancel stands where Process stood, and takes its keyboard focus.
    m_cancelRunButton->raise();
    m_cancelRunButton->setFocus();

    // The run writes on a thread of its own, so that the window and its dialogs stay live.
    // Meanwhile the window leaves the rows alone: drops wait, and Delete does nothing.
    m_runView = std::make_unique<WindowRunView>(this, *m_jobList, [this](int item, const RowResult& result) {
        m_jobs.SetResult(m_jobListView->RowAt(item), result);
        m_jobListView->ShowResult(item, m_jobs);
        DescribeCurrentRow();
    });
    m_run.SetOutputOptions(m_outputOptions);
    m_runThread.reset(QThread::create(
        [this, destination = m_strDestination] { m_lastReport = m_run.Run(m_jobs, destination, *m_runView); }));
    // Queued after everything the run posted to the window.
    connect(m_runThread.get(), &QThread::finished, this, &CMainDlg::OnRunFinished);
    m_runThread->start();
}

void CMainDlg::OnRunFinished()
{
    m_runThread.reset();
    m_runView.reset();
    m_bBusy = false;
    SetRunControlsEnabled(true);
    m_processButton->setFocus();
    UpdateAvailableLabel();
    if (!m_heldDrops.isEmpty())
        OnDropFiles(std::exchange(m_heldDrops, {}));
    // Shown once the drops held during the run have joined the list (which clears it): the rows it
    // counts are still there as the run left them. A narrow label breaks the line between the
    // counts, never inside one.
    QString summary = RunSummary(m_lastReport);
    summary.replace(u' ', QChar::Nbsp).replace(QStringLiteral(",\u00a0"), QStringLiteral(", "));
    m_summaryLabel->setText(summary);
    Q_EMIT RunFinished();
    if (m_bCloseAfterRun)
        close();
}

void CMainDlg::OnCancelRun()
{
    m_run.CancelRun();
}
