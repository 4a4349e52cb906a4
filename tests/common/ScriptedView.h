#pragma once

#include "run/ProcessingRun.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <vector>

// A front end that answers from a script and records what the run showed it.
class ScriptedView : public RunView {
public:
    explicit ScriptedView(ProcessingRun& run) : m_run(run) {}

    void SetItemBold(int item, bool isBold) override { bold[item] = isBold; }
    void EnsureItemVisible(int item) override { visited.push_back(item); }
    void ItemDone(int item, const RowResult& result) override
    {
        results[item] = result;
        switch (result.kind) {
        case RowResult::Kind::Processed: status[item] = QStringLiteral("Processed"); break;
        case RowResult::Kind::Failed: status[item] = QStringLiteral("Failed"); break;
        case RowResult::Kind::Cancelled: status[item] = QStringLiteral("Cancelled"); break;
        case RowResult::Kind::NotWritten: status[item] = QStringLiteral("Not written: ") + result.reason; break;
        case RowResult::Kind::None: ADD_FAILURE() << "no result for item " << item; break;
        }
        if (onDone)
            onDone(item);
    }
    void ShowItemBar(int item) override
    {
        barItem = item;
        pumpsInItem = 0;
    }
    void SetItemBarPercent(int, int percent) override { lastPercent = percent; }
    void HideItemBar(int) override { barItem = -1; }

    OverwriteChoice AskOverwrite(const QString& outputPath) override
    {
        questions << outputPath;
        if (overwriteAnswers.empty())
            return OverwriteChoice::No;
        const OverwriteChoice answer = overwriteAnswers.front();
        overwriteAnswers.pop_front();
        return answer;
    }

    std::optional<QString> AskNewName(const QString& outputPath) override
    {
        renameAskedFor << outputPath;
        return newName;
    }

    void ShowProblem(const platform::Message& problem) override { said << problem.text; }
    bool AskGoOn(const platform::Message& problem) override
    {
        said << problem.text;
        goOnAsked << problem.text;
        return goOn;
    }

    void Pump() override
    {
        busyWhilePumping = busyWhilePumping && m_run.IsBusy();
        ++pumpsInItem;
        if (onPump)
            onPump(*this);
    }

    void CancelRun() { m_run.CancelRun(); }

    std::deque<OverwriteChoice> overwriteAnswers;
    std::optional<QString> newName;
    bool goOn = true;
    std::function<void(ScriptedView&)> onPump;
    std::function<void(int item)> onDone;

    QStringList questions;
    QStringList renameAskedFor;
    std::map<int, bool> bold;
    std::map<int, QString> status;
    std::map<int, RowResult> results;
    QStringList said;       // every problem shown or asked about, in order
    QStringList goOnAsked;  // those that asked whether to go on
    std::vector<int> visited;
    int barItem = -1;
    int pumpsInItem = 0;
    int lastPercent = -1;
    bool busyWhilePumping = true;

private:
    ProcessingRun& m_run;
};
