/*
 * Checks how a chosen destination folder is made, refused or accepted, using real paths below a
 * temporary folder. SetUp puts one folder and one file there, and the tables name paths relative
 * to it through At. CheckChosenFolder takes its question as a callback, so the tests answer in the
 * user's place, while a MessageRecorder collects the messages it shows. The rows of a table share
 * one folder and run in order, so what one row makes is still there for the next.
 */
#include "choosers/FolderChoice.h"
#include "tests/common/MessageRecorder.h"
#include "tests/common/QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace {

const QString kCreateQuestion = QStringLiteral("\n\nThis path does not exist. Do you want to create it?");

// A folder with an existing folder "Out" and an existing file "take.txt"; paths
// through the file can never be made, whoever runs the tests.
class FolderChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp keeps the test body from running, so no case works on a
        // half-made folder.
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir(m_root.path()).mkdir(QStringLiteral("Out")));
        QFile file(At("take.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Joined with a plain "/", so that a typed "/Out" gives two separators in a row.
    QString At(const char* relative) const { return m_root.path() + u'/' + QString::fromUtf8(relative); }

private:
    QTemporaryDir m_root;
};

TEST_F(FolderChoice, CreateFolderPathMakesEveryMissingFolderAboveTheTarget)
{
    struct Case {
        const char* path;  // below the temporary folder
        bool isFolder;
        bool made;
        const char* folder;  // a folder that must exist afterwards
    } cases[] = {
        {"A/B/C", true, true, "A/B/C"},
        {"D/E/take.wav", false, true, "D/E"},
        {"Out", true, true, "Out"},
        {"Out/Ünïcødé Sub", true, true, "Out/Ünïcødé Sub"},
        {"take.txt/Sub", true, false, nullptr},
        {"take.txt", true, false, nullptr},
    };
    const QString workingFolder = QDir::currentPath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CreateFolderPath(At(c.path), c.isFolder), c.made);
        if (c.folder) {
            EXPECT_TRUE(QFileInfo(At(c.folder)).isDir());
        }
        // Making a path must not move the process to another folder: relative paths used
        // afterwards would then mean something else.
        EXPECT_EQ(QDir::currentPath(), workingFolder);
    }
    // For a file path only the folders above the file are made: D/E/take.wav gives D/E and no
    // file.
    EXPECT_FALSE(QFileInfo::exists(At("D/E/take.wav")));
    EXPECT_FALSE(CreateFolderPath(QStringLiteral("take.wav"), false));
}

TEST_F(FolderChoice, AcceptCheckRefusesCreatesOrAcceptsAsTheUserAnswers)
{
    enum class Answer { NotAsked, Yes, No };
    struct Case {
        const char* typed;  // below the temporary folder, as an absolute path unless relative is set
        const char* shown;  // the folder the dialog shows, below the temporary folder
        bool relative;      // typed as it stands
        Answer answer;
        const char* accepted;  // below the temporary folder, ending with "/"; nullptr: the dialog stays open
        const char* message;   // the one message shown, with the path after it where it ends with ":"
        const char* madeFolder;
    } cases[] = {
        {"Out", "", false, Answer::NotAsked, "Out/", nullptr, nullptr},
        {"Out/", "", false, Answer::NotAsked, "Out/", nullptr, nullptr},
        {"", "Out", false, Answer::NotAsked, "Out/", nullptr, nullptr},
        {"Out", "", true, Answer::NotAsked, "Out/", nullptr, nullptr},
        {"take.txt", "", false, Answer::NotAsked, nullptr,
         "The destination must be a folder, and this is a file:", nullptr},
        {"take.txt/", "", false, Answer::NotAsked, nullptr,
         "The destination must be a folder, and this is a file:", nullptr},
        {"/Out", "", false, Answer::NotAsked, nullptr, "Invalid Folder", nullptr},
        {"Out//", "", false, Answer::NotAsked, nullptr, "Invalid Folder", nullptr},
        {"New/Sub", "", false, Answer::Yes, "New/Sub/", nullptr, "New/Sub"},
        {"Rel/Deeper/", "Out", true, Answer::Yes, "Out/Rel/Deeper/", nullptr, "Out/Rel/Deeper"},
        {"Gone/Sub", "", false, Answer::No, nullptr, nullptr, nullptr},
        {"take.txt/Sub", "", false, Answer::Yes, nullptr, "Could not create folder:", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " shown in " + c.shown);
        // Empty text is passed on as it is. At("") would give the temporary folder itself, and the
        // row with nothing typed would no longer show that the folder shown in the dialog is taken
        // instead.
        const QString typed = (c.relative || !*c.typed) ? QString::fromUtf8(c.typed) : At(c.typed);
        // The path as the question and the messages spell it: relative text is joined to the shown
        // folder and cleaned. "Rel/Deeper/" typed while "Out" is shown becomes Out/Rel/Deeper
        // below the temporary folder, without the last slash.
        const QString resolved = QDir::cleanPath(c.relative ? QDir(At(c.shown)).filePath(typed) : typed);
        MessageRecorder recorder;
        QStringList questions;
        const std::optional<QString> accepted = CheckChosenFolder(typed, At(c.shown), [&](const QString& question) {
            questions << question;
            return c.answer == Answer::Yes;
        });

        if (c.accepted)
            EXPECT_EQ(accepted, std::optional<QString>(At(c.accepted)));
        else
            EXPECT_EQ(accepted, std::nullopt);
        if (c.answer == Answer::NotAsked)
            EXPECT_EQ(questions, QStringList());
        else
            EXPECT_EQ(questions, QStringList(resolved + kCreateQuestion));
        QStringList expectedMessages;
        if (c.message) {
            // A text that ends with ":" is followed by the path on a line of its own; "Invalid
            // Folder" stands alone.
            const QString message = QString::fromUtf8(c.message);
            expectedMessages << (message.endsWith(u':') ? message + u'\n' + resolved : message);
        }
        EXPECT_EQ(recorder.messages, expectedMessages);
        if (c.madeFolder) {
            EXPECT_TRUE(QFileInfo(At(c.madeFolder)).isDir());
        }
    }
    // The answer No must leave nothing behind, not even the upper folder of Gone/Sub.
    EXPECT_FALSE(QFileInfo::exists(At("Gone")));
    EXPECT_FALSE(QFileInfo::exists(At("take.txt/Sub")));
}

TEST_F(FolderChoice, TheRootKeepsItsSingleSeparator)
{
    const std::pair<QString, QString> typedAndShown[] = {
        {QStringLiteral("/"), At("Out")},
        {QString(), QStringLiteral("/")},
    };
    for (const auto& [typed, shown] : typedAndShown) {
        SCOPED_TRACE((typed + u'|' + shown).toStdString());
        MessageRecorder recorder;
        bool asked = false;
        // The callback returns the value of its assignment, so it notes that a question was asked
        // and answers yes to it.
        EXPECT_EQ(CheckChosenFolder(typed, shown, [&](const QString&) { return asked = true; }),
                  std::optional<QString>(QStringLiteral("/")));
        EXPECT_FALSE(asked);
        EXPECT_EQ(recorder.messages, QStringList());
    }
}

}  // namespace
