// The core's messages reach the user through Qt's translation, under the contexts that
// braidwell.ts gives translators: a translator made from that file marks every text it
// knows, and each message must come out marked, with the English inside unchanged.

#include "pairs/DropIntake.h"
#include "pairs/InvalidReason.h"
#include "pairs/JobList.h"
#include "pairs/NamingConvention.h"
#include "platform/SourceFile.h"
#include "run/ProcessingRun.h"
#include "run/RunPlan.h"
#include "tests/common/QtPrinting.h"
#include "tests/common/WavBuilder.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// The text of a <source> element: lupdate writes characters XML cannot hold as <byte value="xd"/>.
QString ReadSourceText(QXmlStreamReader& reader)
{
    QString text;
    // The name is checked too because a <byte/> element also produces an end element, which must
    // not end the text. For value="xd", mid(1) drops the x and "d" read as hexadecimal gives 13, a
    // carriage return.
    while (reader.readNext() != QXmlStreamReader::EndElement || reader.name() != u"source") {
        if (reader.isCharacters())
            text += reader.text();
        else if (reader.isStartElement() && reader.name() == u"byte")
            text += QChar(reader.attributes().value(QStringLiteral("value")).mid(1).toUShort(nullptr, 16));
        // On broken or cut-off XML the closing tag never comes, so without this the loop would not
        // end.
        if (reader.atEnd())
            break;
    }
    return text;
}

// Every context and source text of the translators' file, as "context\nsource".
QSet<QString> ReadTranslatorsFile()
{
    QFile file(QStringLiteral(BRAIDWELL_TS_FILE));
    // A file that cannot be opened gives an empty set, which TheTranslatorsFileHoldsTheTexts turns
    // into a failure.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> texts;
    QXmlStreamReader reader(&file);
    QString context;
    // readNextStartElement also returns false at each closing tag, so the loop goes on until the
    // reader is at its end or meets an error, and the check below skips those stops. Elements that
    // match neither name are entered, not skipped, which is how the nested messages are reached.
    while (reader.readNextStartElement() || !reader.atEnd()) {
        if (!reader.isStartElement())
            continue;
        // A context's name comes before its messages in the file, so it holds for each source text
        // until the next name.
        if (reader.name() == u"name")
            context = reader.readElementText();
        else if (reader.name() == u"source")
            texts.insert(context + u'\n' + ReadSourceText(reader));
    }
    return texts;
}

// Translates each text the file holds into itself between marks.
class MarkingTranslator : public QTranslator {
public:
    explicit MarkingTranslator(QSet<QString> texts) : m_texts(std::move(texts)) {}
    // The base class judges by a loaded translation file, and none is loaded here, so it would
    // report this translator as empty.
    bool isEmpty() const override { return m_texts.isEmpty(); }
    // A null result tells Qt that there is no translation, so the English comes out without marks
    // and the comparison fails. The marks go around the source text before its arguments are
    // filled in, so a translated argument brings its own pair inside the outer one.
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        const QString source = QString::fromUtf8(sourceText);
        if (!m_texts.contains(QString::fromUtf8(context) + u'\n' + source))
            return {};
        return u'[' + source + u']';
    }

private:
    QSet<QString> m_texts;
};

class Translation : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // QCoreApplication keeps references to argc and argv, so they must live as long as it
        // does; hence static.
        static int argc = 1;
        static char name[] = "translation_tests";
        static char* argv[] = {name, nullptr};
        // The application must exist before installTranslator is called, as that needs an instance
        // to install into.
        s_application = new QCoreApplication(argc, argv);
        s_translator = new MarkingTranslator(ReadTranslatorsFile());
        QCoreApplication::installTranslator(s_translator);
    }
    static void TearDownTestSuite()
    {
        // The translator goes first, because its destructor removes it from the application, which
        // must still exist then.
        delete s_translator;
        delete s_application;
    }

    static inline QCoreApplication* s_application = nullptr;
    static inline MarkingTranslator* s_translator = nullptr;
};

// Builds a row with both halves found, so each case below changes just the fact it is about. The
// path supplies the name "Take L.wav" that the missing-half message shows.
PairEntry FoundPair(const WaveInfo& left, const WaveInfo& right)
{
    PairEntry row;
    row.m_bMatchesConvention = row.m_bLeftFound = row.m_bRightFound = true;
    row.m_strSourcePath = QStringLiteral("/rec/Take L.wav");
    row.m_leftInfo = left;
    row.m_rightInfo = right;
    return row;
}

TEST_F(Translation, TheTranslatorsFileHoldsTheTexts)
{
    // Guards the other tests' premise: with an unreadable or nearly empty file, no message could
    // come out marked.
    EXPECT_GT(ReadTranslatorsFile().size(), 150);
}

TEST_F(Translation, CoreMessagesComeThroughTheTranslator)
{
    WaveInfo stereo = MonoPcm16Facts(48000, 100);
    stereo.channels = 2;
    WaveInfo dataSizeMissing = MonoPcm16Facts(48000, 100);
    dataSizeMissing.dataSizeMissing = true;
    PairEntry recovered = FoundPair(MonoPcm16Facts(48000, 100), dataSizeMissing);
    recovered.m_bValid = true;
    PairEntry leftMissing = FoundPair({}, MonoPcm16Facts(48000, 100));
    leftMissing.m_bLeftFound = false;
    PairEntry ambiguous = FoundPair(MonoPcm16Facts(48000, 100), MonoPcm16Facts(48000, 100));
    // The two spellings differ only in letter case. The message gives their names without the
    // folder, and the joining " and " is a text of its own, so it has its own marks.
    ambiguous.m_arrRightSpellings = QStringList{QStringLiteral("/rec/Take R.wav"), QStringLiteral("/rec/Take r.wav")};
    // The folder is writable, so the lack of room is what gets reported: 8192 bytes are needed and
    // 1000 are free. The message shows the free bytes, not the need. Its text contains a carriage
    // return, which matches only because ReadSourceText decodes <byte> elements.
    RunPlan noRoom;
    noRoom.destination = QStringLiteral("/out");
    noRoom.state.access = platform::FolderAccess::Writable;
    noRoom.state.freeBytes = 1000;
    noRoom.state.blockSize = 4096;
    noRoom.requiredOnDisk = 8192;
    // With 1 << 20 bytes free, space is not the complaint; 5 files are needed and 3 can be made,
    // and the message names the 3.
    RunPlan fewFiles;
    fewFiles.destination = QStringLiteral("/out");
    fewFiles.state.access = platform::FolderAccess::Writable;
    fewFiles.state.freeBytes = 1 << 20;
    fewFiles.state.freeFiles = 3;
    fewFiles.requiredFiles = 5;
    DestinationState fat;
    // 0xFFFFFFFF is 4,294,967,295 bytes, one short of 4 GB, and is shown rounded as 4 GB. The file
    // of 5,583,457,484 bytes divided by 1,073,741,824 gives 5.2 GB.
    fat.sizeLimit = platform::FileSizeLimit{0xFFFFFFFFu, QStringLiteral("FAT32")};

    // Nested marks show that a part was translated separately and then inserted. "it is a folder"
    // has none because the test passes it in as finished text. The refused drop looks at the real
    // file system, so /no/such/notes.txt must not exist on the machine that runs this.
    const struct Case {
        const char* what;
        QString message;
        const char* expected;
    } cases[] = {
        {"a source fault", DescribeSourceFault(stereo), "[is not mono (2 channels)]"},
        {"halves that differ", DescribeInvalidRow(FoundPair(MonoPcm16Facts(44100, 100), MonoPcm16Facts(48000, 100))),
         "[sample rates differ (left 44100 Hz, right 48000 Hz)]"},
        {"a half's fault", DescribeInvalidRow(FoundPair(stereo, MonoPcm16Facts(48000, 100))),
         "[left half [is not mono (2 channels)]]"},
        {"a missing half", DescribeInvalidRow(leftMissing), "[left half Take L.wav not found]"},
        {"an ambiguous half", DescribeInvalidRow(ambiguous),
         "[right half is ambiguous: both Take R.wav[ and ]Take r.wav exist]"},
        {"a note", DescribeRowNotes(recovered).value(0),
         "[right half: [data size missing in its header, 100 bytes recovered]]"},
        {"a destination problem", DestinationProblem({}, QStringLiteral("/out")),
         "[The destination folder does not exist:\n/out]"},
        {"too little room", noRoom.StartProblem().text,
         "[There's not enough disk space on the destination drive\n\r - it only has 1,000 bytes available.]"},
        {"too few files", fewFiles.StartProblem().text, "[The destination drive can take only 3 more files.]"},
        {"a file too large", FileSizeRefusal(5583457484, fat),
         "[it would hold [5.2 GB (5,583,457,484 bytes)]; the destination's file system (FAT32) holds files up to "
         "[4 GB (4,294,967,295 bytes)]]"},
        {"a refusal", RefusalMessage(QStringLiteral("/out/Take.wav"), QStringLiteral("it is a folder")),
         "[/out/Take.wav was not written: it is a folder.]"},
        {"the overwrite question", OverwriteMessage(QStringLiteral("/out/Take.wav")),
         "[/out/Take.wav already exists!]"},
        {"a path left out",
         DescribeLeftOut({QStringLiteral("/a/T L.wav"), QStringLiteral("T.wav"), QStringLiteral("/b/T L.wav")}),
         "[/a/T L.wav: left out, its output T.wav is already the output of /b/T L.wav]"},
        {"a refused drop", CollectDroppedPaths({QStringLiteral("/no/such/notes.txt")}).refused.value(0).reason,
         "[does not exist]"},
        {"a naming example", NamingConventions()[0].Example(), "[Example.L.Wav, Example.R.Wav]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.message, QString::fromUtf8(c.expected)) << c.what;
}

TEST_F(Translation, TheSystemLayerSaysWhyThroughTheTranslator)
{
    // A folder that exists makes Open fail for its type and not because the path is missing.
    QTemporaryDir folder;
    platform::SourceFile file;
    FileErrorCause cause = FileErrorCause::None;
    ASSERT_FALSE(file.Open(folder.path(), cause));
    EXPECT_EQ(file.ErrorString(), QStringLiteral("[not a regular file]"));
}

}  // namespace
