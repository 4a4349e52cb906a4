#pragma once

#include "pairs/JobList.h"
#include "run/ProcessingRun.h"

#include <QCoreApplication>

#include <csignal>
#include <vector>

// The command line's side of a processing run: questions on the terminal, progress on
// standard error, Ctrl-C as Cancel.
class ConsoleView : public RunView {
    Q_DECLARE_TR_FUNCTIONS(ConsoleView)

public:
    struct Options {
        bool yes = false;
        bool quiet = false;
    };

    ConsoleView(const JobList& jobs, ProcessingRun& run, Options options);

    void SetItemBold(int, bool) override {}
    void EnsureItemVisible(int) override {}
    void ItemDone(int item, const RowResult& result) override;
    void ShowItemBar(int item) override;
    void SetItemBarPercent(int item, int percent) override;
    void HideItemBar(int item) override;
    OverwriteChoice AskOverwrite(const QString& outputPath) override;
    std::optional<QString> AskNewName(const QString& outputPath) override;
    // Said on standard error; a batch goes on past a pair of its own fault.
    void ShowProblem(const platform::Message& problem) override;
    bool AskGoOn(const platform::Message& problem) override;
    void Pump() override;

    // Set by the SIGINT handler; read between blocks.
    static volatile std::sig_atomic_t s_interrupted;

private:
    QString NameOf(int item) const;
    void DrawProgress(int item, int percent);

    const JobList& m_jobs;
    ProcessingRun& m_run;
    std::vector<int> m_order;
    Options m_options;
    bool m_progressShown;
    bool m_interactive;
};
