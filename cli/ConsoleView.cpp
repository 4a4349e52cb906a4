/*
 * Answers a processing run's callbacks on the terminal: results go to standard output, while
 * progress, questions and problems go to standard error and stay out of a redirected listing. The
 * run speaks of items, positions in the display order copied at construction, and NameOf turns
 * each back into a row of the job list. That list is held by reference, so it must outlive the
 * view and keep its rows in place. A signal only sets s_interrupted: an open question then ends
 * without an answer, and Pump turns the flag into a cancel.
 */
#include "cli/ConsoleView.h"

#include "pairs/PathText.h"
#include "platform/PathBytes.h"

#include <QFileInfo>

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

// Holds the signal's number, not a bare flag: main adds it to 128 for the exit status, so SIGINT
// (2) ends in 130.
volatile std::sig_atomic_t ConsoleView::s_interrupted = 0;

namespace {

void WriteToStandardError(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

// One line from the terminal; nothing when input ended or Ctrl-C broke the read.
std::optional<QString> ReadAnswer(const QString& prompt)
{
    WriteToStandardError(prompt);
    std::string line;
    // The flag is tested as well because a signal can arrive although a whole line was read.
    // Clearing the stream's end or failure state lets a later question read again.
    if (!std::getline(std::cin, line) || ConsoleView::s_interrupted) {
        std::cin.clear();
        WriteToStandardError(QStringLiteral("\n"));
        return std::nullopt;
    }
    return QString::fromLocal8Bit(line.c_str()).trimmed();
}

}  // namespace

// The two terminal tests are separate: progress depends on standard error, questions on standard
// input, so either may be redirected alone.
ConsoleView::ConsoleView(const JobList& jobs, ProcessingRun& run, Options options)
    : m_jobs(jobs),
      m_run(run),
      m_order(jobs.DisplayOrder()),
      m_options(options),
      m_progressShown(!options.quiet && ::isatty(STDERR_FILENO)),
      m_interactive(::isatty(STDIN_FILENO))
{
}

QString ConsoleView::NameOf(int item) const
{
    // With an order of {2, 0, 1}, item 0 is row 2. An item out of range throws from at().
    return m_jobs.Rows().at(size_t(m_order.at(size_t(item)))).m_strOutputName;
}

void ConsoleView::ItemDone(int item, const RowResult& result)
{
    QString status;
    switch (result.kind) {
    case RowResult::Kind::Processed:
        status = WithNotes(
            result.writtenPath.isEmpty() ? tr("Processed") : tr("Processed as %1").arg(result.writtenPath), result);
        break;
    case RowResult::Kind::NotWritten: status = tr("Not written: %1").arg(result.reason); break;
    // Failures are said by their message.
    case RowResult::Kind::None:
    case RowResult::Kind::Failed:
    case RowResult::Kind::Cancelled: return;
    }
    // A line break in a name must not break the result's line.
    const QString line = platform::VisibleText(QStringLiteral("%1: %2").arg(NameOf(item), status));
    if (!m_options.quiet) {
        std::printf("%s\n", line.toLocal8Bit().constData());
        std::fflush(stdout);
    } else if (!result.notes.isEmpty()) {
        // What the user must know of a file written (padding, a source that changed) is said even so.
        WriteToStandardError(QStringLiteral("braidwell-cli: %1\n").arg(line));
    }
}

void ConsoleView::DrawProgress(int item, int percent)
{
    // The carriage return redraws over the same line, and the percentage is padded to three places
    // so that 7 takes as much room as 100.
    if (m_progressShown)
        WriteToStandardError(QStringLiteral("\r%1 %2%").arg(platform::VisibleText(NameOf(item))).arg(percent, 3));
}

void ConsoleView::ShowItemBar(int item)
{
    DrawProgress(item, 0);
}

void ConsoleView::SetItemBarPercent(int item, int percent)
{
    DrawProgress(item, percent);
}

void ConsoleView::HideItemBar(int)
{
    // Clear the progress line so that the status line takes its place.
    if (m_progressShown)
        WriteToStandardError(QStringLiteral("\r\033[K"));
}

OverwriteChoice ConsoleView::AskOverwrite(const QString& outputPath)
{
    const QString messageText = tr("%1 already exists!").arg(platform::VisibleText(outputPath));
    if (m_options.yes)
        return OverwriteChoice::YesToAll;
    // Answers for this file alone, so every further existing file gets its own message.
    if (!m_interactive) {
        WriteToStandardError(tr("braidwell-cli: %1 Kept: use --yes to replace existing files, --skip-existing to keep "
                                "them without this message.\n")
                                 .arg(messageText));
        return OverwriteChoice::No;
    }
    // An unknown word asks again. Enter alone keeps the file, while ended input or a signal
    // cancels.
    for (;;) {
        const std::optional<QString> answer = ReadAnswer(
            tr("%1 Overwrite this file? [y]es, [a]ll, [n]o, [k]eep all, [r]ename, [c]ancel: ").arg(messageText));
        if (!answer)
            return OverwriteChoice::Cancel;
        const QString word = answer->toLower();
        if (word == u"y" || word == u"yes")
            return OverwriteChoice::Yes;
        if (word == u"a" || word == u"all")
            return OverwriteChoice::YesToAll;
        if (word == u"n" || word == u"no" || word.isEmpty())
            return OverwriteChoice::No;
        if (word == u"k" || word == u"keep all" || word == u"no to all")
            return OverwriteChoice::NoToAll;
        if (word == u"r" || word == u"rename")
            return OverwriteChoice::Rename;
        if (word == u"c" || word == u"cancel")
            return OverwriteChoice::Cancel;
    }
}

std::optional<QString> ConsoleView::AskNewName(const QString& outputPath)
{
    for (;;) {
        const std::optional<QString> answer =
            ReadAnswer(tr("New name for %1: ").arg(platform::VisibleText(outputPath)));
        if (!answer || answer->isEmpty())
            return std::nullopt;
        // A bare name stays in the destination folder.
        const QString path = QFileInfo(*answer).isAbsolute() ? *answer : JoinPath(FolderOf(outputPath), *answer);
        // A link that leads nowhere is a file there too: replacing it is asked about.
        if (!NameIsTaken(path))
            return path;
        const std::optional<QString> replace =
            ReadAnswer(tr("%1 already exists. Replace it? [y/N]: ").arg(platform::VisibleText(path)));
        if (!replace)
            return std::nullopt;
        // Any other reply, Enter included, goes back to asking for a name.
        if (replace->toLower().startsWith(u'y'))
            return path;
    }
}

void ConsoleView::ShowProblem(const platform::Message& problem)
{
    WriteToStandardError(QStringLiteral("braidwell-cli: %1\n").arg(platform::MessageLine(problem)));
}

bool ConsoleView::AskGoOn(const platform::Message& problem)
{
    ShowProblem(problem);
    return true;
}

void ConsoleView::Pump()
{
    // The cancel is made here, in ordinary code, because a signal handler may do little more than
    // set a flag.
    if (s_interrupted)
        m_run.CancelRun();
}
