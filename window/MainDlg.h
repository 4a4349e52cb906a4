#pragma once

#include "components/ButtonTheme.h"
#include "components/PPToolTip.h"
#include "pairs/DropIntake.h"
#include "pairs/JobList.h"
#include "run/ProcessingRun.h"
#include "window/JobListView.h"

#include <QDialog>
#include <QIcon>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CCellListCtrl;
class CHoverBitmapButton;
class KCSideBanner;
class QDragEnterEvent;
class QCheckBox;
class QContextMenuEvent;
class QDropEvent;
class QGroupBox;
class QLabel;
class QPushButton;
class QThread;
class WindowRunView;

// The widths of a list's columns: every column but the last gets its share (in 64ths) of
// the list's width less 2, the last one what is left of that less 2 more.
std::vector<int> ColumnWidths(int listWidth, const std::vector<int>& sharesBeforeLast);

// The program's one window: the source and destination area, the naming conventions, the
// job list with its sums, and the buttons that run it.
class CMainDlg : public QDialog {
    Q_OBJECT

public:
    explicit CMainDlg(QWidget* parent = nullptr);
    ~CMainDlg() override;

    // Shows the destination (or that there is none), its free bytes and the required
    // bytes, and disables Clear all and Process.
    void UpdateSizeLabels();
    // Shows the destination's free bytes; 0 when there is no destination or it cannot be asked.
    void UpdateAvailableLabel();

    // Escape and the close path end here: the window closes only once m_bClosing is set.
    // During a run Escape is Cancel.
    void reject() override;
    // The window closes: its size is remembered for the next start.
    void done(int result) override;

    // Rebuilds the job list view from the rows and their results, with the required bytes
    // and Clear all.
    bool RefreshJobList();
    // Items dropped on the window (or named on the command line): WAV files, folders
    // searched for "* L.wav" and links to either. Each item that gives nothing beeps.
    // During a run they wait, and are added in one go when it ends.
    void OnDropFiles(const QStringList& items);
    void OnClearAll();
    // Starts the run; it ends with RunFinished, the summary shown.
    void OnProcess();
    void OnCancelRun();
    // The tooltip asks for the card of the job list's place under the pointer.
    void OnTooltipDisplay(TooltipDisplayInfo* info);

    // The refusal sound; tests count it.
    void SetBeep(std::function<void()> beep) { m_beep = std::move(beep); }
    const JobList& Jobs() const { return m_jobs; }

    // Shared with the destination chooser and the processing run.
    bool m_bDestinationDefined = false;
    QString m_strDestination;
    std::uint64_t m_nRequiredSize = 0;
    // The tooltip's transparency in percent, 0 being opaque; 15 unless the user chose another.
    int m_nTooltipTransparency = 15;
    // What the outputs' headers hold and whether float becomes PCM, as the settings and the
    // check box say; a run takes it when it starts.
    OutputOptions m_outputOptions;
    bool m_bClosing = false;
    // Set for the whole of a run; the close box then asks whether to stop the run and close.
    bool m_bBusy = false;

Q_SIGNALS:
    void RunFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The user agreed to stop the run and close: the window closes when the run has ended.
    bool m_bCloseAfterRun = false;

    // How a control follows the window's size: the shares of what the window gains in width
    // (left, right) and in height (top, bottom) that move each of its edges.
    struct Edges {
        double left = 0;
        double top = 0;
        double right = 0;
        double bottom = 0;
    };
    struct Anchor {
        QWidget* widget = nullptr;
        Edges edges;
        QRect base;  // its place in the window at its first size
    };
    std::vector<Anchor> m_anchors;
    QSize m_baseSize;
    bool m_bFittedToScreen = false;
    // Keeps each control where its anchor puts it for the window's size.
    void FollowSize();
    // The window's size limits, and the size it opens at: as the user left it, never larger
    // than the screen's room nor smaller than its controls need.
    void SetUpSizes();
    void FitToScreen();

    void OnInitDialog();
    void CreateControls();
    void AttachBanner();
    void LayOutColumns(CCellListCtrl* list, const std::vector<int>& sharesBeforeLast, const QStringList& titles,
                       const std::vector<Qt::Alignment>& alignments);
    // The conventions' rows, checked as the settings say, which the job list follows.
    void FillConventionList();
    // Makes the conventions' list tall enough for every row, from the job list's room.
    void FitConventionList();
    // A check box of the conventions changed: stored, and the rows made again.
    void OnConventionChecked();
    // The float check box changed: stored, and the sizes summed again.
    void OnConvertToPcmToggled(bool convert);
    // The float check box is enabled while the list holds a float row and no run is under way.
    void UpdateConvertToPcmBox();
    void SetUpTooltip();
    void OnQuit();
    void OnSettings();
    void OnAbout();
    // Settings, Minimize and the About entry, at a place on the screen; opened by a key, with
    // its first entry highlighted.
    void ShowWindowMenu(const QPoint& globalPos, bool fromKeyboard);
    void OnChooseSource();
    void OnChooseDestination();
    // The destination, or "  (undefined)", in its label, and whether one is defined.
    void ShowDestination();
    void OnKeyDownJobList(int key);
    // The card of the row at the list's item; empty where there is none.
    QString CardOfItem(int item) const;
    // F1: the current row's card beside it, as the pointer would show it.
    void ShowCardOfCurrentRow();
    // The current row's card, as plain text, is what a screen reader says of it.
    void DescribeCurrentRow();
    // Appends the paths and turns them into rows, then gates Process.
    void AddPaths(const DropIntake& intake);
    // Says which of the paths just added made no row, because their output was taken.
    void ShowLeftOut();
    // A message now, or once the window shows.
    void ShowWhenVisible(const QString& text, const QString& detail);
    // A beep for each item that gives no WAV file; those a user must rename are named too.
    void SayRefused(const QList<RefusedItem>& refused);
    // Process is enabled exactly when there is work and a destination.
    void UpdateProcessButton();
    // Sums the bytes the valid rows will write and shows them beside "Required:".
    void UpdateRequiredSize();
    // Shows bytes in a size label; spoken ("Required: %1") is what a screen reader says of it.
    static void ShowSize(QLabel* label, const QString& spoken, std::uint64_t bytes);
    // A byte count as the size labels show it: "1,234 bytes".
    static QString BytesText(std::uint64_t bytes);
    void SetRunControlsEnabled(bool enabled);
    // The rows' results and the summary of the last run are cleared.
    void ForgetResults();
    void OnRunFinished();

    QIcon m_hIcon;
    CButtonTheme m_buttonTheme;
    KCSideBanner* m_banner = nullptr;
    CHoverBitmapButton* m_sourceButton = nullptr;
    CHoverBitmapButton* m_destinationButton = nullptr;
    CHoverBitmapButton* m_clearAllButton = nullptr;
    CHoverBitmapButton* m_settingsButton = nullptr;
    QGroupBox* m_conventionFrame = nullptr;
    CCellListCtrl* m_conventionList = nullptr;
    QCheckBox* m_convertToPcm = nullptr;
    CCellListCtrl* m_jobList = nullptr;
    std::optional<JobListView> m_jobListView;
    CPPToolTip m_tooltip;
    JobList m_jobs;
    bool m_bHasJobs = false;
    ProcessingRun m_run;
    std::unique_ptr<WindowRunView> m_runView;
    std::unique_ptr<QThread> m_runThread;
    RunReport m_lastReport;
    QStringList m_heldDrops;
    std::function<void()> m_beep;

    QLabel* m_destinationLabel = nullptr;
    QPushButton* m_processButton = nullptr;
    QLabel* m_requiredLabel = nullptr;
    QLabel* m_availableLabel = nullptr;
    QLabel* m_summaryLabel = nullptr;
    QPushButton* m_quitButton = nullptr;
    QPushButton* m_cancelRunButton = nullptr;
};
