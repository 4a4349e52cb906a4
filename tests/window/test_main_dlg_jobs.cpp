#include "components/CellListCtrl.h"
#include "components/PPToolTip.h"
#include "run/ProcessingRun.h"
#include "run/Sizes.h"
#include "tests/common/MessageRecorder.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/SndfileReader.h"
#include "tests/common/TemporaryStore.h"
#include "tests/common/WavBuilder.h"
#include "tests/window/ModalAnswerer.h"
#include "window/FileCards.h"
#include "tests/window/ListOfWindow.h"
#include "window/MainDlg.h"
#include "window/OverwriteDlg.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>

namespace {

constexpr int kStatus = 2;
const QByteArray kEarlier = "an earlier file the user agreed to keep";

QPushButton* Button(CMainDlg& dialog, const char* text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == QLatin1String(text) || button->accessibleName() == QLatin1String(text))
            return button;
    }
    return nullptr;
}

QLabel* RequiredLabel(CMainDlg& dialog)
{
    // The label right of "Required:" on the same line.
    QLabel* caption = nullptr;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() == QLatin1String("Required:"))
            caption = label;
    }
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (caption && label != caption && label->y() == caption->y() && label->x() > caption->x())
            return label;
    }
    return nullptr;
}

void Press(QWidget* dialog, const QString& text)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button->click();
    }
    ADD_FAILURE() << "no button " << text.toStdString();
}

QStringList Column(CCellListCtrl& list, int column)
{
    QStringList texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
        texts << list.CellText(row, column);
    return texts;
}

// A window over a folder of sources ("in/") and a stored destination ("out/").
class MainDlgJobsTest : public TemporaryStore {
protected:
    // Each half holds two full blocks and a tail, so a write pumps three times.
    static constexpr qsizetype kHalfBytes = 2 * 614400 + 1000;

    void SetUp() override
    {
        TemporaryStore::SetUp();
        ASSERT_TRUE(m_files.isValid());
        ASSERT_TRUE(QDir().mkpath(In(QString())));
        ASSERT_TRUE(QDir().mkpath(Out(QString())));
        SetRawValue(QStringLiteral("File Settings/Destination"), Out(QString()));
        m_dialog.emplace();
        m_dialog->SetBeep([this] { ++m_beeps; });
        m_dialog->show();
        m_dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&*m_dialog));
        m_list = ListOfWindow(*m_dialog);
        ASSERT_NE(m_list, nullptr);
    }

    QString In(const QString& name) const { return m_files.filePath(QStringLiteral("in/") + name); }
    QString Out(const QString& name) const { return m_files.filePath(QStringLiteral("out/") + name); }

    // Both halves of a pair; returns the left one.
    QString PutPair(const QString& stem, std::uint32_t seed, qsizetype bytes = kHalfBytes)
    {
        WriteBytes(In(stem + QStringLiteral(" R.wav")), MonoWav(16, SampleBytes(bytes, seed + 100)));
        const QString left = In(stem + QStringLiteral(" L.wav"));
        WriteBytes(left, MonoWav(16, SampleBytes(bytes, seed)));
        return left;
    }
    void AddThreePairs()
    {
        m_dialog->OnDropFiles({PutPair(QStringLiteral("A"), 1), PutPair(QStringLiteral("B"), 2),
                               PutPair(QStringLiteral("C"), 3)});
    }
    bool IsJoined(const QString& path) const
    {
        const SndfileView view = ReadWithSndfile(path);
        return view.opened && view.channels == 2 && view.data.size() == 2 * kHalfBytes;
    }
    QStringList OutputFolder() const { return QDir(Out(QString())).entryList(QDir::Files | QDir::Hidden); }
    bool AnyBold() const
    {
        for (int row = 0; row < m_list->GetItemCount(); ++row) {
            if (m_list->IsCellBold(row, 0))
                return true;
        }
        return false;
    }
    void PressDelete() { QTest::keyClick(m_list, Qt::Key_Delete); }
    void Drop(const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&*m_dialog, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&*m_dialog, &drop);
    }

    QTemporaryDir m_files;
    MessageRecorder m_messages;
    std::optional<CMainDlg> m_dialog;
    CCellListCtrl* m_list = nullptr;
    int m_beeps = 0;
};

TEST_F(MainDlgJobsTest, ShowsEveryRowInItsStateSortedByName)
{
    WriteBytes(In(QStringLiteral("notes.wav")), MonoWav(16, SampleBytes(100, 9)));
    m_dialog->OnDropFiles({PutPair(QStringLiteral("b"), 1, 1000), PutPair(QStringLiteral("a"), 2, 1000),
                           In(QStringLiteral("notes.wav"))});

    EXPECT_EQ(Column(*m_list, 0), (QStringList{QStringLiteral(" a.wav"), QStringLiteral(" b.wav"),
                                               QStringLiteral(" notes.wav")}));
    EXPECT_EQ(Column(*m_list, 1), (QStringList{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("-")}));
    EXPECT_EQ(Column(*m_list, kStatus), (QStringList{QStringLiteral("Pending"), QStringLiteral("Pending"),
                                                     QStringLiteral("Source invalid")}));
    // The rows keep the order they came in; each item names its row.
    EXPECT_EQ(m_list->GetRowData(0), 1u);
    EXPECT_EQ(m_list->GetRowData(1), 0u);
    EXPECT_EQ(m_list->GetRowData(2), 2u);
    for (int column = 0; column < 3; ++column) {
        EXPECT_FALSE(m_list->CellBackColour(0, column).isValid());
        EXPECT_EQ(m_list->CellTextColour(2, column), QColor(255, 255, 255));
        EXPECT_EQ(m_list->CellBackColour(2, column), QColor(172, 142, 150));
    }
    EXPECT_EQ(RequiredLabel(*m_dialog)->text(),
              FormatNumber(std::int64_t(2 * OutputFileSize(1000, 1000))) + QStringLiteral(" bytes"));
    EXPECT_TRUE(Button(*m_dialog, "Clear the list")->isEnabled());
    EXPECT_TRUE(Button(*m_dialog, "Process")->isEnabled());

    // A pair already listed, dropped again by its other half, adds nothing.
    m_dialog->OnDropFiles({In(QStringLiteral("a R.wav"))});
    EXPECT_EQ(m_list->GetItemCount(), 3);
}

TEST_F(MainDlgJobsTest, OnlyInvalidRowsNeedAKeyPressToEnableProcess)
{
    WriteBytes(In(QStringLiteral("notes.wav")), MonoWav(16, SampleBytes(100, 9)));
    m_dialog->OnDropFiles({In(QStringLiteral("notes.wav"))});
    EXPECT_FALSE(Button(*m_dialog, "Clear the list")->isEnabled());
    EXPECT_FALSE(Button(*m_dialog, "Process")->isEnabled());
    // Any key in the list then counts the list as work, as it always has.
    QTest::keyClick(m_list, Qt::Key_Down);
    EXPECT_TRUE(Button(*m_dialog, "Process")->isEnabled());
}

TEST_F(MainDlgJobsTest, DeleteRemovesTheSelectedRowsAndSelectsTheNextOne)
{
    const struct {
        const char* name;
        std::vector<int> selected;
        QStringList left;
        int selectedAfter;
    } cases[] = {
        {"nothing selected", {}, {" A.wav", " B.wav", " C.wav"}, 0},
        {"the middle one", {1}, {" A.wav", " C.wav"}, 1},
        {"the last one", {2}, {" A.wav", " B.wav"}, 1},
        {"two of them", {0, 2}, {" B.wav"}, 0},
        {"every one", {0, 1, 2}, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialog->OnClearAll();
        m_dialog->OnDropFiles({PutPair(QStringLiteral("C"), 3, 1000), PutPair(QStringLiteral("A"), 1, 1000),
                               PutPair(QStringLiteral("B"), 2, 2000)});
        m_list->clearSelection();
        for (const int row : c.selected)
            m_list->topLevelItem(row)->setSelected(true);
        PressDelete();

        EXPECT_EQ(Column(*m_list, 0), c.left);
        EXPECT_EQ(m_list->GetNextSelectedItem(-1), c.selectedAfter);
        EXPECT_EQ(int(m_dialog->Jobs().Rows().size()), c.left.size());
        std::uint64_t required = 0;
        for (const QString& name : c.left)
            required += OutputFileSize(name == QLatin1String(" B.wav") ? 2000 : 1000, 0);
        EXPECT_EQ(m_dialog->m_nRequiredSize, required);
        EXPECT_EQ(RequiredLabel(*m_dialog)->text(), FormatNumber(std::int64_t(required)) + QStringLiteral(" bytes"));
        EXPECT_EQ(Button(*m_dialog, "Process")->isEnabled(), !c.left.isEmpty());
        EXPECT_EQ(Button(*m_dialog, "Clear the list")->isEnabled(), !c.left.isEmpty());
    }
}

TEST_F(MainDlgJobsTest, ClearAllEmptiesTheListAndTurnsProcessOff)
{
    AddThreePairs();
    ASSERT_TRUE(Button(*m_dialog, "Process")->isEnabled());
    QTest::mouseClick(Button(*m_dialog, "Clear the list"), Qt::LeftButton);
    EXPECT_EQ(m_list->GetItemCount(), 0);
    EXPECT_TRUE(m_dialog->Jobs().Rows().empty());
    EXPECT_EQ(RequiredLabel(*m_dialog)->text(), QStringLiteral("0 bytes"));
    EXPECT_FALSE(Button(*m_dialog, "Clear the list")->isEnabled());
    EXPECT_FALSE(Button(*m_dialog, "Process")->isEnabled());
}

TEST_F(MainDlgJobsTest, ADropTakesFilesFoldersAndLinksAndBeepsOncePerRefusedItem)
{
    const QString take = PutPair(QStringLiteral("Take"), 1, 1000);
    ASSERT_TRUE(QDir().mkpath(In(QStringLiteral("folder"))));
    ASSERT_TRUE(QDir().mkpath(In(QStringLiteral("rights"))));
    WriteBytes(In(QStringLiteral("folder/Song L.wav")), MonoWav(16, SampleBytes(1000, 3)));
    WriteBytes(In(QStringLiteral("folder/Song R.wav")), MonoWav(16, SampleBytes(1000, 4)));
    WriteBytes(In(QStringLiteral("folder/Mix.L.wav")), MonoWav(16, SampleBytes(1000, 5)));
    WriteBytes(In(QStringLiteral("folder/Mix.R.wav")), MonoWav(16, SampleBytes(1000, 6)));
    WriteBytes(In(QStringLiteral("rights/Lone R.wav")), MonoWav(16, SampleBytes(1000, 7)));
    const QString upper = PutPair(QStringLiteral("LOUD"), 8, 1000);
    ASSERT_TRUE(QFile::rename(upper, In(QStringLiteral("LOUD L.WAV"))));
    WriteBytes(In(QStringLiteral("readme.txt")), "words");
    const QString linked = PutPair(QStringLiteral("Linked"), 9, 1000);
    ASSERT_TRUE(QFile::link(linked, In(QStringLiteral("shortcut to linked"))));

    Drop({QUrl::fromLocalFile(take), QUrl::fromLocalFile(In(QStringLiteral("Take R.wav"))),
          QUrl::fromLocalFile(In(QStringLiteral("folder"))), QUrl::fromLocalFile(In(QStringLiteral("rights"))),
          QUrl::fromLocalFile(In(QStringLiteral("LOUD L.WAV"))), QUrl::fromLocalFile(In(QStringLiteral("readme.txt"))),
          QUrl::fromLocalFile(In(QStringLiteral("shortcut to linked"))),
          QUrl::fromLocalFile(In(QStringLiteral("gone L.wav"))),
          QUrl(QStringLiteral("https://velmora.example/Remote%20L.wav"))});

    // A missing WAV file is listed, as a row that cannot be joined.
    EXPECT_EQ(Column(*m_list, 0), (QStringList{QStringLiteral(" gone.wav"), QStringLiteral(" Linked.wav"),
                                               QStringLiteral(" LOUD.wav"), QStringLiteral(" Song.wav"),
                                               QStringLiteral(" Take.wav")}));
    EXPECT_EQ(Column(*m_list, kStatus), (QStringList{QStringLiteral("Source invalid"), QStringLiteral("Pending"),
                                                     QStringLiteral("Pending"), QStringLiteral("Pending"),
                                                     QStringLiteral("Pending")}));
    // The text file and the remote address.
    EXPECT_EQ(m_beeps, 2);
    EXPECT_TRUE(m_messages.messages.isEmpty()) << m_messages.messages.join(u'\n').toStdString();

    // A drop that gives nothing leaves the list alone.
    Drop({QUrl::fromLocalFile(In(QStringLiteral("readme.txt")))});
    EXPECT_EQ(m_list->GetItemCount(), 5);
    EXPECT_EQ(m_beeps, 3);
}

TEST_F(MainDlgJobsTest, TakesLeftOutOfOneDropAreSaidInOneMessage)
{
    const QString kept = PutPair(QStringLiteral("X"), 1, 1000);
    ASSERT_TRUE(QDir().mkpath(In(QStringLiteral("second"))));
    QStringList leftOut;
    for (const QString& name : {QStringLiteral("X.L.wav"), QStringLiteral("X.R.wav"), QStringLiteral("second/X L.wav"),
                                QStringLiteral("second/X R.wav")}) {
        WriteBytes(In(name), MonoWav(16, SampleBytes(1000, 2)));
        if (name.contains(u'L'))
            leftOut << In(name);
    }
    Drop({QUrl::fromLocalFile(kept), QUrl::fromLocalFile(In(QStringLiteral("X R.wav"))), QUrl::fromLocalFile(leftOut[0]),
          QUrl::fromLocalFile(In(QStringLiteral("second")))});
    EXPECT_EQ(Column(*m_list, 0), QStringList{QStringLiteral(" X.wav")});
    ASSERT_EQ(m_messages.messages.size(), 1);
    const QString line = QStringLiteral("%1: left out, its output X.wav is already the output of %2");
    EXPECT_EQ(m_messages.messages[0],
              QStringLiteral("2 files left out of the list: each would make the same stereo file as another file in it.\n\n")
                  + line.arg(leftOut[0], kept) + u'\n' + line.arg(leftOut[1], kept));
    EXPECT_EQ(m_beeps, 0);
}

TEST_F(MainDlgJobsTest, AFileWhoseNameIsNotUtf8IsNamedForTheUserToRename)
{
    // A file manager sends the Latin-1 name's bytes percent-encoded.
    const QByteArray folder = QFile::encodeName(In(QString()));
    ASSERT_EQ(::close(::open(folder + "Caf\xE9 L.wav", O_CREAT | O_WRONLY, 0644)), 0);
    const QString take = PutPair(QStringLiteral("Take"), 1, 1000);
    Drop({QUrl::fromEncoded("file://" + (folder + "Caf\xE9 L.wav").toPercentEncoding("/")), QUrl::fromLocalFile(take)});
    ::unlink(folder + "Caf\xE9 L.wav");
    EXPECT_EQ(Column(*m_list, 0), QStringList{QStringLiteral(" Take.wav")});
    EXPECT_EQ(m_beeps, 1);
    EXPECT_EQ(m_messages.messages,
              QStringList{QFile::decodeName(folder) + QStringLiteral("Caf\\xE9 L.wav cannot be read: its name is not valid UTF-8; rename it")});
}

TEST_F(MainDlgJobsTest, TheOverwriteAnswersDecideWhatIsWritten)
{
    const struct {
        const char* name;
        std::vector<OverwriteChoice> answers;
        int questions;
        QStringList joined;  // outputs that hold the new join afterwards
        QStringList status;
    } cases[] = {
        {"Yes To All", {OverwriteChoice::YesToAll}, 1, {"A.wav", "B.wav", "C.wav"},
         {"Processed", "Processed", "Processed"}},
        {"No", {OverwriteChoice::No}, 1, {}, {"Pending", "Pending", "Pending"}},
        {"Yes, then Cancel", {OverwriteChoice::Yes, OverwriteChoice::Cancel}, 2, {"A.wav"},
         {"Processed", "Pending", "Pending"}},
        {"Rename, then No", {OverwriteChoice::Rename, OverwriteChoice::No}, 2, {"A renamed.wav"},
         {"Processed", "Pending", "Pending"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialog->OnClearAll();
        for (const QString& name : QDir(Out(QString())).entryList(QDir::Files))
            QFile::remove(Out(name));
        AddThreePairs();
        for (const char* name : {"A.wav", "B.wav", "C.wav"})
            WriteBytes(Out(QLatin1String(name)), kEarlier);

        QStringList questions;
        QString renameTitle;
        ModalAnswerer answerer;
        for (const OverwriteChoice answer : c.answers) {
            answerer.Then([&, answer](QWidget* dialog) {
                auto* question = qobject_cast<COverwriteDlg*>(dialog);
                ASSERT_NE(question, nullptr);
                questions << question->messageText;
                const char* button = answer == OverwriteChoice::YesToAll ? "Yes To All"
                                   : answer == OverwriteChoice::Yes      ? "Yes"
                                   : answer == OverwriteChoice::Rename   ? "Rename..."
                                   : answer == OverwriteChoice::No       ? "No"
                                                                         : "Cancel";
                Press(question, QLatin1String(button));
            });
            if (answer == OverwriteChoice::Rename) {
                answerer.Then([&](QWidget* dialog) {
                    auto* save = qobject_cast<QFileDialog*>(dialog);
                    ASSERT_NE(save, nullptr);
                    renameTitle = save->windowTitle();
                    EXPECT_EQ(save->nameFilters(), (QStringList{QStringLiteral("WAV Files (*.wav)"),
                                                                QStringLiteral("All Files (*)")}));
                    EXPECT_EQ(save->selectedFiles(), QStringList{Out(QStringLiteral("A.wav"))});
                    // Typed once the folder is listed and the current name is selected in it.
                    auto* files = save->findChild<QListView*>(QStringLiteral("listView"));
                    ASSERT_TRUE(QTest::qWaitFor([&] { return files->selectionModel()->hasSelection(); }));
                    auto* name = save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    save->activateWindow();
                    ASSERT_TRUE(QTest::qWaitForWindowActive(save));
                    name->setFocus();
                    name->selectAll();
                    QTest::keyClicks(name, QStringLiteral("A renamed"));
                    QTest::keyClick(name, Qt::Key_Return);
                });
            }
        }
        QTest::mouseClick(Button(*m_dialog, "Process"), Qt::LeftButton);

        EXPECT_TRUE(answerer.Done());
        EXPECT_EQ(questions.size(), c.questions);
        if (!questions.isEmpty()) {
            EXPECT_EQ(questions[0], OverwriteMessage(Out(QStringLiteral("A.wav"))));
        }
        if (!c.answers.empty() && c.answers[0] == OverwriteChoice::Rename) {
            EXPECT_EQ(renameTitle, QStringLiteral("Rename new sound file"));
            EXPECT_EQ(ReadBytes(Out(QStringLiteral("A.wav"))), kEarlier);
        }
        for (const char* name : {"A.wav", "B.wav", "C.wav", "A renamed.wav"}) {
            SCOPED_TRACE(name);
            const QString path = Out(QLatin1String(name));
            if (c.joined.contains(QLatin1String(name))) {
                EXPECT_TRUE(IsJoined(path));
            } else if (QFileInfo::exists(path)) {
                EXPECT_EQ(ReadBytes(path), kEarlier);
            }
        }
        EXPECT_EQ(Column(*m_list, kStatus), c.status);
        EXPECT_FALSE(AnyBold());
        EXPECT_FALSE(m_dialog->m_bBusy);
        EXPECT_TRUE(Button(*m_dialog, "Process")->isVisible());
        EXPECT_TRUE(Button(*m_dialog, "Process")->isEnabled());
        EXPECT_FALSE(Button(*m_dialog, "Cancel")->isVisible());
    }
}

TEST_F(MainDlgJobsTest, CancelDuringTheSecondPairKeepsItsOlderFileAndSkipsTheThird)
{
    AddThreePairs();
    WriteBytes(Out(QStringLiteral("B.wav")), kEarlier);
    ModalAnswerer answerer;
    answerer.Then([](QWidget* dialog) { Press(dialog, QStringLiteral("Yes")); });
    // Presses Cancel as soon as the second row shows its bar: inside the run's own pumping.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (m_list->IsCellBarShown(1, kStatus)) {
            watch.stop();
            QTest::mouseClick(Button(*m_dialog, "Cancel"), Qt::LeftButton);
        }
    });
    watch.start();
    QTest::mouseClick(Button(*m_dialog, "Process"), Qt::LeftButton);

    EXPECT_FALSE(watch.isActive());
    EXPECT_EQ(Column(*m_list, kStatus),
              (QStringList{QStringLiteral("Processed"), QStringLiteral("Pending"), QStringLiteral("Pending")}));
    EXPECT_FALSE(m_list->IsCellBarShown(1, kStatus));
    EXPECT_TRUE(IsJoined(Out(QStringLiteral("A.wav"))));
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("B.wav"))), kEarlier);
    EXPECT_EQ(OutputFolder(), (QStringList{QStringLiteral("A.wav"), QStringLiteral("B.wav")}));
    EXPECT_FALSE(AnyBold());
    EXPECT_TRUE(m_messages.messages.isEmpty());
}

TEST_F(MainDlgJobsTest, WhileBusyTheListStaysAndDropsWaitForTheEnd)
{
    AddThreePairs();
    const QString late = PutPair(QStringLiteral("Late"), 7, 1000);
    struct Seen {
        bool checked = false;
        bool closeIgnored = false;
        int itemsAfterDelete = 0;
        int itemsAfterDrop = 0;
        QList<bool> enabled;  // Quit, Process, Clear all, source, destination, settings, list
        bool cancelVisible = false;
    } seen;
    QTimer during;
    during.setInterval(0);
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (!m_dialog->m_bBusy || !m_list->IsCellBarShown(0, kStatus))
            return;
        during.stop();
        seen.checked = true;
        m_dialog->close();
        seen.closeIgnored = m_dialog->isVisible();
        m_list->topLevelItem(2)->setSelected(true);
        PressDelete();
        seen.itemsAfterDelete = m_list->GetItemCount();
        Drop({QUrl::fromLocalFile(late)});
        seen.itemsAfterDrop = m_list->GetItemCount();
        for (const char* name : {"Quit", "Process", "Clear the list", "Choose source files",
                                 "Choose destination folder", "Settings"})
            seen.enabled << Button(*m_dialog, name)->isEnabled();
        seen.enabled << m_list->isEnabled();
        seen.cancelVisible = Button(*m_dialog, "Cancel")->isVisible();
    });
    during.start();
    QTest::mouseClick(Button(*m_dialog, "Process"), Qt::LeftButton);

    ASSERT_TRUE(seen.checked);
    EXPECT_TRUE(seen.closeIgnored);
    EXPECT_EQ(seen.itemsAfterDelete, 3);
    EXPECT_EQ(seen.itemsAfterDrop, 3);
    EXPECT_EQ(seen.enabled, (QList<bool>{false, false, false, false, false, true, true}));
    EXPECT_TRUE(seen.cancelVisible);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_FALSE(m_dialog->m_bClosing);
    // Every pair was written, and the dropped one joined the list when the run ended.
    EXPECT_EQ(OutputFolder(), (QStringList{QStringLiteral("A.wav"), QStringLiteral("B.wav"), QStringLiteral("C.wav")}));
    EXPECT_EQ(Column(*m_list, 0), (QStringList{QStringLiteral(" A.wav"), QStringLiteral(" B.wav"),
                                               QStringLiteral(" C.wav"), QStringLiteral(" Late.wav")}));
    EXPECT_EQ(Column(*m_list, kStatus), (QStringList{QStringLiteral("Pending"), QStringLiteral("Pending"),
                                                     QStringLiteral("Pending"), QStringLiteral("Pending")}));
    for (const char* name : {"Quit", "Process", "Clear the list", "Choose source files", "Choose destination folder"})
        EXPECT_TRUE(Button(*m_dialog, name)->isEnabled()) << name;
}

TEST_F(MainDlgJobsTest, AMissingDestinationIsSaidAndNothingIsMade)
{
    AddThreePairs();
    const QString missing = Out(QStringLiteral("not there/"));
    m_dialog->m_strDestination = missing;
    QTest::mouseClick(Button(*m_dialog, "Process"), Qt::LeftButton);
    EXPECT_EQ(m_messages.messages,
              QStringList{QStringLiteral("The destination folder does not exist:\n") + missing});
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_TRUE(OutputFolder().isEmpty());
    EXPECT_EQ(Column(*m_list, kStatus), QStringList(3, QStringLiteral("Pending")));
    EXPECT_FALSE(m_dialog->m_bBusy);
    EXPECT_TRUE(Button(*m_dialog, "Quit")->isEnabled());
}

TEST_F(MainDlgJobsTest, AnOutputThatLeadsToASourceIsRefusedAndTheRunGoesOn)
{
    AddThreePairs();
    ASSERT_TRUE(QFile::link(In(QStringLiteral("A R.wav")), Out(QStringLiteral("A.wav"))));
    const QByteArray source = ReadBytes(In(QStringLiteral("A R.wav")));
    ModalAnswerer answerer;
    answerer.Then([](QWidget* dialog) { ADD_FAILURE() << "asked " << dialog->metaObject()->className(); });
    QTest::mouseClick(Button(*m_dialog, "Process"), Qt::LeftButton);

    EXPECT_EQ(answerer.Answered(), 0);
    EXPECT_EQ(ReadBytes(In(QStringLiteral("A R.wav"))), source);
    ASSERT_EQ(m_messages.messages.size(), 1);
    EXPECT_TRUE(m_messages.messages[0].contains(QStringLiteral("it is the source file")));
    EXPECT_EQ(Column(*m_list, kStatus),
              (QStringList{QStringLiteral("Pending"), QStringLiteral("Processed"), QStringLiteral("Processed")}));
    EXPECT_TRUE(IsJoined(Out(QStringLiteral("C.wav"))));
}

TEST_F(MainDlgJobsTest, TheTooltipAsksForTheCardOfThePlaceUnderThePointer)
{
    QStringList lefts;
    for (int i = 0; i < 30; ++i)
        lefts << PutPair(QStringLiteral("Take %1").arg(i, 2, 10, QLatin1Char('0')), std::uint32_t(i), 100);
    m_dialog->OnDropFiles(lefts);
    // The list lays itself out on its next turn of the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_list->verticalScrollBar()->isVisible(); }));
    const QPoint origin = m_list->mapToGlobal(QPoint(0, 0));
    const auto ask = [&](const QPoint& inList) {
        TooltipDisplayInfo info;
        info.toolWindow = m_list;
        info.anchor = origin + inList;
        m_dialog->OnTooltipDisplay(&info);
        return info;
    };

    QRect cell;
    ASSERT_TRUE(m_list->GetCellRect(1, 2, 0, cell));
    const TooltipDisplayInfo overRow = ask(cell.center());
    EXPECT_TRUE(overRow.text.contains(QStringLiteral("Left: Take 01 L.wav"))) << overRow.text.toStdString();
    // The bottom of the hovered cell, 1 right and 3 up, under the pointer.
    EXPECT_EQ(overRow.anchor, QPoint(origin.x() + cell.center().x(), origin.y() + cell.bottom() + 1 - 3));

    const QRect header = m_list->header()->geometry();
    const QRect scrollBar(m_list->verticalScrollBar()->mapTo(m_list, QPoint(0, 0)),
                          m_list->verticalScrollBar()->size());
    for (const QPoint& furniture : {header.center(), QPoint(header.left() + 2, header.bottom()), scrollBar.center()}) {
        SCOPED_TRACE(::testing::Message() << "at " << furniture.x() << "," << furniture.y());
        const TooltipDisplayInfo info = ask(furniture);
        EXPECT_TRUE(info.text.isEmpty()) << info.text.toStdString();
        EXPECT_EQ(info.anchor, origin + furniture + QPoint(5, 20));
    }

    // Empty space: fewer rows, and the pointer below the last.
    m_dialog->OnClearAll();
    m_dialog->OnDropFiles(lefts.mid(0, 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_list->verticalScrollBar()->isVisible(); }));
    const QPoint below(30, m_list->height() - 10);
    const TooltipDisplayInfo empty = ask(below);
    EXPECT_EQ(empty.text, HintCard());
    EXPECT_EQ(empty.anchor, origin + below);

    // Another tool is none of the window's business.
    TooltipDisplayInfo other;
    other.toolWindow = Button(*m_dialog, "Quit");
    other.text = QStringLiteral("untouched");
    m_dialog->OnTooltipDisplay(&other);
    EXPECT_EQ(other.text, QStringLiteral("untouched"));
}

TEST_F(MainDlgJobsTest, TheSettingsButtonHandsTheValueToTheTooltipAndOkStoresIt)
{
    CPPToolTip* tip = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* candidate = qobject_cast<CPPToolTip*>(widget))
            tip = candidate;
    }
    ASSERT_NE(tip, nullptr);
    const struct {
        const char* typed;
        const char* button;
        int transparency;  // what the tooltip takes: the low 8 bits, and nothing above 100
        QVariant stored;
    } cases[] = {
        {"40", "Cancel", 40, QVariant()},
        {"300", "OK", 44, 300},
        {"7", "OK", 7, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ModalAnswerer answerer;
        answerer.Then([&](QWidget* dialog) {
            auto* number = dialog->findChild<QLineEdit*>();
            ASSERT_NE(number, nullptr);
            number->setText(QLatin1String(c.typed));
            Press(dialog, QLatin1String(c.button));
        });
        QTest::mouseClick(Button(*m_dialog, "Settings"), Qt::LeftButton);
        EXPECT_TRUE(answerer.Done());
        EXPECT_EQ(m_dialog->m_nTooltipTransparency, QByteArray(c.typed).toInt());
        EXPECT_EQ(tip->Transparency(), c.transparency);
        EXPECT_EQ(RawValue(QStringLiteral("Settings/ToolTipOpaque")), c.stored);
    }
}

TEST_F(MainDlgJobsTest, TheWindowMenuOpensOverTheBackgroundAndItsAboutEntryOpensTheBox)
{
    // Answers the menu when it pops up: the About entry, or nothing.
    const auto openMenuAt = [&](QWidget* target, const QPoint& at, QContextMenuEvent::Reason reason,
                                const char* entry) {
        QStringList entries;
        QTimer popup;
        popup.setInterval(5);
        QObject::connect(&popup, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            popup.stop();
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
                if (entry && action->text() == QLatin1String(entry))
                    chosen = action;
            }
            menu->close();
            if (chosen)
                chosen->trigger();
        });
        popup.start();
        QContextMenuEvent event(reason, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
        return entries;
    };
    const QStringList menu{QStringLiteral("Settings..."), QStringLiteral("Minimize"), QStringLiteral("-"),
                           QStringLiteral("&About Braidwell...")};

    QString aboutBox;
    ModalAnswerer answerer;
    answerer.Then([&](QWidget* dialog) {
        aboutBox = QLatin1String(dialog->metaObject()->className());
        Press(dialog, QStringLiteral("OK"));
    });
    EXPECT_EQ(openMenuAt(&*m_dialog, QPoint(20, 200), QContextMenuEvent::Mouse, "&About Braidwell..."), menu);
    EXPECT_TRUE(QTest::qWaitFor([&] { return answerer.Done(); }));
    EXPECT_EQ(aboutBox, QStringLiteral("CAboutDlg"));

    // Over a list the pointer's menu is not the window's; the Menu key opens it anywhere.
    EXPECT_EQ(openMenuAt(m_list->viewport(), QPoint(30, 30), QContextMenuEvent::Mouse, nullptr), QStringList());
    EXPECT_EQ(openMenuAt(m_list->viewport(), QPoint(30, 30), QContextMenuEvent::Keyboard, nullptr), menu);
}

TEST_F(MainDlgJobsTest, TheSourceButtonListsTheChosenFiles)
{
    PutPair(QStringLiteral("A"), 1, 1000);
    PutPair(QStringLiteral("B"), 2, 1000);
    SetRawValue(QStringLiteral("File Settings/SourceFolder"), In(QString()).chopped(1));
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "Select" : "Cancel");
        ModalAnswerer answerer;
        answerer.Then([accept](QWidget* dialog) {
            if (!accept)
                return Press(dialog, QStringLiteral("Cancel"));
            // As Qt writes a selection of two files in its box.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(QStringLiteral("\"A L.wav\" \"B R.wav\""));
            Press(dialog, QStringLiteral("Select"));
        });
        QTest::mouseClick(Button(*m_dialog, "Choose source files"), Qt::LeftButton);
        EXPECT_TRUE(answerer.Done());
        const QStringList listed = accept ? QStringList{QStringLiteral(" A.wav"), QStringLiteral(" B.wav")}
                                          : QStringList();
        EXPECT_EQ(Column(*m_list, 0), listed);
        EXPECT_EQ(Button(*m_dialog, "Process")->isEnabled(), accept);
        EXPECT_EQ(RawContains(QStringLiteral("Import Recent Folder List/Folder1")), accept);
    }
}

TEST_F(MainDlgJobsTest, TheDestinationButtonSetsTheFolderOnlyOnSelect)
{
    AddThreePairs();
    const QString chosen = In(QStringLiteral("new/sub"));
    const struct {
        const char* name;
        bool select;
        QString destination;
    } cases[] = {
        {"Cancel", false, Out(QString())},
        {"Select a new folder", true, chosen + u'/'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModalAnswerer answerer;
        answerer.Then([&](QWidget* dialog) {
            if (!c.select)
                return Press(dialog, QStringLiteral("Cancel"));
            dialog->findChild<QLineEdit*>(QStringLiteral("folderNameEdit"))->setText(chosen);
            Press(dialog, QStringLiteral("Select"));
        });
        // "Create it?" is asked in a box of its own.
        if (c.select)
            answerer.Then([](QWidget* question) { Press(question, QStringLiteral("&Yes")); });
        QTest::mouseClick(Button(*m_dialog, "Choose destination folder"), Qt::LeftButton);

        EXPECT_TRUE(answerer.Done());
        EXPECT_EQ(m_dialog->m_strDestination, c.destination);
        EXPECT_EQ(RawValue(QStringLiteral("File Settings/Destination")).toString(), c.destination);
        bool shown = false;
        for (QLabel* label : m_dialog->findChildren<QLabel*>())
            shown = shown || label->text() == c.destination;
        EXPECT_TRUE(shown);
        EXPECT_TRUE(Button(*m_dialog, "Process")->isEnabled());
        EXPECT_EQ(m_dialog->focusWidget(), m_list);
    }
    EXPECT_TRUE(QFileInfo(chosen).isDir());
}

}  // namespace
