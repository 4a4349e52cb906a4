/*
 * Tests the chooser of source files and the chooser of the destination folder by working the
 * widgets of Qt's own file dialog with clicks, keys and typed text. A test lays out files below a
 * temporary folder and raw values in a temporary store, then shows a dialog itself or calls the
 * static function that runs one modally. Such a call returns only when its dialog is closed, so
 * what is to be done in the dialog is queued before it. The outcome is read from the dialog, the
 * store and the disk.
 */
#include "choosers/MultiFileDialog.h"
#include "choosers/SelectFolderDialog.h"
#include "settings/RecentFolders.h"
#include "tests/common/MessageRecorder.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/TemporaryStore.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <map>

namespace {

// Follows the path in the question, so a test puts the path it typed in front.
const QString kCreateQuestion = QStringLiteral("\n\nThis path does not exist. Do you want to create it?");

// Qt's own file dialog gives its widgets fixed object names, and the tests rely on them. The
// result is null when no child has both the name and the type T.
template <typename T>
T* Child(const QWidget& parent, const char* name)
{
    return parent.findChild<T*>(QLatin1String(name));
}

// Asked for by its standard role, Open, and not by its text, which the tests check separately to
// be "Select".
QPushButton* SelectButton(const QFileDialog& dialog)
{
    return Child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Open);
}

// Goes by the accessible name, as the dialog has more than one combo box. The result is null when
// none has it, so callers check it before use.
QComboBox* RecentFolders(const QFileDialog& dialog)
{
    for (QComboBox* box : dialog.findChildren<QComboBox*>()) {
        if (box->accessibleName() == QLatin1String("MRU folders"))
            return box;
    }
    return nullptr;
}

// The destination chooser's box, found as the user finds it: by its label.
QLineEdit* FolderName(const QFileDialog& dialog)
{
    // This is another widget than Qt's "fileNameEdit", which the folder chooser is expected to
    // hide.
    return qobject_cast<QLineEdit*>(Child<QLabel>(dialog, "fileNameLabel")->buddy());
}

// Goes the way back from a widget to the label that has it as buddy; null when there is none.
const QLabel* LabelOf(const QWidget& dialog, const QWidget* widget)
{
    const auto labels = dialog.findChildren<QLabel*>();
    const auto label =
        std::find_if(labels.cbegin(), labels.cend(), [widget](const QLabel* l) { return l->buddy() == widget; });
    return label == labels.cend() ? nullptr : *label;
}

QStringList Items(const QComboBox& box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

// The names the file list shows, sorted.
QStringList Listed(const QFileDialog& dialog)
{
    const QListView* view = Child<QListView>(dialog, "listView");
    // The model is a tree, and only the rows below the view's root index belong to the folder
    // shown.
    const QModelIndex root = view->rootIndex();
    QStringList names;
    for (int row = 0; row < view->model()->rowCount(root); ++row)
        names << view->model()->index(row, 0, root).data().toString();
    names.sort();
    return names;
}

// Selects the named entry of the file list, waiting for the folder to be read.
void Highlight(QFileDialog& dialog, const QString& name)
{
    QListView* view = Child<QListView>(dialog, "listView");
    // When the name does not turn up in time, the failure is reported with it and the loop below
    // selects nothing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Listed(dialog).contains(name); })) << name.toStdString();
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row) {
        const QModelIndex index = view->model()->index(row, 0, root);
        if (index.data().toString() == name)
            view->setCurrentIndex(index);
    }
}

// Clicks "Computer", the first place of the side bar: Qt's view above the root.
void OpenComputer(QFileDialog& dialog)
{
    QListView* sidebar = Child<QListView>(dialog, "sidebar");
    const QModelIndex computer = sidebar->model()->index(0, 0);
    // Checks by its URL that the first place is the computer, so a changed order of places is
    // reported here. A failed ASSERT leaves only this function, and the calling test goes on.
    ASSERT_EQ(computer.data(Qt::UserRole + 1).toUrl(), QUrl(QStringLiteral("file:")));
    QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {}, sidebar->visualRect(computer).center());
}

// Acts on the modal dialog of type Dialog once the modal loop about to run shows it;
// a dialog left open is cancelled, so a failing test cannot hang.
template <typename Dialog>
void WhenModal(std::function<void(Dialog&)> act)
{
    // A timer of 0 ms fires at the next turn of the event loop, which is the modal dialog's own
    // when the caller opens it right after. WhenModal therefore comes before the call that blocks.
    // act is copied, as this function has returned by then; what act itself refers to lives on in
    // the caller, which is still waiting.
    QTimer::singleShot(0, [act] {
        // The cast gives null both when no modal widget is open and when the open one is of
        // another type.
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no modal " << Dialog::staticMetaObject.className();
            return;
        }
        act(*dialog);
        // A dialog that act has closed is no longer visible and keeps the result it was closed
        // with.
        if (dialog->isVisible())
            dialog->reject();
    });
}

// Temporary files beside the temporary store.
class Choosers : public TemporaryStore {
protected:
    void SetUp() override
    {
        TemporaryStore::SetUp();
        ASSERT_TRUE(m_files.isValid());
    }

    QString Root() const { return m_files.path(); }
    // A "/" at the end of relative is kept, which the tests need, since stored folders end with
    // one.
    QString At(const QString& relative) const { return m_files.filePath(relative); }

    void MakeFolder(const QString& relative) const { ASSERT_TRUE(QDir().mkpath(At(relative))); }

    // The file stays empty, as only its name and place matter here. Its folder must exist already:
    // opening a file for writing makes no folder.
    void MakeFile(const QString& relative) const
    {
        QFile file(At(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    void StoreRecentFolders(const QStringList& folders) const
    {
        // The list counts from 0 and the store from 1, so the first folder becomes "Folder1".
        // Entries beyond the end of the list are left as they are.
        for (qsizetype i = 0; i < folders.size(); ++i)
            SetRawValue(QStringLiteral("Import Recent Folder List/Folder%1").arg(i + 1), folders[i]);
    }

    // A snapshot of every entry as text. Two of them compare equal only if nothing was added,
    // changed or removed between them, which is how the tests show that cancelling writes nothing.
    std::map<QString, QString> StoreContents() const
    {
        QSettings store(StoreFile(), QSettings::IniFormat);
        std::map<QString, QString> contents;
        for (const QString& key : store.allKeys())
            contents[key] = store.value(key).toString();
        return contents;
    }

    // The result is dropped, as there may be no store file yet.
    void EmptyStore() const { QFile::remove(StoreFile()); }

private:
    // Deletes the folder with all it holds when the fixture goes, so each test starts with an
    // empty one.
    QTemporaryDir m_files;
};

TEST_F(Choosers, SourceChooserOpensInTheStoredFolderWithTheRecentFoldersAndCancelWritesNothing)
{
    MakeFolder(QStringLiteral("src"));
    SetRawValue(QStringLiteral("File Settings/SourceFolder"), At(QStringLiteral("src")));
    // A folder that is gone is still offered.
    const QStringList recent = {At(QStringLiteral("other/")), QStringLiteral("/gone/folder/")};
    StoreRecentFolders(recent);
    // Taken after the test's own values are set, so a difference at the end can come only from the
    // chooser.
    const auto before = StoreContents();

    bool opened = false;
    WhenModal<CMultiFileDialog>([&](CMultiFileDialog& dialog) {
        // The checks below count for nothing if the act never runs; the flag is looked at after
        // the call to make sure that it did.
        opened = true;
        EXPECT_EQ(dialog.directory().absolutePath(), At(QStringLiteral("src")));
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
        EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("wav"));
        EXPECT_EQ(SelectButton(dialog)->text(), QStringLiteral("Select"));
        EXPECT_EQ(Items(*Child<QComboBox>(dialog, "fileTypeCombo")),
                  QStringList{QStringLiteral("Audio Files (*.wav)")});

        const QComboBox* box = RecentFolders(dialog);
        // An ASSERT that fails in here leaves the lambda only; WhenModal then rejects the dialog
        // and the call below returns.
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isEditable());
        EXPECT_EQ(Items(*box), recent);
        EXPECT_EQ(box->currentIndex(), 0);
        const QLabel* label = LabelOf(dialog, box);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("MRU folders:"));
        dialog.reject();
    });
    // A cancelled choice is no list at all, which is different from an empty one.
    EXPECT_EQ(CMultiFileDialog::ChooseSourceFiles(nullptr), std::nullopt);
    EXPECT_TRUE(opened);
    EXPECT_EQ(StoreContents(), before);
}

TEST_F(Choosers, ChoosingARecentFolderMovesTheDialogAndEmptiesTheFileName)
{
    for (const char* folder : {"start", "a", "b"})
        MakeFolder(QLatin1String(folder));
    StoreRecentFolders({At(QStringLiteral("a/")), At(QStringLiteral("b/")), QStringLiteral("/gone/folder/")});
    const auto before = StoreContents();

    CMultiFileDialog dialog;
    dialog.setDirectory(At(QStringLiteral("start")));
    dialog.show();
    QComboBox* box = RecentFolders(dialog);
    ASSERT_NE(box, nullptr);
    // The first entry shows, but the dialog stays where it was opened.
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(dialog.directory().absolutePath(), At(QStringLiteral("start")));

    // The steps build on each other: the box starts at its first entry, Down goes to the second,
    // "b", and Up returns to the first, "a". The second step shows that "a" can be reached
    // although it was already on show when the dialog opened in "start".
    const struct {
        Qt::Key key;
        const char* folder;  // where the dialog is afterwards
    } steps[] = {
        {Qt::Key_Down, "b"},
        {Qt::Key_Up, "a"},
    };
    QLineEdit* fileName = Child<QLineEdit>(dialog, "fileNameEdit");
    for (const auto& step : steps) {
        SCOPED_TRACE(step.folder);
        // Typed again for each step, so that the empty box afterwards is the work of that step.
        fileName->setText(QStringLiteral("Take L.wav"));
        QTest::keyClick(box, step.key);
        EXPECT_EQ(dialog.directory().absolutePath(), At(QLatin1String(step.folder)));
        EXPECT_EQ(fileName->text(), QString());
    }
    dialog.reject();
    // Looking through the recent folders without accepting a file leaves their stored order alone.
    EXPECT_EQ(StoreContents(), before);
}

TEST_F(Choosers, ARecentFolderThatIsGoneIsSaidAndTakenOffTheList)
{
    for (const char* folder : {"start", "a", "b"})
        MakeFolder(QLatin1String(folder));
    // The missing folder is in the middle, so the test also sees the entry after it move up.
    StoreRecentFolders({At(QStringLiteral("a/")), QStringLiteral("/gone/folder/"), At(QStringLiteral("b/"))});

    MessageRecorder recorder;
    CMultiFileDialog dialog;
    // The dialog starts in the folder of the first entry; the check after the key press shows that
    // it has not moved.
    dialog.setDirectory(At(QStringLiteral("a")));
    dialog.show();
    QComboBox* box = RecentFolders(dialog);
    ASSERT_NE(box, nullptr);
    // One step down from the first entry lands on the folder that is gone. The message comes
    // during this key press, so the recorder has to exist before it.
    QTest::keyClick(box, Qt::Key_Down);

    EXPECT_EQ(recorder.messages,
              QStringList{QStringLiteral("The folder /gone/folder/ no longer exists. It is taken off the list.")});
    EXPECT_EQ(dialog.directory().absolutePath(), At(QStringLiteral("a")));
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemText(i);
    EXPECT_EQ(shown, (QStringList{At(QStringLiteral("a/")), At(QStringLiteral("b/"))}));
    // The entry has to leave the store as well as the box, or the next chooser would offer it
    // again.
    EXPECT_EQ(LoadRecentFolders(), (QStringList{At(QStringLiteral("a/")), At(QStringLiteral("b/"))}));
    dialog.reject();
}

TEST_F(Choosers, SourceChooserListsWaveFilesInAnyLetterCaseUnderOneFilter)
{
    // Three ways to write the suffix must be listed. "take.wav.txt" has ".wav" in the middle only
    // and must not be.
    for (const char* name : {"TAKE L.WAV", "Mixed L.Wav", "take R.wav", "notes.txt", "take.wav.txt"})
        MakeFile(QLatin1String(name));
    MakeFolder(QStringLiteral("Sub"));

    CMultiFileDialog dialog;
    dialog.setDirectory(Root());
    dialog.show();
    EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("Audio Files (*.wav)")});
    // In the order of character codes, as Listed sorts them: capitals come before small letters,
    // so "TAKE L.WAV" stands before "take R.wav".
    const QStringList expected = {QStringLiteral("Mixed L.Wav"), QStringLiteral("Sub"), QStringLiteral("TAKE L.WAV"),
                                  QStringLiteral("take R.wav")};
    // The folder is read in the background, so the test waits for the whole list. The comparison
    // after it prints what was listed if the wait runs out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Listed(dialog) == expected; }));
    EXPECT_EQ(Listed(dialog), expected);
}

TEST_F(Choosers, AcceptingFilesPutsTheirFolderFirstAndRemembersIt)
{
    MakeFolder(QStringLiteral("src"));
    MakeFile(QStringLiteral("src/TAKE L.WAV"));
    MakeFile(QStringLiteral("src/Mixed L.Wav"));
    const QString source = At(QStringLiteral("src"));
    const QString other = At(QStringLiteral("other/"));
    const QString third = QStringLiteral("/third/");
    // In the second case the chosen folder is stored second and in capitals. It must move to the
    // head in the spelling of the chosen files and lose its old entry, so the three stored folders
    // stay three: the source, then other, then third.
    const struct {
        const char* name;
        QStringList stored;
        QStringList expected;
    } cases[] = {
        {"empty store", {}, {source + u'/'}},
        {"listed in other letter case", {other, source.toUpper() + u'/', third}, {source + u'/', other, third}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one fixture, and the folder saved by the first would otherwise be on
        // the list in the second.
        EmptyStore();
        StoreRecentFolders(c.stored);
        SetRawValue(QStringLiteral("File Settings/SourceFolder"), source);

        WhenModal<CMultiFileDialog>([](CMultiFileDialog& dialog) {
            // As Qt writes a selection of two files in its box.
            Child<QLineEdit>(dialog, "fileNameEdit")->setText(QStringLiteral("\"TAKE L.WAV\" \"Mixed L.Wav\""));
            QTest::mouseClick(SelectButton(dialog), Qt::LeftButton);
        });
        // Blocks until the queued act has pressed the button.
        const auto chosen = CMultiFileDialog::ChooseSourceFiles(nullptr);

        EXPECT_EQ(chosen,
                  (QStringList{source + QStringLiteral("/TAKE L.WAV"), source + QStringLiteral("/Mixed L.Wav")}));
        EXPECT_EQ(LoadRecentFolders(), c.expected);
        // Looks one number past the expected end: with three folders expected, "Folder4" must not
        // exist, so nothing was stored twice.
        EXPECT_FALSE(RawContains(QStringLiteral("Import Recent Folder List/Folder%1").arg(c.expected.size() + 1)));
        // Stored without the "/" at its end that the same folder has in the recent list.
        EXPECT_EQ(RawValue(QStringLiteral("File Settings/SourceFolder")).toString(), source);
    }
}

TEST_F(Choosers, TheSourceChooserOpensWhereTheListsSourcesAre)
{
    // Two folders that both exist, so that the one the dialog opens in shows which of them was
    // preferred.
    QTemporaryDir stored;
    QTemporaryDir listed;
    ASSERT_TRUE(stored.isValid() && listed.isValid());
    const struct {
        const char* name;
        QString listFolder;
        QString expected;
    } cases[] = {
        {"the folder of the sources listed last, dropped ones too", listed.path(), listed.path()},
        {"an empty list: the stored folder", QString(), stored.path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyStore();
        // Stored in both cases: the first shows that the list's folder goes before it, the second
        // that it is used when the list has none.
        SetRawValue(QStringLiteral("File Settings/SourceFolder"), stored.path());
        // Kept outside the act, because the dialog is gone when the call returns.
        QString opened;
        WhenModal<CMultiFileDialog>([&](CMultiFileDialog& dialog) {
            opened = dialog.directory().absolutePath();
            dialog.reject();
        });
        EXPECT_EQ(CMultiFileDialog::ChooseSourceFiles(nullptr, c.listFolder), std::nullopt);
        EXPECT_EQ(opened, c.expected);
    }
}

// Also run at QT_SCALE_FACTOR=2 (tests/settings/CMakeLists.txt).
TEST_F(Choosers, RecentFolderRowLinesUpWithTheFileTypeRow)
{
    // The width of a chooser while no recent folder is stored, to be compared with one that has a
    // very long entry.
    int plainWidth = 0;
    {
        CMultiFileDialog plain;
        plain.show();
        plainWidth = plain.width();
    }
    // More than 200 characters, which would widen the dialog if the box asked for room for its
    // whole text.
    StoreRecentFolders({QStringLiteral("/a/folder/with/a/long/name/") + QString(200, u'x') + u'/'});
    CMultiFileDialog dialog;
    dialog.show();
    // The positions are read only after the window is on screen, when its layout has been carried
    // out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    // Brings the rectangles into the dialog's coordinates, as widgets with different parents could
    // not be compared otherwise.
    const auto inDialog = [&dialog](const QWidget* widget) {
        return QRect(widget->mapTo(&dialog, QPoint(0, 0)), widget->size());
    };
    const QComboBox* box = RecentFolders(dialog);
    ASSERT_NE(box, nullptr);
    const QLabel* label = LabelOf(dialog, box);
    ASSERT_NE(label, nullptr);
    const QRect recentBox = inDialog(box);
    const QRect recentLabel = inDialog(label);
    const QRect typeBox = inDialog(Child<QComboBox>(dialog, "fileTypeCombo"));
    const QRect typeLabel = inDialog(Child<QLabel>(dialog, "fileTypeLabel"));

    EXPECT_EQ(recentBox.left(), typeBox.left());
    EXPECT_EQ(recentBox.width(), typeBox.width());
    EXPECT_EQ(recentBox.height(), typeBox.height());
    EXPECT_EQ(recentLabel.left(), typeLabel.left());
    EXPECT_GT(recentBox.top(), typeBox.bottom());
    // One pixel of difference is allowed, since the centres of an even and an odd height cannot
    // meet exactly.
    EXPECT_LE(qAbs(recentLabel.center().y() - recentBox.center().y()), 1);
    // Nothing cut off: the label's text fits and the row lies inside the dialog; a long
    // folder is cut in the box instead of widening the dialog.
    EXPECT_GE(recentLabel.width(), label->sizeHint().width());
    EXPECT_TRUE(dialog.rect().contains(recentBox.united(recentLabel)));
    EXPECT_EQ(dialog.width(), plainWidth);
}

TEST_F(Choosers, FolderChooserShowsFoldersOnlyUnderItsOwnNames)
{
    MakeFolder(QStringLiteral("Out/Sub"));
    MakeFile(QStringLiteral("Out/take.wav"));
    // With no folder stored, the test does not fix where the dialog opens, only that the box names
    // that same folder.
    const struct {
        const char* name;
        QString initial;
        QString shown;  // empty: the folder the dialog shows
    } cases[] = {
        {"stored folder", At(QStringLiteral("Out/")), At(QStringLiteral("Out/"))},
        {"none stored", QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSelectFolderDialog dialog(c.initial);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select folder"));
        EXPECT_EQ(SelectButton(dialog)->text(), QStringLiteral("Select"));
        EXPECT_EQ(Child<QLabel>(dialog, "fileNameLabel")->text(), QStringLiteral("Folder name"));
        const QLineEdit* box = FolderName(dialog);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_FALSE(box->isReadOnly());
        // The application has a focus widget only while one of its windows is active, so the focus
        // check has to wait for that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->text(), c.shown.isEmpty() ? dialog.directory().absolutePath() : c.shown);
        // Qt's name box and file type row are still children of the dialog and are only hidden;
        // the folder chooser has a box of its own in their place.
        for (const char* name : {"fileNameEdit", "fileTypeLabel", "fileTypeCombo"})
            EXPECT_FALSE(Child<QWidget>(dialog, name)->isVisible()) << name;
        EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(dialog.testOption(QFileDialog::ShowDirsOnly));
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    }

    // "Out" holds a folder and a file, so a list with "Sub" alone shows that files are left out.
    // The wait is for the first entry, as an unread folder also looks empty.
    CSelectFolderDialog dialog(At(QStringLiteral("Out")));
    dialog.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Listed(dialog).isEmpty(); }));
    EXPECT_EQ(Listed(dialog), QStringList{QStringLiteral("Sub")});
}

TEST_F(Choosers, FolderNameFollowsTheBrowsedFolderNotTheHighlightedOne)
{
    MakeFolder(QStringLiteral("Out/Sub"));
    CSelectFolderDialog dialog(At(QStringLiteral("Out/")));
    dialog.show();
    QLineEdit* box = FolderName(dialog);
    ASSERT_NE(box, nullptr);
    QListView* list = Child<QListView>(dialog, "listView");

    // The steps run on one dialog, each from where the last one left it. At first the box still
    // has the initial text with its "/"; after browsing it is expected to hold the dialog's own
    // path, which has none.
    const struct {
        const char* name;
        std::function<void()> act;
        QString expected;
    } steps[] = {
        {"highlighting a subfolder", [&] { Highlight(dialog, QStringLiteral("Sub")); }, At(QStringLiteral("Out/"))},
        {"opening it",
         [&] {
             // Return in the list opens the current entry, so "Sub" has to be made current first.
             Highlight(dialog, QStringLiteral("Sub"));
             QTest::keyClick(list, Qt::Key_Return);
         },
         At(QStringLiteral("Out/Sub"))},
        {"going up over a typed name",
         [&] {
             // A name that was typed but not accepted must give way to the folder the user browses
             // to.
             box->setText(QStringLiteral("typed"));
             QTest::mouseClick(Child<QToolButton>(dialog, "toParentButton"), Qt::LeftButton);
         },
         At(QStringLiteral("Out"))},
        {"the computer in the side bar", [&] { OpenComputer(dialog); }, QStringLiteral("/")},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(box->text(), step.expected);
    }
}

TEST_F(Choosers, FolderChooserKeepsSelectEnabledWhateverTheBoxHolds)
{
    MakeFolder(QStringLiteral("Out/Sub"));
    MakeFile(QStringLiteral("take.txt"));
    // A missing folder is stored when the user declined to make it.
    for (const QString& initial : {At(QStringLiteral("Out")), At(QStringLiteral("Declined/Deep/"))}) {
        SCOPED_TRACE(initial.toStdString());
        CSelectFolderDialog dialog(initial);
        dialog.show();
        QPushButton* select = SelectButton(dialog);
        EXPECT_TRUE(select->isEnabled()) << "at opening";
        // The second initial folder does not exist, so the dialog is taken to "Out", where "Sub"
        // can be highlighted.
        dialog.setDirectory(At(QStringLiteral("Out")));
        Highlight(dialog, QStringLiteral("Sub"));
        EXPECT_TRUE(select->isEnabled()) << "with a subfolder highlighted";
        QTest::mouseClick(Child<QToolButton>(dialog, "toParentButton"), Qt::LeftButton);
        EXPECT_TRUE(select->isEnabled()) << "after going up";
        OpenComputer(dialog);
        EXPECT_TRUE(select->isEnabled()) << "in the computer view";

        QLineEdit* box = FolderName(dialog);
        // A missing path, a relative name, bare slashes, a file and an empty box: none of them may
        // disable the button, as the text is judged only when Select is pressed.
        for (const QString& typed : {At(QStringLiteral("Missing/Deep")), QStringLiteral("Relative"),
                                     QStringLiteral("//"), At(QStringLiteral("take.txt")), QString()}) {
            box->clear();
            // Typed key by key, as this also sends the signals of an edit by the user, which
            // setText does not.
            QTest::keyClicks(box, typed);
            EXPECT_EQ(box->text(), typed);
            EXPECT_TRUE(select->isEnabled()) << typed.toStdString();
        }
    }
}

TEST_F(Choosers, FolderChooserChecksTheBoxFolderOnSelect)
{
    // NotAsked is stricter than No: the question must not come up at all.
    enum class Answer { NotAsked, Yes, No };
    // An empty accepted text is not the same as nullptr. For the empty box it means that the
    // dialog accepts the shown folder itself, while nullptr means that it stays open. "Out"
    // without a path in front is taken below the shown folder. "%1/take.txt/Sub" does not exist,
    // so the user is asked, but it cannot be made because its parent is a file.
    const struct {
        const char* typed;  // "%1" is the folder the dialog shows
        Answer answer;
        const char* accepted;  // below the shown folder; nullptr: the dialog stays open
        const char* message;   // "%1" is the shown folder
        const char* made;      // a folder that exists afterwards
    } cases[] = {
        {"%1//Out", Answer::NotAsked, nullptr, "Invalid Folder", nullptr},
        {"%1/Out/", Answer::NotAsked, "Out/", nullptr, nullptr},
        {"", Answer::NotAsked, "", nullptr, nullptr},
        {"Out", Answer::NotAsked, "Out/", nullptr, nullptr},
        {"%1/New/Sub", Answer::Yes, "New/Sub/", nullptr, "New/Sub"},
        {"%1/Gone", Answer::No, nullptr, nullptr, nullptr},
        {"%1/take.txt/Sub", Answer::Yes, nullptr, "Could not create folder:\n%1/take.txt/Sub", nullptr},
        {"%1/take.txt", Answer::NotAsked, nullptr, "The destination must be a folder, and this is a file:\n%1/take.txt",
         nullptr},
    };
    MakeFolder(QStringLiteral("Out"));
    MakeFile(QStringLiteral("take.txt"));
    const QString shown = Root();
    // Puts the temporary folder, known only at run time, into the texts of the table.
    const auto expand = [&shown](const char* text) {
        return QString::fromUtf8(text).replace(QStringLiteral("%1"), shown);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        MessageRecorder recorder;
        int asked = 0;
        CSelectFolderDialog dialog(shown);
        // Answers at once in the test's own code, so no box opens and the click below returns with
        // the outcome settled.
        dialog.SetAskYesNo([&](const QString& question) {
            ++asked;
            EXPECT_EQ(question, expand(c.typed) + kCreateQuestion);
            return c.answer == Answer::Yes;
        });
        dialog.show();
        FolderName(dialog)->setText(expand(c.typed));
        QTest::mouseClick(SelectButton(dialog), Qt::LeftButton);

        // Counted and not only noted, so that a question put twice would fail too.
        EXPECT_EQ(asked, c.answer == Answer::NotAsked ? 0 : 1);
        EXPECT_EQ(recorder.messages, c.message ? QStringList{expand(c.message)} : QStringList{});
        EXPECT_EQ(dialog.isVisible(), c.accepted == nullptr);
        // A dialog that is still open also has the result Rejected, so the check of its visibility
        // above is needed to tell the two apart.
        EXPECT_EQ(dialog.result(), c.accepted ? QDialog::Accepted : QDialog::Rejected);
        // For "%1/New/Sub" this is the shown folder, "/" and "New/Sub/": the chosen path ends with
        // "/" even where the typed one did not.
        EXPECT_EQ(dialog.GetSelectedPath(), c.accepted ? shown + u'/' + QString::fromUtf8(c.accepted) : QString());
        if (c.made) {
            EXPECT_TRUE(QFileInfo(At(QString::fromUtf8(c.made))).isDir());
        }
        // After a No, the folder must not have been made all the same.
        if (c.answer == Answer::No) {
            EXPECT_FALSE(QFileInfo::exists(At(QStringLiteral("Gone"))));
        }
    }
}

TEST_F(Choosers, FolderChooserAsksInAYesNoQuestionBox)
{
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
        // Each answer has a folder name of its own, so neither round finds what the other made.
        const QString missing = At(answer == QMessageBox::Yes ? QStringLiteral("Made") : QStringLiteral("Declined"));
        CSelectFolderDialog dialog(Root());
        dialog.show();
        FolderName(dialog)->setText(missing);

        bool asked = false;
        // No SetAskYesNo is used here, so the chooser opens its real box. That box blocks the
        // click on Select, and the act must be queued before it.
        WhenModal<QMessageBox>([&](QMessageBox& box) {
            asked = true;
            EXPECT_EQ(box.icon(), QMessageBox::Question);
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Braidwell"));
            EXPECT_EQ(box.text(), missing + kCreateQuestion);
            EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No);
            // Closes the box with the answer; the click on Select, still waiting below, then goes
            // on.
            box.button(answer)->click();
        });
        QTest::mouseClick(SelectButton(dialog), Qt::LeftButton);

        EXPECT_TRUE(asked);
        // Declined, the folder is no destination: the chooser stays open.
        const bool made = answer == QMessageBox::Yes;
        EXPECT_EQ(dialog.isVisible(), !made);
        EXPECT_EQ(dialog.result(), made ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(dialog.GetSelectedPath(), made ? missing + u'/' : QString());
        EXPECT_EQ(QFileInfo(missing).isDir(), made);
    }
}

TEST_F(Choosers, SelectWithASubfolderHighlightedTakesTheBoxFolder)
{
    MakeFolder(QStringLiteral("Out/Sub"));
    // Both ways of accepting must go by the box and not by the list, where another folder is
    // highlighted.
    const struct {
        const char* name;
        std::function<void(CSelectFolderDialog&)> press;
    } ways[] = {
        {"Select", [](CSelectFolderDialog& d) { QTest::mouseClick(SelectButton(d), Qt::LeftButton); }},
        {"Enter in the box", [](CSelectFolderDialog& d) { QTest::keyClick(FolderName(d), Qt::Key_Return); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        CSelectFolderDialog dialog(At(QStringLiteral("Out")));
        dialog.show();
        Highlight(dialog, QStringLiteral("Sub"));
        way.press(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // The dialog was opened without the "/" at the end, and the chosen path has it.
        EXPECT_EQ(dialog.GetSelectedPath(), At(QStringLiteral("Out/")));
        // The dialog must not have gone into "Sub" on the way to accepting.
        EXPECT_EQ(dialog.directory().absolutePath(), At(QStringLiteral("Out")));
    }
}

TEST_F(Choosers, ChooseDestinationStartsInTheStoredFolderAndStoresOnlyAnAcceptedOne)
{
    MakeFolder(QStringLiteral("Start"));
    MakeFolder(QStringLiteral("Out"));
    const QString stored = At(QStringLiteral("Start/"));
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "cancelled");
        // Set anew in each round, so the accepted round starts from the same folder as the
        // cancelled one.
        SetRawValue(QStringLiteral("File Settings/Destination"), stored);
        const auto before = StoreContents();

        WhenModal<CSelectFolderDialog>([&](CSelectFolderDialog& dialog) {
            EXPECT_EQ(FolderName(dialog)->text(), stored);
            EXPECT_EQ(dialog.directory().absolutePath(), At(QStringLiteral("Start")));
            if (accept) {
                FolderName(dialog)->setText(At(QStringLiteral("Out")));
                QTest::mouseClick(SelectButton(dialog), Qt::LeftButton);
            } else {
                // Presses the real Cancel button, so the way a user gives up is tested and not
                // just reject().
                QTest::mouseClick(Child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Cancel),
                                  Qt::LeftButton);
            }
        });
        const std::optional<QString> chosen = CSelectFolderDialog::ChooseDestination(nullptr);

        if (accept) {
            // The typed folder has no "/" at its end; the returned and the stored one both have
            // it.
            EXPECT_EQ(chosen, At(QStringLiteral("Out/")));
            EXPECT_EQ(RawValue(QStringLiteral("File Settings/Destination")).toString(), At(QStringLiteral("Out/")));
        } else {
            EXPECT_EQ(chosen, std::nullopt);
            // Compares the whole store, so a cancelled dialog may not touch any other entry
            // either.
            EXPECT_EQ(StoreContents(), before);
        }
    }
}

}  // namespace
