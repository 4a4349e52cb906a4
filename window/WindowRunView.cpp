/*
 * Carries the run's calls over to the window's thread, where widgets must be used. Changes to the
 * list go through Post, which returns at once; questions and problems go through Ask, which blocks
 * the run until the dialog closes. Both queue on m_window, so a question opens after the changes
 * posted before it.
 */
#include "window/WindowRunView.h"

#include "components/CellListCtrl.h"
#include "window/JobListView.h"
#include "window/MessageBoxes.h"
#include "window/OverwriteDlg.h"

#include <QCoreApplication>
#include <QFileDialog>

WindowRunView::WindowRunView(QWidget* window, CCellListCtrl& list,
                             std::function<void(int item, const RowResult&)> itemDone)
    : m_window(window),
      m_list(list),
      m_itemDone(std::move(itemDone))
{
}

// The change runs after the caller has moved on, so callers capture their arguments by value. The
// view and the list must outlive whatever is still queued.
void WindowRunView::Post(std::function<void()> change)
{
    QMetaObject::invokeMethod(m_window, std::move(change), Qt::QueuedConnection);
}

// Must not be called on the window's own thread: a blocking queued call to the same thread
// deadlocks. Nor may that thread wait for the run while a question is pending.
template <typename Answer>
Answer WindowRunView::Ask(const std::function<Answer()>& dialog, Answer unanswered)
{
    // Stays as it is if the window is destroyed before the call is delivered.
    Answer answer = unanswered;
    // Capturing by reference works here because this frame stays blocked until the dialog has
    // returned.
    QMetaObject::invokeMethod(
        m_window, [&] { answer = dialog(); }, Qt::BlockingQueuedConnection);
    return answer;
}

void WindowRunView::SetItemBold(int item, bool bold)
{
    Post([this, item, bold] { m_list.SetCellBold(item, JobListView::kFileColumn, bold); });
}

void WindowRunView::EnsureItemVisible(int item)
{
    Post([this, item] { m_list.EnsureRowVisible(item); });
}

void WindowRunView::ItemDone(int item, const RowResult& result)
{
    // The result is copied into the closure, since the caller's reference may be gone when it
    // runs.
    Post([this, item, result] { m_itemDone(item, result); });
}

void WindowRunView::ShowItemBar(int item)
{
    Post([this, item] { m_list.ShowCellBar(item, JobListView::kStatusColumn); });
}

void WindowRunView::SetItemBarPercent(int item, int percent)
{
    Post([this, item, percent] { m_list.SetCellBarPercent(item, JobListView::kStatusColumn, percent); });
}

void WindowRunView::HideItemBar(int item)
{
    Post([this, item] { m_list.HideCellBar(item, JobListView::kStatusColumn); });
}

OverwriteChoice WindowRunView::AskOverwrite(const QString& outputPath)
{
    return Ask<OverwriteChoice>(
        [&] {
            COverwriteDlg question(m_window);
            // Both fields are set before exec(), because the dialog reads them in its showEvent.
            question.allowRename = true;
            question.messageText = OverwriteMessage(outputPath);
            question.exec();
            return question.Choice();
        },
        OverwriteChoice::Cancel);
}

std::optional<QString> WindowRunView::AskNewName(const QString& outputPath)
{
    // No value means the dialog was dismissed, nothing was selected, or the window went away
    // first.
    return Ask<std::optional<QString>>(
        [&]() -> std::optional<QString> {
            QFileDialog dialog(m_window, QCoreApplication::translate("CMainDlg", "Rename new sound file"));
            // Qt wants this option set before the dialog's other properties.
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            dialog.setNameFilters({QCoreApplication::translate("CMainDlg", "WAV Files (*.wav)"),
                                   QCoreApplication::translate("CMainDlg", "All Files (*)")});
            // For "take.wav" this is "wav", added when the name typed has no extension.
            dialog.setDefaultSuffix(outputPath.right(3));
            dialog.selectFile(outputPath);
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return std::nullopt;
            return dialog.selectedFiles().constFirst();
        },
        std::nullopt);
}

void WindowRunView::ShowProblem(const platform::Message& problem)
{
    // The bool is a dummy; Ask is used so that the run waits until the box is closed.
    Ask<bool>(
        [&] {
            ShowProblemBox(m_window, problem);
            return true;
        },
        false);
}

bool WindowRunView::AskGoOn(const platform::Message& problem)
{
    // A window that goes away unasked counts as "Stop".
    return Ask<bool>([&] { return AskGoOnBox(m_window, problem); }, false);
}
