#pragma once

#include "run/ProcessingRun.h"

#include <QString>

#include <functional>
#include <optional>

class CCellListCtrl;
class QWidget;

// The run as the window shows it. The run calls it from its own thread: the rows' progress
// and results are passed to the window's thread in order, and each question or problem opens
// its dialog there while the run waits for the answer. Other dialogs of the window, open
// meanwhile, hold up nothing.
class WindowRunView : public RunView {
public:
    // itemDone receives each item's result on the window's thread.
    WindowRunView(QWidget* window, CCellListCtrl& list, std::function<void(int item, const RowResult&)> itemDone);

    void SetItemBold(int item, bool bold) override;
    void EnsureItemVisible(int item) override;
    void ItemDone(int item, const RowResult& result) override;
    void ShowItemBar(int item) override;
    void SetItemBarPercent(int item, int percent) override;
    void HideItemBar(int item) override;
    OverwriteChoice AskOverwrite(const QString& outputPath) override;
    std::optional<QString> AskNewName(const QString& outputPath) override;
    void ShowProblem(const platform::Message& problem) override;
    bool AskGoOn(const platform::Message& problem) override;
    void Pump() override {}

private:
    // A change of the window, made on its thread after those posted before it.
    void Post(std::function<void()> change);
    // A dialog opened on the window's thread; the run waits for its answer. unanswered: the
    // answer when the window goes before it asks.
    template <typename Answer>
    Answer Ask(const std::function<Answer()>& dialog, Answer unanswered);

    QWidget* m_window;
    CCellListCtrl& m_list;
    std::function<void(int item, const RowResult&)> m_itemDone;
};
