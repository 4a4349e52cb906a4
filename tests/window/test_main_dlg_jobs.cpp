/*
 * Drives the main window inside the test process, over real WAV files in a temporary folder and a
 * settings store of its own. The fixture stores a destination, then builds and shows the window;
 * each test lists takes, usually starts a run, and compares cells, labels and the bytes on disk. A
 * run writes on its own thread, so a test waits by turning the event loop until m_bBusy falls.
 * Boxes that open meanwhile are answered by steps queued beforehand in a ModalAnswerer, in the
 * order the boxes come. An output left from an earlier run brings an overwrite question, so tests
 * that loop clear the folder first or queue an answer.
 */
#include "components/CellListCtrl.h"
#include "components/Contrast.h"
#include "components/PPToolTip.h"
#include "run/ProcessingRun.h"
#include "run/Sizes.h"
#include "tests/common/MessageRecorder.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/ShownText.h"
#include "tests/common/SndfileReader.h"
#include "tests/common/TemporaryStore.h"
#include "tests/common/WavBuilder.h"
#include "tests/window/ListOfWindow.h"
#include "tests/window/ModalAnswerer.h"
#include "window/FileCards.h"
#include "window/MainDlg.h"
#include "window/OverwriteDlg.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>

namespace {

// Index of the status column; column 0 holds the output's name and column 1 the number of source
// files. A few tests write the 2 out.
constexpr int kStatus = 2;
// Plain words, not a WAV file: IsJoined cannot take them for a new output, and comparing the bytes
// shows whether a file that was there before a run was touched.
const QByteArray kEarlier = "an earlier file the user agreed to keep";

// Finds a button by its label as shown or by its accessible name. The picture buttons are found by
// the second, so one helper serves both kinds. Gives null when nothing matches, and most callers
// use the result unchecked, so a renamed button ends the test program rather than failing one
// check.
QPushButton* Button(CMainDlg& dialog, const char* text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (ShownText(button->text()) == QLatin1String(text) || button->accessibleName() == QLatin1String(text))
            return button;
    }
    return nullptr;
}

QLabel* RequiredLabel(CMainDlg& dialog)
{
    // The label right of "Required:" on the same line.
    QLabel* caption = nullptr;
    // The caption has to be found in a pass of its own: findChildren gives the labels in the order
    // of the object tree, so the value may come before its caption.
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() == QLatin1String("Required:"))
            caption = label;
    }
    // Equal y means the same line of the layout, and a greater x means right of the caption.
    // Without a caption no label qualifies and the result is null.
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (caption && label != caption && label->y() == caption->y() && label->x() > caption->x())
            return label;
    }
    return nullptr;
}

// Clicks the first button whose shown label is exactly the text. A wrong label fails the test but
// does not stop it, and the box stays open, so a run waiting on that box goes on waiting until the
// caller's time limit.
void Press(QWidget* dialog, const QString& text)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (ShownText(button->text()) == text)
            return button->click();
    }
    ADD_FAILURE() << "no button " << text.toStdString();
}

// One column's texts from the top row down, in the order shown. That is the sorted order, which
// can differ from the order of Jobs().Rows().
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

    // Builds the world before the window: folders, then the stored destination, then the window,
    // which takes its destination from the store as it starts. Stored any later, the destination
    // would not be in the window and Process would stay off.
    void SetUp() override
    {
        TemporaryStore::SetUp();
        ASSERT_TRUE(m_files.isValid());
        ASSERT_TRUE(QDir().mkpath(In(QString())));
        ASSERT_TRUE(QDir().mkpath(Out(QString())));
        // Out of an empty name gives the folder with its closing slash, the form in which the
        // window keeps a destination.
        SetRawValue(QStringLiteral("File Settings/Destination"), Out(QString()));
        m_dialog.emplace();
        // Counts the beeps instead of sounding them, so that a test can check how many items a
        // drop refused.
        m_dialog->SetBeep([this] { ++m_beeps; });
        m_dialog->show();
        m_dialog->activateWindow();
        // Focus and shortcuts work in the active window, so no test starts before the window
        // system has made this one active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&*m_dialog));
        m_list = ListOfWindow(*m_dialog);
        ASSERT_NE(m_list, nullptr);
    }

    // Paths in the two folders. The name may hold a subfolder, and an empty name gives the folder
    // itself with a slash at its end.
    QString In(const QString& name) const { return m_files.filePath(QStringLiteral("in/") + name); }
    QString Out(const QString& name) const { return m_files.filePath(QStringLiteral("out/") + name); }

    // Both halves of a pair; returns the left one.
    QString PutPair(const QString& stem, std::uint32_t seed, qsizetype bytes = kHalfBytes)
    {
        // The right half's seed is 100 higher, so the two halves hold different samples. Both are
        // 16-bit mono of the same length: 1000 bytes a half make an output of 44 + 2000 bytes.
        // Calling again with the same stem writes the same two files anew.
        WriteBytes(In(stem + QStringLiteral(" R.wav")), MonoWav(16, SampleBytes(bytes, seed + 100)));
        const QString left = In(stem + QStringLiteral(" L.wav"));
        WriteBytes(left, MonoWav(16, SampleBytes(bytes, seed)));
        return left;
    }
    // Names the left halves alone: the window finds the right ones beside them. Calls the window's
    // function directly, without drag events; Drop is the way through those.
    void AddThreePairs()
    {
        m_dialog->OnDropFiles(
            {PutPair(QStringLiteral("A"), 1), PutPair(QStringLiteral("B"), 2), PutPair(QStringLiteral("C"), 3)});
    }
    // Tells a finished output by its shape: it opens, has two channels, and holds both halves'
    // bytes, 2 * 1,229,800 = 2,459,600. It holds for pairs made with PutPair's default length and
    // is false for the short ones.
    bool IsJoined(const QString& path) const
    {
        const SndfileView view = ReadWithSndfile(path);
        return view.opened && view.channels == 2 && view.data.size() == 2 * kHalfBytes;
    }
    // Hidden files are listed too, so that an unfinished output left behind under a hidden name
    // shows up. The names come sorted and without their path.
    QStringList OutputFolder() const { return QDir(Out(QString())).entryList(QDir::Files | QDir::Hidden); }
    // Looks at the name column. Tests call it after a run, when no row may still be marked.
    bool AnyBold() const
    {
        for (int row = 0; row < m_list->GetItemCount(); ++row) {
            if (m_list->IsCellBold(row, 0))
                return true;
        }
        return false;
    }
    void PressDelete() { QTest::keyClick(m_list, Qt::Key_Delete); }
    // Presses Process and waits for the run, which writes on a thread of its own, to end.
    void ProcessAndWait()
    {
        // The click sets m_bBusy before it returns, so the wait cannot end before the run has
        // begun. If the run is refused at once, busy is already false and the wait ends
        // immediately. Questions are shown and answered inside this wait, and their time counts
        // towards the 30 seconds. On a timeout the assertion leaves this helper, not the test that
        // called it.
        QTest::mouseClick(Button(*m_dialog, "Process"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_dialog->m_bBusy; }, 30000));
    }
    // Text of the label whose accessible name is "Last run", empty when there is no run to speak
    // of. Its no-break spaces become ordinary ones so that tests can compare with plain literals.
    QString Summary() const
    {
        for (QLabel* label : m_dialog->findChildren<QLabel*>()) {
            if (label->accessibleName() == QLatin1String("Last run"))
                return label->text().replace(QChar::Nbsp, u' ');
        }
        ADD_FAILURE() << "no summary";
        return {};
    }
    // Sends the window what a file manager's drag would cause: an enter event, which must be
    // accepted, then the drop. Unlike OnDropFiles it takes URLs, so remote addresses, folders and
    // badly encoded names pass through the window's own sorting out.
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

    // Declared before the window, and so destroyed after it: a run still going when the test ends
    // is stopped before its folder is removed.
    QTemporaryDir m_files;
    MessageRecorder m_messages;
    // Optional so that SetUp can build the window after the store is filled, and a test can
    // destroy it in the middle of a run.
    std::optional<CMainDlg> m_dialog;
    // Belongs to the window: it dangles once m_dialog is reset.
    CCellListCtrl* m_list = nullptr;
    int m_beeps = 0;
};

// Two pairs and one file that fits no naming convention. They are dropped as b, a, notes and shown
// as a, b, notes, so the items' row numbers read 1, 0, 2.
TEST_F(MainDlgJobsTest, ShowsEveryRowInItsStateSortedByName)
{
    WriteBytes(In(QStringLiteral("notes.wav")), MonoWav(16, SampleBytes(100, 9)));
    m_dialog->OnDropFiles({PutPair(QStringLiteral("b"), 1, 1000), PutPair(QStringLiteral("a"), 2, 1000),
                           In(QStringLiteral("notes.wav"))});

    EXPECT_EQ(Column(*m_list, 0),
              (QStringList{QStringLiteral(" a.wav"), QStringLiteral(" b.wav"), QStringLiteral(" notes.wav")}));
    EXPECT_EQ(Column(*m_list, 1), (QStringList{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("-")}));
    EXPECT_EQ(Column(*m_list, kStatus),
              (QStringList{QStringLiteral("Pending"), QStringLiteral("Pending"), QStringLiteral("Source invalid")}));
    // The rows keep the order they came in; each item names its row.
    EXPECT_EQ(m_list->GetRowData(0), 1u);
    EXPECT_EQ(m_list->GetRowData(1), 0u);
    EXPECT_EQ(m_list->GetRowData(2), 2u);
    for (int column = 0; column < 3; ++column) {
        // An invalid colour means the cell sets none of its own, so a valid row keeps the list's
        // ordinary background.
        EXPECT_FALSE(m_list->CellBackColour(0, column).isValid());
        EXPECT_EQ(m_list->CellTextColour(2, column), QColor(255, 255, 255));
        // Mauve, dark enough for its white text.
        EXPECT_EQ(m_list->CellBackColour(2, column).hslHue(), QColor(172, 142, 150).hslHue());
        EXPECT_GE(ContrastRatio(m_list->CellTextColour(2, column), m_list->CellBackColour(2, column)), 4.5);
    }
    // Each pair gives a 44-byte header and 2 * 1000 bytes of samples, 2044 bytes, so the two need
    // 4088. The invalid row adds nothing to the sum.
    EXPECT_EQ(RequiredLabel(*m_dialog)->text(), FormatNumber(2 * (44 + 2000)) + QStringLiteral(" bytes"));
    EXPECT_TRUE(Button(*m_dialog, "Clear all")->isEnabled());
    EXPECT_TRUE(Button(*m_dialog, "Process")->isEnabled());

    // A pair already listed, dropped again by its other half, adds nothing.
    m_dialog->OnDropFiles({In(QStringLiteral("a R.wav"))});
    EXPECT_EQ(m_list->GetItemCount(), 3);
}

// Process depends on there being a valid row, Clear all on there being a row at all. The test
// takes the list through invalid alone, both kinds, invalid alone again, and empty.
TEST_F(MainDlgJobsTest, InvalidRowsCanBeClearedButNeverProcessed)
{
    WriteBytes(In(QStringLiteral("notes.wav")), MonoWav(16, SampleBytes(100, 9)));
    m_dialog->OnDropFiles({In(QStringLiteral("notes.wav"))});
    EXPECT_TRUE(Button(*m_dialog, "Clear all")->isEnabled());
    EXPECT_FALSE(Button(*m_dialog, "Process")->isEnabled());
    // No key makes the list work.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Space, Qt::Key_A}) {
        QTest::keyClick(m_list, key);
        EXPECT_FALSE(Button(*m_dialog, "Process")->isEnabled()) << key;
    }
    // The valid row deleted, the invalid one left: nothing to process, something to clear.
    m_dialog->OnDropFiles({PutPair(QStringLiteral("A"), 1, 1000)});
    EXPECT_TRUE(Button(*m_dialog, "Process")->isEnabled());
    // Adding rows may leave a selection behind; without clearing it Delete could take the invalid
    // row as well.
    m_list->clearSelection();
    m_list->topLevelItem(0)->setSelected(true);
    // The rows are sorted again after the drop, so make sure that row 0 is the valid one before
    // deleting it.
    ASSERT_EQ(m_list->CellText(0, 0), QStringLiteral(" A.wav"));
    PressDelete();
    EXPECT_EQ(Column(*m_list, 0), QStringList{QStringLiteral(" notes.wav")});
    EXPECT_FALSE(Button(*m_dialog, "Process")->isEnabled());
    EXPECT_TRUE(Button(*m_dialog, "Clear all")->isEnabled());
    QTest::mouseClick(Button(*m_dialog, "Clear all"), Qt::LeftButton);
    EXPECT_EQ(m_list->GetItemCount(), 0);
    EXPECT_FALSE(Button(*m_dialog, "Clear all")->isEnabled());
}

// Checks that the list, the rows behind it, the required size and the buttons stay in step after
// Delete, whichever rows were selected.
TEST_F(MainDlgJobsTest, DeleteRemovesTheSelectedRowsAndSelectsTheNextOne)
{
    // Row numbers are those of the sorted list A, B, C. The selection lands on the row that moved
    // up into the gap, or on the new last row: deleting row 1 selects C, now row 1, while deleting
    // row 2 selects B, also row 1. With nothing selected, Delete removes nothing and selects row
    // 0; -1 means that no row is left to select.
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
        // Dropped out of order, so that a row's place in the list differs from its place in
        // Jobs().Rows(). A deletion that mixed the two up would remove the wrong pair.
        m_dialog->OnDropFiles({PutPair(QStringLiteral("C"), 3, 1000), PutPair(QStringLiteral("A"), 1, 1000),
                               PutPair(QStringLiteral("B"), 2, 2000)});
        m_list->clearSelection();
        for (const int row : c.selected)
            m_list->topLevelItem(row)->setSelected(true);
        PressDelete();

        EXPECT_EQ(Column(*m_list, 0), c.left);
        EXPECT_EQ(m_list->GetNextSelectedItem(-1), c.selectedAfter);
        EXPECT_EQ(int(m_dialog->Jobs().Rows().size()), c.left.size());
        // Worked out from the names left: A and C need 44 + 2000 bytes each and B needs 44 + 4000.
        // With the middle row gone that is 2 * 2044 = 4088, and with nothing left it is 0.
        std::uint64_t required = 0;
        for (const QString& name : c.left)
            required += 44 + 2 * (name == QLatin1String(" B.wav") ? 2000 : 1000);
        EXPECT_EQ(m_dialog->m_nRequiredSize, required);
        EXPECT_EQ(RequiredLabel(*m_dialog)->text(), FormatNumber(std::int64_t(required)) + QStringLiteral(" bytes"));
        EXPECT_EQ(Button(*m_dialog, "Process")->isEnabled(), !c.left.isEmpty());
        EXPECT_EQ(Button(*m_dialog, "Clear all")->isEnabled(), !c.left.isEmpty());
    }
}

// Goes through the button itself and checks what has to change with the list: the rows behind it,
// the required size, and both buttons that need rows.
TEST_F(MainDlgJobsTest, ClearAllEmptiesTheListAndTurnsProcessOff)
{
    AddThreePairs();
    ASSERT_TRUE(Button(*m_dialog, "Process")->isEnabled());
    QTest::mouseClick(Button(*m_dialog, "Clear all"), Qt::LeftButton);
    EXPECT_EQ(m_list->GetItemCount(), 0);
    EXPECT_TRUE(m_dialog->Jobs().Rows().empty());
    EXPECT_EQ(RequiredLabel(*m_dialog)->text(), QStringLiteral("0 bytes"));
    EXPECT_FALSE(Button(*m_dialog, "Clear all")->isEnabled());
    EXPECT_FALSE(Button(*m_dialog, "Process")->isEnabled());
}

// One drop with each kind of item a user may let go of over the window. Items that name a WAV file
// or lead to one become rows, even if the row turns out invalid; the others are refused with a
// beep each.
TEST_F(MainDlgJobsTest, ADropTakesFilesFoldersAndLinksAndBeepsOncePerRefusedItem)
{
    // Both halves of this pair are dropped, and they must make one row, not two.
    const QString take = PutPair(QStringLiteral("Take"), 1, 1000);
    ASSERT_TRUE(QDir().mkpath(In(QStringLiteral("folder"))));
    ASSERT_TRUE(QDir().mkpath(In(QStringLiteral("rights"))));
    WriteBytes(In(QStringLiteral("folder/Song L.wav")), MonoWav(16, SampleBytes(1000, 3)));
    WriteBytes(In(QStringLiteral("folder/Song R.wav")), MonoWav(16, SampleBytes(1000, 4)));
    WriteBytes(In(QStringLiteral("folder/Mix.L.wav")), MonoWav(16, SampleBytes(1000, 5)));
    WriteBytes(In(QStringLiteral("folder/Mix.R.wav")), MonoWav(16, SampleBytes(1000, 6)));
    WriteBytes(In(QStringLiteral("rights/Lone R.wav")), MonoWav(16, SampleBytes(1000, 7)));
    const QString upper = PutPair(QStringLiteral("LOUD"), 8, 1000);
    // The left half alone gets the upper-case extension. The pair is still matched, and the output
    // takes its extension from the left file: LOUD.WAV.
    ASSERT_TRUE(QFile::rename(upper, In(QStringLiteral("LOUD L.WAV"))));
    WriteBytes(In(QStringLiteral("readme.txt")), "words");
    const QString linked = PutPair(QStringLiteral("Linked"), 9, 1000);
    // The link's own name has no .wav ending, so it is listed only if the window follows it to the
    // file it leads to.
    ASSERT_TRUE(QFile::link(linked, In(QStringLiteral("shortcut to linked"))));

    Drop({QUrl::fromLocalFile(take), QUrl::fromLocalFile(In(QStringLiteral("Take R.wav"))),
          QUrl::fromLocalFile(In(QStringLiteral("folder"))), QUrl::fromLocalFile(In(QStringLiteral("rights"))),
          QUrl::fromLocalFile(In(QStringLiteral("LOUD L.WAV"))), QUrl::fromLocalFile(In(QStringLiteral("readme.txt"))),
          QUrl::fromLocalFile(In(QStringLiteral("shortcut to linked"))),
          QUrl::fromLocalFile(In(QStringLiteral("gone L.wav"))),
          QUrl(QStringLiteral("https://velmora.example/Remote%20L.wav"))});

    // A missing WAV file is listed, as a row that cannot be joined; a folder gives every take in
    // it, pairs of both forms, and a right half without its left as a row that says so.
    EXPECT_EQ(Column(*m_list, 0),
              (QStringList{QStringLiteral(" gone.wav"), QStringLiteral(" Linked.wav"), QStringLiteral(" Lone.wav"),
                           QStringLiteral(" LOUD.WAV"), QStringLiteral(" Mix.wav"), QStringLiteral(" Song.wav"),
                           QStringLiteral(" Take.wav")}));
    // In the order of the names above, which are sorted without regard to case: gone, Linked,
    // Lone, LOUD. The missing file and the right half without its left are the two invalid ones.
    EXPECT_EQ(Column(*m_list, kStatus),
              (QStringList{QStringLiteral("Source invalid"), QStringLiteral("Pending"),
                           QStringLiteral("Source invalid"), QStringLiteral("Pending"), QStringLiteral("Pending"),
                           QStringLiteral("Pending"), QStringLiteral("Pending")}));
    // The text file and the remote address.
    EXPECT_EQ(m_beeps, 2);
    EXPECT_TRUE(m_messages.messages.isEmpty()) << m_messages.messages.join(u'\n').toStdString();

    // A drop that gives nothing leaves the list alone.
    Drop({QUrl::fromLocalFile(In(QStringLiteral("readme.txt")))});
    EXPECT_EQ(m_list->GetItemCount(), 7);
    // The count runs on through the test: 2 from the first drop, 1 for the text file here, and 1
    // more for the empty folder below.
    EXPECT_EQ(m_beeps, 3);
    // So does a folder without a take, with a beep.
    ASSERT_TRUE(QDir().mkpath(In(QStringLiteral("empty"))));
    Drop({QUrl::fromLocalFile(In(QStringLiteral("empty")))});
    EXPECT_EQ(m_list->GetItemCount(), 7);
    EXPECT_EQ(m_beeps, 4);
}

// Three takes would all be written as X.wav: the space pair, the dot pair, and the pair in the
// second folder. The first one dropped keeps its row, and the files of the others are named
// together in a single message.
TEST_F(MainDlgJobsTest, TakesLeftOutOfOneDropAreSaidInOneMessage)
{
    const QString kept = PutPair(QStringLiteral("X"), 1, 1000);
    ASSERT_TRUE(QDir().mkpath(In(QStringLiteral("second"))));
    // Collects the paths the message has to name, in its order: X.L.wav, second/X L.wav and
    // second/X R.wav. X.R.wav is not among them because it is never dropped itself.
    QStringList leftOut;
    for (const QString& name : {QStringLiteral("X.L.wav"), QStringLiteral("X.R.wav"), QStringLiteral("second/X L.wav"),
                                QStringLiteral("second/X R.wav")}) {
        WriteBytes(In(name), MonoWav(16, SampleBytes(1000, 2)));
        // The dot pair's left half is dropped; the second folder gives both its halves.
        if (name.contains(u'L') || name.startsWith(QStringLiteral("second")))
            leftOut << In(name);
    }
    // X R.wav is the kept pair's own right half. It belongs to the row already made, so it is not
    // counted as left out.
    Drop({QUrl::fromLocalFile(kept), QUrl::fromLocalFile(In(QStringLiteral("X R.wav"))),
          QUrl::fromLocalFile(leftOut[0]), QUrl::fromLocalFile(In(QStringLiteral("second")))});
    EXPECT_EQ(Column(*m_list, 0), QStringList{QStringLiteral(" X.wav")});
    ASSERT_EQ(m_messages.messages.size(), 1);
    const QString line = QStringLiteral("%1: left out, its output X.wav is already the output of %2");
    EXPECT_EQ(
        m_messages.messages[0],
        QStringLiteral("3 files left out of the list: each would make the same stereo file as another file in it.\n\n")
            + line.arg(leftOut[0], kept) + u'\n' + line.arg(leftOut[1], kept) + u'\n' + line.arg(leftOut[2], kept));
    // Files left out for a clash are told in the message alone; beeps are for items refused.
    EXPECT_EQ(m_beeps, 0);
}

// A lone Latin-1 byte is not valid UTF-8, so the name cannot be carried in a QString and back. The
// window refuses the item and names it with the byte written out, while the other file of the same
// drop is listed.
TEST_F(MainDlgJobsTest, AFileWhoseNameIsNotUtf8IsNamedForTheUserToRename)
{
    // A file manager sends the Latin-1 name's bytes percent-encoded.
    const QByteArray folder = QFile::encodeName(In(QString()));
    // Made with the system call, which takes the bytes as they are; a QFile would encode the name
    // from a QString first.
    ASSERT_EQ(::close(::open(folder + "Caf\xE9 L.wav", O_CREAT | O_WRONLY, 0644)), 0);
    const QString take = PutPair(QStringLiteral("Take"), 1, 1000);
    Drop({QUrl::fromEncoded("file://" + (folder + "Caf\xE9 L.wav").toPercentEncoding("/")), QUrl::fromLocalFile(take)});
    ::unlink(folder + "Caf\xE9 L.wav");
    EXPECT_EQ(Column(*m_list, 0), QStringList{QStringLiteral(" Take.wav")});
    EXPECT_EQ(m_beeps, 1);
    // The message shows the byte as four characters, a backslash, an x and its two hexadecimal
    // digits, so that the user can recognise the file.
    EXPECT_EQ(m_messages.messages,
              QStringList{QFile::decodeName(folder)
                          + QStringLiteral("Caf\\xE9 L.wav cannot be read: its name is not valid UTF-8; rename it")});
}

// Runs the same three pairs over three existing files once for each way of answering, then checks
// the files on disk, the status of each row and the summary against the answers given.
TEST_F(MainDlgJobsTest, TheOverwriteAnswersDecideWhatIsWritten)
{
    const char* const kKept = "Not written: an existing file was kept";
    const char* const kStopped = "Not written: the run was stopped";
    const struct {
        const char* name;
        // In the order the questions come. A choice for all the files, or Cancel, is the last one,
        // since no question follows it.
        std::vector<OverwriteChoice> answers;
        // Counts overwrite questions, not boxes: the Rename case shows four boxes, one of them the
        // save dialog, but asks three questions.
        int questions;
        QStringList joined;  // outputs that hold the new join afterwards
        // One status for each row, in the order A, B, C.
        QStringList status;
        const char* summary;
    } cases[] = {
        {"Yes To All",
         {OverwriteChoice::YesToAll},
         1,
         {"A.wav", "B.wav", "C.wav"},
         {"Processed", "Processed", "Processed"},
         "3 written"},
        {"No to each",
         {OverwriteChoice::No, OverwriteChoice::No, OverwriteChoice::No},
         3,
         {},
         {kKept, kKept, kKept},
         "0 written, 3 kept"},
        {"No To All", {OverwriteChoice::NoToAll}, 1, {}, {kKept, kKept, kKept}, "0 written, 3 kept"},
        {"Yes, then Cancel",
         {OverwriteChoice::Yes, OverwriteChoice::Cancel},
         2,
         {"A.wav"},
         {"Processed", kStopped, kStopped},
         "1 written, 2 not written"},
        {"Rename, then No and Yes",
         {OverwriteChoice::Rename, OverwriteChoice::No, OverwriteChoice::Yes},
         3,
         {"A renamed.wav", "C.wav"},
         {"Processed: A renamed.wav", kKept, "Processed"},
         "2 written, 1 kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialog->OnClearAll();
        // Clears what the case before wrote, so that each case starts from the three earlier files
        // alone.
        for (const QString& name : QDir(Out(QString())).entryList(QDir::Files))
            QFile::remove(Out(name));
        AddThreePairs();
        // All three outputs exist beforehand, so each pair has to be asked about unless an answer
        // has settled it.
        for (const char* name : {"A.wav", "B.wav", "C.wav"})
            WriteBytes(Out(QLatin1String(name)), kEarlier);

        QStringList questions;
        QString renameTitle;
        ModalAnswerer answerer;
        for (const OverwriteChoice answer : c.answers) {
            // The answer is captured by value: the step runs later, inside ProcessAndWait, when
            // the loop's variable is gone. The strings it fills are captured by reference and
            // outlive the run.
            answerer.Then([&, answer](QWidget* dialog) {
                auto* question = qobject_cast<COverwriteDlg*>(dialog);
                ASSERT_NE(question, nullptr);
                questions << question->messageText;
                // Turns the choice into the label of the button that gives it, so that the test
                // goes through the real button and not just the value behind it.
                const char* button = answer == OverwriteChoice::YesToAll  ? "Yes To All"
                                     : answer == OverwriteChoice::Yes     ? "Yes"
                                     : answer == OverwriteChoice::Rename  ? "Rename..."
                                     : answer == OverwriteChoice::No      ? "No"
                                     : answer == OverwriteChoice::NoToAll ? "No To All"
                                                                          : "Cancel";
                Press(question, QLatin1String(button));
            });
            // Rename opens a save dialog after the question, so its step has to stand directly
            // after the question's in the queue.
            if (answer == OverwriteChoice::Rename) {
                answerer.Then([&](QWidget* dialog) {
                    auto* save = qobject_cast<QFileDialog*>(dialog);
                    ASSERT_NE(save, nullptr);
                    renameTitle = save->windowTitle();
                    EXPECT_EQ(save->nameFilters(),
                              (QStringList{QStringLiteral("WAV Files (*.wav)"), QStringLiteral("All Files (*)")}));
                    // The dialog starts on the output that is already taken, which lets the user
                    // edit that name rather than type a whole one.
                    EXPECT_EQ(save->selectedFiles(), QStringList{Out(QStringLiteral("A.wav"))});
                    // Typed once the folder is listed and the current name is selected in it.
                    auto* files = save->findChild<QListView*>(QStringLiteral("listView"));
                    ASSERT_TRUE(QTest::qWaitFor([&] { return files->selectionModel()->hasSelection(); }));
                    auto* name = save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    save->activateWindow();
                    ASSERT_TRUE(QTest::qWaitForWindowActive(save));
                    name->setFocus();
                    name->selectAll();
                    // Typed without an extension; the file is expected as "A renamed.wav", so the
                    // ending has to be added for the user.
                    QTest::keyClicks(name, QStringLiteral("A renamed"));
                    QTest::keyClick(name, Qt::Key_Return);
                });
            }
        }
        ProcessAndWait();

        EXPECT_TRUE(answerer.Done());
        EXPECT_EQ(questions.size(), c.questions);
        if (!questions.isEmpty()) {
            EXPECT_EQ(questions[0], OverwriteMessage(Out(QStringLiteral("A.wav"))));
        }
        // Renaming must leave the file that was in the way as it was; the new join goes to the
        // other name.
        if (!c.answers.empty() && c.answers[0] == OverwriteChoice::Rename) {
            EXPECT_EQ(renameTitle, QStringLiteral("Rename new sound file"));
            EXPECT_EQ(ReadBytes(Out(QStringLiteral("A.wav"))), kEarlier);
        }
        // A name outside the case's joined list may be absent, as "A renamed.wav" is in the first
        // four cases. If it is there, it must still hold the earlier bytes.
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
        EXPECT_EQ(Summary(), QLatin1String(c.summary));
        EXPECT_FALSE(AnyBold());
        EXPECT_FALSE(m_dialog->m_bBusy);
        // Cancel shows during a run and must be hidden again afterwards, with Process back and
        // ready for another run.
        EXPECT_TRUE(Button(*m_dialog, "Process")->isVisible());
        EXPECT_TRUE(Button(*m_dialog, "Process")->isEnabled());
        EXPECT_FALSE(Button(*m_dialog, "Cancel")->isVisible());
    }
}

// The summary speaks of the last run's rows: once they are cleared, or the list changes, it is gone.
TEST_F(MainDlgJobsTest, TheSummaryGoesWithTheRowsItCounted)
{
    // Each change leaves a number of rows other than three: none after Clear all, four after the
    // drop, two after Delete. The test relies on that to see that the change really took place
    // before it looks at the summary.
    const struct {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        {"Clear all", [&] { m_dialog->OnClearAll(); }},
        {"a new drop", [&] { m_dialog->OnDropFiles({PutPair(QStringLiteral("D"), 4)}); }},
        {"Delete",
         [&] {
             m_list->setFocus();
             m_list->SelectRow(0);
             PressDelete();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        m_dialog->OnClearAll();
        // No answers are queued here. An output left from the case before would bring an overwrite
        // question, and the run would wait for it until the time limit.
        for (const QString& name : QDir(Out(QString())).entryList(QDir::Files))
            QFile::remove(Out(name));
        AddThreePairs();
        ProcessAndWait();
        ASSERT_EQ(Summary(), QStringLiteral("3 written"));
        c.make();
        EXPECT_NE(m_list->GetItemCount(), 3) << "the list changed";
        EXPECT_EQ(Summary(), QString());
    }
}

// A is written without a question because nothing stands in its place. B has an older file, so the
// run stops to ask, which gives the test a fixed moment to cancel. C is never begun.
TEST_F(MainDlgJobsTest, CancelDuringTheSecondPairKeepsItsOlderFileAndSkipsTheThird)
{
    AddThreePairs();
    WriteBytes(Out(QStringLiteral("B.wav")), kEarlier);
    // Cancel comes while the run waits for the answer about B, and is seen before its first block.
    ModalAnswerer answerer;
    answerer.Then([&](QWidget* dialog) {
        // Cancelled first, then answered Yes: the permission to replace B comes too late, and
        // Cancel has to win over it.
        Button(*m_dialog, "Cancel")->click();
        Press(dialog, QStringLiteral("Yes"));
    });
    ProcessAndWait();

    EXPECT_TRUE(answerer.Done());
    EXPECT_EQ(Column(*m_list, kStatus), (QStringList{QStringLiteral("Processed"), QStringLiteral("Cancelled"),
                                                     QStringLiteral("Not written: the run was stopped")}));
    EXPECT_EQ(Summary(), QStringLiteral("1 written, 1 cancelled, 1 not written"));
    // The progress bar of the cancelled row is taken down, so that its status text shows instead.
    EXPECT_FALSE(m_list->IsCellBarShown(1, kStatus));
    EXPECT_TRUE(IsJoined(Out(QStringLiteral("A.wav"))));
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("B.wav"))), kEarlier);
    // Hidden files are listed as well, so this also shows that B's unfinished output is gone.
    EXPECT_EQ(OutputFolder(), (QStringList{QStringLiteral("A.wav"), QStringLiteral("B.wav")}));
    EXPECT_FALSE(AnyBold());
    EXPECT_TRUE(m_messages.messages.isEmpty());
}

// Escape during a run is Cancel, and never closes the window.
TEST_F(MainDlgJobsTest, EscapeDuringARunCancelsIt)
{
    AddThreePairs();
    WriteBytes(Out(QStringLiteral("B.wav")), kEarlier);
    ModalAnswerer answerer;
    answerer.Then([&](QWidget* dialog) {
        // The key goes to the main window while the overwrite question is open, and the question
        // is then answered Yes, as in the test of the Cancel button.
        QTest::keyClick(&*m_dialog, Qt::Key_Escape);
        Press(dialog, QStringLiteral("Yes"));
    });
    ProcessAndWait();

    EXPECT_TRUE(answerer.Done());
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(Column(*m_list, kStatus), (QStringList{QStringLiteral("Processed"), QStringLiteral("Cancelled"),
                                                     QStringLiteral("Not written: the run was stopped")}));
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("B.wav"))), kEarlier);
    // Out of a run, Escape still leaves the window open.
    QTest::keyClick(&*m_dialog, Qt::Key_Escape);
    EXPECT_TRUE(m_dialog->isVisible());
}

// The close box during a run asks; Yes stops the run as Cancel does and closes the window
// once it has ended, No lets the run go on.
TEST_F(MainDlgJobsTest, ClosingDuringARunAsksWhetherToStop)
{
    // No comes first: after Yes the window is closed, and there is nothing to go on with.
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "Yes" : "No");
        m_dialog->OnClearAll();
        // Removes the folder with any hidden leftovers in it, so that what the checks below find
        // comes from this round.
        QDir(Out(QString())).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Out(QString())));
        AddThreePairs();
        WriteBytes(Out(QStringLiteral("B.wav")), kEarlier);
        QString asked;
        ModalAnswerer answerer;
        // The window is told to close while the run waits for its answer about B. That brings a
        // second box, handled by the step after this one, and the overwrite question itself gets
        // Yes in both rounds. The fate of B therefore depends on the close question alone.
        answerer.Then([&](QWidget* question) {
            m_dialog->close();
            Press(question, QStringLiteral("Yes"));
        });
        answerer.Then([&](QWidget* box) {
            asked = qobject_cast<QMessageBox*>(box)->text();
            Press(box, stop ? QStringLiteral("Yes") : QStringLiteral("No"));
        });
        ProcessAndWait();
        // Closing may be left for the event loop to do once the run has ended, so give it a turn
        // before looking at the window.
        QCoreApplication::processEvents();

        EXPECT_TRUE(answerer.Done());
        EXPECT_EQ(asked, QStringLiteral("Stop the run and close?"));
        EXPECT_EQ(m_dialog->isVisible(), !stop);
        EXPECT_EQ(Column(*m_list, kStatus), stop
                                                ? (QStringList{QStringLiteral("Processed"), QStringLiteral("Cancelled"),
                                                               QStringLiteral("Not written: the run was stopped")})
                                                : (QStringList{QStringLiteral("Processed"), QStringLiteral("Processed"),
                                                               QStringLiteral("Processed")}));
        // Stopping keeps B's older bytes in spite of the Yes to replacing them; going on replaces
        // them.
        EXPECT_EQ(ReadBytes(Out(QStringLiteral("B.wav"))) == kEarlier, stop);
        EXPECT_TRUE(OutputFolder().filter(QStringLiteral(".braidwell")).isEmpty());
    }
}

// The run ends while the question is open: Yes closes the window, there being nothing left to
// stop, and No leaves no answer behind to close it after a later run.
TEST_F(MainDlgJobsTest, TheCloseQuestionActsOnTheStateWhenItIsAnswered)
{
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "Yes" : "No");
        m_dialog->OnClearAll();
        QDir(Out(QString())).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Out(QString())));
        AddThreePairs();
        bool endedWhileAsked = false;
        ModalAnswerer answerer;
        // Holds its answer back until the run has ended. The wait turns the event loop, so the
        // run's reports still reach the window behind the open box.
        answerer.Then([&](QWidget* question) {
            endedWhileAsked = QTest::qWaitFor([&] { return !m_dialog->m_bBusy; }, 30000);
            Press(question, stop ? QStringLiteral("Yes") : QStringLiteral("No"));
        });
        // Not ProcessAndWait: the window must be told to close after the run has begun and before
        // it ends. The outputs do not exist yet, so the close question is the only box.
        QTest::mouseClick(Button(*m_dialog, "Process"), Qt::LeftButton);
        ASSERT_TRUE(m_dialog->m_bBusy);
        m_dialog->close();
        // Both conditions count. The run ends before the question is answered, so waiting for busy
        // alone could go on to the checks too early.
        ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.Done() && !m_dialog->m_bBusy; }, 30000));
        QCoreApplication::processEvents();

        EXPECT_TRUE(endedWhileAsked);
        EXPECT_EQ(m_dialog->isVisible(), !stop);
        EXPECT_EQ(OutputFolder().size(), 3);
        // The rest needs an open window, and Yes has closed it.
        if (stop)
            continue;
        // A later run ends with the window open.
        QDir(Out(QString())).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Out(QString())));
        m_dialog->OnClearAll();
        AddThreePairs();
        // If the No had been kept as a wish to close, the end of this second run would act on it.
        ProcessAndWait();
        QCoreApplication::processEvents();
        EXPECT_TRUE(m_dialog->isVisible());
        EXPECT_EQ(OutputFolder().size(), 3);
    }
}

// While a run is going the rows must stay as they are, since results are reported against them.
// Delete does nothing, a drop is held back until the end, and the controls that would change the
// list or the destination are off.
TEST_F(MainDlgJobsTest, WhileBusyTheListStaysAndDropsWaitForTheEnd)
{
    AddThreePairs();
    WriteBytes(Out(QStringLiteral("A.wav")), kEarlier);
    const QString late = PutPair(QStringLiteral("Late"), 7, 1000);
    // What the window looked like in the middle of the run, noted inside the answer step and
    // checked after the run. The initial values differ from most of the expected ones, so a step
    // that never ran would not pass.
    struct Seen {
        bool busy = false;
        bool closeIgnored = false;
        int itemsAfterDelete = 0;
        int itemsAfterDrop = 0;
        QList<bool> enabled;  // Quit, Process, Clear all, source, destination, settings, list
        bool cancelVisible = false;
    } seen;
    // Looked at while the run waits for the answer about A.
    ModalAnswerer answerer;
    answerer.Then([&](QWidget* question) {
        seen.busy = m_dialog->m_bBusy;
        m_dialog->close();
        seen.closeIgnored = m_dialog->isVisible();
        m_list->topLevelItem(2)->setSelected(true);
        // The event is sent straight to the list, because the question box has the focus at this
        // moment.
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(m_list, &del);
        seen.itemsAfterDelete = m_list->GetItemCount();
        Drop({QUrl::fromLocalFile(late)});
        seen.itemsAfterDrop = m_list->GetItemCount();
        // The same order as the comment on Seen::enabled gives, with the list added last. Settings
        // and the list stay enabled: the user may still look things up and scroll.
        for (const char* name :
             {"Quit", "Process", "Clear all", "Add source files", "Choose the destination folder", "Settings"})
            seen.enabled << Button(*m_dialog, name)->isEnabled();
        seen.enabled << m_list->isEnabled();
        seen.cancelVisible = Button(*m_dialog, "Cancel")->isVisible();
        Press(question, QStringLiteral("Yes"));
    });
    // The close box asks whether to stop the run; No keeps the window and the run.
    answerer.Then([&](QWidget* box) { Press(box, QStringLiteral("No")); });
    ProcessAndWait();

    ASSERT_TRUE(answerer.Done());
    EXPECT_TRUE(seen.busy);
    EXPECT_TRUE(seen.closeIgnored);
    EXPECT_EQ(seen.itemsAfterDelete, 3);
    EXPECT_EQ(seen.itemsAfterDrop, 3);
    EXPECT_EQ(seen.enabled, (QList<bool>{false, false, false, false, false, true, true}));
    EXPECT_TRUE(seen.cancelVisible);
    EXPECT_TRUE(m_dialog->isVisible());
    // The No to closing must not linger, or the window would close when a run ends.
    EXPECT_FALSE(m_dialog->m_bClosing);
    // Every pair was written, and the dropped one joined the list when the run ended.
    EXPECT_EQ(OutputFolder(), (QStringList{QStringLiteral("A.wav"), QStringLiteral("B.wav"), QStringLiteral("C.wav")}));
    EXPECT_EQ(Column(*m_list, 0), (QStringList{QStringLiteral(" A.wav"), QStringLiteral(" B.wav"),
                                               QStringLiteral(" C.wav"), QStringLiteral(" Late.wav")}));
    // The rows keep their results through the rebuild that added it.
    EXPECT_EQ(Column(*m_list, kStatus), (QStringList{QStringLiteral("Processed"), QStringLiteral("Processed"),
                                                     QStringLiteral("Processed"), QStringLiteral("Pending")}));
    // A drop after a run clears the summary, but this one was made during the run and joins only
    // at its end. The run's count still holds for the rows it wrote, so it stays.
    EXPECT_EQ(Summary(), QStringLiteral("3 written"));
    for (const char* name : {"Quit", "Process", "Clear all", "Add source files", "Choose the destination folder"})
        EXPECT_TRUE(Button(*m_dialog, name)->isEnabled()) << name;
}

// The folder is checked before the run starts. One box says that it is missing, and then
// everything is as before: the rows still pending, no summary, and no folder made in its place.
TEST_F(MainDlgJobsTest, AMissingDestinationIsSaidAndNothingIsMade)
{
    AddThreePairs();
    const QString missing = Out(QStringLiteral("not there/"));
    // Set directly in the window, since the folder chooser offers to create a folder that is not
    // there.
    m_dialog->m_strDestination = missing;
    QStringList boxes;
    ModalAnswerer answerer;
    answerer.Then([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        boxes << box->text();
        box->button(QMessageBox::Ok)->click();
    });
    ProcessAndWait();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("The destination folder does not exist:\n") + missing});
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_TRUE(OutputFolder().isEmpty());
    EXPECT_EQ(Column(*m_list, kStatus), QStringList(3, QStringLiteral("Pending")));
    EXPECT_TRUE(Summary().isEmpty());
    EXPECT_FALSE(m_dialog->m_bBusy);
    EXPECT_TRUE(Button(*m_dialog, "Quit")->isEnabled());
}

// The output's name is a link to the pair's own right half, so writing through it would destroy
// the source. The pair fails without an overwrite question, and the two after it are still
// written.
TEST_F(MainDlgJobsTest, AnOutputThatLeadsToASourceIsRefusedAndTheRunGoesOn)
{
    AddThreePairs();
    ASSERT_TRUE(QFile::link(In(QStringLiteral("A R.wav")), Out(QStringLiteral("A.wav"))));
    // Read before the run, to be compared with the source afterwards.
    const QByteArray source = ReadBytes(In(QStringLiteral("A R.wav")));
    QString said;
    ModalAnswerer answerer;
    answerer.Then([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        said = box->text();
        Press(box, QStringLiteral("Go On"));
    });
    ProcessAndWait();

    // One box in all: the failure. An overwrite question before it would have made two.
    EXPECT_EQ(answerer.Answered(), 1);
    EXPECT_EQ(ReadBytes(In(QStringLiteral("A R.wav"))), source);
    EXPECT_TRUE(said.contains(QStringLiteral("it is the source file"))) << said.toStdString();
    // The row's status repeats the box's text word for word, so the reason can still be read after
    // the box is gone.
    EXPECT_EQ(Column(*m_list, kStatus), (QStringList{QStringLiteral("Failed: ") + said, QStringLiteral("Processed"),
                                                     QStringLiteral("Processed")}));
    EXPECT_EQ(Summary(), QStringLiteral("2 written, 1 failed"));
    EXPECT_TRUE(IsJoined(Out(QStringLiteral("C.wav"))));
}

// When one pair fails, the user chooses whether the rest is worth doing. The two ways of leaving
// the box without choosing a button, Escape and the close box, must both count as stopping.
TEST_F(MainDlgJobsTest, AFailedPairAsksWhetherToGoOnAndEscapeStops)
{
    const struct {
        const char* name;
        std::function<void(QMessageBox*)> answer;
        QStringList after;  // the statuses of B and C
        const char* summary;
    } cases[] = {
        {"Go On",
         [](QMessageBox* box) { Press(box, QStringLiteral("Go On")); },
         {"Processed", "Processed"},
         "2 written, 1 failed"},
        {"Escape",
         [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); },
         {"Not written: the run was stopped", "Not written: the run was stopped"},
         "0 written, 1 failed, 2 not written"},
        {"the close box",
         [](QMessageBox* box) { box->close(); },
         {"Not written: the run was stopped", "Not written: the run was stopped"},
         "0 written, 1 failed, 2 not written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialog->OnClearAll();
        QDir(Out(QString())).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Out(QString())));
        AddThreePairs();
        // Gone since it was listed.
        ASSERT_TRUE(QFile::remove(In(QStringLiteral("A R.wav"))));
        QString text, informative;
        bool focusOnGoOn = false;
        ModalAnswerer answerer;
        answerer.Then([&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            ASSERT_NE(box, nullptr);
            text = box->text();
            informative = box->informativeText();
            // Enter goes on with the list while Escape stops it, so the default button must also
            // be the one that has the focus.
            focusOnGoOn = box->focusWidget() && box->focusWidget() == box->defaultButton()
                          && ShownText(box->defaultButton()->text()) == QLatin1String("Go On");
            c.answer(box);
        });
        ProcessAndWait();

        EXPECT_EQ(answerer.Answered(), 1);
        // The file and the reason in the box's own text, not behind "Show Details...".
        EXPECT_EQ(text, QStringLiteral("Couldn't join %1 - its right half %2 no longer exists")
                            .arg(Out(QStringLiteral("A.wav")), In(QStringLiteral("A R.wav"))));
        EXPECT_EQ(informative, QStringLiteral("Go on with the rest of the list, or stop the run?"));
        EXPECT_TRUE(focusOnGoOn);
        // A is first in the list and fails before B and C are begun, so what becomes of those two
        // depends on the answer alone.
        EXPECT_EQ(Column(*m_list, kStatus), QStringList{QStringLiteral("Failed: ") + text} + c.after);
        EXPECT_EQ(Summary(), QLatin1String(c.summary));
        EXPECT_FALSE(m_dialog->m_bBusy);
        // The card of the failed row says why.
        TooltipDisplayInfo info;
        info.toolWindow = m_list;
        QRect cell;
        // The cell's rectangle is in the list's coordinates and the tooltip asks in screen
        // coordinates, hence the mapping. Row 0, the failed pair, is the one pointed at.
        ASSERT_TRUE(m_list->GetCellRect(0, 0, 0, cell));
        info.anchor = m_list->mapToGlobal(cell.center());
        m_dialog->OnTooltipDisplay(&info);
        // The card is rich text, in which the apostrophe may stand as it is or as an entity;
        // either form will do.
        EXPECT_TRUE(info.text.contains(QStringLiteral("Last run: failed - Couldn&#39;t join"))
                    || info.text.contains(QStringLiteral("Last run: failed - Couldn't join")))
            << info.text.toStdString();
    }
}

// A destination that cannot take a file would fail each remaining pair in the same way. So the run
// ends after one box with OK, without asking whether to go on.
TEST_F(MainDlgJobsTest, ADestinationThatRefusesAFileEndsTheRunWithOneBox)
{
    const struct {
        const char* name;
        bool needsOrdinaryUser;  // permissions bind no root
        // Makes the folder refuse new files and tells whether that worked, so that a case which
        // could not be set up fails as such.
        std::function<bool(const QString& folder)> refuse;
    } cases[] = {
        {"the folder is gone", false,
         [](const QString& folder) { return QDir().rename(folder, folder + QStringLiteral(" moved")); }},
        {"the folder is read-only", true,
         [](const QString& folder) { return QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner); }},
    };
    AddThreePairs();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsOrdinaryUser && ::geteuid() == 0)
            continue;
        // The slash comes off so that " moved" can be added to the folder's own name, giving "out
        // moved" beside it and not a file inside it.
        const QString folder = Out(QString()).chopped(1);
        // Clears what the case before left, the moved folder included. The list itself is kept:
        // its three rows are simply run again.
        QDir(folder).removeRecursively();
        QDir(folder + QStringLiteral(" moved")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        // A first run writes every pair.
        ProcessAndWait();
        ASSERT_EQ(Column(*m_list, kStatus), QStringList(3, QStringLiteral("Processed")));

        // The second one is told to replace them, and the folder refuses the first.
        QStringList boxes;
        QString informative;
        ModalAnswerer answerer;
        // The folder changes while the run waits for its answer. The check made at the start has
        // passed by then, and the refusal comes when A's new file is to be created.
        answerer.Then([&](QWidget* dialog) {
            ASSERT_TRUE(c.refuse(folder));
            Press(dialog, QStringLiteral("Yes To All"));
        });
        answerer.Then([&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            ASSERT_NE(box, nullptr);
            boxes << box->text();
            informative = box->informativeText();
            box->button(QMessageBox::Ok)->click();
        });
        ProcessAndWait();
        // Gives the owner all rights again, so that the folder can be emptied by the next case and
        // removed at the end of the test.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        EXPECT_TRUE(answerer.Done());
        EXPECT_EQ(boxes, QStringList{QStringLiteral("Problem creating the New File")});
        // The box names the full path first and then the system's reason, which is not compared
        // because its wording differs between the cases.
        EXPECT_TRUE(informative.startsWith(Out(QStringLiteral("A.wav")) + QStringLiteral(" - ")))
            << informative.toStdString();
        // Not "Processed" from the first run: this run failed for it.
        EXPECT_EQ(Column(*m_list, kStatus),
                  (QStringList{QStringLiteral("Failed: Problem creating the New File: ") + informative,
                               QStringLiteral("Not written: the run was stopped"),
                               QStringLiteral("Not written: the run was stopped")}));
        EXPECT_EQ(Summary(), QStringLiteral("0 written, 1 failed, 2 not written"));
    }
}

// A modal box turns an event loop of its own. The run must go on reporting through it to the end,
// rather than wait until the user closes the box.
TEST_F(MainDlgJobsTest, ADialogOpenDuringTheRunHoldsNothingUp)
{
    AddThreePairs();
    WriteBytes(Out(QStringLiteral("A.wav")), kEarlier);
    bool busyWhenOpened = false;
    bool endedWhileOpen = false;
    ModalAnswerer answerer;
    // Settings opens as the run goes on past the answer about A: asked for as the question
    // goes, before the run hears the answer and can post anything.
    answerer.Then([&](QWidget* question) {
        // Queued, not called at once: the click would otherwise open Settings in the middle of
        // destroying the question. The window is the context, so nothing is called once it is
        // gone.
        QObject::connect(question, &QObject::destroyed, &*m_dialog, [&] {
            QMetaObject::invokeMethod(
                &*m_dialog,
                [&] {
                    busyWhenOpened = m_dialog->m_bBusy;
                    Button(*m_dialog, "Settings")->click();
                },
                Qt::QueuedConnection);
        });
        Press(question, QStringLiteral("Yes"));
    });
    answerer.Then([&](QWidget* settings) {
        // Waits with Settings still open. Had the run needed the box closed, this would reach its
        // limit and leave endedWhileOpen false.
        endedWhileOpen = QTest::qWaitFor([&] { return !m_dialog->m_bBusy; }, 20000);
        Press(settings, QStringLiteral("Cancel"));
    });
    ProcessAndWait();

    // Sound directly after the wait: ProcessAndWait's own loop cannot return before the Settings
    // step nested inside it has finished.
    EXPECT_TRUE(answerer.Done());
    EXPECT_TRUE(busyWhenOpened);
    EXPECT_TRUE(endedWhileOpen);
    for (const char* name : {"A.wav", "B.wav", "C.wav"})
        EXPECT_TRUE(IsJoined(Out(QLatin1String(name)))) << name;
    EXPECT_EQ(Summary(), QStringLiteral("3 written"));
}

// Destroys the window while the run's thread is writing. The folder is read right after that, so
// the window's destructor must have stopped the run by the time it returns.
TEST_F(MainDlgJobsTest, AWindowGoneInTheMiddleOfARunStopsItAndLeavesNoUnfinishedFile)
{
    AddThreePairs();
    QTest::mouseClick(Button(*m_dialog, "Process"), Qt::LeftButton);
    ASSERT_TRUE(m_dialog->m_bBusy);
    // From here on m_list points to a destroyed widget, and the checks use the files alone.
    m_dialog.reset();
    // Each output is whole or absent, and nothing hidden is left behind.
    const QStringList outputs = OutputFolder();
    // How many pairs were finished depends on timing, so their number is not checked, only that
    // each file under an output's name is complete.
    for (const QString& name : outputs)
        EXPECT_TRUE(IsJoined(Out(name))) << name.toStdString();
    EXPECT_TRUE(outputs.filter(QStringLiteral(".tmp")).isEmpty()) << outputs.join(u' ').toStdString();
}

// The run has come to an existing file and waits for an answer that the window can no longer give.
// It has to end without one, and must not take the silence for a Yes.
TEST_F(MainDlgJobsTest, AWindowGoneWhileItsRunWaitsToAskOpensNoQuestionAndReplacesNothing)
{
    AddThreePairs();
    WriteBytes(Out(QStringLiteral("A.wav")), kEarlier);
    ModalAnswerer answerer;
    // A step that should never be used. If a box opens after all, it fails the test and rejects
    // the box, so that nothing is left hanging.
    answerer.Then([](QWidget* dialog) {
        ADD_FAILURE() << "asked " << dialog->metaObject()->className();
        static_cast<QDialog*>(dialog)->reject();
    });
    QTest::mouseClick(Button(*m_dialog, "Process"), Qt::LeftButton);
    // No events handled meanwhile: the run reaches A and waits for its question to be shown.
    QThread::msleep(300);
    m_dialog.reset();
    // No box came up, A still has its earlier bytes, and neither B nor C was begun.
    EXPECT_EQ(answerer.Answered(), 0);
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("A.wav"))), kEarlier);
    EXPECT_EQ(OutputFolder(), QStringList{QStringLiteral("A.wav")});
}

// A file name on Linux may contain a line break. Wherever the name is shown it stands as a
// backslash and an n, so that it cannot break a row, a card or a question into lines. The files
// themselves keep the real character.
TEST_F(MainDlgJobsTest, AControlCharacterInANameShowsAsAMarkNotALineBreak)
{
    const QString left = PutPair(QStringLiteral("Take\nOne"), 1, 1000);
    m_dialog->OnDropFiles({left});
    ASSERT_EQ(m_list->GetItemCount(), 1);
    EXPECT_EQ(m_list->CellText(0, 0), QStringLiteral(" Take\\nOne.wav"));
    const QString card = FileDetailCard(m_dialog->Jobs().Rows().at(0));
    EXPECT_TRUE(card.contains(QStringLiteral("Take\\nOne L.wav"))) << card.toStdString();
    EXPECT_FALSE(card.contains(QStringLiteral("Take\nOne"))) << card.toStdString();

    // The overwrite question keeps to its line too.
    WriteBytes(Out(QStringLiteral("Take\nOne.wav")), kEarlier);
    QString question;
    ModalAnswerer answerer;
    answerer.Then([&](QWidget* dialog) {
        question = qobject_cast<COverwriteDlg*>(dialog)->messageText;
        Press(dialog, QStringLiteral("No"));
    });
    ProcessAndWait();
    EXPECT_TRUE(question.endsWith(QStringLiteral("\\nOne.wav already exists!"))) << question.toStdString();
    EXPECT_FALSE(question.contains(u'\n'));

    // And so does the question after a failed pair: its right half gone since it was listed.
    m_dialog->OnDropFiles({PutPair(QStringLiteral("Take Two"), 2, 1000)});
    ASSERT_TRUE(QFile::remove(In(QStringLiteral("Take\nOne R.wav"))));
    // The first question was answered No, so the earlier file is still there. It has to go, or the
    // overwrite question would come before the failure and take this step's place.
    ASSERT_TRUE(QFile::remove(Out(QStringLiteral("Take\nOne.wav"))));
    QString failure;
    // The answerer is used again: its first step is done, and this one waits for the next box.
    answerer.Then([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr) << dialog->metaObject()->className();
        failure = box->text();
        Press(dialog, QStringLiteral("Go On"));
    });
    ProcessAndWait();
    EXPECT_EQ(failure, QStringLiteral("Couldn't join %1 - its right half %2 no longer exists")
                           .arg(Out(QStringLiteral("Take\\nOne.wav")), In(QStringLiteral("Take\\nOne R.wav"))));
    // Going on wrote the second pair. IsJoined does not fit here, as it expects the long halves
    // and these have 1000 bytes.
    EXPECT_EQ(ReadWithSndfile(Out(QStringLiteral("Take Two.wav"))).channels, 2);
}

TEST_F(MainDlgJobsTest, AltAndAButtonsLetterPressIt)
{
    AddThreePairs();
    ASSERT_EQ(m_list->GetItemCount(), 3);
    // Shortcuts are matched against the active window, so it has to be this one before the keys
    // are sent.
    QApplication::setActiveWindow(&*m_dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*m_dialog));
    QTest::keyClick(&*m_dialog, Qt::Key_C, Qt::AltModifier);
    // A button's shortcut shows it pressed for a moment before it acts.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_list->GetItemCount() == 0; }, 2000)) << "Alt+C: Clear all";
    QTest::keyClick(&*m_dialog, Qt::Key_Q, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_dialog->isVisible(); }, 2000)) << "Alt+Q: Quit";
}

// The card that the pointer brings up must also be within reach of the keyboard and of a screen
// reader.
TEST_F(MainDlgJobsTest, F1ShowsTheCurrentRowsCardAndAScreenReaderReadsIt)
{
    AddThreePairs();
    // A lone half: its card says why it is invalid.
    WriteBytes(In(QStringLiteral("Lone L.wav")), MonoWav(16, SampleBytes(100, 9)));
    m_dialog->OnDropFiles({In(QStringLiteral("Lone L.wav"))});
    ASSERT_EQ(m_list->GetItemCount(), 4);
    // Looked up by name instead of counted, since the list is sorted; here it is row 3, after A, B
    // and C.
    const int lone = int(Column(*m_list, 0).indexOf(QStringLiteral(" Lone.wav")));
    ASSERT_GE(lone, 0);
    m_list->setFocus();
    m_list->setCurrentItem(m_list->topLevelItem(lone));
    // The row's card, as plain text, is its description for a screen reader.
    const QString description = m_list->topLevelItem(lone)->data(kStatus, Qt::AccessibleDescriptionRole).toString();
    EXPECT_TRUE(description.startsWith(QStringLiteral("Source Files\n"))) << description.toStdString();
    EXPECT_TRUE(description.contains(QStringLiteral("Source invalid: right half Lone R.wav not found")))
        << description.toStdString();
    EXPECT_FALSE(description.contains(u'<')) << "no mark-up";

    // The tooltip is a window of its own and not found among the list's children, so it is picked
    // out of the program's top-level widgets.
    CPPToolTip* card = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* tip = qobject_cast<CPPToolTip*>(widget))
            card = tip;
    }
    ASSERT_NE(card, nullptr);
    QTest::keyClick(m_list, Qt::Key_F1);
    ASSERT_TRUE(card->IsShown());
    EXPECT_TRUE(card->ShownText().contains(QStringLiteral("right half Lone R.wav not found")));
    // Beside the row: its pointer on the row's name.
    QRect cell;
    m_list->GetCellRect(lone, 0, 0, cell);
    const QRect row(m_list->mapToGlobal(cell.topLeft()), cell.size());
    EXPECT_TRUE(row.contains(card->AnchorPoint())) << card->AnchorPoint().x() << "," << card->AnchorPoint().y();
    // Escape, or moving on, hides it.
    QTest::keyClick(m_list, Qt::Key_Escape);
    // Hiding may take a moment, so wait for it instead of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !card->IsShown(); }, 2000));
    QTest::keyClick(m_list, Qt::Key_F1);
    ASSERT_TRUE(card->IsShown());
    QTest::keyClick(m_list, Qt::Key_Up);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !card->IsShown(); }, 2000));
}

// A button with only a picture on it needs its words elsewhere: the accessible name for a screen
// reader, and the tip, which also names the shortcut.
TEST_F(MainDlgJobsTest, EachPictureButtonSaysWhatItDoes)
{
    const struct {
        const char* name;  // its accessible name: the words of its tip
        const char* tip;
        QKeySequence key;  // Alt and a letter of those words, as a labelled button's mnemonic
    } buttons[] = {
        {"Add source files", "Add source files... (Alt+A)", QKeySequence(Qt::ALT | Qt::Key_A)},
        {"Choose the destination folder", "Choose the destination folder... (Alt+D)",
         QKeySequence(Qt::ALT | Qt::Key_D)},
        {"Clear all", "Clear all (Alt+C)", QKeySequence(Qt::ALT | Qt::Key_C)},
        {"Settings", "Settings... (Alt+S)", QKeySequence(Qt::ALT | Qt::Key_S)},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        QPushButton* button = Button(*m_dialog, b.name);
        ASSERT_NE(button, nullptr);
        // Button() would have accepted a matching label as well, so the accessible name is checked
        // by itself.
        EXPECT_EQ(button->accessibleName(), QLatin1String(b.name));
        EXPECT_EQ(button->toolTip(), QLatin1String(b.tip));
        EXPECT_EQ(button->shortcut(), b.key);
    }
}

// A vertical bar takes its width from the rows. The last column has to give up that much, or the
// columns would no longer fit and a horizontal bar would appear as well.
TEST_F(MainDlgJobsTest, AVerticalScrollBarBringsNoHorizontalOne)
{
    // The status column's width while the list is empty and has no bar, to be compared after the
    // bar has come and gone.
    const int designed = m_list->header()->sectionSize(2);
    QStringList lefts;
    for (int i = 0; i < 30; ++i)
        lefts << PutPair(QStringLiteral("Take %1").arg(i, 2, 10, QLatin1Char('0')), std::uint32_t(i), 100);
    m_dialog->OnDropFiles(lefts);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_list->verticalScrollBar()->isVisible(); }));
    // Gives the layout time to settle, so that a horizontal bar that comes late is noticed.
    QTest::qWait(50);
    EXPECT_FALSE(m_list->horizontalScrollBar()->isVisible());
    int total = 0;
    for (int column = 0; column < 3; ++column)
        total += m_list->header()->sectionSize(column);
    EXPECT_LE(total, m_list->viewport()->width());
    EXPECT_LT(m_list->header()->sectionSize(2), designed);

    // The bar gone, the last column has its width back.
    m_dialog->OnClearAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_list->verticalScrollBar()->isVisible(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_list->header()->sectionSize(2) == designed; }));
}

// The window decides by the place under the pointer: a row gives that row's card, the header and
// the scroll bar give none, and the empty space below the rows gives the hint.
TEST_F(MainDlgJobsTest, TheTooltipAsksForTheCardOfThePlaceUnderThePointer)
{
    QStringList lefts;
    for (int i = 0; i < 30; ++i)
        lefts << PutPair(QStringLiteral("Take %1").arg(i, 2, 10, QLatin1Char('0')), std::uint32_t(i), 100);
    m_dialog->OnDropFiles(lefts);
    // The list lays itself out on its next turn of the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_list->verticalScrollBar()->isVisible(); }));
    const QPoint origin = m_list->mapToGlobal(QPoint(0, 0));
    // Asks as the tooltip does. The anchor goes in as the pointer's place on the screen and comes
    // back as the place for the card, so one struct carries both question and answer.
    const auto ask = [&](const QPoint& inList) {
        TooltipDisplayInfo info;
        info.toolWindow = m_list;
        info.anchor = origin + inList;
        m_dialog->OnTooltipDisplay(&info);
        return info;
    };

    QRect cell;
    ASSERT_TRUE(m_list->GetCellRect(1, 2, 0, cell));
    // Row 1 is "Take 01", as the numbers start at 00. The card keeps the pointer's x and is
    // anchored near the cell's lower edge: QRect::bottom() is one less than top plus height, so a
    // cell with top 40 and height 20 gives 59 + 1 - 3 = 57.
    const TooltipDisplayInfo overRow = ask(cell.center());
    EXPECT_TRUE(overRow.text.contains(QStringLiteral("Left: Take 01 L.wav"))) << overRow.text.toStdString();
    // The bottom of the hovered cell, 1 right and 3 up, under the pointer.
    EXPECT_EQ(overRow.anchor, QPoint(origin.x() + cell.center().x(), origin.y() + cell.bottom() + 1 - 3));

    const QRect header = m_list->header()->geometry();
    // Mapped into the list's coordinates, because the scroll bar sits in a container of its own
    // and its position is relative to that.
    const QRect scrollBar(m_list->verticalScrollBar()->mapTo(m_list, QPoint(0, 0)),
                          m_list->verticalScrollBar()->size());
    // The header is tried at its centre and on its last line of pixels, where an error of one
    // would already find the first row.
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
    // Ten pixels above the list's lower edge, well below the two rows that are left.
    const QPoint below(30, m_list->height() - 10);
    const TooltipDisplayInfo empty = ask(below);
    EXPECT_EQ(empty.text, HintCard());
    EXPECT_EQ(empty.anchor, origin + below);

    // Another tool is none of the window's business.
    TooltipDisplayInfo other;
    // The window shares the tooltip with its other controls. For a tool that is not the list, it
    // must leave the text as it came.
    other.toolWindow = Button(*m_dialog, "Quit");
    other.text = QStringLiteral("untouched");
    m_dialog->OnTooltipDisplay(&other);
    EXPECT_EQ(other.text, QStringLiteral("untouched"));
}

// The number typed goes to the tooltip at once, whichever button ends the dialog, and OK is what
// puts it in the store. The number is kept and stored whole, but the tooltip takes its low 8 bits:
// 300 is stored as 300 and shown as 300 - 256 = 44.
TEST_F(MainDlgJobsTest, TheSettingsButtonHandsTheValueToTheTooltipAndOkStoresIt)
{
    CPPToolTip* tip = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* candidate = qobject_cast<CPPToolTip*>(widget))
            tip = candidate;
    }
    ASSERT_NE(tip, nullptr);
    // Cancel has to come first: it expects the store to have no value yet, which an invalid
    // QVariant stands for.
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

// The same menu opens in two ways, and they differ on purpose: with the pointer it belongs to the
// window's background, with the keyboard it opens wherever the focus is.
TEST_F(MainDlgJobsTest, TheWindowMenuOpensOverTheBackgroundAndItsAboutEntryOpensTheBox)
{
    // Answers the menu when it pops up: the About entry, or nothing.
    const auto openMenuAt = [&](QWidget* target, const QPoint& at, QContextMenuEvent::Reason reason,
                                const char* entry) {
        QStringList entries;
        // The menu runs an event loop inside sendEvent, so the test cannot go on to the next line
        // while it is open. The timer looks for it from within that loop and closes it. If no menu
        // comes, the timer ends with the function and the list of entries stays empty.
        QTimer popup;
        popup.setInterval(5);
        QObject::connect(&popup, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            popup.stop();
            // Opened by a key, the first entry is ready for Enter; by the pointer, none is.
            EXPECT_EQ(menu->activeAction(),
                      reason == QContextMenuEvent::Keyboard ? menu->actions().constFirst() : nullptr);
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
                if (entry && action->text() == QLatin1String(entry))
                    chosen = action;
            }
            // Closed before the entry is triggered: About opens a modal box, which should not have
            // to share the screen's input with an open popup.
            menu->close();
            if (chosen)
                chosen->trigger();
        });
        popup.start();
        QContextMenuEvent event(reason, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
        return entries;
    };
    // Each entry with a letter of its own.
    const QStringList menu{QStringLiteral("&Settings..."), QStringLiteral("&Minimize"), QStringLiteral("-"),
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

// Checks that a menu opened with Shift+F10 can be used without an arrow key first: Enter on its
// own must open Settings, the first entry.
TEST_F(MainDlgJobsTest, EnterTakesTheFirstEntryOfAMenuOpenedByAKey)
{
    bool settingsOpened = false;
    ModalAnswerer answerer;
    answerer.Then([&](QWidget* dialog) {
        settingsOpened = dialog->windowTitle() == QLatin1String("Settings");
        Press(dialog, QStringLiteral("Cancel"));
    });
    QTimer popup;
    popup.setInterval(5);
    QObject::connect(&popup, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            popup.stop();
            // The time-out set after this closes a menu that ignored the key. The menu is its
            // context, so nothing happens if the menu is gone by then.
            QTest::keyClick(menu, Qt::Key_Return);
            // A menu that did not take the Enter would stay open.
            QTimer::singleShot(1000, menu, &QMenu::close);
        }
    });
    popup.start();
    QTest::keyClick(m_list, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return answerer.Done(); }, 3000));
    EXPECT_TRUE(settingsOpened);
}

TEST_F(MainDlgJobsTest, TheSourceButtonListsTheChosenFiles)
{
    PutPair(QStringLiteral("A"), 1, 1000);
    PutPair(QStringLiteral("B"), 2, 1000);
    // The file box opens in the stored folder, which is why the names typed below need no path.
    SetRawValue(QStringLiteral("File Settings/SourceFolder"), In(QString()).chopped(1));
    // Cancel comes first, while the list is still empty and no recent folder is stored, so that
    // both can be seen to stay that way.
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
        QTest::mouseClick(Button(*m_dialog, "Add source files"), Qt::LeftButton);
        EXPECT_TRUE(answerer.Done());
        const QStringList listed =
            accept ? QStringList{QStringLiteral(" A.wav"), QStringLiteral(" B.wav")} : QStringList();
        EXPECT_EQ(Column(*m_list, 0), listed);
        EXPECT_EQ(Button(*m_dialog, "Process")->isEnabled(), accept);
        // The folder joins the recent ones when files were chosen from it, not when the box was
        // just opened.
        EXPECT_EQ(RawContains(QStringLiteral("Import Recent Folder List/Folder1")), accept);
    }
}

// Starts from a finished run, to see what happens to its results. Cancel leaves them; another
// folder sets the rows back to pending and empties the summary, because nothing has been written
// there yet.
TEST_F(MainDlgJobsTest, TheDestinationButtonSetsTheFolderOnlyOnSelect)
{
    AddThreePairs();
    ProcessAndWait();
    // Neither "new" nor "sub" exists, so choosing it leads to the question whether to create it,
    // and both levels have to be made.
    const QString chosen = In(QStringLiteral("new/sub"));
    const struct {
        const char* name;
        bool select;
        QString destination;
        const char* status;  // the results of the run before speak of the folder it wrote to
        const char* summary;
    } cases[] = {
        {"Cancel", false, Out(QString()), "Processed", "3 written"},
        {"Select a new folder", true, chosen + u'/', "Pending", ""},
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
            answerer.Then([](QWidget* question) { Press(question, QStringLiteral("Yes")); });
        QTest::mouseClick(Button(*m_dialog, "Choose the destination folder"), Qt::LeftButton);

        EXPECT_TRUE(answerer.Done());
        EXPECT_EQ(m_dialog->m_strDestination, c.destination);
        // Cancel must leave the stored folder as well as the window's, and Select must change
        // both, with a slash at the end.
        EXPECT_EQ(RawValue(QStringLiteral("File Settings/Destination")).toString(), c.destination);
        bool shown = false;
        for (QLabel* label : m_dialog->findChildren<QLabel*>())
            shown = shown || label->text() == c.destination;
        EXPECT_TRUE(shown);
        EXPECT_TRUE(Button(*m_dialog, "Process")->isEnabled());
        // After the button the focus goes back to the list, so that the keys for its rows work
        // again.
        EXPECT_EQ(m_dialog->focusWidget(), m_list);
        EXPECT_EQ(Column(*m_list, kStatus), QStringList(3, QLatin1String(c.status)));
        EXPECT_EQ(Summary(), QLatin1String(c.summary));
    }
    EXPECT_TRUE(QFileInfo(chosen).isDir());
}

// The settings' choice holds for the sum and for the next run.
TEST_F(MainDlgJobsTest, OutputsKeepTheHalvesMetadataUntilTheSettingsSayNot)
{
    // 609 bytes of "bext"; the output's adds its 45-byte history line.
    const QByteArray bext = BextBody("Take 7", 1728000000, 1, {}, "A=PCM\r\n");
    for (const char* side : {"L", "R"}) {
        WriteBytes(In(QStringLiteral("T %1.wav").arg(QLatin1String(side))),
                   WavBuilder().Chunk("bext", bext).Fmt(1, 1, 48000, 16).Data(SampleBytes(2000, 9)).Build());
    }
    m_dialog->OnDropFiles({In(QStringLiteral("T L.wav"))});
    // The header's 44 bytes, 8 for the chunk's own header, 609 + 45 = 654 for its body, and 2 *
    // 2000 of samples: 4706. The window shows the sum before the run, and the file's real size
    // below must agree with it.
    EXPECT_EQ(RequiredLabel(*m_dialog)->text(), FormatNumber(44 + 8 + 654 + 4000) + QStringLiteral(" bytes"));
    ProcessAndWait();
    EXPECT_EQ(QFileInfo(Out(QStringLiteral("T.wav"))).size(), 44 + 8 + 654 + 4000);
    const std::optional<BroadcastView> kept = ReadBroadcastWithSndfile(Out(QStringLiteral("T.wav")));
    ASSERT_TRUE(kept.has_value());
    // Large enough to show a value that was cut short: at 48000 samples a second it stands for
    // 36000 seconds, ten hours.
    EXPECT_EQ(kept->timeReference, 1728000000u);

    ModalAnswerer answerer;
    answerer.Then([](QWidget* dialog) {
        auto* keep = dialog->findChild<QCheckBox*>();
        ASSERT_NE(keep, nullptr);
        keep->setChecked(false);
        Press(dialog, QStringLiteral("OK"));
    });
    QTest::mouseClick(Button(*m_dialog, "Settings"), Qt::LeftButton);
    EXPECT_TRUE(answerer.Done());
    // Without the chunk, 44 + 4000 = 4044 bytes. The sum follows as soon as the settings are
    // closed, with no need to drop the files again.
    EXPECT_EQ(RequiredLabel(*m_dialog)->text(), FormatNumber(44 + 4000) + QStringLiteral(" bytes"));
    // The first output has to go, or the second run would stop at an overwrite question that
    // nobody answers.
    ASSERT_TRUE(QFile::remove(Out(QStringLiteral("T.wav"))));
    ProcessAndWait();
    EXPECT_EQ(QFileInfo(Out(QStringLiteral("T.wav"))).size(), 44 + 4000);
    EXPECT_FALSE(ReadBroadcastWithSndfile(Out(QStringLiteral("T.wav"))).has_value());
    EXPECT_TRUE(m_messages.messages.isEmpty());
}

// The boxes decide which file names belong together. A change has to regroup the files already
// listed, and not just those dropped later.
TEST_F(MainDlgJobsTest, ConventionCheckBoxesTurnSetsOnAndOffAndAreKept)
{
    for (const char* role : {"L", "R", "C", "LFE"})
        WriteBytes(In(QStringLiteral("Mix.%1.wav").arg(QLatin1String(role))), MonoWav(16, SampleBytes(1000, 1)));
    // Dropping one member of the set is enough: the other three are found beside it and make one
    // row of four files.
    m_dialog->OnDropFiles({In(QStringLiteral("Mix.C.wav"))});
    ASSERT_EQ(m_list->GetItemCount(), 1);
    EXPECT_EQ(m_list->CellText(0, 1), QStringLiteral("4"));
    const QString card = FileDetailCard(m_dialog->Jobs().Rows().at(0));
    EXPECT_TRUE(card.contains(QStringLiteral("LFE: Mix.LFE.wav (1,000 bytes)"))) << card.toStdString();

    CCellListCtrl* conventions = ListOfWindow(*m_dialog, "Select");
    ASSERT_EQ(conventions->CellCheck(kSurround, 0), 1);
    // With the surround names off, the centre file belongs to no set. The row then takes the name
    // of the file that was dropped and becomes invalid.
    conventions->SetCellCheck(kSurround, 0, 0);
    EXPECT_FALSE(RawValue(QStringLiteral("Conventions/surround")).toBool());
    ASSERT_EQ(m_list->GetItemCount(), 1);
    EXPECT_EQ(m_list->CellText(0, 0), QStringLiteral(" Mix.C.wav"));
    EXPECT_EQ(m_list->CellText(0, 2), QStringLiteral("Source invalid"));

    // A new window starts with the conventions the user left.
    CMainDlg second;
    EXPECT_EQ(ListOfWindow(second, "Select")->CellCheck(kSurround, 0), 0);
    EXPECT_EQ(ListOfWindow(second, "Select")->CellCheck(kDotPair, 0), 1);
    // Ticked again, the set comes back from the same row, without another drop.
    conventions->SetCellCheck(kSurround, 0, 1);
    EXPECT_TRUE(RawValue(QStringLiteral("Conventions/surround")).toBool());
    EXPECT_EQ(m_list->CellText(0, 1), QStringLiteral("4"));

    // The set runs as a pair does; the conventions can be changed again after it.
    ProcessAndWait();
    EXPECT_EQ(m_list->CellText(0, 2), QStringLiteral("Processed"));
    const SndfileView joined = ReadWithSndfile(Out(QStringLiteral("Mix.wav")));
    EXPECT_EQ(joined.channels, 4);
    // Each file holds 1000 bytes of 16-bit mono, which is 500 samples, so the four-channel output
    // has 500 frames.
    EXPECT_EQ(joined.frames, 500);
    EXPECT_TRUE(conventions->isEnabled());
}

// The box offers a choice that matters to float sources alone, so it is enabled while a valid
// float row is listed. Behind it the stored choice lives on, whether or not the box can show it.
TEST_F(MainDlgJobsTest, TheFloatCheckBoxWritesFloatAs24BitPcmAndIsKept)
{
    QCheckBox* convert = nullptr;
    for (QCheckBox* box : m_dialog->findChildren<QCheckBox*>()) {
        if (ShownText(box->text()) == QLatin1String("Convert IEEE Floating Point to PCM"))
            convert = box;
    }
    ASSERT_NE(convert, nullptr);
    EXPECT_FALSE(convert->isChecked());
    // Only a valid float row makes it a choice.
    m_dialog->OnDropFiles({PutPair(QStringLiteral("P"), 1, 3000)});
    EXPECT_FALSE(convert->isEnabled());
    // A thousand samples at a quarter of full scale, with two of them beyond it, 1.5 and -2.0.
    // Those two cannot be held in PCM and are the "2 samples clipped" expected below.
    std::vector<float> samples(1000, 0.25f);
    samples[10] = 1.5f;
    samples[20] = -2.0f;
    const QByteArray hot(reinterpret_cast<const char*>(samples.data()), qsizetype(samples.size() * 4));
    // The last argument, 3, is the WAV format tag for IEEE float; the samples are 4 bytes each, so
    // a half has 4000 bytes.
    WriteBytes(In(QStringLiteral("F L.wav")), MonoWav(32, hot, 48000, 3));
    WriteBytes(In(QStringLiteral("F R.wav")), MonoWav(32, FloatSampleBytes(1000, 2), 48000, 3));
    m_dialog->OnDropFiles({In(QStringLiteral("F L.wav"))});
    ASSERT_TRUE(convert->isEnabled());
    // As float: 16-byte "fmt " plus its extension and "fact"; as 24-bit PCM: the 44-byte header.
    const qint64 pcmPair = 44 + 6000;
    // The PCM pair needs 44 + 2 * 3000 = 6044 bytes, and the float pair, kept as float, 58 + 2 *
    // 4000 = 8058: together 14102. Converted, its samples take 3 bytes instead of 4, so it needs
    // 44 + 6000 and the sum falls to 12088.
    EXPECT_EQ(RequiredLabel(*m_dialog)->text(), FormatNumber(pcmPair + 58 + 8000) + QStringLiteral(" bytes"));
    // Clicked near the left edge, on the tick box itself: a check box may be laid out wider than
    // its text, and a click in the empty part does not toggle it.
    QTest::mouseClick(convert, Qt::LeftButton, {}, QPoint(5, convert->height() / 2));
    ASSERT_TRUE(convert->isChecked());
    EXPECT_TRUE(RawValue(QStringLiteral("Settings/ConvertFloatToPcm")).toBool());
    EXPECT_EQ(RequiredLabel(*m_dialog)->text(), FormatNumber(pcmPair + 44 + 6000) + QStringLiteral(" bytes"));

    // Not a choice while the run reads it.
    WriteBytes(Out(QStringLiteral("F.wav")), kEarlier);
    // Starts as true, so that the check below fails if the step never ran.
    bool enabledWhileAsked = true;
    ModalAnswerer answerer;
    answerer.Then([&](QWidget* dialog) {
        enabledWhileAsked = convert->isEnabled();
        Press(dialog, QStringLiteral("Yes"));
    });
    ProcessAndWait();
    EXPECT_TRUE(answerer.Done());
    EXPECT_FALSE(enabledWhileAsked);
    EXPECT_TRUE(convert->isEnabled());
    // Found from the name, not assumed. The other of the two rows is then 1 - floatRow.
    const int floatRow = m_list->CellText(0, 0).contains(QLatin1String("F")) ? 0 : 1;
    EXPECT_EQ(m_list->CellText(floatRow, kStatus), QStringLiteral("Processed, 2 samples clipped"));
    EXPECT_EQ(m_list->CellText(1 - floatRow, kStatus), QStringLiteral("Processed"));
    // The summary counts files with clipping, one here, while the row's status counts the samples.
    EXPECT_EQ(Summary(), QStringLiteral("2 written, 1 clipped"));
    const SndfileView written = ReadWithSndfile(Out(QStringLiteral("F.wav")));
    EXPECT_EQ(written.format, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
    EXPECT_EQ(QFileInfo(Out(QStringLiteral("F.wav"))).size(), 44 + 6000);

    // A new window starts with the choice the user left; it waits for a float row, unticked:
    // a grey tick would say something is converted.
    CMainDlg second;
    QCheckBox* secondConvert = nullptr;
    for (QCheckBox* box : second.findChildren<QCheckBox*>()) {
        if (ShownText(box->text()) == QLatin1String("Convert IEEE Floating Point to PCM"))
            secondConvert = box;
    }
    // The box is looked at before anything is listed in the second window, when it has no float
    // row to offer the choice for.
    ASSERT_NE(secondConvert, nullptr);
    EXPECT_FALSE(secondConvert->isChecked());
    EXPECT_FALSE(secondConvert->isEnabled());
    EXPECT_TRUE(second.m_outputOptions.floatToPcm24);

    // Without the float row it is no choice again.
    m_list->SelectRow(floatRow);
    PressDelete();
    ASSERT_EQ(m_list->GetItemCount(), 1);
    EXPECT_FALSE(convert->isEnabled());
    EXPECT_FALSE(convert->isChecked());
    // The tick goes with the float row but the choice stays, so the next float file dropped is
    // converted as before.
    EXPECT_TRUE(m_dialog->m_outputOptions.floatToPcm24);
    EXPECT_TRUE(m_messages.messages.isEmpty());
}

}  // namespace
